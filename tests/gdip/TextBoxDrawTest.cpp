// What Draw hands to TextOut: the strings and their positions, for line breaking, wrapping,
// trimming, alignment, the top and bottom limits, tabs, the ellipsis forms and selections.

#include "TextBoxFixture.h"

namespace gdip::test {
namespace {

using platform::Rect;
using O = TTextBoxOption;

constexpr std::uint16_t kMulti = 0x0040;
constexpr std::uint16_t kWrap = 0x0100;
constexpr std::uint16_t kTrim = 0x0400;
constexpr std::uint16_t kAnywhere = 0x0200;
constexpr std::uint16_t kEnd = 0x0004;
constexpr std::uint16_t kStart = 0x0800;
constexpr std::uint16_t kPath = 0x0080;

struct Expected {
    std::string text;
    double col; // columns right of the layout rectangle's left edge
    int line;   // line heights below its top
};

struct DrawCase {
    const char* name;
    std::string text;
    std::uint16_t options;
    double cols; // width of the rectangle in advances
    int lines;   // height in line heights
    std::uint8_t horz = 0;
    std::uint8_t vert = 0;
    int tab = 8;
    std::vector<Expected> expected;
};

const std::vector<DrawCase>& AllDrawCases() {
    static const std::vector<DrawCase> cases = {
        // Line breaks.
        {"crlf run is one break", "a\r\n\r\nb", kMulti, 10, 5, 0, 0, 8, {{"a", 0, 0}, {"b", 0, 1}}},
        {"leading crlf leaves an empty first line", "\r\nab", kMulti, 10, 5, 0, 0, 8, {{"ab", 0, 1}}},
        {"trailing crlf", "ab\r\n", kMulti, 10, 5, 0, 0, 8, {{"ab", 0, 0}}},
        {"lone cr and lone lf", "a\rb\nc", kMulti, 10, 5, 0, 0, 8, {{"a", 0, 0}, {"b", 0, 1}, {"c", 0, 2}}},
        {"without MultiLine cr lf are characters", "a\r\nb", 0, 10, 5, 0, 0, 8, {{"a\r\nb", 0, 0}}},
        {"BreakAnywhere alone is one line", "abcdefghijkl", kAnywhere, 4, 5, 0, 0, 8, {{"abcdefghijkl", 0, 0}}},
        {"WordWrap alone: lf ends a word but is kept",
         "abc\ndef",
         kWrap,
         4,
         5,
         0,
         0,
         8,
         {{"abc", 0, 0}, {"\ndef", 0, 1}}},
        {"WordWrap alone, wide: one line", "abc\ndef", kWrap, 20, 5, 0, 0, 8, {{"abc\ndef", 0, 0}}},
        // Word wrap.
        {"wrap with TrimSpaces", "abc def", kWrap | kTrim, 5, 5, 0, 0, 8, {{"abc", 0, 0}, {"def", 0, 1}}},
        {"wrap without TrimSpaces keeps the space", "abc def", kWrap, 5, 5, 0, 0, 8, {{"abc", 0, 0}, {" def", 0, 1}}},
        {"wrap fits exactly", "abc def", kWrap | kTrim, 7, 5, 0, 0, 8, {{"abc def", 0, 0}}},
        {"wrap three words", "ab cd ef gh", kWrap | kTrim, 5, 5, 0, 0, 8, {{"ab cd", 0, 0}, {"ef gh", 0, 1}}},
        {"panel options, centred", "abc def", kMulti | kWrap | kTrim, 5, 5, 1, 0, 8, {{"abc", 1, 0}, {"def", 1, 1}}},
        {"wrap after a line break",
         "ab\r\ncd efgh",
         kMulti | kWrap | kTrim,
         6,
         5,
         0,
         0,
         8,
         {{"ab", 0, 0}, {"cd", 0, 1}, {"efgh", 0, 2}}},
        {"long word stays whole", "abcdefgh", kWrap, 5, 5, 0, 0, 8, {{"abcdefgh", 0, 0}}},
        {"long word right aligned overflows left", "abcdefgh", kWrap, 5, 5, 2, 0, 8, {{"abcdefgh", -3, 0}}},
        {"long word centred starts at the left edge", "abcdefgh", kWrap, 5, 5, 1, 0, 8, {{"abcdefgh", 0, 0}}},
        {"long word after a short one",
         "ab abcdefgh cd",
         kWrap | kTrim,
         5,
         5,
         0,
         0,
         8,
         {{"ab", 0, 0}, {"abcdefgh", 0, 1}, {"cd", 0, 2}}},
        {"BreakAnywhere cuts a long word",
         "abcdefgh",
         kWrap | kAnywhere,
         5,
         5,
         0,
         0,
         8,
         {{"abcde", 0, 0}, {"fgh", 0, 1}}},
        // Vertical placement and the limits: a line beginning at the bottom edge or one line
        // height above the top is drawn, one higher is not.
        {"bottom limit", "a\nb\nc\nd", kMulti, 5, 2, 0, 0, 8, {{"a", 0, 0}, {"b", 0, 1}, {"c", 0, 2}}},
        {"top limit", "a\nb\nc\nd", kMulti, 5, 2, 0, 2, 8, {{"b", 0, -1}, {"c", 0, 0}, {"d", 0, 1}}},
        {"centred block", "a\nb", kMulti, 5, 4, 0, 1, 8, {{"a", 0, 1}, {"b", 0, 2}}},
        {"centred block too high starts at the top", "a\nb\nc", kMulti, 5, 1, 0, 1, 8, {{"a", 0, 0}, {"b", 0, 1}}},
        // Tabs.
        {"tab size 8", "a\tb", 0, 20, 1, 0, 0, 8, {{"a        b", 0, 0}}},
        {"tab size 0", "a\tb", 0, 20, 1, 0, 0, 0, {{"ab", 0, 0}}},
        {"tab size -1 keeps the tab", "a\tb", 0, 20, 1, 0, 0, -1, {{"a\tb", 0, 0}}},
        {"tabs trimmed at line ends", "\tab\t", kTrim, 20, 1, 0, 0, 8, {{"ab", 0, 0}}},
        // Ellipsis: "..." is three advances, so the limit is the width less three.
        {"end", "abcdefghij", kEnd, 6, 1, 0, 0, 8, {{"ab...", 0, 0}}},
        {"end, right aligned", "abcdefghij", kEnd, 6, 1, 2, 0, 8, {{"ab...", 1, 0}}},
        {"end, first character over the limit", "abcdef", kEnd, 3.5, 1, 0, 0, 8, {{"a...", 0, 0}}},
        {"end, limit below zero keeps the first character", "abc", kEnd, 0.5, 1, 0, 0, 8, {{"a...", 0, 0}}},
        {"one character is never shortened", "a", kEnd | kStart | kPath, 0.5, 1, 0, 0, 8, {{"a", 0, 0}}},
        {"end, line that fits", "abcdef", kEnd, 6, 1, 0, 0, 8, {{"abcdef", 0, 0}}},
        {"end wins over start", "abcdefghij", kEnd | kStart, 6, 1, 0, 0, 8, {{"ab...", 0, 0}}},
        {"start", "abcdefghij", kStart, 6, 1, 0, 0, 8, {{"...ij", 0, 0}}},
        {"start, last character over the limit", "abcdef", kStart, 3.5, 1, 0, 0, 8, {{"...f", 0, 0}}},
        {"start, limit never reached: the first character still goes",
         "\tab",
         kStart,
         9,
         1,
         0,
         0,
         8,
         {{"...ab", 0, 0}}},
        {"path", "C:\\dir\\sub\\file.txt", kPath, 14, 1, 0, 0, 8, {{"C...\\file.txt", 0, 0}}},
        {"path, roomy head", "C:\\dir\\sub\\file.txt", kPath, 17, 1, 0, 0, 8, {{"C:\\d...\\file.txt", 0, 0}}},
        {"path, empty head", "C:\\dir\\sub\\file.txt", kPath, 12, 1, 0, 0, 8, {{"...\\file.txt", 0, 0}}},
        {"path with forward slashes", "/usr/share/doc/readme", kPath, 14, 1, 0, 0, 8, {{"/us.../readme", 0, 0}}},
        {"path without separator after the first character",
         "\\abcdefgh",
         kPath,
         5,
         1,
         0,
         0,
         8,
         {{"\\abcdefgh", 0, 0}}},
        {"ellipsis per wrapped line",
         "abcdefgh ij",
         kWrap | kTrim | kEnd,
         6,
         3,
         0,
         0,
         8,
         {{"ab...", 0, 0}, {"ij", 0, 1}}},
    };
    return cases;
}

class DrawCases : public TextBoxFixture {};

TEST_F(DrawCases, TextOutCallsMatchTable) {
    for (const DrawCase& c : AllDrawCases()) {
        SCOPED_TRACE(c.name);
        record.clear();
        TRyxTextBox b;
        b.Options = c.options;
        b.HorzAlign = c.horz;
        b.VertAlign = c.vert;
        b.TabSize = c.tab;
        b.SetText(c.text);
        b.Draw(canvas, Box(c.cols, c.lines));
        std::vector<TextOutCall> want;
        for (const Expected& e : c.expected) want.push_back(Out(e.text, e.col, e.line));
        EXPECT_EQ(TextOuts(), want) << record.dump();
    }
}

TEST_F(DrawCases, EmptyAndDegenerateRectanglesDrawNothing) {
    box.Options = TTextBoxOptions(O::FillBackground);
    box.SetText("abc");
    box.Draw(canvas, Rect{10, 10, 10, 50});
    EXPECT_TRUE(record.empty()) << record.dump();

    // Margins that empty the rectangle leave only the background.
    box.HorzMargin = 30;
    box.Draw(canvas, Rect{10, 10, 60, 50});
    EXPECT_EQ(record.count("FillRect"), 1u);
    EXPECT_TRUE(TextOuts().empty());

    // An empty text draws only the background.
    record.clear();
    box.HorzMargin = 0;
    box.SetText("");
    box.Draw(canvas, Rect{10, 10, 60, 50});
    EXPECT_EQ(record.count("FillRect"), 1u);
    EXPECT_EQ(record.count("TextOut"), 0u);
}

TEST_F(DrawCases, MarginsShrinkTheLayoutRectangle) {
    box.HorzMargin = 7;
    box.VertMargin = 3;
    box.VertAlign = 0;
    box.SetText("ab");
    box.Draw(canvas, Rect{L, T, L + 100, T + 100});
    EXPECT_EQ(TextOuts(), (std::vector<TextOutCall>{{"ab", L + 7, T + 3}}));
    EXPECT_EQ(box.LayoutRect(), (Rect{L + 7, T + 3, L + 93, T + 97}));
}

TEST_F(DrawCases, TransparentUnlessOpaqueText) {
    box.SetText("ab");
    dc->set_bk_mode(platform::OPAQUE);
    box.Draw(canvas, Box(5, 1));
    EXPECT_EQ(dc->bk_mode(), platform::TRANSPARENT);

    dc->set_bk_mode(platform::OPAQUE);
    box.Options = O::OpaqueText;
    box.Draw(canvas, Box(5, 1));
    EXPECT_EQ(dc->bk_mode(), platform::OPAQUE);
}

TEST_F(DrawCases, FillBackgroundPaintsWithTheBrushAndSetsBackColor) {
    canvas.set_brush_color(0x00336699);
    box.Options = O::FillBackground;
    box.BackColor = 0x8000000F; // a system colour code: resolved for the DC
    box.Draw(canvas, Box(5, 2));
    auto fills = record.find("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->color, platform::argb_of(0x00336699));
    EXPECT_EQ(dc->bk_color(), platform::resolve_color(0x8000000F));
    EXPECT_EQ(dc->bk_mode(), platform::OPAQUE);

    // The no-colour value still fills with the brush; only the DC's background settings stay.
    record.clear();
    dc->set_bk_mode(platform::TRANSPARENT);
    dc->set_bk_color(0x00010203);
    box.BackColor = platform::kNoColor;
    box.Draw(canvas, Box(5, 2));
    fills = record.find("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->color, platform::argb_of(0x00336699));
    EXPECT_EQ(dc->bk_color(), 0x00010203u);
    EXPECT_EQ(dc->bk_mode(), platform::TRANSPARENT);
}

// A selection from "bc" on the first line to "d" on the second: the colours switch at SelStart
// and carry over the line end; only the part on the line where it ends gets a background fill.
TEST_F(DrawCases, SelectionSpanningTwoLines) {
    const platform::ColorRef text = 0x00112233;
    const platform::ColorRef brush = 0x00445566;
    canvas.set_font_color(text);
    canvas.set_brush_color(brush);
    box.Options = O::WordWrap | O::TrimSpaces;
    box.VertAlign = 0;
    box.SelStart = 2;
    box.SelEnd = 6;
    box.SelTextColor = 0x000000FF;
    box.SelBackColor = 0x0000FF00;
    box.BackColor = 0x00FF0000;
    box.SetText("abc def");
    box.Draw(canvas, Box(5, 3));

    EXPECT_EQ(TextOuts(), (std::vector<TextOutCall>{Out("a", 0, 0), Out("bc", 1, 0), Out("d", 0, 1), Out("ef", 1, 1)}))
        << record.dump();
    auto outs = record.find("TextOut");
    ASSERT_EQ(outs.size(), 4u);
    EXPECT_EQ(outs[0]->color, platform::argb_of(text));
    EXPECT_EQ(outs[1]->color, platform::argb_of(0x000000FF));
    EXPECT_EQ(outs[2]->color, platform::argb_of(0x000000FF));
    EXPECT_EQ(outs[3]->color, platform::argb_of(text));

    auto fills = record.find("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_GE(fills[0]->args.size(), 4u);
    EXPECT_EQ(fills[0]->args[0], X(0));
    EXPECT_EQ(fills[0]->args[1], Y(1));
    EXPECT_EQ(fills[0]->args[2], X(1));
    EXPECT_EQ(fills[0]->args[3], Y(2));
    EXPECT_EQ(fills[0]->color, platform::argb_of(0x0000FF00)); // painted with the selection brush
    EXPECT_EQ(dc->bk_color(), 0x00FF0000u);                    // BackColor only becomes the DC's
    EXPECT_EQ(dc->bk_mode(), platform::TRANSPARENT);

    EXPECT_EQ(canvas.font_color(), text);
    EXPECT_EQ(canvas.brush_color(), brush);
}

// A selection past the end of the text leaves the selection colours in the canvas.
TEST_F(DrawCases, SelectionPastTheEndLeavesSelectionColours) {
    canvas.set_font_color(0x00112233);
    box.SelStart = 2;
    box.SelEnd = 99;
    box.SelTextColor = 0x000000FF;
    box.SelBackColor = 0x0000FF00;
    box.SetText("abc");
    box.Draw(canvas, Box(5, 1));
    EXPECT_EQ(TextOuts(), (std::vector<TextOutCall>{Out("a", 0, 0), Out("bc", 1, 0)}));
    EXPECT_EQ(record.count("FillRect"), 0u);
    EXPECT_EQ(canvas.font_color(), 0x000000FFu);
    EXPECT_EQ(canvas.brush_color(), 0x0000FF00u);
}

// ClipToRect: the layout rectangle clips the text and the caller's clip region comes back.
class ClipCases : public TextBoxFixture {};

TEST_F(ClipCases, ClipsToLayoutRectAndRestoresNoRegion) {
    box.Options = O::ClipToRect;
    box.VertAlign = 0;
    box.SetText("abcdefghij");
    box.Draw(canvas, Box(4, 1));
    EXPECT_EQ(TextOuts(), std::vector<TextOutCall>{Out("abcdefghij", 0, 0)});
    EXPECT_FALSE(dc->clip_region().has_value());
    // Ink only inside the layout rectangle.
    bool inside = false;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 300; ++x)
            if (dc->pixel(x, y) >> 24) {
                EXPECT_TRUE(Box(4, 1).contains({x, y})) << x << "," << y;
                inside = true;
            }
    EXPECT_TRUE(inside);
}

TEST_F(ClipCases, RestoresTheSavedRegionAndIntersectsIt) {
    const platform::Region saved(std::vector<Rect>{{0, 0, 200, 200}, {300, 300, 400, 400}});
    dc->select_clip_region(saved);
    box.Options = O::ClipToRect;
    box.VertAlign = 0;
    box.SetText("abcdefghij");
    box.Draw(canvas, Rect{150, 20, 350, 20 + LH});
    ASSERT_TRUE(dc->clip_region().has_value());
    EXPECT_EQ(*dc->clip_region(), saved);
    for (int x = 200; x < 350; ++x)
        for (int y = 20; y < 20 + LH; ++y) EXPECT_EQ(dc->pixel(x, y) >> 24, 0u) << x << "," << y;
}

TEST_F(ClipCases, EmptyIntersectionDrawsNothingAndRestores) {
    const platform::Region saved(Rect{0, 0, 5, 5});
    dc->select_clip_region(saved);
    box.Options = O::ClipToRect;
    box.SetText("abc");
    box.Draw(canvas, Box(5, 1));
    EXPECT_TRUE(TextOuts().empty());
    EXPECT_EQ(dc->clip_region(), std::optional<platform::Region>(saved));
}

// The clip is in device coordinates: a shifted window origin moves it with the text.
TEST_F(ClipCases, ClipFollowsTheWindowOrigin) {
    dc->set_window_origin({5, 7});
    box.Options = O::ClipToRect;
    box.VertAlign = 0;
    box.SetText("abcdefghij");
    box.Draw(canvas, Box(4, 1));
    EXPECT_FALSE(dc->clip_region().has_value());
    const Rect device = Box(4, 1).offset(-5, -7);
    bool any = false;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 300; ++x)
            if (dc->pixel(x, y) >> 24) {
                EXPECT_TRUE(device.contains({x, y})) << x << "," << y;
                any = true;
            }
    EXPECT_TRUE(any);
}

// The viewport origin moves device coordinates too (the panel shifts it while its parent paints
// the background): the clip must move with the text, not stay behind.
TEST_F(ClipCases, ClipFollowsTheViewportOrigin) {
    dc->set_viewport_origin({8, 4});
    dc->set_window_origin({2, 1});
    box.Options = O::ClipToRect;
    box.VertAlign = 0;
    box.SetText("abcdefghij");
    box.Draw(canvas, Box(4, 1));
    const Rect device = Box(4, 1).offset(6, 3);
    int ink = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 300; ++x)
            if (dc->pixel(x, y) >> 24) {
                EXPECT_TRUE(device.contains({x, y})) << x << "," << y;
                ++ink;
            }
    // The first column's glyph lies wholly inside: ink there means the clip was not misplaced.
    int firstColumn = 0;
    for (int y = device.top; y < device.bottom; ++y)
        for (int x = device.left; x < device.left + W; ++x) firstColumn += (dc->pixel(x, y) >> 24) != 0;
    EXPECT_GT(firstColumn, 0);
    EXPECT_GT(ink, 0);
}

} // namespace
} // namespace gdip::test
