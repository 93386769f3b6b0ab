/*
 * Draws through DC and Region and compares the result pixel by pixel. Most cases use a memory DC,
 * while the clip and fill tests wrap a cairo surface of their own to place a window DC on it.
 * Coordinates go in as logical ones, are moved by the window and viewport origins, and are then
 * cut by the system and application clips. Pixels read back through the DC are in device
 * coordinates, and a DrawRecord, where one is set, shows the call as it was made.
 */
#include "PixelProbe.h"
#include "platform/DC.h"
#include "platform/DrawRecord.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace platform {
namespace {

// Pixels read back as ARGB with full alpha, so an expected 0u elsewhere means a pixel that was
// never drawn.
constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// Rectangles include their left and top edges but not their right and bottom ones, so two that
// merely touch share nothing. The rectangle from 10 to 20 fits exactly into the gap of the region
// and gives an empty intersection.
TEST(Region, IntersectionOffsetAndContainment) {
    Region a(std::vector<Rect>{{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 5, 5, 9}}); // the empty one is dropped
    EXPECT_EQ(a.rects().size(), 2u);
    EXPECT_EQ(a.bounds(), (Rect{0, 0, 30, 10}));
    Region b = a.intersect(Rect{5, 2, 25, 4});
    EXPECT_EQ(b.rects(), (std::vector<Rect>{{5, 2, 10, 4}, {20, 2, 25, 4}}));
    EXPECT_TRUE(b.contains({6, 3}));
    // The point is inside the bounds but in the gap between the two parts, so containment has to
    // look at the parts.
    EXPECT_FALSE(b.contains({15, 3}));
    EXPECT_TRUE(a.intersect(Rect{10, 0, 20, 10}).is_empty());
    EXPECT_EQ(b.offset(-5, 1).bounds(), (Rect{0, 3, 20, 5}));
    EXPECT_TRUE(Region(Rect{3, 3, 3, 8}).is_empty());
}

TEST(DCClip, EffectiveClipIsSystemClipAndApplicationClip) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    // A window whose client area lies at (20, 30) of the back buffer, visible in part.
    DC dc(s, {20, 30}, Rect{0, 0, 50, 40});
    // The DC goes on drawing after this, so it must hold its own reference to the surface.
    cairo_surface_destroy(s);
    EXPECT_EQ(dc.effective_clip().bounds(), (Rect{0, 0, 50, 40}));
    dc.fill_rect({-5, -5, 200, 200}, Brush::solid(rgb(255, 0, 0)));
    EXPECT_EQ(dc.pixel(0, 0), kRed);
    EXPECT_EQ(dc.pixel(49, 39), kRed);
    EXPECT_EQ(dc.pixel(50, 39), 0u);
    EXPECT_EQ(dc.pixel(-1, 0), 0u);

    // The application clip reaches to 70, but the system clip ends at 50, and the effective clip
    // is what they share.
    dc.select_clip_region(Region(Rect{10, 10, 70, 20}));
    EXPECT_EQ(dc.effective_clip().bounds(), (Rect{10, 10, 50, 20}));
    dc.set_window_origin({5, 0});
    dc.intersect_clip_rect({15, 0, 25, 100}); // logical: device 10 .. 20
    EXPECT_EQ(dc.effective_clip().bounds(), (Rect{10, 10, 20, 20}));
    dc.select_clip_region(std::nullopt);
    // The system clip given to the constructor isn't reported here: clip_region tells only of the
    // application's clip.
    EXPECT_FALSE(dc.clip_region().has_value());
}

TEST(DCDraw, FrameAndFocusRectanglesOutlineTheInsideOfTheRect) {
    auto dc = DC::create_memory(20, 20);
    dc->set_viewport_origin({2, 2});
    dc->frame_rect({0, 0, 7, 5}, Brush::solid(rgb(255, 0, 0)));
    // The top and bottom rows have 7 pixels each, and the two side columns add the 3 rows between
    // them: 20 in all.
    EXPECT_EQ(probe::ink_count(*dc, {0, 0, 20, 20}), 2 * 7 + 2 * 3); // each pixel once
    for (Point p : {Point{2, 2}, Point{8, 2}, Point{2, 6}, Point{8, 6}, Point{5, 2}, Point{2, 4}})
        EXPECT_EQ(dc->pixel(p.x, p.y), kRed) << p.x << "," << p.y;
    EXPECT_EQ(dc->pixel(5, 4), 0u); // the inside stays
    EXPECT_EQ(dc->pixel(9, 2), 0u); // right and bottom excluded
    EXPECT_EQ(dc->pixel(2, 7), 0u);

    auto focus = DC::create_memory(20, 20);
    focus->draw_focus_rect({0, 0, 9, 5}, rgb(0, 0, 255));
    // The dots of the focus outline fall where x + y is even: (0, 2) and (8, 4) are set, (0, 1) is
    // not.
    const std::uint32_t top[] = {kBlue, 0, kBlue, 0, kBlue, 0, kBlue, 0, kBlue};
    for (int x = 0; x < 9; ++x) EXPECT_EQ(focus->pixel(x, 0), top[x]) << x;
    EXPECT_EQ(focus->pixel(0, 1), 0u);
    EXPECT_EQ(focus->pixel(0, 2), kBlue);
    EXPECT_EQ(focus->pixel(8, 4), kBlue);
    // Here x + y is even as well, but the point is inside the rectangle, not on its outline.
    EXPECT_EQ(focus->pixel(4, 2), 0u);
    {
        auto empty = DC::create_memory(4, 4);
        empty->frame_rect({2, 2, 2, 3}, Brush::solid(rgb(255, 0, 0)));
        empty->draw_focus_rect({1, 1, 1, 1}, rgb(255, 0, 0));
        EXPECT_EQ(probe::ink_count(*empty, {0, 0, 4, 4}), 0);
    }
}

TEST(DCDraw, FillRectHonoursOriginsAndExcludesRightAndBottom) {
    auto dc = DC::create_memory(30, 30);
    DrawRecord rec;
    dc->set_record(&rec);
    dc->set_viewport_origin({10, 10});
    dc->set_window_origin({2, 3});
    dc->fill_rect({2, 3, 6, 5}, Brush::solid(0x80000000 | 13)); // COLOR_HIGHLIGHT
    // Device = logical - window origin + viewport origin, an offset of (8, 7). The rectangle lands
    // on 10..14 by 10..12, right and bottom excluded, which makes 4 * 2 = 8 pixels.
    EXPECT_EQ(dc->pixel(10, 10), argb_of(sys_color(13)));
    EXPECT_EQ(dc->pixel(13, 11), argb_of(sys_color(13)));
    EXPECT_EQ(dc->pixel(14, 11), 0u);
    EXPECT_EQ(dc->pixel(13, 12), 0u);
    EXPECT_EQ(probe::ink_count(*dc, {0, 0, 30, 30}), 8);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.ops()[0].op, "FillRect");
    // The record keeps the logical rectangle and stores the offset beside it, so a reader has to
    // add the two to get device positions.
    EXPECT_EQ(rec.ops()[0].args, (std::vector<double>{2, 3, 6, 5}));
    EXPECT_EQ(rec.ops()[0].origin, (Point{8, 7}));
}

// The fill writes its colour into exactly the pixels of the rectangle inside every part of the
// clip, on a window DC placed on its surface and on a 24-bit surface, and touches nothing else.
TEST(DCDraw, FillRectWritesItsColourInsideEveryPartOfTheClipOnly) {
    for (cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
        cairo_surface_t* s = cairo_image_surface_create(format, 40, 30);
        auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
        const int stride = cairo_image_surface_get_stride(s) / 4;
        // Gives each pixel a different value, so a stray write shows up wherever it lands.
        for (int i = 0; i < 30 * stride; ++i) px[i] = 0x80402010u + std::uint32_t(i);
        const std::vector<std::uint32_t> before(px, px + 30 * stride);
        // Cairo must be told of pixels written behind its back, and flushed before they are read
        // directly again.
        cairo_surface_mark_dirty(s);
        {
            DC dc(s, {3, 2}, Rect{0, 0, 30, 25});
            dc.select_clip_region(Region({{1, 1, 12, 9}, {15, 4, 40, 40}}));
            dc.set_viewport_origin({-2, 1});
            dc.fill_rect({0, 0, 20, 12}, Brush::solid(0x80000000u | 15)); // COLOR_BTNFACE
        }
        cairo_surface_flush(s);
        const ColorRef face = sys_color(15);
        const std::uint32_t want =
            0xFF000000u | std::uint32_t(red_of(face)) << 16 | std::uint32_t(green_of(face)) << 8 | blue_of(face);
        // Works out the expected area independently. The second clip part is first cut to the
        // system clip's 30 by 25, and the fill rectangle is moved by the viewport origin. The
        // intersection is {1,1,12,9} and {15,4,18,13} in device coordinates, and the DC's place
        // (3, 2) on the surface turns it into {4,3,15,11} and {18,6,21,15}.
        const Region filled = Region({{1, 1, 12, 9}, {15, 4, 30, 25}}).intersect(Rect{-2, 1, 18, 13}).offset(3, 2);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const std::uint32_t got = px[y * stride + x];
                const std::uint32_t expected = filled.contains({x, y}) ? want : before[std::size_t(y) * stride + x];
                // The top byte of an RGB24 pixel is unused, so only the colour counts inside the
                // fill. Outside it the whole word must still be the old one.
                if (format == CAIRO_FORMAT_RGB24 && filled.contains({x, y})) {
                    EXPECT_EQ(got & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
                } else {
                    EXPECT_EQ(got, expected) << format << " " << x << "," << y;
                }
            }
        cairo_surface_destroy(s);
    }
}

TEST(DCDraw, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    auto dc = DC::create_memory(20, 20);
    dc->select_pen(Pen{PenStyle::Solid, 1, rgb(255, 0, 0)});
    dc->select_brush(Brush::solid(rgb(0, 0, 255)));
    // The pen draws on the outermost pixels inside the rectangle, columns 2 and 7 and rows 2 and
    // 5; the brush fills what lies between them.
    dc->rectangle({2, 2, 8, 6});
    EXPECT_EQ(dc->pixel(2, 2), kRed);
    EXPECT_EQ(dc->pixel(7, 5), kRed);
    EXPECT_EQ(dc->pixel(3, 3), kBlue);
    EXPECT_EQ(dc->pixel(6, 4), kBlue);
    EXPECT_EQ(dc->pixel(8, 2), 0u);
    // Hollow brush: the inside stays as it was.
    dc->select_brush(Brush::null());
    dc->rectangle({10, 10, 15, 15});
    EXPECT_EQ(dc->pixel(10, 12), kRed);
    EXPECT_EQ(dc->pixel(12, 12), 0u);
}

TEST(DCDraw, BitBltCopiesBetweenAndWithinDCs) {
    auto src = DC::create_memory(10, 10);
    src->fill_rect({0, 0, 10, 10}, Brush::solid(rgb(0, 255, 0)));
    src->fill_rect({4, 4, 6, 6}, Brush::solid(rgb(255, 0, 0)));
    auto dst = DC::create_memory(20, 20);
    // Source (3, 3) goes to (10, 10), so the red square that starts at (4, 4) starts at (11, 11)
    // in the copy.
    ASSERT_TRUE(dst->bit_blt(10, 10, 4, 4, *src, 3, 3));
    EXPECT_EQ(dst->pixel(10, 10), kGreen);
    EXPECT_EQ(dst->pixel(11, 11), kRed);
    EXPECT_EQ(dst->pixel(13, 13), kGreen);
    EXPECT_EQ(dst->pixel(14, 14), 0u);
    // Within one surface, overlapping.
    ASSERT_TRUE(dst->bit_blt(11, 11, 4, 4, *dst, 10, 10));
    // Copying pixel by pixel in ascending order would first put green on (11, 11) and then carry
    // it on to (12, 12). Red here shows that the source was read as it was before the copy.
    EXPECT_EQ(dst->pixel(12, 12), kRed);
    EXPECT_EQ(dst->pixel(11, 11), kGreen);
    EXPECT_FALSE(dst->bit_blt(0, 0, 4, 4, *src, 0, 0, 0x00EE0086)); // only SRCCOPY
}

TEST(DCText, DrawTextMeasuresWrapsAndAligns) {
    auto dc = DC::create_memory(200, 100);
    dc->select_font(Font(LogFont{.face = "Arial", .height = -12}));
    const int lh = dc->text_metrics().height;
    const int word = dc->text_extent("Wednesday").cx;

    // Five pixels more than one word leaves no room for the second, so the text wraps. The
    // rectangle then shrinks to the word itself, without the slack or the space at the break.
    Rect r{0, 0, word + 5, 0};
    EXPECT_EQ(dc->draw_text("Wednesday Wednesday", r, DT_CALCRECT | DT_WORDBREAK), 2 * lh);
    EXPECT_EQ(r, (Rect{0, 0, word, 2 * lh}));

    Rect one{10, 10, 0, 0};
    // A doubled ampersand stands for one, so the width is that of "A&B".
    EXPECT_EQ(dc->draw_text("A&&B", one, DT_CALCRECT), lh);
    EXPECT_EQ(one.width(), dc->text_extent("A&B").cx);
    Rect two{0, 0, 0, 0};
    dc->draw_text("line one\r\nline two two", two, DT_CALCRECT);
    EXPECT_EQ(two.height(), 2 * lh);
    EXPECT_EQ(two.width(), dc->text_extent("line two two").cx);
    EXPECT_EQ(probe::ink_count(*dc, {0, 0, 200, 100}), 0); // measuring draws nothing

    // Centred on one line, vertically too; clipped to the rectangle.
    DrawRecord rec;
    dc->set_record(&rec);
    dc->set_bk_mode(TRANSPARENT);
    // The middle of the rectangle is (70, 40). The tolerances are there because the ink of the
    // letters doesn't fill their cells evenly.
    Rect box{20, 20, 120, 60};
    dc->draw_text("Cal", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Rect ink = probe::ink_bounds(*dc, {0, 0, 200, 100});
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 70, 2);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 40, 3);
    ASSERT_EQ(rec.count("DrawText"), 1u);
    EXPECT_EQ(rec.ops()[0].text, "Cal");
    EXPECT_EQ(rec.ops()[0].flags, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    auto clipped = DC::create_memory(200, 100);
    Rect tight{0, 0, 6, 30};
    // The text is wider than 6 pixels, and without a no-clip flag nothing may appear from column 6
    // on.
    clipped->draw_text("WWWW", tight, DT_LEFT);
    EXPECT_GT(probe::ink_count(*clipped, {0, 0, 6, 30}), 0);
    EXPECT_EQ(probe::ink_count(*clipped, {6, 0, 200, 100}), 0);
}

// Drawing on a DC of no size or without a surface has no effect and reads back as 0, and text_out
// still reports success. The context from create_cairo belongs to the caller, who destroys it even
// here.
TEST(DCDraw, EmptyOrBrokenSurfacesDrawNothing) {
    auto none = DC::create_memory(0, 0);
    none->fill_rect({0, 0, 5, 5}, Brush::solid(0));
    EXPECT_TRUE(none->text_out(0, 0, "x"));
    EXPECT_EQ(none->pixel(0, 0), 0u);
    DC null_surface(nullptr);
    null_surface.fill_rect({0, 0, 5, 5}, Brush::solid(0));
    null_surface.rectangle({0, 0, 5, 5});
    EXPECT_EQ(null_surface.pixel(0, 0), 0u);
    cairo_t* cr = null_surface.create_cairo();
    cairo_destroy(cr);
}

TEST(ScreenDpi, NinetySixUnlessConfigured) {
    // RYX_DPI is read once; the test environment leaves it unset.
    if (!std::getenv("RYX_DPI")) { EXPECT_EQ(screen_dpi(), 96); }
}

} // namespace
} // namespace platform
