// The day grid of one 200 x 180 calendar, laid out as the calendar lays it out: a background
// panel, and on it six fully transparent row panels of seven group-mode GDI+ buttons with
// two-digit captions (cells of 25 x 22, the size the peers' floor gives a 198 x 178
// calendar). Measured on the headless backend, beside the floor's plain-cairo cells of the same
// sizes in the same run:
//   BM_DayGridFullPaint    everything of the grid repainted (the background, rows and cells)
//   BM_DayGridMoveCheck    a click moves the check from one cell to another: the repaint of what
//                          that click invalidates
//   BM_FloorDayGrid        the floor's 1 background + 42 cells, gradient and outline each

#include "gdip/GDIPButton.h"
#include "gdip/ryxGDIPPanel.h"
#include "runtime/Share.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCalW = 198, kCalH = 178;
constexpr int kHeader = 30, kPad = 3, kGap = 2;
constexpr int kCellW = 25, kCellH = 22;

struct DayGrid {
    toolkit::Form* form = nullptr;
    std::unique_ptr<TRyxGDIPPanel> background;
    std::vector<std::unique_ptr<TRyxGDIPPanel>> rows;
    std::vector<std::unique_ptr<TRyxGDIPButton>> cells;

    DayGrid() {
        toolkit::WindowManager::instance().reset();
        toolkit::install_headless_backend();
        toolkit::Application::create();
        EnableDispatch();
        form = toolkit::new_form(nullptr, "grid");
        form->set_bounds(platform::Rect::from_xywh(0, 0, kCalW + 40, kCalH + 60));
        form->set_visible(true);
        background = std::make_unique<TRyxGDIPPanel>(form);
        TRyxGDIPPanel& bg = *background;
        bg.Left = 8, bg.Top = 8, bg.Width = kCalW, bg.Height = kCalH;
        bg.TopColor = platform::rgb(252, 252, 255), bg.BottomColor = platform::rgb(230, 230, 240);
        bg.TopAlpha = bg.BottomAlpha = 255;
        bg.Border = true;
        bg.RoundSize = 10;
        bg.RoundTopLeft = bg.RoundTopRight = bg.RoundBottomRight = bg.RoundBottomLeft = true;
        bg.Init();
        const double cw = (kCalW - 2 * kPad) / 7.0, ch = (kCalH - kHeader - kPad) / 6.0;
        for (int r = 0; r < 6; ++r) {
            auto row = std::make_unique<TRyxGDIPPanel>(bg.Control);
            row->Left = kPad, row->Top = int(kHeader + r * ch), row->Width = kCalW - 2 * kPad, row->Height = int(ch);
            row->Init();
            for (int c = 0; c < 7; ++c) {
                auto b = std::make_unique<TRyxGDIPButton>(row->Control);
                b->Left = int(c * cw), b->Top = 0, b->Width = kCellW, b->Height = kCellH;
                b->ButtonMode = TRyxGDIPButton::ModeGroup;
                b->Checked = r == 2 && c == 3;
                b->Caption = std::to_string(10 + (r * 7 + c) % 21);
                b->TopColor = platform::rgb(250, 250, 250), b->BottomColor = platform::rgb(215, 215, 225);
                b->HotColor = platform::rgb(120, 170, 250);
                b->TopAlpha = b->BottomAlpha = 255;
                b->Border = true;
                b->RoundSize = 6;
                b->RoundTopLeft = b->RoundTopRight = b->RoundBottomRight = b->RoundBottomLeft = true;
                b->Font = MakeFontRec("Arial", 8, 0, 0, 1);
                b->Init();
                cells.push_back(std::move(b));
            }
            rows.push_back(std::move(row));
        }
        toolkit::WindowManager::instance().process_pending();
    }
    ~DayGrid() {
        cells.clear();
        rows.clear();
        background.reset();
        DisableDispatch();
        toolkit::WindowManager::instance().reset();
    }
    void paint() { toolkit::WindowManager::instance().paint_top_level(form); }
    // What the calendar does when a cell is clicked: the check moves, both cells repaint.
    void move_check(int from, int to) {
        toolkit::set_prop(cells[std::size_t(from)]->Control->handle(), kLockProperty, 0);
        toolkit::set_prop(cells[std::size_t(to)]->Control->handle(), kLockProperty, 1);
        cells[std::size_t(from)]->Control->invalidate();
        cells[std::size_t(to)]->Control->invalidate();
    }
};

void BM_DayGridFullPaint(benchmark::State& state) {
    DayGrid grid;
    for (auto _ : state) {
        grid.background->Control->invalidate_all(true);
        grid.paint();
    }
    state.counters["cells"] = double(grid.cells.size());
}
BENCHMARK(BM_DayGridFullPaint)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_DayGridMoveCheck(benchmark::State& state) {
    DayGrid grid;
    int at = 17;
    for (auto _ : state) {
        const int next = at == 17 ? 24 : 17;
        grid.move_check(at, next);
        at = next;
        grid.paint();
    }
}
BENCHMARK(BM_DayGridMoveCheck)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// ---- The floor ------------------------------------------------------------------------------------

void rrect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void shape(cairo_t* cr, double x, double y, double w, double h, double r, double top, double bot) {
    rrect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, top, top, top + 0.02);
    cairo_pattern_add_color_stop_rgb(g, 1, bot, bot, bot + 0.02);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.50);
    cairo_stroke(cr);
}

void BM_FloorDayGrid(benchmark::State& state) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 724, 590);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(s);
        cairo_set_line_width(cr, 1.0);
        const double x = 8, y = 8, w = kCalW, h = kCalH;
        shape(cr, x, y, w, h, 5, 0.99, 0.90);
        const double cw = (w - 2 * kPad) / 7.0, ch = (h - kHeader - kPad) / 6.0;
        for (int r = 0; r < 6; r++)
            for (int c = 0; c < 7; c++) {
                const double cx = int(x + kPad + c * cw), cy = int(y + kHeader + r * ch);
                shape(cr, cx, cy, int(cw - kGap), int(ch - kGap), 3, 0.97, 0.85);
            }
        cairo_destroy(cr);
        cairo_surface_flush(s);
    }
    cairo_surface_destroy(s);
}
BENCHMARK(BM_FloorDayGrid)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
