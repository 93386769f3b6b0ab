#include "platform/PixelRuns.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <random>

namespace platform {
namespace {

cairo_surface_t* NewSurface(int w, int h) { return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h); }

// A picture with every kind of pixel: anti-aliased edges, opaque and translucent areas, holes,
// a one-pixel line at the edge, pixels of every alpha and dots with gaps between them.
cairo_surface_t* MixedPicture() {
    cairo_surface_t* s = NewSurface(60, 50);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 0.9, 0.2, 0.4, 1);
    cairo_arc(cr, 20, 20, 14.3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.1, 0.7, 0.3, 0.55);
    cairo_rectangle(cr, 25.5, 10.25, 30, 24.6);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.2, 0.3, 0.9, 1);
    cairo_set_line_width(cr, 1.7);
    cairo_move_to(cr, 2, 48.3);
    cairo_line_to(cr, 57, 40.1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, 0, 60, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    for (int a = 0; a < 256; ++a) { // a premultiplied grey of each alpha along row 45
        const std::uint32_t c = std::uint32_t(a) / 2;
        px[45 * stride + a % 60] = (std::uint32_t(a) << 24) | (c << 16) | (c << 8) | c;
    }
    // Dots ever further apart along row 3: gaps of 1 to 6 transparent pixels between them.
    for (int x = 1, gap = 1; x < 60; x += gap + 1, ++gap) px[3 * stride + x] = 0x80402010u + std::uint32_t(x);
    cairo_surface_mark_dirty(s);
    return s;
}

// A background of noise, partly translucent, so that every blended channel is checked.
cairo_surface_t* NoisyBackground(int w, int h, unsigned seed) {
    cairo_surface_t* s = NewSurface(w, h);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = (x + y) % 3 ? 255 : random() % 256;
            auto channel = [&] { return std::uint32_t(random() % (a + 1)); };
            px[y * stride + x] = (a << 24) | (channel() << 16) | (channel() << 8) | channel();
        }
    cairo_surface_mark_dirty(s);
    return s;
}

std::vector<std::uint32_t> Bytes(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<std::uint32_t> out(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[std::size_t(y) * w], cairo_image_surface_get_data(s) + y * stride, w * 4);
    return out;
}

// Drawn through its runs, a picture gives exactly the bytes of cairo painting it with OVER, for
// window DCs (offset on their surface, clipped) and origins moved as a parent's picture is.
TEST(PixelRuns, DrawsTheBytesCairoPaints) {
    cairo_surface_t* picture = MixedPicture();
    const struct {
        const char* what;
        Point surface_offset;
        std::optional<Rect> system_clip;
        std::optional<Region> clip;
        Point viewport;
        Point at;
    } cases[] = {
        {"whole surface", {}, {}, {}, {}, {}},
        {"window DC", {7, 5}, Rect{0, 0, 45, 52}, {}, {}, {}},
        {"clip of two rectangles", {3, 2}, {}, Region({{4, 4, 30, 20}, {35, 12, 80, 60}}), {}, {}},
        {"moved origin", {}, Rect{2, 2, 70, 60}, {}, {-9, 6}, {}},
        {"placed picture", {1, 0}, {}, Region(Rect{0, 0, 50, 40}), {2, 3}, {5, -4}},
    };
    for (const auto& c : cases) {
        const PixelRuns runs = PixelRuns::from_surface(picture, c.at);
        cairo_surface_t* ours = NoisyBackground(80, 64, 7);
        cairo_surface_t* theirs = NoisyBackground(80, 64, 7);
        for (cairo_surface_t* s : {ours, theirs}) {
            DC dc(s, c.surface_offset, c.system_clip);
            dc.select_clip_region(c.clip);
            dc.set_viewport_origin(c.viewport);
            if (s == ours) {
                runs.draw(dc);
                continue;
            }
            cairo_t* cr = dc.create_cairo();
            cairo_set_source_surface(cr, picture, c.at.x, c.at.y);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        EXPECT_EQ(Bytes(ours), Bytes(theirs)) << c.what;
        cairo_surface_destroy(ours);
        cairo_surface_destroy(theirs);
    }
    cairo_surface_destroy(picture);
}

TEST(PixelRuns, NothingToKeepOrDraw) {
    cairo_surface_t* clear = NewSurface(20, 20);
    cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, 20, 20);
    cairo_surface_t* broken = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, 5);
    for (cairo_surface_t* s : {clear, a8, broken, static_cast<cairo_surface_t*>(nullptr)}) {
        const PixelRuns runs = PixelRuns::from_surface(s);
        EXPECT_TRUE(runs.empty());
        EXPECT_TRUE(runs.bounds().is_empty());
        EXPECT_EQ(runs.uncovered({0, 0, 20, 20}).rects(), (std::vector<Rect>{{0, 0, 20, 20}}));
    }
    // A picture drawn on a DC with nothing to draw on changes nothing and does not fail.
    cairo_surface_t* picture = MixedPicture();
    const PixelRuns runs = PixelRuns::from_surface(picture);
    DC dead(broken);
    runs.draw(dead);
    for (cairo_surface_t* s : {clear, a8, broken, picture}) cairo_surface_destroy(s);
}

// The gaps are everything the picture leaves showing: a caller may paint the background only
// there. A rounded opaque card leaves its four corners, in a handful of rectangles.
TEST(PixelRuns, UncoveredHoldsEveryPixelNotCoveredOpaquely) {
    const struct {
        const char* what;
        double alpha;
        std::size_t most_rects;
    } cases[] = {{"opaque card", 1.0, 4}, {"translucent card", 0.5, 1}};
    for (const auto& c : cases) {
        cairo_surface_t* s = NewSurface(98, 98);
        cairo_t* cr = cairo_create(s);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 7.5, 7.5, 7.5, M_PI, 1.5 * M_PI);
        cairo_arc(cr, 90.5, 7.5, 7.5, 1.5 * M_PI, 2 * M_PI);
        cairo_arc(cr, 90.5, 90.5, 7.5, 0, 0.5 * M_PI);
        cairo_arc(cr, 7.5, 90.5, 7.5, 0.5 * M_PI, M_PI);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.5, 0.6, 0.7, c.alpha);
        cairo_fill(cr);
        cairo_destroy(cr);
        const PixelRuns runs = PixelRuns::from_surface(s);
        const Rect area{0, 0, 100, 100}; // wider than the picture: its right and bottom edges show
        const Region gaps = runs.uncovered(area);
        EXPECT_LE(gaps.rects().size(), c.most_rects + 2) << c.what;
        cairo_surface_flush(s);
        const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
        const int stride = cairo_image_surface_get_stride(s) / 4;
        int needless = 0; // opaque pixels inside the gaps: the background painted there for nothing
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool opaque = x < 98 && y < 98 && px[y * stride + x] >> 24 == 255;
                if (!opaque) { EXPECT_TRUE(gaps.contains({x, y})) << c.what << " " << x << "," << y; }
                needless += opaque && gaps.contains({x, y});
            }
        for (const Rect& r : gaps.rects()) EXPECT_EQ(r.intersect(area), r) << c.what;
        EXPECT_LT(needless, 4 * 8 * 8) << c.what;
        cairo_surface_destroy(s);
    }
}

} // namespace
} // namespace platform
