/*
 * Checks that rectangle and point arithmetic clamps at the limits of int, and that drawing at such
 * coordinates still reaches the right pixels of a small memory surface.
 */
#include "platform/Geometry.h"
#include "platform/DC.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform;

namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

TEST(Geometry, ArithmeticSaturatesInsteadOfOverflowing) {
    struct Case {
        Rect r;
        Point by;
        Rect want;
    } cases[] = {
        {{0, 0, 10, 10}, {5, -5}, {5, -5, 15, 5}},
        {{kMax - 1, 0, kMax, 1}, {10, 0}, {kMax, 0, kMax, 1}},
        {{kMin, kMin, 0, 0}, {-1, -1}, {kMin, kMin, -1, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.r.offset(c.by), c.want);
    // The true width, kMax - kMin, does not fit in an int, so it clamps to kMax.
    EXPECT_EQ((Rect{kMin, 0, kMax, 1}.width()), kMax);
    EXPECT_EQ((Point{kMax, kMin} + Point{1, -1}), (Point{kMax, kMin}));
    EXPECT_EQ((Rect{0, 0, 1, 1}.inflate(kMax, kMax)), (Rect{-kMax, -kMax, kMax, kMax}));
}

TEST(Geometry, ExtremeCoordinatesDrawOnlyWhatLiesOnTheSurface) {
    auto dc = DC::create_memory(8, 8);
    dc->set_viewport_origin({kMax, kMax});
    // Shifted by kMax, the left edge becomes kMin + kMax = -1 and the right edge 0x7FFFFFFF, so
    // the surface is covered.
    dc->fill_rect({kMin, kMin, kMax, kMax}, Brush::solid(0x0000FF));
    EXPECT_EQ(dc->pixel(7, 7), 0xFFFF0000u) << "the part at the far end of the shifted rectangle";
    EXPECT_EQ(dc->pixel(kMax, kMax), 0u);
    dc->set_viewport_origin({});
    EXPECT_TRUE(dc->text_out(kMax, kMax, "x"));
}

} // namespace
