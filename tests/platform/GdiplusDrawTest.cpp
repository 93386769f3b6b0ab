/*
 * Drives the GDI+ flat calls on memory DCs and checks them in two ways: by the pixels read back,
 * and by the operations, arguments and transforms that a DrawRecord collected. The fixture holds
 * the DC, the Graphics and the record, and a test calls open() before it draws, unless it has to
 * prepare the DC itself. Integer coordinates lie on pixel centres, which explains many expected
 * values: a 1-pixel line at x = 0 fills column 0 exactly, while the anti-aliased edge of a fill
 * there covers half of it. The cache tests compare reused shapes with direct drawing and hold the
 * masks to a budget. The last test needs no fixture and pairs startup with shutdown.
 */
#include "GdipOwners.h"
#include "PixelProbe.h"
#include "platform/DrawRecord.h"
#include "platform/Gdiplus.h"
#include "platform/ShapeCache.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Gdiplus;
using gdip_test::into;
using platform::DC;
using platform::Rect;
namespace probe = platform::probe;

namespace {

// Graphics on a fresh transparent memory DC, anti-aliased as the elements draw.
class GdiplusDraw : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros need that. The record is attached to the DC, and the
    // drawing calls made through g then appear in it.
    void open(int w, int h) {
        dc = DC::create_memory(w, h);
        dc->set_record(&record);
        ASSERT_EQ(GdipCreateFromHDC(dc.get(), &g), Ok);
        ASSERT_EQ(GdipSetSmoothingMode(g, SmoothingModeAntiAlias), Ok);
    }
    // Runs before the members are destroyed, so the Graphics goes while its DC still exists. g is
    // still null if a test stopped before creating it.
    void TearDown() override {
        if (g) GdipDeleteGraphics(g);
    }

    // The elements' rounded rectangle: four 90° arcs in boxes c × c at the corners, the right
    // and bottom edges on x + w - 1 and y + h - 1.
    static TGdipPtr<GpPath> round_rect(int x, int y, int w, int h, int c) {
        // The straight sides are not added one by one: GDI+ joins each arc to the end of the one
        // before, and closing the figure adds the left side. With x = 0, w = 40 and c = 7 the
        // right-hand boxes start at 40 - 1 - 7 = 32 and end on 39, the last column.
        TGdipPtr<GpPath> p;
        GdipCreatePath(FillModeAlternate, into(p));
        GdipAddPathArcI(p.get(), x, y, c, c, 180, 90);
        GdipAddPathArcI(p.get(), x + w - 1 - c, y, c, c, 270, 90);
        GdipAddPathArcI(p.get(), x + w - 1 - c, y + h - 1 - c, c, c, 0, 90);
        GdipAddPathArcI(p.get(), x, y + h - 1 - c, c, c, 90, 90);
        GdipClosePathFigure(p.get());
        return p;
    }

    std::unique_ptr<DC> dc;
    // A raw pointer owned by the fixture and released in TearDown; a test must not delete it.
    GpGraphics* g = nullptr;
    platform::DrawRecord record;
};

TEST_F(GdiplusDraw, OnePixelOutlineOfRoundedRectCoversFirstAndLastColumnExactly) {
    const int W = 40, H = 24;
    open(W + 4, H + 4);
    const TGdipPtr<GpPath> path = round_rect(0, 0, W, H, 7);
    TGdipPtr<GpPen> pen;
    ASSERT_EQ(GdipCreatePen1(0xFF000000, 1.0f, UnitWorld, into(pen)), Ok);
    ASSERT_EQ(GdipDrawPath(g, pen.get(), path.get()), Ok);
    // Rows 8, 12 and 15 miss the corner boxes, which span 0 to 7 and 16 to 23, so just the
    // straight sides are probed.
    for (int y : {8, H / 2, H - 9}) {
        // The side runs along x = 0 and the pen reaches half a pixel to each side, from -0.5 to
        // 0.5. That is the whole of column 0 and nothing of column 1, hence exactly 255 and 0.
        EXPECT_EQ(probe::alpha(dc->pixel(0, y)), 255) << y;
        EXPECT_EQ(probe::alpha(dc->pixel(1, y)), 0) << y;
        EXPECT_EQ(probe::alpha(dc->pixel(W - 1, y)), 255) << y;
        EXPECT_EQ(probe::alpha(dc->pixel(W - 2, y)), 0) << y;
        EXPECT_EQ(probe::alpha(dc->pixel(W, y)), 0) << y;
    }
    for (int x : {8, W / 2, W - 9}) {
        EXPECT_EQ(probe::alpha(dc->pixel(x, 0)), 255) << x;
        EXPECT_EQ(probe::alpha(dc->pixel(x, 1)), 0) << x;
        EXPECT_EQ(probe::alpha(dc->pixel(x, H - 1)), 255) << x;
        EXPECT_EQ(probe::alpha(dc->pixel(x, H)), 0) << x;
    }
    // The rounded corner leaves its outer pixel mostly uncovered.
    EXPECT_LT(probe::alpha(dc->pixel(0, 0)), 128);
    ASSERT_EQ(record.count("GdipDrawPath"), 1u);
    // The recorded path keeps the integers as they were passed: 32 is 40 - 1 - 7 and 16 is 24 - 1
    // - 7.
    EXPECT_EQ(record.find("GdipDrawPath")[0]->shape,
              "arc 0 0 7 7 180 90; arc 32 0 7 7 270 90; arc 32 16 7 7 0 90; arc 0 16 7 7 90 90; close");
    EXPECT_EQ(record.find("GdipDrawPath")[0]->width, 1.0);
}

TEST_F(GdiplusDraw, VerticalGradientRunsFromTopColourToBottomColour) {
    const int W = 20, H = 100;
    open(W, H);
    GpRect r{0, 0, W, H};
    TGdipPtr<GpLineGradient> brush;
    ASSERT_EQ(
        GdipCreateLineBrushFromRectI(&r, 0xFFFF0000, 0xFF0000FF, LinearGradientModeVertical, WrapModeTile, into(brush)),
        Ok);
    ASSERT_EQ(GdipFillRectangleI(g, brush.get(), 0, 0, W, H), Ok);
    // Pixel centres on integer coordinates: row 0 samples the very top, the last row 1/H short
    // of the bottom.
    EXPECT_LE(probe::distance(dc->pixel(W / 2, 0) | 0xFF000000, 0xFFFF0000), 2);
    // Row 99 lies at 99/100 of the way down, so about 255/100 of red is left; the 2 added to the
    // integer quotient leaves room for rounding.
    EXPECT_LE(probe::distance(dc->pixel(W / 2, H - 1), 0xFF0000FF), 255 / H + 2);
    // Row 50 is exactly half way, where red and blue are both at about 0x80.
    EXPECT_LE(probe::distance(dc->pixel(W / 2, H / 2), 0xFF800080), 3);
    // Columns are alike.
    EXPECT_EQ(dc->pixel(3, 40), dc->pixel(W - 4, 40));
}

TEST_F(GdiplusDraw, PresetBlendPutsItsThreeColoursAtStartMiddleAndEnd) {
    const int W = 100, H = 10;
    open(W, H);
    GpRect r{0, 0, W, H};
    TGdipPtr<GpLineGradient> brush;
    ASSERT_EQ(GdipCreateLineBrushFromRectWithAngleI(&r, 0xFF000000, 0xFFFFFFFF, 0, 0, WrapModeTile, into(brush)), Ok);
    const ARGB colors[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    const REAL positions[3] = {0.0f, 0.5f, 1.0f};
    ASSERT_EQ(GdipSetLinePresetBlend(brush.get(), colors, positions, 3), Ok);
    // The rectangle's left edge passes through the centre of column 0, so anti-aliasing would
    // leave that column half covered and its colour could not be compared with an opaque one.
    GdipSetSmoothingMode(g, SmoothingModeNone);
    ASSERT_EQ(GdipFillRectangleI(g, brush.get(), 0, 0, W, H), Ok);
    EXPECT_LE(probe::distance(dc->pixel(0, 5), 0xFFFF0000), 2);
    EXPECT_LE(probe::distance(dc->pixel(50, 5), 0xFF00FF00), 2);
    // Column 99 is at 0.99, which is 98 % of the way from the green stop at 0.5 to the blue one at
    // 1. About 5 of 255 is still green, so the tolerance is wider than at the other two stops.
    EXPECT_LE(probe::distance(dc->pixel(99, 5), 0xFF0000FF), 8);
    // Angle 90 is vertical: the colour changes down, not across.
    TGdipPtr<GpLineGradient> down;
    ASSERT_EQ(GdipCreateLineBrushFromRectWithAngleI(&r, 0xFFFF0000, 0xFF0000FF, 90, 0, WrapModeTile, into(down)), Ok);
    // The opaque gradient covers the whole surface, so nothing of the first fill remains in the
    // pixels compared below.
    GdipFillRectangleI(g, down.get(), 0, 0, W, H);
    EXPECT_EQ(dc->pixel(10, 3), dc->pixel(90, 3));
    EXPECT_NE(dc->pixel(10, 1), dc->pixel(10, 8));
    // One stop gives no range to blend over and is refused, even though the arrays hold three.
    EXPECT_EQ(GdipSetLinePresetBlend(brush.get(), colors, positions, 1), InvalidParameter);
}

TEST_F(GdiplusDraw, FullyTransparentFillLeavesTheBackgroundUntouched) {
    const int W = 30, H = 30;
    open(W, H);
    // An opaque background makes any change visible, whether it comes from colour or from alpha.
    dc->fill_rect({0, 0, W, H}, platform::Brush::solid(platform::rgb(12, 200, 99)));
    const std::uint32_t before = dc->pixel(15, 15);
    const TGdipPtr<GpPath> path = round_rect(0, 0, W, H, 7);
    GpRect r{0, 0, W, H};
    TGdipPtr<GpLineGradient> brush;
    // Both ends have alpha 0, yet the first carries white in its colour bits. A fill that ignored
    // alpha, or blended the colour without it, would lighten the background.
    GdipCreateLineBrushFromRectI(&r, 0x00FFFFFF, 0x00000000, LinearGradientModeVertical, WrapModeTile, into(brush));
    ASSERT_EQ(GdipFillPath(g, brush.get(), path.get()), Ok);
    TGdipPtr<GpPen> pen;
    GdipCreatePen1(0x00000000, 1.0f, UnitWorld, into(pen));
    ASSERT_EQ(GdipDrawPath(g, pen.get(), path.get()), Ok);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) ASSERT_EQ(dc->pixel(x, y), before) << x << "," << y;
    }
}

TEST_F(GdiplusDraw, ViewportOriginShiftsAndClipRegionBoundsWhatIsDrawn) {
    // open() is not used because the origin and the clip have to be on the DC before the Graphics
    // is created from it. No record is attached, so the test relies on pixels alone.
    dc = DC::create_memory(40, 40);
    dc->set_viewport_origin({10, 5});
    // The clip is in device pixels and is not moved by the viewport origin. If it were, it would
    // begin at x = 10 and let all four columns of the square through instead of two.
    dc->select_clip_region(platform::Region(Rect{0, 0, 12, 40}));
    ASSERT_EQ(GdipCreateFromHDC(dc.get(), &g), Ok);
    TGdipPtr<GpSolidFill> brush;
    GdipCreateSolidFill(0xFF112233, into(brush));
    ASSERT_EQ(GdipFillRectangleI(g, brush.get(), 0, 0, 4, 4), Ok); // device (10, 5) .. (14, 9), clipped at x = 12
    EXPECT_EQ(dc->pixel(10, 5), 0xFF112233u);
    EXPECT_EQ(dc->pixel(11, 8), 0xFF112233u);
    EXPECT_EQ(dc->pixel(12, 5), 0u); // outside the clip
    EXPECT_EQ(dc->pixel(9, 5), 0u);
    EXPECT_EQ(dc->pixel(10, 4), 0u);
    EXPECT_EQ(dc->pixel(10, 9), 0u);
    // Columns 10 and 11 in rows 5 to 8: eight pixels, and no others on the surface.
    EXPECT_EQ(probe::ink_count(*dc, {0, 0, 40, 40}), 2 * 4);
}

TEST_F(GdiplusDraw, WorldTransformsArePrependedAndRestored) {
    open(40, 40);
    GdipTranslateWorldTransform(g, 10, 0, MatrixOrderPrepend);
    // The state is saved after the translation and before the rotation, so restoring it must drop
    // the rotation and keep the shift by 10.
    GraphicsState state = 0;
    ASSERT_EQ(GdipSaveGraphics(g, &state), Ok);
    GdipRotateWorldTransform(g, 90, MatrixOrderPrepend);
    TGdipPtr<GpPen> pen;
    GdipCreatePen1(0xFF000000, 1, UnitWorld, into(pen));
    GdipDrawLine(g, pen.get(), 0, 0, 5, 0);
    ASSERT_EQ(GdipRestoreGraphics(g, state), Ok);
    GdipDrawLine(g, pen.get(), 0, 0, 5, 0);
    auto lines = record.find("GdipDrawLine");
    ASSERT_EQ(lines.size(), 2u);
    // Rotation first, then the translation: (5, 0) -> (0, 5) -> (10, 5).
    cairo_matrix_t m;
    // The six numbers are in the order cairo_matrix_init takes them: xx, yx, xy, yy, x0, y0. The
    // half-pixel shift to pixel centres is not part of them, as the plain 10, 0 of the second line
    // shows.
    const auto& t = lines[0]->transform;
    cairo_matrix_init(&m, t[0], t[1], t[2], t[3], t[4], t[5]);
    double x = 5, y = 0;
    cairo_matrix_transform_point(&m, &x, &y);
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 5, 1e-9);
    EXPECT_EQ(lines[1]->transform, (std::array<double, 6>{1, 0, 0, 1, 10, 0}));
    // The rotated line runs down column 10.
    EXPECT_EQ(probe::alpha(dc->pixel(10, 3)), 255);
    EXPECT_EQ(probe::alpha(dc->pixel(11, 3)), 0);
    EXPECT_EQ(GdipRestoreGraphics(g, state), InvalidParameter); // already used
    // A zero factor would flatten the plane and leave a matrix that cannot be inverted, so the
    // call refuses it.
    EXPECT_EQ(GdipScaleWorldTransform(g, 0, 1, MatrixOrderPrepend), InvalidParameter);
}

// GDI+ multiplies row vectors: prepending makes the new transform act on points first,
// appending makes it act last.
TEST_F(GdiplusDraw, TranslateRotateAndScaleComposeInTheirOrder) {
    // The surface can be this small because the results come from the recorded transform, not from
    // pixels; points such as (113, 49) lie far outside it.
    open(10, 10);
    enum class Kind { Translate, Rotate, Scale };
    struct Step {
        Kind kind;
        // The angle or the first factor or distance, and the second one; a rotation ignores b.
        REAL a, b;
        MatrixOrder order;
    };
    struct Case {
        std::vector<Step> steps;
        double x, y;   // a point
        double wx, wy; // where the world transform takes it
    };
    constexpr MatrixOrder Pre = MatrixOrderPrepend, App = MatrixOrderAppend;
    // The first two cases differ in the order of the scale alone. Prepended, it acts first: (1, 1)
    // becomes (2, 3), then (12, 3). Appended, it acts last: (1, 1) becomes (11, 1), then (22, 3).
    // In the first clock case (0, -64) turns by 90° to (64, 0) and moves to (113, 49).
    const Case cases[] = {
        {{{Kind::Translate, 10, 0, Pre}, {Kind::Scale, 2, 3, Pre}}, 1, 1, 12, 3},
        {{{Kind::Translate, 10, 0, Pre}, {Kind::Scale, 2, 3, App}}, 1, 1, 22, 3},
        {{{Kind::Translate, 10, 0, Pre}, {Kind::Rotate, 90, 0, App}}, 1, 0, 0, 11},
        {{{Kind::Scale, 2, 2, Pre}, {Kind::Rotate, 90, 0, Pre}}, 1, 0, 0, 2},
        // The clock's hand layers: translate to the centre, rotate, draw, rotate back.
        {{{Kind::Translate, 49, 49, Pre}, {Kind::Rotate, 90, 0, Pre}}, 0, -64, 113, 49},
        {{{Kind::Translate, 49, 49, Pre}, {Kind::Rotate, 30, 0, Pre}, {Kind::Rotate, -30, 0, Pre}}, 0, -64, 49, -15},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The cases share one Graphics, so each must start again from the identity.
        GdipResetWorldTransform(g);
        for (const Step& s : cases[i].steps) {
            switch (s.kind) {
            case Kind::Translate: ASSERT_EQ(GdipTranslateWorldTransform(g, s.a, s.b, s.order), Ok); break;
            case Kind::Rotate: ASSERT_EQ(GdipRotateWorldTransform(g, s.a, s.order), Ok); break;
            case Kind::Scale: ASSERT_EQ(GdipScaleWorldTransform(g, s.a, s.b, s.order), Ok); break;
            }
        }
        // Cleared so that the rectangle below, drawn just to have the current transform recorded,
        // is the sole operation.
        record.clear();
        {
            TGdipPtr<GpSolidFill> brush;
            GdipCreateSolidFill(0xFF000000, into(brush));
            GdipFillRectangleI(g, brush.get(), 0, 0, 1, 1);
        }
        ASSERT_EQ(record.size(), 1u) << i;
        const auto& t = record.ops()[0].transform;
        cairo_matrix_t m;
        cairo_matrix_init(&m, t[0], t[1], t[2], t[3], t[4], t[5]);
        double x = cases[i].x, y = cases[i].y;
        cairo_matrix_transform_point(&m, &x, &y);
        EXPECT_NEAR(x, cases[i].wx, 1e-4) << i;
        EXPECT_NEAR(y, cases[i].wy, 1e-4) << i;
    }
}

TEST_F(GdiplusDraw, LinesArcsAndEllipsesAreRecordedAsGiven) {
    open(100, 100);
    TGdipPtr<GpPen> pen;
    GdipCreatePen1(0xFF76A0C0, 100 / 30.0f, UnitWorld, into(pen));
    GdipSetPenStartCap(pen.get(), LineCapArrowAnchor);
    GdipSetPenEndCap(pen.get(), LineCapRoundAnchor);
    ASSERT_EQ(GdipDrawLine(g, pen.get(), 78.926f, 31.722f, 49, 49), Ok);
    ASSERT_EQ(GdipDrawArcI(g, pen.get(), 43, 43, 12, 12, 0, 360), Ok);
    TGdipPtr<GpSolidFill> brush;
    GdipCreateSolidFill(0xFF76A0C0, into(brush));
    ASSERT_EQ(GdipFillEllipseI(g, brush.get(), 43, 43, 12, 12), Ok);
    ASSERT_EQ(GdipFillEllipse(g, brush.get(), 93.0f, 47.5f, 3.3f, 3.3f), Ok);
    ASSERT_EQ(record.size(), 4u);
    const platform::DrawOp& line = record.ops()[0];
    EXPECT_EQ(line.op, "GdipDrawLine");
    // The coordinates pass through single-precision REALs, and 78.926 has no exact value there, so
    // they are compared with a tolerance; the integer calls below are compared exactly.
    EXPECT_NEAR(line.args[0], 78.926, 1e-4);
    EXPECT_NEAR(line.args[1], 31.722, 1e-4);
    EXPECT_EQ(line.start_cap, LineCapArrowAnchor);
    EXPECT_EQ(line.end_cap, LineCapRoundAnchor);
    EXPECT_EQ(line.color, 0xFF76A0C0u);
    EXPECT_EQ(record.ops()[1].args, (std::vector<double>{43, 43, 12, 12, 0, 360}));
    // The integer variant is recorded under the name of the floating-point one, so a search for
    // GdipFillEllipseI would find nothing.
    EXPECT_EQ(record.ops()[2].op, "GdipFillEllipse");
    EXPECT_EQ(record.ops()[2].args, (std::vector<double>{43, 43, 12, 12}));
    // A filled circle centred on (49, 49) alone: ink symmetric around that pixel.
    auto alone = DC::create_memory(100, 100);
    {
        TGdipPtr<GpGraphics> g2;
        GdipCreateFromHDC(alone.get(), into(g2));
        GdipSetSmoothingMode(g2.get(), SmoothingModeAntiAlias);
        GdipFillEllipseI(g2.get(), brush.get(), 43, 43, 12, 12);
    }
    // The circle runs from 43 to 55 between pixel centres, so columns 43 and 55 are about half
    // covered at most and fall below the threshold of 128. Columns 44 to 54 remain: left is 44,
    // the exclusive right is 55, and their sum is 99.
    Rect ink = probe::ink_bounds(*alone, {0, 0, 100, 100}, 128);
    EXPECT_EQ(ink.left + ink.right, 2 * 49 + 1);
    EXPECT_EQ(ink.top + ink.bottom, 2 * 49 + 1);
    EXPECT_EQ(ink.width(), 11); // 12 across from a pixel centre: the outermost pixels half covered
}

TEST_F(GdiplusDraw, ArrowAnchorEndsInAPointNotInTheBluntShaft) {
    // A vertical 10-pixel pen from (30, 60) up to its arrow tip at (30, 10); the head is 20
    // across at its base, 20 back from the tip.
    open(60, 80);
    TGdipPtr<GpPen> pen;
    GdipCreatePen1(0xFF000000, 10, UnitWorld, into(pen));
    GdipSetPenEndCap(pen.get(), LineCapArrowAnchor);
    ASSERT_EQ(GdipDrawLine(g, pen.get(), 30, 60, 30, 10), Ok);
    // The head widens evenly from the tip to 10 on each side over 20 pixels. Three pixels behind
    // the tip, at y = 13, it reaches only 1.5 to each side, so x = 27 must be empty, though a
    // shaft 5 wide on each side would cover it. At y = 29 it reaches 9.5, so x = 21 is inked.
    struct Probe {
        int x, y;
        bool inked;
    } probes[] = {
        {30, 12, true},                                  // on the axis just behind the tip
        {27, 13, false},                                 // beside the point, where a shaft running to the tip would be
        {33, 13, false}, {26, 27, true},                 // the head's shoulders, outside the shaft
        {34, 27, true},  {21, 29, true}, {27, 45, true}, // the shaft
        {22, 45, false},                                 // beside the shaft
    };
    for (const Probe& p : probes) {
        // The limits of 200 and 60, in place of 255 and 0, allow for pixels that a slanted edge
        // partly covers.
        int a = probe::alpha(dc->pixel(p.x, p.y));
        if (p.inked)
            EXPECT_GT(a, 200) << p.x << "," << p.y;
        else
            EXPECT_LT(a, 60) << p.x << "," << p.y;
    }
}

TEST_F(GdiplusDraw, FailedCallsReturnAStatusAndDrawNothing) {
    open(20, 20);
    TGdipPtr<GpSolidFill> brush;
    GdipCreateSolidFill(0xFF000000, into(brush));
    TGdipPtr<GpPen> pen;
    GdipCreatePen1(0xFF000000, 1, UnitWorld, into(pen));
    EXPECT_EQ(GdipFillRectangleI(nullptr, brush.get(), 0, 0, 5, 5), InvalidParameter);
    EXPECT_EQ(GdipFillRectangleI(g, nullptr, 0, 0, 5, 5), InvalidParameter);
    EXPECT_EQ(GdipFillPath(g, brush.get(), nullptr), InvalidParameter);
    EXPECT_EQ(GdipDrawPath(g, nullptr, nullptr), InvalidParameter);
    EXPECT_EQ(GdipDrawLine(g, pen.get(), 0, 0, NAN, 3), InvalidParameter);
    EXPECT_EQ(GdipFillEllipseI(g, brush.get(), 0, 0, 0, 5), InvalidParameter);
    EXPECT_EQ(GdipDrawImageRectI(g, nullptr, 0, 0, 5, 5), InvalidParameter);
    // Starts as a non-null marker that is never dereferenced, so that finding null afterwards
    // proves the failed call wrote to its out-parameter.
    GpGraphics* none = reinterpret_cast<GpGraphics*>(1);
    EXPECT_EQ(GdipCreateFromHDC(nullptr, &none), InvalidParameter);
    EXPECT_EQ(none, nullptr);
    TGdipPtr<GpPath> path;
    GdipCreatePath(FillModeAlternate, into(path));
    EXPECT_EQ(GdipAddPathArcI(path.get(), 0, 0, 0, 10, 0, 90), InvalidParameter);
    // A refused arc must not leave an empty or half-built figure behind in the path.
    EXPECT_TRUE(path->figures.empty());
    GpLineGradient* grad = reinterpret_cast<GpLineGradient*>(1);
    GpRect empty{0, 0, 0, 10};
    EXPECT_EQ(GdipCreateLineBrushFromRectI(&empty, 0, 0, LinearGradientModeVertical, WrapModeTile, &grad),
              InvalidParameter);
    EXPECT_EQ(grad, nullptr);
    EXPECT_EQ(GdipDeletePen(nullptr), InvalidParameter);
    EXPECT_EQ(GdipDeleteBrush(nullptr), InvalidParameter);
    // Covers all the refused drawing calls above at once: not one pixel may have been touched.
    EXPECT_EQ(probe::ink_count(*dc, {0, 0, 20, 20}), 0);
}

// Shapes are rasterised once and reused; the reuse must be invisible: the same cell painted at
// two places is the same pixels, and a shape too large to keep is drawn directly, just as well.
TEST_F(GdiplusDraw, RepeatedAndLargeShapesDrawAlike) {
    open(700, 60);
    // Paints a cell at its own origin (0, 0) and lets the viewport origin place it, as a separate
    // Graphics for each cell. The shapes given to GDI+ are thus identical for equal widths.
    auto paint = [&](int x, int w) {
        dc->set_viewport_origin({x, 0});
        TGdipPtr<GpGraphics> cell;
        GdipCreateFromHDC(dc.get(), into(cell));
        GdipSetSmoothingMode(cell.get(), SmoothingModeAntiAlias);
        const TGdipPtr<GpPath> path = round_rect(0, 0, w, 19, 7);
        GpRect r{0, 0, w, 19};
        TGdipPtr<GpLineGradient> brush;
        GdipCreateLineBrushFromRectI(&r, 0xFFF0F4FA, 0xFFA6CAF0, LinearGradientModeVertical, WrapModeTile, into(brush));
        GdipFillPath(cell.get(), brush.get(), path.get());
        TGdipPtr<GpPen> pen;
        GdipCreatePen1(0xFF769AC0, 1, UnitWorld, into(pen));
        GdipDrawPath(cell.get(), pen.get(), path.get());
    };
    paint(0, 23);
    paint(40, 23);
    // One row and one column more than the 23 × 19 cell, so that ink spilling past its edge would
    // show up as well.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 24; ++x) ASSERT_EQ(dc->pixel(x, y), dc->pixel(x + 40, y)) << x << "," << y;
    }
    paint(80, 600);
    EXPECT_EQ(probe::alpha(dc->pixel(80, 9)), 255);
    EXPECT_EQ(probe::alpha(dc->pixel(80 + 599, 9)), 255);
    EXPECT_EQ(probe::alpha(dc->pixel(80 + 600, 9)), 0);
    // The gradient is vertical, so inside the outline the colour depends on the row alone and the
    // width of the cell makes no difference.
    EXPECT_EQ(dc->pixel(80 + 300, 9), dc->pixel(20, 9)); // the same gradient row
}

// Shapes go through cached coverage masks. Whatever the transform, the fraction of a pixel
// it moves by, the pen, the colour's alpha or the anti-aliasing, the pixels must be those of
// drawing the same ellipse or rectangle with cairo directly, the first time and when the mask
// is taken from the cache.
TEST_F(GdiplusDraw, CachedShapesAreThePixelsOfDirectDrawing) {
    // The shape is the same 22 × 18 box each time, drawn as an ellipse or a rectangle; the fields
    // vary its placement, edges, pen and colour.
    struct Case {
        double tx, ty, angle, sx, sy;
        SmoothingMode smoothing;
        bool ellipse;
        float pen_width; // 0: filled
        ARGB color;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 1, SmoothingModeAntiAlias, true, 0, 0xFF336699},
        {3.25, 7.75, 0, 1, 1, SmoothingModeAntiAlias, false, 1, 0x80336699},
        {30, 20, 33, 1, 1, SmoothingModeAntiAlias, true, 2.5f, 0xFF000000},
        {30, 20, 0, 1.5, 0.75, SmoothingModeAntiAlias, true, 0, 0xC0FF0000},
        {10.5, 10.5, 0, 1, 1, SmoothingModeNone, true, 0, 0xFF000000},
        {10.3, 10.6, 10, 1, 1, SmoothingModeNone, false, 3, 0xFF00FF00},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The second pass moves by whole pixels (the same mask, put elsewhere), the third by
        // fractions of one (a mask of its own).
        const double offsets[3][2] = {{0, 0}, {2, 1}, {2.5, 1.25}};
        for (int pass = 0; pass < 3; ++pass) {
            const double ox = offsets[pass][0], oy = offsets[pass][1];
            auto drawn = DC::create_memory(80, 60);
            {
                TGdipPtr<GpGraphics> gg;
                GdipCreateFromHDC(drawn.get(), into(gg));
                GdipSetSmoothingMode(gg.get(), c.smoothing);
                // The pass offset is prepended first and therefore acts last, after the case's own
                // scale, rotation and translation. It moves the finished shape in device pixels,
                // whatever the angle or scale.
                GdipTranslateWorldTransform(gg.get(), REAL(ox), REAL(oy), MatrixOrderPrepend);
                GdipTranslateWorldTransform(gg.get(), REAL(c.tx), REAL(c.ty), MatrixOrderPrepend);
                GdipRotateWorldTransform(gg.get(), REAL(c.angle), MatrixOrderPrepend);
                GdipScaleWorldTransform(gg.get(), REAL(c.sx), REAL(c.sy), MatrixOrderPrepend);
                if (c.pen_width > 0) {
                    TGdipPtr<GpPen> pen;
                    GdipCreatePen1(c.color, c.pen_width, UnitWorld, into(pen));
                    if (c.ellipse)
                        GdipDrawEllipseI(gg.get(), pen.get(), 0, 0, 22, 18);
                    else
                        GdipDrawRectangleI(gg.get(), pen.get(), 0, 0, 22, 18);
                } else {
                    TGdipPtr<GpSolidFill> brush;
                    GdipCreateSolidFill(c.color, into(brush));
                    if (c.ellipse)
                        GdipFillEllipseI(gg.get(), brush.get(), 0, 0, 22, 18);
                    else
                        GdipFillRectangleI(gg.get(), brush.get(), 0, 0, 22, 18);
                }
            }

            auto direct = DC::create_memory(80, 60);
            cairo_t* cr = cairo_create(direct->surface());
            cairo_translate(cr, ox + 0.5, oy + 0.5); // pixel centres on integers
            // cairo's calls also put each new transform in front for the points, so they follow
            // the same order as the GDI+ calls above.
            cairo_translate(cr, c.tx, c.ty);
            cairo_rotate(cr, c.angle * M_PI / 180);
            cairo_scale(cr, c.sx, c.sy);
            const bool smooth = c.smoothing == SmoothingModeAntiAlias;
            cairo_set_antialias(cr, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
            if (c.ellipse) {
                // The unit circle is stretched to radii 11 and 9 around the centre of the box. The
                // scale is undone before stroking, since otherwise the pen would be stretched with
                // it; the path itself survives cairo_restore.
                cairo_save(cr);
                cairo_translate(cr, 11, 9);
                cairo_scale(cr, 11, 9);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                cairo_close_path(cr);
            } else {
                cairo_rectangle(cr, 0, 0, 22, 18);
            }
            // An ARGB value holds alpha in its top byte, then red, green and blue, while cairo
            // wants them as fractions with alpha last and not multiplied in.
            cairo_set_source_rgba(cr, ((c.color >> 16) & 0xFF) / 255.0, ((c.color >> 8) & 0xFF) / 255.0,
                                  (c.color & 0xFF) / 255.0, (c.color >> 24) / 255.0);
            if (c.pen_width > 0) {
                cairo_set_line_width(cr, c.pen_width);
                // GDI+ pens join with mitres unless told otherwise, which decides how the
                // rectangle's corners look.
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                cairo_stroke(cr);
            } else {
                cairo_fill(cr);
            }
            cairo_destroy(cr);

            // The largest difference over the whole surface counts, so one wrong pixel is enough
            // to fail. A difference of 1 is let through as rounding.
            int worst = 0;
            for (int y = 0; y < 60; ++y) {
                for (int x = 0; x < 80; ++x)
                    worst = std::max(worst, probe::distance(drawn->pixel(x, y), direct->pixel(x, y)));
            }
            EXPECT_LE(worst, 1) << "case " << i << ", pass " << pass;
            // Two blank surfaces would also agree; this makes sure that something was drawn.
            EXPECT_GT(probe::ink_count(*drawn, {0, 0, 80, 60}), 20) << "case " << i;
        }
    }
}

// Every distinct shape up to 512 pixels across keeps a mask; a window of many large shapes
// must not make them take more than the budget, and shapes keep drawing as the cache turns over.
TEST_F(GdiplusDraw, ShapeMasksStayWithinTheirBudget) {
    open(500, 500);
    TGdipPtr<GpSolidFill> brush;
    GdipCreateSolidFill(0xFF000000, into(brush));
    // The widths run from 400 to 519, so no ellipse repeats and each asks for a shape of its own;
    // the last ones go beyond the 512 pixels named above.
    for (int i = 0; i < 120; ++i) {
        // Wipes the previous ellipse, so that the black pixel checked below can only come from
        // this round's fill.
        dc->fill_rect({0, 0, 500, 500}, platform::Brush::solid(platform::rgb(255, 255, 255)));
        ASSERT_EQ(GdipFillEllipseI(g, brush.get(), 0, 0, 400 + i, 400), Ok);
        ASSERT_LE(detail::shape_cache_bytes(), detail::kShapeCacheBudget) << i;
        ASSERT_EQ(dc->pixel(200, 200), 0xFF000000u) << i;
        // The ellipse is 400 tall, so row 450 lies below it at every width and must stay white.
        ASSERT_EQ(dc->pixel(450, 450), 0xFFFFFFFFu) << i;
    }
    EXPECT_GT(detail::shape_cache_bytes(), 0u);
}

TEST_F(GdiplusDraw, AlternateFillLeavesNestedFiguresHollow) {
    open(40, 40);
    // Without anti-aliasing the pixels are either filled or not, and can be compared exactly.
    GdipSetSmoothingMode(g, SmoothingModeNone);
    TGdipPtr<GpSolidFill> brush;
    GdipCreateSolidFill(0xFF000000, into(brush));
    // Point (10, 10) lies inside both figures. Alternate counts two boundaries, an even number,
    // and leaves it white; winding adds up two turns in the same direction and fills it. Point (2,
    // 2) is in the rectangle alone and is black in both modes.
    for (GpFillMode mode : {FillModeAlternate, FillModeWinding}) {
        TGdipPtr<GpPath> path;
        GdipCreatePath(mode, into(path));
        GdipAddPathRectangle(path.get(), 0, 0, 20, 20);
        GdipAddPathEllipse(path.get(), 5, 5, 10, 10);
        EXPECT_EQ(path->figures.size(), 2u);
        // Back to white before each mode, or the hole of one could be confused with paint left
        // from the other.
        dc->fill_rect({0, 0, 40, 40}, platform::Brush::solid(platform::rgb(255, 255, 255)));
        GdipFillPath(g, brush.get(), path.get());
        EXPECT_EQ(dc->pixel(2, 2), 0xFF000000u);
        EXPECT_EQ(dc->pixel(10, 10), mode == FillModeAlternate ? 0xFFFFFFFFu : 0xFF000000u);
    }
}

TEST(GdiplusLife, StartupAndShutdownPair) {
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    EXPECT_NE(token, 0u);
    GdiplusShutdown(token);
    input.GdiplusVersion = 3;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
    // The input still asks for version 3 here, so the result also shows that a null token pointer
    // is reported ahead of an unsupported version.
    EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
}

} // namespace
