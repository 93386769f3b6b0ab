// One frame of the demo's calendars, drawn as their elements draw: 300 day cells (seven
// calendars of 42 cells, rounded to 300), each a GDI+ button painted into its own window DC on
// the shared back buffer — rounded path, vertical gradient, one-pixel outline, two-digit number
// with DrawString — plus each calendar's header and weekday names through GDI TextOut.

#include "platform/DC.h"
#include "platform/Gdiplus.h"
#include "platform/TextCache.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

using namespace Gdiplus;
using platform::DC;

namespace {

constexpr int kCells = 300;
constexpr int kCalendars = 7;
constexpr int kCellW = 23, kCellH = 19;

GpPath* round_rect(int w, int h, int c) {
    GpPath* p = nullptr;
    GdipCreatePath(FillModeAlternate, &p);
    GdipAddPathArcI(p, 0, 0, c, c, 180, 90);
    GdipAddPathArcI(p, w - 1 - c, 0, c, c, 270, 90);
    GdipAddPathArcI(p, w - 1 - c, h - 1 - c, c, c, 0, 90);
    GdipAddPathArcI(p, 0, h - 1 - c, c, c, 90, 90);
    GdipClosePathFigure(p);
    return p;
}

void paint_cell(DC& dc, int day) {
    GpGraphics* g = nullptr;
    GdipCreateFromHDC(&dc, &g);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    GpPath* path = round_rect(kCellW, kCellH, 7);
    GpRect r{0, 0, kCellW, kCellH};
    GpLineGradient* brush = nullptr;
    GdipCreateLineBrushFromRectI(&r, 0xFFF0F4FA, 0xFFA6CAF0, LinearGradientModeVertical, WrapModeTile, &brush);
    GdipFillPath(g, brush, path);
    GpPen* pen = nullptr;
    GdipCreatePen1(0xFF769AC0, 1.0f, UnitWorld, &pen);
    GdipDrawPath(g, pen, path);
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
    GdipDeletePath(path);

    GpStringFormat* format = nullptr;
    GdipCreateStringFormat(0, 0, &format);
    GdipSetStringFormatAlign(format, StringAlignmentCenter);
    GdipSetStringFormatLineAlign(format, StringAlignmentCenter);
    GpFontFamily* family = nullptr;
    GdipCreateFontFamilyFromName(u"Arial", nullptr, &family);
    GpFont* font = nullptr;
    GdipCreateFont(family, 8 * 96 / 72.0f, FontStyleBold, UnitPixel, &font);
    GpSolidFill* text = nullptr;
    GdipCreateSolidFill(0xFF000000, &text);
    GdipSetTextRenderingHint(g, TextRenderingHintAntiAlias);
    char16_t digits[3] = {char16_t(u'0' + day / 10), char16_t(u'0' + day % 10), 0};
    GpRectF layout{0, 0, float(kCellW), float(kCellH)};
    GdipDrawString(g, day < 10 ? digits + 1 : digits, -1, font, &layout, format, text);
    GdipDeleteBrush(text);
    GdipDeleteFont(font);
    GdipDeleteFontFamily(family);
    GdipDeleteStringFormat(format);
    GdipDeleteGraphics(g);
}

// "Январь 2024" and the weekday names in the ANSI code page, as the calendars hold them.
const char* const kHeader = "\xDF\xED\xE2\xE0\xF0\xFC 2024";
const char* const kWeekdays[7] = {"\xCF\xED", "\xC2\xF2", "\xD1\xF0", "\xD7\xF2", "\xCF\xF2", "\xD1\xE1", "\xC2\xF1"};

void paint_frame(cairo_surface_t* back_buffer, const platform::Font& font) {
    for (int i = 0; i < kCells; ++i) {
        int calendar = i / 42, cell = i % 42;
        int x = 10 + (calendar % 4) * 178 + (cell % 7) * (kCellW + 1);
        int y = 40 + (calendar / 4) * 280 + (cell / 7) * (kCellH + 1);
        DC dc(back_buffer, {x, y}, platform::Rect{0, 0, kCellW, kCellH});
        paint_cell(dc, 1 + (i * 7) % 31);
    }
    for (int c = 0; c < kCalendars; ++c) {
        int x = 10 + (c % 4) * 178, y = 5 + (c / 4) * 280;
        DC dc(back_buffer, {x, y}, platform::Rect{0, 0, 170, 35});
        dc.select_font(font);
        dc.set_bk_mode(platform::TRANSPARENT);
        dc.text_out(40, 0, kHeader);
        for (int d = 0; d < 7; ++d) dc.text_out(d * (kCellW + 1) + 4, 18, kWeekdays[d]);
    }
}

void BM_CalendarCellsFrame(benchmark::State& state) {
    cairo_surface_t* back_buffer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 724, 590);
    platform::Font font(platform::LogFont{.face = "Tahoma", .height = -11});
    paint_frame(back_buffer, font); // warm the font and text caches, as the first paint does
    for (auto _ : state) {
        paint_frame(back_buffer, font);
        cairo_surface_flush(back_buffer);
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = kCells;
    cairo_surface_destroy(back_buffer);
}
BENCHMARK(BM_CalendarCellsFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same frame with a cold text cache every time: the cost the caches save.
void BM_CalendarCellsFrameColdText(benchmark::State& state) {
    cairo_surface_t* back_buffer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 724, 590);
    platform::Font font(platform::LogFont{.face = "Tahoma", .height = -11});
    for (auto _ : state) {
        state.PauseTiming();
        platform::clear_shaped_text();
        state.ResumeTiming();
        paint_frame(back_buffer, font);
        cairo_surface_flush(back_buffer);
    }
    cairo_surface_destroy(back_buffer);
}
BENCHMARK(BM_CalendarCellsFrameColdText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
