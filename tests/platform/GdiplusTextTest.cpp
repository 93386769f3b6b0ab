#include "platform/DrawRecord.h"
#include "platform/Gdiplus.h"
#include "PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Gdiplus;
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
    GpFont* font = nullptr;
    ASSERT_EQ(GdipCreateFont(family, 8 * 96 / 72.0f, FontStyleBold, UnitPixel, &font), Ok);
    GpStringFormat* format = nullptr;
    GdipCreateStringFormat(0, 0, &format);
    GdipSetStringFormatAlign(format, StringAlignmentCenter);
    GdipSetStringFormatLineAlign(format, StringAlignmentCenter);
    struct Case {
        const char16_t* text;
        GpRectF rect;
    };
    const Case cases[] = {{u"28", {10, 5, 30, 20}}, {u"7", {50, 0, 23, 19}}, {u"Январь 2024", {0, 30, 120, 30}}};
    for (const Case& c : cases) {
        dc = DC::create_memory(120, 60);
        GpGraphics* gc = nullptr;
        GdipCreateFromHDC(dc.get(), &gc);
        ASSERT_EQ(GdipDrawString(gc, c.text, -1, font, &c.rect, format, brush), Ok);
        GdipDeleteGraphics(gc);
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
    GdipDeleteStringFormat(format);
    GdipDeleteFont(font);
}

TEST_F(GdiplusText, ZeroSizeRectanglePlacesTheTextAtItsCornerUnwrapped) {
    GpFont* font = nullptr;
    ASSERT_EQ(GdipCreateFont(family, 12, FontStyleRegular, UnitPixel, &font), Ok);
    GpRectF at{20, 10, 0, 0};
    ASSERT_EQ(GdipDrawString(g, u"10 11 12", -1, font, &at, nullptr, brush), Ok);
    Rect ink = probe::ink_bounds(*dc, {0, 0, 120, 60}, 32);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.left, 22);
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
    GdipDeleteFont(font);
}

// With no width to align in, the horizontal alignment is about the rectangle's left edge.
TEST_F(GdiplusText, ZeroWidthRectangleAlignsTheTextOnItsEdge) {
    GpFont* font = nullptr;
    ASSERT_EQ(GdipCreateFont(family, 12, FontStyleRegular, UnitPixel, &font), Ok);
    GpRectF one{}, none{0, 0, 0, 0};
    ASSERT_EQ(GdipMeasureString(g, u"1234", -1, font, &none, nullptr, &one), Ok);
    struct Case {
        StringAlignment align;
        double left; // where the text's box starts, for an edge at x = 60
    };
    const Case cases[] = {{StringAlignmentNear, 60}, {StringAlignmentCenter, 60 - one.Width / 2},
                          {StringAlignmentFar, 60 - one.Width}};
    for (const Case& c : cases) {
        GpStringFormat* format = nullptr;
        GdipCreateStringFormat(0, 0, &format);
        GdipSetStringFormatAlign(format, c.align);
        GpRectF edge{60, 10, 0, 0};
        GpRectF box{};
        ASSERT_EQ(GdipMeasureString(g, u"1234", -1, font, &edge, format, &box), Ok);
        EXPECT_NEAR(box.X, c.left, 0.01) << c.align;
        EXPECT_EQ(box.Y, 10) << c.align;
        EXPECT_EQ(box.Width, one.Width) << c.align; // nothing wrapped
        GdipDeleteStringFormat(format);
    }
    GdipDeleteFont(font);
}

TEST_F(GdiplusText, LongTextWrapsInsideAWideEnoughRectangle) {
    GpFont* font = nullptr;
    GdipCreateFont(family, 12, FontStyleRegular, UnitPixel, &font);
    GpRectF narrow{0, 0, 50, 60};
    GpRectF wide{0, 0, 0, 0};
    GpRectF one{}, two{};
    ASSERT_EQ(GdipMeasureString(g, u"Monday Tuesday", -1, font, &wide, nullptr, &one), Ok);
    ASSERT_EQ(GdipMeasureString(g, u"Monday Tuesday", -1, font, &narrow, nullptr, &two), Ok);
    EXPECT_GT(one.Width, 50);
    EXPECT_LE(two.Width, 50);
    EXPECT_NEAR(two.Height, 2 * one.Height, 1.5);
    GdipDeleteFont(font);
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
        GpFontFamily* f = nullptr;
        EXPECT_EQ(GdipCreateFontFamilyFromName(name, nullptr, &f), Ok);
        GdipDeleteFontFamily(f);
    }
}

// Sizes pango and FreeType cannot hold are refused rather than made into a broken font.
TEST_F(GdiplusText, FontsOutsideTheUsableRangeAreRefused) {
    struct Case {
        REAL size;
        INT style;
        GpUnit unit;
    };
    const Case cases[] = {{0, 0, UnitPixel},     {-3, 0, UnitPixel},    {NAN, 0, UnitPixel},
                          {INFINITY, 0, UnitPixel}, {1e30f, 0, UnitPixel}, {20000, 0, UnitPixel},
                          {1000, 0, UnitInch},   {10, 16, UnitPixel},   {10, 0, GpUnit(7)}};
    for (const Case& c : cases) {
        GpFont* font = reinterpret_cast<GpFont*>(1);
        EXPECT_EQ(GdipCreateFont(family, c.size, c.style, c.unit, &font), InvalidParameter) << c.size;
        EXPECT_EQ(font, nullptr) << c.size;
    }
    GpFont* large = nullptr;
    EXPECT_EQ(GdipCreateFont(family, 2000, FontStyleBold, UnitPixel, &large), Ok);
    GdipDeleteFont(large);
}

TEST_F(GdiplusText, PointSizesFollowTheScreenResolution) {
    GpFont* points = nullptr;
    GpFont* pixels = nullptr;
    GdipCreateFont(family, 8, FontStyleRegular, UnitPoint, &points);
    GdipCreateFont(family, 8 * 96 / 72.0f, FontStyleRegular, UnitPixel, &pixels);
    EXPECT_NEAR(points->size, pixels->size, 1e-4);
    GdipDeleteFont(points);
    GdipDeleteFont(pixels);
}

} // namespace
