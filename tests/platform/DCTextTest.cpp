#include "platform/Caches.h"
#include "platform/CodePage.h"
#include "platform/DC.h"
#include "platform/DrawRecord.h"
#include "platform/FontData.h"
#include "platform/ImageSurface.h"
#include "platform/Scale.h"
#include "platform/TextCache.h"
#include "platform/TextPictures.h"

#include <gtest/gtest.h>

#include <pango/pangocairo.h>

namespace platform {
namespace {

// "Январь" in Windows-1251.
const std::string kJanuary1251 = "\xDF\xED\xE2\xE0\xF0\xFC";

int ink_pixels(const DC& dc, const Rect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) n += (dc.pixel(x, y) >> 24) != 0;
    }
    return n;
}

Rect ink_bounds(const DC& dc, const Rect& r) {
    Rect b;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (dc.pixel(x, y) >> 24) b = b.unite(Rect{x, y, x + 1, y + 1});
        }
    }
    return b;
}

TEST(CodePage, ConvertsWindows1251BothWays) {
    EXPECT_EQ(ansi_code_page(), "windows-1251");
    EXPECT_EQ(ansi_to_utf8(kJanuary1251), "Январь");
    EXPECT_EQ(ansi_to_utf16(kJanuary1251), u"Январь");
    EXPECT_EQ(utf8_to_ansi("Январь"), kJanuary1251);
    EXPECT_EQ(utf16_to_ansi(u"Январь"), kJanuary1251);
    EXPECT_EQ(ansi_to_utf8("Cal 12"), "Cal 12");
    EXPECT_EQ(ansi_to_utf8(std::string("\xB9", 1)), "№");
}

TEST(CodePage, EveryByteRoundTrips) {
    for (int b = 1; b < 256; ++b) {
        std::string one(1, char(b));
        std::string utf8 = ansi_to_utf8(one);
        EXPECT_FALSE(utf8.empty()) << b;
        EXPECT_EQ(utf8_to_ansi(utf8), one) << b;
    }
}

TEST(CodePage, UnmappableAndInvalidBecomeSubstitutes) {
    EXPECT_EQ(utf8_to_ansi("a\xE4\xB8\xADz"), "a?z"); // a CJK character
    EXPECT_EQ(utf8_to_ansi("a\xFF"
                           "b"),
              "a?b"); // invalid UTF-8
    EXPECT_EQ(utf8_to_ansi(""), "");
    EXPECT_EQ(ansi_to_utf16(""), u"");
}

TEST(Font, WindowsFacesMapToInstalledFamilies) {
    struct Case {
        const char* face;
        const char* family;
    };
    const Case cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
        {"Tahoma", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Verdana", "DejaVu Sans"},
        {"No Such Face", "Liberation Sans"},
        {"", "Liberation Sans"},
        // Windows' own substitutes for faces it does not ship
        {"Helvetica", "Liberation Sans"},
        {"Times", "Liberation Serif"},
        {"Arial Black", "Lato"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolve_family(c.face), c.family) << c.face;
    EXPECT_TRUE(family_known("Arial"));
    EXPECT_TRUE(family_known("Helvetica")); // so a GDI+ family can be made for it
    EXPECT_TRUE(family_known("DejaVu Serif"));
    EXPECT_FALSE(family_known("No Such Face"));
    EXPECT_FALSE(family_known(""));
}

TEST(Font, HeightMapsToCellOrCharacterHeight) {
    // Negative: character height, the cell is taller by the internal leading.
    Font small(LogFont{.face = "Arial", .height = -11});
    const TextMetrics& tm = small.data()->metrics();
    EXPECT_DOUBLE_EQ(small.data()->em_pixels(), 11.0);
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    EXPECT_GE(tm.height, 12);
    EXPECT_LE(tm.height, 14);
    EXPECT_EQ(tm.internal_leading, tm.height - 11);

    // Positive: cell height, exactly.
    for (int h : {10, 13, 16, 24, 40}) {
        Font f(LogFont{.face = "Arial", .height = h});
        EXPECT_EQ(f.data()->metrics().height, h) << h;
        EXPECT_LT(f.data()->em_pixels(), h);
    }

    // Default GUI font: Tahoma 8 pt, drawn here in the default sans.
    Font gui = Font::default_gui();
    EXPECT_EQ(gui.log_font().height, -11);
    EXPECT_EQ(gui.data()->family(), "Liberation Sans");
    auto dc = DC::create_memory(10, 10);
    EXPECT_EQ(dc->text_metrics().height, gui.data()->metrics().height);
}

TEST(Font, CellsAreAsTallAsGdiMakesThem) {
    // tmHeight of the fonts the calendars and the clock ask for, as Windows reports them; the
    // ascent is what TextOut puts above the baseline.
    struct Case {
        const char* face;
        int height, weight;
        int tm_height, tm_ascent;
    } cases[] = {
        {"Tahoma", -11, 400, 13, 11},        // 8 pt, the default GUI font
        {"Tahoma", -11, 700, 13, 11},        // 8 pt bold, the weekday names
        {"Arial", -16, 400, 18, 15},         // 12 pt
        {"MS Sans Serif", -11, 400, 13, 11}, // 8 pt, the edit box and the button
        {"", 13, 400, 13, 11},               // a cell height gives the same Tahoma cell
    };
    for (const Case& c : cases) {
        Font f(LogFont{.face = c.face, .height = c.height, .weight = c.weight});
        const TextMetrics& tm = f.data()->metrics();
        EXPECT_EQ(tm.height, c.tm_height) << c.face << " " << c.height;
        EXPECT_EQ(tm.ascent, c.tm_ascent) << c.face << " " << c.height;
        EXPECT_EQ(tm.descent, tm.height - tm.ascent) << c.face << " " << c.height;
    }
    // Tahoma 8 pt: about five pixels a character on average.
    EXPECT_NEAR(Font::default_gui().data()->metrics().ave_char_width, 5, 1);
}

// The calendars' faces must look like what they name: a narrow face, a black one, Arial's
// stand-in for Helvetica, and the default GUI font for an empty record, the Russian names drawn
// by the face itself rather than by a fallback.
TEST(Font, CalendarFacesDrawInFacesOfTheirKind) {
    auto width_of = [](const LogFont& lf, const std::string& text) {
        auto dc = DC::create_memory(1, 1);
        dc->select_font(Font(lf));
        return dc->text_extent(text).cx;
    };
    const std::string sample = "Wednesday 2024 " + kJanuary1251;
    // Opacity summed over the text's pixels: how dark the face sets the same text.
    auto ink_of = [](const LogFont& lf, const std::string& text) {
        auto dc = DC::create_memory(300, 30);
        dc->select_font(Font(lf));
        dc->text_out(0, 0, text);
        long sum = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 300; ++x) sum += dc->pixel(x, y) >> 24;
        return sum;
    };
    const int arial = width_of({.face = "Arial", .height = -16}, sample);
    const int narrow = width_of({.face = "Arial Narrow", .height = -16}, sample);
    EXPECT_LT(narrow, arial * 0.9);
    // Black is darker than bold: more ink for each pixel of advance.
    const LogFont black{.face = "Arial Black", .height = -16}, bold{.face = "Arial", .height = -16, .weight = 700};
    EXPECT_GT(double(ink_of(black, sample)) / width_of(black, sample),
              1.15 * double(ink_of(bold, sample)) / width_of(bold, sample));
    EXPECT_EQ(width_of({.face = "Helvetica", .height = -16}, sample), arial);
    EXPECT_EQ(Font(LogFont{.face = "Helvetica"}).data()->family(), "Liberation Sans");
    EXPECT_EQ(Font(LogFont{}).data()->family(), Font::default_gui().data()->family());

    // Arial Black has one weight: asked for regular or bold, it is the black weight of Lato.
    for (int weight : {400, 700}) {
        Font f(LogFont{.face = "Arial Black", .height = -16, .weight = weight});
        PangoFont* loaded = pango_context_load_font(text_context(), f.data()->description());
        ASSERT_NE(loaded, nullptr);
        PangoFontDescription* d = pango_font_describe(loaded);
        EXPECT_STREQ(pango_font_description_get_family(d), "Lato") << weight;
        EXPECT_EQ(pango_font_description_get_weight(d), PANGO_WEIGHT_HEAVY) << weight;
        for (gunichar ch : {gunichar(0x042F), gunichar(0x0432), gunichar(0x044C)}) // Я в ь
            EXPECT_TRUE(pango_font_has_char(loaded, ch)) << std::hex << ch;
        pango_font_description_free(d);
        g_object_unref(loaded);
    }
    // Its cell is Arial Black's, taller than Arial's: 12 pt is 23 pixels high, 18 above the baseline.
    const TextMetrics& tm = Font(LogFont{.face = "Arial Black", .height = -16}).data()->metrics();
    EXPECT_EQ(tm.height, 23);
    EXPECT_EQ(tm.ascent, 18);
}

TEST(Font, EqualLogicalFontsShareOneResolution) {
    LogFont lf{.face = "Arial", .height = -12, .weight = 700};
    Font a(lf), b(lf);
    EXPECT_EQ(a.data(), b.data());
    lf.italic = true;
    EXPECT_NE(Font(lf).data(), a.data());
}

TEST(DCText, ExtentIsAdditiveAndMatchesMetrics) {
    auto dc = DC::create_memory(100, 30);
    dc->select_font(Font(LogFont{.face = "Arial", .height = -12}));
    Size ab = dc->text_extent("AVAV");
    Size a = dc->text_extent("AV");
    EXPECT_EQ(ab.cx, 2 * a.cx); // no kerning: a span is as wide as its letters
    EXPECT_EQ(ab.cy, dc->text_metrics().height);
    EXPECT_EQ(dc->text_extent("").cx, 0);
    EXPECT_EQ(dc->text_extent("").cy, dc->text_metrics().height);
}

// An edit box being typed into shapes a new string at every key: long strings must not pile up
// beyond the cache's budget, and the text last shaped is still there to draw.
TEST(TextCache, LongStringsStayWithinTheBudget) {
    clear_shaped_text();
    Font font(LogFont{.face = "Arial", .height = -12});
    const FontData& fd = *font.data();
    const std::string base(2000, 'w');
    int width = 0;
    for (int i = 0; i < 200; ++i) {
        const ShapedText& shaped = shape_text(fd, base + std::to_string(i));
        width = shaped.width;
        ASSERT_LE(shaped_text_bytes(), kShapedTextBudget) << i;
    }
    EXPECT_GT(width, 2000 * 5);
    EXPECT_GT(shaped_text_bytes(), kShapedTextBudget / 2); // still caching, not emptied
    // A repeated string is found again whatever was evicted before it.
    EXPECT_EQ(shape_text(fd, base + "199").width, width);
    clear_shaped_text();
    EXPECT_EQ(shaped_text_bytes(), 0u);
}

TEST(DCText, CyrillicInTheAnsiCodePageDrawsGlyphs) {
    auto dc = DC::create_memory(120, 30);
    dc->select_font(Font(LogFont{.face = "Arial", .height = -16}));
    dc->set_bk_mode(TRANSPARENT);
    ASSERT_TRUE(dc->text_out(2, 2, kJanuary1251));
    const FontData& fd = *dc->font().data();
    EXPECT_EQ(shape_text(fd, ansi_to_utf8(kJanuary1251)).unknown_glyphs, 0);
    EXPECT_GT(ink_pixels(*dc, {0, 0, 120, 30}), 40);
    // The ink starts at the cell's left edge and stays inside the cell, but for the faint
    // antialiased row that an unhinted descender may leave just below it.
    Size ext = dc->text_extent(kJanuary1251);
    Rect ink = ink_bounds(*dc, {0, 0, 120, 30});
    EXPECT_GE(ink.left, 2);
    EXPECT_LE(ink.left, 4);
    EXPECT_LE(ink.right, 2 + ext.cx + 1);
    EXPECT_GE(ink.top, 2);
    EXPECT_LE(ink.bottom, 2 + ext.cy + 1);
}

// An underscore lies below the baseline, deeper in the stand-in faces than in the Windows faces
// whose cells they take; it must still be drawn.
TEST(DCText, UnderscoresAreDrawnInTheDefaultFont) {
    auto dc = DC::create_memory(60, 20);
    dc->set_bk_mode(TRANSPARENT);
    ASSERT_TRUE(dc->text_out(2, 2, "_"));
    int solid = 0; // a line, not the faint rim of one
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) solid += (dc->pixel(x, y) >> 24) >= 128;
    EXPECT_GE(solid, 4);
}

TEST(DCText, OpaqueBackgroundFillsTheCell) {
    auto dc = DC::create_memory(60, 30);
    dc->set_bk_mode(OPAQUE);
    dc->set_bk_color(rgb(0, 0, 255));
    dc->set_text_color(rgb(255, 0, 0));
    dc->text_out(5, 4, "Mo");
    Size ext = dc->text_extent("Mo");
    EXPECT_EQ(dc->pixel(5, 4), 0xFF0000FFu);                           // cell corner: background
    EXPECT_EQ(dc->pixel(5 + ext.cx - 1, 4 + ext.cy - 1), 0xFF0000FFu); // far corner
    EXPECT_EQ(dc->pixel(5 + ext.cx, 4), 0u);                           // just outside
    EXPECT_EQ(dc->pixel(4, 4), 0u);
}

TEST(DCText, TextIsPlacedThroughOriginsAndClipped) {
    auto dc = DC::create_memory(100, 40);
    dc->set_bk_mode(OPAQUE);
    dc->set_bk_color(rgb(0, 255, 0));
    dc->set_viewport_origin({30, 10});
    dc->set_window_origin({10, 0});
    dc->text_out(0, 0, "X"); // device (20, 10)
    EXPECT_EQ(dc->pixel(20, 10), 0xFF00FF00u);
    EXPECT_EQ(dc->pixel(19, 10), 0u);
    dc->select_clip_region(Region(Rect{0, 0, 50, 12}));
    dc->text_out(30, 0, "X"); // device (50, 10): fully outside the clip
    EXPECT_EQ(dc->pixel(50, 10), 0u);
}

// A text's picture drawn with DrawText is kept with the pixels under it and put back when the
// same text is drawn the same way over the same pixels: what comes back is what drawing gives,
// whatever changed in between (text, colour, font, the background, where it lands between
// device pixels at a scale of 1.5), and drawing the same again keeps nothing new.
TEST(TextPictures, ComeBackOnlyWhereDrawingGivesTheSamePixels) {
    struct Look {
        const char* what;
        const char* text;
        ColorRef colour, background;
        int height;
        double scale;
        int left;
    };
    const Look looks[] = {
        {"a month", "March 2027", rgb(20, 20, 20), rgb(250, 240, 200), -14, 1.0, 10},
        {"another text", "April 2027", rgb(20, 20, 20), rgb(250, 240, 200), -14, 1.0, 10},
        {"another colour", "March 2027", rgb(200, 0, 0), rgb(250, 240, 200), -14, 1.0, 10},
        {"another size", "March 2027", rgb(20, 20, 20), rgb(250, 240, 200), -16, 1.0, 10},
        {"another background", "March 2027", rgb(20, 20, 20), rgb(40, 40, 120), -14, 1.0, 10},
        {"moved", "March 2027", rgb(20, 20, 20), rgb(250, 240, 200), -14, 1.0, 11},
        {"at 1.5", "March 2027", rgb(20, 20, 20), rgb(250, 240, 200), -14, 1.5, 10},
        {"at 1.5, half a pixel on", "March 2027", rgb(20, 20, 20), rgb(250, 240, 200), -14, 1.5, 11},
    };
    clear_text_pictures();
    // Made once, so that every look of a size draws with the same resolved font.
    const Font font14(LogFont{.face = "Arial", .height = -14}), font16(LogFont{.face = "Arial", .height = -16});
    auto draw = [&](const Look& look) {
        cairo_surface_t* surface = create_scaled_image(140, 40, look.scale);
        std::vector<std::uint32_t> out;
        {
            DC dc(surface);
            dc.fill_rect({0, 0, 140, 40}, Brush::solid(look.background));
            dc.select_font(look.height == -14 ? font14 : font16);
            dc.set_bk_mode(TRANSPARENT);
            dc.set_text_color(look.colour);
            Rect r{look.left, 6, look.left + 110, 34};
            dc.draw_text(look.text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            const ImagePixels px = image_pixels(surface);
            for (int y = 0; y < px.size.cy; ++y) out.insert(out.end(), px.row(y), px.row(y) + px.size.cx);
        }
        cairo_surface_destroy(surface);
        return out;
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const Look& look : looks) {
            SCOPED_TRACE(look.what);
            const std::vector<std::uint32_t> first = draw(look);
            const std::size_t kept = text_picture_bytes();
            EXPECT_EQ(draw(look), first);
            EXPECT_EQ(text_picture_bytes(), kept) << "put back, nothing new kept";
            const ScopedCaches off(false);
            EXPECT_EQ(draw(look), first) << "pass " << pass;
        }
    EXPECT_GT(text_picture_bytes(), 0u);
    clear_text_pictures();
    EXPECT_EQ(text_picture_bytes(), 0u);
}

// Labels that never come back (a new month at every turn) do not pile up beyond the budget; the
// ones drawn last are still kept.
TEST(TextPictures, StayWithinTheirBudget) {
    clear_text_pictures();
    auto dc = DC::create_memory(300, 40);
    dc->select_font(Font(LogFont{.face = "Arial", .height = -14}));
    dc->set_bk_mode(TRANSPARENT);
    std::size_t most = 0;
    for (int i = 0; i < 120; ++i) {
        dc->fill_rect({0, 0, 300, 40}, Brush::solid(rgb(250, 250, 250)));
        Rect r{0, 0, 300, 40};
        dc->draw_text("Month " + std::to_string(i), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        most = std::max(most, text_picture_bytes());
        ASSERT_LE(text_picture_bytes(), kTextPictureBudget) << i;
    }
    EXPECT_GT(most, kTextPictureBudget / 2);
    const std::size_t full = text_picture_bytes();
    dc->fill_rect({0, 0, 300, 40}, Brush::solid(rgb(250, 250, 250)));
    Rect r{0, 0, 300, 40};
    dc->draw_text("Month 119", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_EQ(text_picture_bytes(), full) << "the last one came back";
    clear_text_pictures();
}

TEST(DCText, RecordCapturesTextOut) {
    auto dc = DC::create_memory(50, 20);
    DrawRecord rec;
    dc->set_record(&rec);
    dc->set_text_color(rgb(10, 20, 30));
    dc->set_viewport_origin({3, 4});
    dc->text_out(7, 8, kJanuary1251);
    ASSERT_EQ(rec.size(), 1u);
    const DrawOp& op = rec.ops()[0];
    EXPECT_EQ(op.op, "TextOut");
    EXPECT_EQ(op.args, (std::vector<double>{7, 8}));
    EXPECT_EQ(op.origin, (Point{3, 4}));
    EXPECT_EQ(op.color, 0xFF0A141Eu);
    EXPECT_EQ(op.text, "Январь");
}

} // namespace
} // namespace platform
