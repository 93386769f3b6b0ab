// The screen scale: its settings, and a DC whose surface has F device pixels to a logical one.

#include "platform/Scale.h"
#include "platform/DC.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
namespace {

TEST(Scale, SettingsTakeTheNearestAllowedValue) {
    const struct {
        const char* text;
        std::optional<double> scale;
    } scales[] = {{"", std::nullopt}, {"1", 1.0},   {"1.25", 1.25}, {"2", 2.0},  {"3", 3.0},
                  {"1.6", 1.5},       {"2.2", 2.0}, {"2.3", 2.5},   {"7", 3.0},  {"0", 1.0},
                  {"-2", 1.0},        {"two", 1.0}, {"2x", 1.0},    {"nan", 1.0}};
    for (const auto& c : scales) EXPECT_EQ(scale_from_text(c.text, false), c.scale) << c.text;
    // Xft.dpi in an X resource database: the last line naming it counts.
    const struct {
        const char* resources;
        double dpi;
    } resources[] = {{"", 0},
                     {"Xft.dpi:\t192\n", 192},
                     {"Xft.antialias:\t1\nXft.dpi:  144.5\nXft.hinting:\t1\n", 144.5},
                     {"Xft.dpi:\t96\nXft.dpi:\t120\n", 120},
                     {"Xft.dpix:\t192\n*dpi: 192\nXft.dpi:\tlarge\n", 0},
                     {"Xft.dpi:\t-5\nXft.dpi:\t1e30", 0}};
    for (const auto& c : resources) EXPECT_EQ(xft_dpi_of(c.resources), c.dpi) << c.resources;
}

// The device pixel of a scaled memory DC's surface, 0xAARRGGBB as stored.
std::uint32_t DevicePixel(const DC& dc, int x, int y) {
    cairo_surface_t* s = dc.surface();
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

class ScaledDC : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override { set_draw_scale(GetParam()); }
    void TearDown() override { set_draw_scale(1.0); }
};

TEST_P(ScaledDC, FillsMeetOnWholePixelsAndOutlinesStayOneLogicalPixel) {
    const double f = GetParam();
    auto dc = DC::create_memory(20, 12);
    ASSERT_EQ(logical_size(dc->surface()), (Size{20, 12}));
    ASSERT_EQ(cairo_image_surface_get_width(dc->surface()), to_device(20, f));
    // Columns one logical pixel wide, alternately red and blue (plain fills and cairo's): every
    // device pixel is one of the two, none left out and none shared.
    for (int x = 0; x < 20; ++x) dc->fill_rect({x, 0, x + 1, 4}, Brush::solid(x % 2 ? 0xFF0000 : 0x0000FF));
    const int width = cairo_image_surface_get_width(dc->surface());
    for (int px = 0; px < width; ++px) {
        const std::uint32_t p = DevicePixel(*dc, px, 0);
        EXPECT_TRUE(p == 0xFF0000FF || p == 0xFFFF0000) << px << ": " << std::hex << p;
    }
    // A frame is ⌈F⌉ device pixels thick on each side, inside the rectangle's device edges.
    const int t = line_device_width(f);
    dc->set_viewport_origin({1, 5});
    dc->frame_rect({2, 0, 9, 6}, Brush::solid(0x00FF00));
    const Rect d = dc->device_pixels({2, 0, 9, 6});
    const int my = (d.top + d.bottom) / 2, mx = (d.left + d.right) / 2;
    for (int i = 0; i < t; ++i) {
        EXPECT_EQ(DevicePixel(*dc, d.left + i, my), 0xFF00FF00u) << i;
        EXPECT_EQ(DevicePixel(*dc, d.right - 1 - i, my), 0xFF00FF00u) << i;
        EXPECT_EQ(DevicePixel(*dc, mx, d.top + i), 0xFF00FF00u) << i;
        EXPECT_EQ(DevicePixel(*dc, mx, d.bottom - 1 - i), 0xFF00FF00u) << i;
    }
    EXPECT_EQ(DevicePixel(*dc, d.left + t, my), 0u);
    EXPECT_EQ(DevicePixel(*dc, d.left - 1, my), 0u);
    EXPECT_EQ(DevicePixel(*dc, mx, d.bottom), 0u);
    // Read back at logical points, as the elements' tests do.
    EXPECT_EQ(dc->pixel(3, 5), 0xFF00FF00u);
    EXPECT_EQ(dc->pixel(9, 10), 0xFF00FF00u);
    EXPECT_EQ(dc->pixel(6, 8), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledDC, ::testing::Values(1.25, 1.5, 1.75, 2.0, 2.5, 3.0));

} // namespace
} // namespace platform
