#include "GdipOwners.h"
#include "PixelProbe.h"
#include "platform/DrawRecord.h"
#include "platform/Gdiplus.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Gdiplus;
using gdip_test::into;
using platform::DC;
using platform::Rect;
namespace probe = platform::probe;

namespace {

class GdiplusText : public ::testing::Test {
protected:
    void SetUp() override {
        dc = DC::create_memory(120, 60);
        dc->set_record(&record);
        ASSERT_EQ(GdipCreateFromHDC(dc.get(), &g), Ok);
        GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
        GdipSetTextRenderingHint(g, TextRenderingHintAntiAlias);
        ASSERT_EQ(GdipCreateFontFamilyFromName(u"Arial", nullptr, &family), Ok);
        ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &brush), Ok);
    }
    void TearDown() override {
        GdipDeleteBrush(brush);
        GdipDeleteFontFamily(family);
        GdipDeleteGraphics(g);
    }

    std::unique_ptr<DC> dc;
    platform::DrawRecord record;
    GpGraphics* g = nullptr;
    GpFontFamily* family = nullptr;
    GpSolidFill* brush = nullptr;
};

TEST_F(GdiplusText, CentredStringInkIsCentredInItsRectangle) {
    TGdipPtr<GpFont> font;
    ASSERT_EQ(GdipCreateFont(family, 8 * 96 / 72.0f, FontStyleBold, UnitPixel, into(font)), Ok);
    TGdipPtr<GpStringFormat> format;
    GdipCreateStringFormat(0, 0, into(format));
    GdipSetStringFormatAlign(format.get(), StringAlignmentCenter);
    GdipSetStringFormatLineAlign(format.get(), StringAlignmentCenter);
    struct Case {
        const char16_t* text;
        GpRectF rect;
    };
    const Case cases[] = {{u"28", {10, 5, 30, 20}}, {u"7", {50, 0, 23, 19}}, {u"Январь 2024", {0, 30, 120, 30}}};
    for (const Case& c : cases) {
        dc = DC::create_memory(120, 60);
        {
            TGdipPtr<GpGraphics> gc;
            GdipCreateFromHDC(dc.get(), into(gc));
            ASSERT_EQ(GdipDrawString(gc.get(), c.text, -1, font.get(), &c.rect, format.get(), brush), Ok);
        }
        Rect area = Rect::from_xywh(int(c.rect.X), int(c.rect.Y), int(c.rect.Width), int(c.rect.Height));
        Rect ink = probe::ink_bounds(*dc, area, 64);
        ASSERT_FALSE(ink.is_empty());
        // Ink spans [left, right) in pixels; the rectangle's centre lies at X + W/2 in GDI+
        // coordinates, whose pixel centres are on integers.
        double ink_cx = (ink.left + ink.right - 1) / 2.0;
        double ink_cy = (ink.top + ink.bottom - 1) / 2.0;
        EXPECT_NEAR(ink_cx, c.rect.X + c.rect.Width / 2, 1.0);
        EXPECT_NEAR(ink_cy, c.rect.Y + c.rect.Height / 2, 1.0);
    }
}

TEST_F(GdiplusText, ZeroSizeRectanglePlacesTheTextAtItsCornerUnwrapped) {
    TGdipPtr<GpFont> font;
    ASSERT_EQ(GdipCreateFont(family, 12, FontStyleRegular, UnitPixel, into(font)), Ok);
    GpRectF at{20, 10, 0, 0};
    ASSERT_EQ(GdipDrawString(g, u"10 11 12", -1, font.get(), &at, nullptr, brush), Ok);
    Rect ink = probe::ink_bounds(*dc, {0, 0, 120, 60}, 32);
    // The glyphs start a sixth of the em (2 pixels) inside the box, as GDI+ pads its lines.
    EXPECT_GE(ink.left, 22);
    EXPECT_LE(ink.left, 24);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + 16);
    EXPECT_GT(ink.width(), 35); // one line: nothing wrapped
    ASSERT_EQ(record.count("GdipDrawString"), 1u);
    const platform::DrawOp& op = *record.find("GdipDrawString")[0];
    EXPECT_EQ(op.text, "10 11 12");
    EXPECT_EQ(op.font, "Liberation Sans");
    EXPECT_EQ(op.font_size, 12);
    EXPECT_EQ(op.args[4], 20); // the text's box starts at the corner
    EXPECT_EQ(op.args[5], 10);
}

// With no width to align in, the horizontal alignment is about the rectangle's left edge.
TEST_F(GdiplusText, ZeroWidthRectangleAlignsTheTextOnItsEdge) {
    TGdipPtr<GpFont> font;
    ASSERT_EQ(GdipCreateFont(family, 12, FontStyleRegular, UnitPixel, into(font)), Ok);
    GpRectF one{}, none{0, 0, 0, 0};
    ASSERT_EQ(GdipMeasureString(g, u"1234", -1, font.get(), &none, nullptr, &one), Ok);
    struct Case {
        StringAlignment align;
        double left; // where the text's box starts, for an edge at x = 60
    };
    const Case cases[] = {
        {StringAlignmentNear, 60}, {StringAlignmentCenter, 60 - one.Width / 2}, {StringAlignmentFar, 60 - one.Width}};
    for (const Case& c : cases) {
        TGdipPtr<GpStringFormat> format;
        GdipCreateStringFormat(0, 0, into(format));
        GdipSetStringFormatAlign(format.get(), c.align);
        GpRectF edge{60, 10, 0, 0};
        GpRectF box{};
        ASSERT_EQ(GdipMeasureString(g, u"1234", -1, font.get(), &edge, format.get(), &box), Ok);
        EXPECT_NEAR(box.X, c.left, 0.01) << c.align;
        EXPECT_EQ(box.Y, 10) << c.align;
        EXPECT_EQ(box.Width, one.Width) << c.align; // nothing wrapped
    }
}

// Lines carry a sixth of the em of space on each side: the clock's numerals, placed by their
// boxes' corners, sit that far right of where their ink would start unpadded, and the same
// text measures one third of the em wider than its glyphs advance.
TEST_F(GdiplusText, LinesArePaddedBySixthOfTheEmOnEachSide) {
    TGdipPtr<GpFont> font;
    ASSERT_EQ(GdipCreateFont(family, 24, FontStyleRegular, UnitPixel, into(font)), Ok);
    GpRectF none{0, 0, 0, 0}, one{}, two{};
    ASSERT_EQ(GdipMeasureString(g, u"0", -1, font.get(), &none, nullptr, &one), Ok);
    ASSERT_EQ(GdipMeasureString(g, u"00", -1, font.get(), &none, nullptr, &two), Ok);
    const double advance = two.Width - one.Width;
    EXPECT_NEAR(one.Width - advance, 24.0 / 3, 0.01);
    struct Case {
        StringAlignment align;
        double ink_left; // expected left edge of the ink, less the glyph's own side bearing
    };
    const Case cases[] = {{StringAlignmentNear, 10 + 4}, {StringAlignmentFar, 110 - 4 - advance}};
    for (const Case& c : cases) {
        dc = DC::create_memory(120, 40);
        {
            TGdipPtr<GpGraphics> gc;
            GdipCreateFromHDC(dc.get(), into(gc));
            TGdipPtr<GpStringFormat> format;
            GdipCreateStringFormat(0, 0, into(format));
            GdipSetStringFormatAlign(format.get(), c.align);
            GpRectF rect{10, 0, 100, 40};
            ASSERT_EQ(GdipDrawString(gc.get(), u"0", -1, font.get(), &rect, format.get(), brush), Ok);
        }
        Rect ink = probe::ink_bounds(*dc, {0, 0, 120, 40}, 64);
        ASSERT_FALSE(ink.is_empty());
        // "0" in this face has a side bearing of about 1 pixel at 24 pixels.
        EXPECT_GE(ink.left, c.ink_left) << c.align;
        EXPECT_LE(ink.left, c.ink_left + 3) << c.align;
    }
}

// A label drawn with TextOut next to a caption drawn with DrawString at the same top must not
// sit a pixel higher or lower, nor have its baseline smeared over two rows.
TEST_F(GdiplusText, DrawStringAtAPointSharesTextOutsBaseline) {
    struct Case {
        const char* face;
        const char16_t* family;
        int pixels;
    } cases[] = {{"Tahoma", u"Tahoma", 11}, {"Arial", u"Arial", 11}, {"Arial", u"Arial", 16}};
    for (const Case& c : cases) {
        dc = DC::create_memory(100, 40);
        dc->set_bk_mode(platform::TRANSPARENT);
        dc->select_font(platform::Font(platform::LogFont{.face = c.face, .height = -c.pixels}));
        dc->text_out(2, 5, "H");
        {
            TGdipPtr<GpGraphics> gc;
            GdipCreateFromHDC(dc.get(), into(gc));
            GdipSetSmoothingMode(gc.get(), SmoothingModeAntiAlias);
            TGdipPtr<GpFontFamily> fam;
            ASSERT_EQ(GdipCreateFontFamilyFromName(c.family, nullptr, into(fam)), Ok);
            TGdipPtr<GpFont> font;
            GdipCreateFont(fam.get(), REAL(c.pixels), FontStyleRegular, UnitPixel, into(font));
            GpRectF at{50, 5, 0, 0};
            ASSERT_EQ(GdipDrawString(gc.get(), u"H", -1, font.get(), &at, nullptr, brush), Ok);
        }
        Rect gdi = probe::ink_bounds(*dc, {0, 0, 50, 40}, 100);
        Rect gdip = probe::ink_bounds(*dc, {50, 0, 100, 40}, 100);
        EXPECT_EQ(gdip.top, gdi.top) << c.face << " " << c.pixels;
        EXPECT_EQ(gdip.bottom, gdi.bottom) << c.face << " " << c.pixels;
        // The row under the baseline is clear: the bottom of the H is sharp.
        int under = 0;
        for (int x = gdip.left; x < gdip.right; ++x) under = std::max(under, probe::alpha(dc->pixel(x, gdip.bottom)));
        EXPECT_LT(under, 40) << c.face << " " << c.pixels;
    }
}

TEST_F(GdiplusText, LongTextWrapsInsideAWideEnoughRectangle) {
    TGdipPtr<GpFont> font;
    GdipCreateFont(family, 12, FontStyleRegular, UnitPixel, into(font));
    GpRectF narrow{0, 0, 60, 60}; // the longer word and the lines' padding fit
    GpRectF wide{0, 0, 0, 0};
    GpRectF one{}, two{};
    ASSERT_EQ(GdipMeasureString(g, u"Monday Tuesday", -1, font.get(), &wide, nullptr, &one), Ok);
    ASSERT_EQ(GdipMeasureString(g, u"Monday Tuesday", -1, font.get(), &narrow, nullptr, &two), Ok);
    EXPECT_GT(one.Width, 60);
    EXPECT_LE(two.Width, 60);
    EXPECT_NEAR(two.Height, 2 * one.Height, 1.5);
}

TEST_F(GdiplusText, UnknownFamilyIsNotFoundAndMakesNothing) {
    GpFontFamily* none = reinterpret_cast<GpFontFamily*>(1);
    EXPECT_EQ(GdipCreateFontFamilyFromName(u"No Such Family 123", nullptr, &none), FontFamilyNotFound);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(GdipCreateFontFamilyFromName(nullptr, nullptr, &none), InvalidParameter);
    GpFont* font = reinterpret_cast<GpFont*>(1);
    EXPECT_EQ(GdipCreateFont(nullptr, 10, 0, UnitPixel, &font), InvalidParameter);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(GdipCreateFont(family, 0, 0, UnitPixel, &font), InvalidParameter);
    GpRectF r{0, 0, 50, 20};
    EXPECT_EQ(GdipDrawString(g, u"x", -1, nullptr, &r, nullptr, brush), InvalidParameter);
    EXPECT_EQ(probe::ink_count(*dc, {0, 0, 120, 60}), 0);
    // Windows faces and installed families alike are found.
    for (const char16_t* name : {u"Arial Narrow", u"Tahoma", u"Times New Roman", u"DejaVu Sans"}) {
        TGdipPtr<GpFontFamily> f;
        EXPECT_EQ(GdipCreateFontFamilyFromName(name, nullptr, into(f)), Ok);
    }
}

// Sizes pango and FreeType cannot hold are refused rather than made into a broken font.
TEST_F(GdiplusText, FontsOutsideTheUsableRangeAreRefused) {
    struct Case {
        REAL size;
        INT style;
        GpUnit unit;
    };
    const Case cases[] = {{0, 0, UnitPixel},        {-3, 0, UnitPixel},    {NAN, 0, UnitPixel},
                          {INFINITY, 0, UnitPixel}, {1e30f, 0, UnitPixel}, {20000, 0, UnitPixel},
                          {1000, 0, UnitInch},      {10, 16, UnitPixel},   {10, 0, GpUnit(7)}};
    for (const Case& c : cases) {
        GpFont* font = reinterpret_cast<GpFont*>(1);
        EXPECT_EQ(GdipCreateFont(family, c.size, c.style, c.unit, &font), InvalidParameter) << c.size;
        EXPECT_EQ(font, nullptr) << c.size;
    }
    TGdipPtr<GpFont> large;
    EXPECT_EQ(GdipCreateFont(family, 2000, FontStyleBold, UnitPixel, into(large)), Ok);
}

TEST_F(GdiplusText, PointSizesFollowTheScreenResolution) {
    TGdipPtr<GpFont> points, pixels;
    GdipCreateFont(family, 8, FontStyleRegular, UnitPoint, into(points));
    GdipCreateFont(family, 8 * 96 / 72.0f, FontStyleRegular, UnitPixel, into(pixels));
    ASSERT_TRUE(points && pixels);
    EXPECT_NEAR(points->size, pixels->size, 1e-4);
}

} // namespace
