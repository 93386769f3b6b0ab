// Text on a surface of screen scale F: laid out in its device pixels, measured in logical ones,
// broken into the lines it has at 1x.

#include "GdipOwners.h"
#include "platform/CodePage.h"
#include "platform/DC.h"
#include "platform/Gdiplus.h"
#include "platform/Scale.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

using namespace Gdiplus;
using gdip_test::into;

// The pixels of a surface's ink (any alpha), cut to their bounding box, in device pixels.
struct Ink {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    friend bool operator==(const Ink&, const Ink&) = default;
};

Ink InkOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    auto at = [&](int x, int y) { return reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride)[x]; };
    int left = w, top = h, right = 0, bottom = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y) >> 24) {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
    Ink ink;
    if (right <= left) return ink;
    ink.width = right - left, ink.height = bottom - top;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) ink.pixels.push_back(at(x, y));
    return ink;
}

// How much ink there is: the sum of its alpha. A glyph cut anywhere loses some; the same glyphs
// placed a fraction of a pixel elsewhere keep it but for a trace of anti-aliasing.
double InkAmount(const Ink& ink) {
    double sum = 0;
    for (std::uint32_t p : ink.pixels) sum += p >> 24;
    return sum;
}

// Memory DCs made at scale f while it lives.
struct AtScale {
    explicit AtScale(double f) { set_draw_scale(f); }
    ~AtScale() { set_draw_scale(1.0); }
};

LogFont FontOfHeight(const char* face, int height) {
    LogFont lf;
    lf.face = face;
    lf.height = height;
    return lf;
}

// Texts in the program's code page: the calendars' caption, the edit box's date, the button.
const std::vector<std::string> kTexts = {utf8_to_ansi("Декабрь  2026"), "17.12.2026 Thursday", "Cal", "22"};

// Scales with a 1x font size that is a whole number of pixels at F times its size.
struct ScaledSize {
    double scale;
    int height;
};
constexpr ScaledSize kSizes[] = {{2.0, -11}, {3.0, -11}, {1.5, -12}, {1.25, -12}};

TEST(ScaledText, IsTheTextOfTheFontAtFTimesItsSizeInTheDevicePixels) {
    for (const char* face : {"Tahoma", "Arial Black"}) {
        for (const ScaledSize& c : kSizes) {
            const int device_height = int(std::lround(c.height * c.scale));
            for (const std::string& text : kTexts) {
                SCOPED_TRACE(::testing::Message() << face << " at " << c.scale << ": " << ansi_to_utf8(text));
                auto big = DC::create_memory(400, 80);
                big->select_font(Font(FontOfHeight(face, device_height)));
                big->set_bk_mode(TRANSPARENT);
                ASSERT_TRUE(big->text_out(3, 3, text));
                std::unique_ptr<DC> scaled;
                {
                    AtScale at(c.scale);
                    scaled = DC::create_memory(int(400 / c.scale), int(80 / c.scale));
                }
                scaled->select_font(Font(FontOfHeight(face, c.height)));
                scaled->set_bk_mode(TRANSPARENT);
                ASSERT_TRUE(scaled->text_out(1, 1, text));
                // The same glyphs at the same advances: the text as the larger font lays it out.
                const Ink want = InkOf(big->surface()), got = InkOf(scaled->surface());
                ASSERT_GT(want.width, 0);
                EXPECT_EQ(got.width, want.width);
                EXPECT_EQ(got.height, want.height);
                EXPECT_TRUE(got == want);
                // Measured in logical pixels: the device width over F, rounded up.
                EXPECT_EQ(scaled->text_extent(text).cx, int(std::ceil(big->text_extent(text).cx / c.scale - 1e-9)));
                EXPECT_EQ(scaled->text_extent(text).cy, scaled->text_metrics().height); // the 1x cell
            }
        }
    }
}

TEST(ScaledText, DrawTextKeepsTheLinesOfOneXAndCutsNoLineThatFitsThere) {
    const std::string text = "17.12.2026 Thursday 17.12.2026 Thursday Cal 22";
    for (const char* face : {"Tahoma", "Arial Black"}) {
        const Font font(FontOfHeight(face, -11));
        auto one = DC::create_memory(400, 200);
        one->select_font(font);
        // Rectangles exactly as wide as a run of whole words at 1x, where a device width that
        // came out a pixel larger would break one word sooner.
        std::vector<int> widths;
        for (std::size_t end = text.find(' '); end != std::string::npos; end = text.find(' ', end + 1))
            widths.push_back(one->text_extent(text.substr(0, end)).cx);
        for (double f : {1.25, 1.5, 2.0, 3.0}) {
            for (int width : widths) {
                SCOPED_TRACE(::testing::Message() << face << " at " << f << " in " << width);
                Rect at_one{0, 0, width, 200};
                const int height = one->draw_text(text, at_one, DT_WORDBREAK | DT_CALCRECT);
                AtScale at(f);
                auto dc = DC::create_memory(400, 200);
                dc->select_font(font);
                Rect r{0, 0, width, 200};
                EXPECT_EQ(dc->draw_text(text, r, DT_WORDBREAK | DT_CALCRECT), height);
                // Wide enough for the lines drawn: redrawn into it they break the same way.
                EXPECT_GE(r.width(), at_one.width());
                Rect again = r;
                EXPECT_EQ(dc->draw_text(text, again, DT_WORDBREAK), height);
            }
            // One line centred in a rectangle exactly as wide as it is at 1x: all of it is drawn,
            // whatever its device width, as much ink as with no clipping at all.
            for (const std::string& line : kTexts) {
                SCOPED_TRACE(::testing::Message() << face << " at " << f << ": " << ansi_to_utf8(line));
                const Rect r{10, 2, 10 + one->text_extent(line).cx, 18};
                AtScale at(f);
                double amount[2] = {};
                for (unsigned clip : {0u, unsigned(DT_NOCLIP)}) {
                    auto dc = DC::create_memory(200, 20);
                    dc->select_font(font);
                    dc->set_bk_mode(TRANSPARENT);
                    Rect box = r;
                    dc->draw_text(line, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | clip);
                    amount[clip ? 1 : 0] = InkAmount(InkOf(dc->surface()));
                }
                ASSERT_GT(amount[1], 0);
                EXPECT_NEAR(amount[0], amount[1], 0.005 * amount[1]);
            }
        }
    }
}

class ScaledGdiplusText : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(GdipCreateFontFamilyFromName(u"Arial", nullptr, into(family)), Ok); }

    // Draws text in rect on a new DC of scale f, and says the box GDI+ measures for it there.
    std::unique_ptr<DC> Draw(double f, double em, const std::u16string& text, const GpRectF& rect, GpRectF& box) {
        std::unique_ptr<DC> dc;
        {
            AtScale at(f);
            dc = DC::create_memory(int(std::ceil(360 / f)), int(std::ceil(60 / f)));
        }
        TGdipPtr<GpGraphics> g;
        TGdipPtr<GpFont> font;
        TGdipPtr<GpSolidFill> brush;
        TGdipPtr<GpStringFormat> format;
        EXPECT_EQ(GdipCreateFromHDC(dc.get(), into(g)), Ok);
        GdipSetSmoothingMode(g.get(), SmoothingModeAntiAlias);
        EXPECT_EQ(GdipCreateFont(family.get(), REAL(em), FontStyleRegular, UnitPixel, into(font)), Ok);
        GdipCreateSolidFill(0xFF000000, into(brush));
        GdipCreateStringFormat(0, 0, into(format));
        EXPECT_EQ(GdipMeasureString(g.get(), text.c_str(), -1, font.get(), &rect, format.get(), &box), Ok);
        EXPECT_EQ(GdipDrawString(g.get(), text.c_str(), -1, font.get(), &rect, format.get(), brush.get()), Ok);
        return dc;
    }

    TGdipPtr<GpFontFamily> family;
};

TEST_F(ScaledGdiplusText, StringsAreTheFontAtFTimesItsSizeAndKeepTheirLines) {
    const std::u16string texts[] = {u"Декабрь  2026", u"17.12.2026 Thursday", u"12"};
    for (double f : {1.25, 1.5, 2.0, 3.0}) {
        for (const std::u16string& text : texts) {
            SCOPED_TRACE(::testing::Message() << f << ": " << ansi_to_utf8(utf16_to_ansi(text)));
            // At a point: the ink of the font F times as large, its box that one's over F. (The
            // point is where the larger font's line starts on a whole pixel.)
            GpRectF box_big{}, box{};
            const REAL x = REAL(3 - 11 * f / 6);
            auto big = Draw(1.0, 11 * f, text, {x, 2, 0, 0}, box_big);
            auto scaled = Draw(f, 11, text, {x / REAL(f), 2 / REAL(f), 0, 0}, box);
            const Ink want = InkOf(big->surface());
            ASSERT_GT(want.width, 0);
            EXPECT_TRUE(InkOf(scaled->surface()) == want);
            EXPECT_NEAR(box.Width * f, box_big.Width, 1e-3);
            EXPECT_NEAR(box.Height * f, box_big.Height, 1e-3);
            // In a rectangle as wide as its 1x box (and a hair): one line, as at 1x, and all of
            // it drawn, as much ink as at a point.
            GpRectF box_one{}, in_tight{}, at_point{};
            Draw(1.0, 11, text, {0, 0, 0, 0}, box_one);
            const double whole = InkAmount(InkOf(Draw(f, 11, text, {5, 5, 0, 0}, at_point)->surface()));
            const double tight =
                InkAmount(InkOf(Draw(f, 11, text, {5, 5, box_one.Width + 0.01f, 40}, in_tight)->surface()));
            EXPECT_LT(in_tight.Height, 1.5 * box_one.Height);
            EXPECT_NEAR(tight, whole, 0.005 * whole);
        }
    }
}

} // namespace
} // namespace platform
