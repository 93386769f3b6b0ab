// The layout questions: Measure, HitTest and GetCharRect, and the trimming and text rules they
// share with Draw.

#include "TextBoxFixture.h"

#include <limits>

namespace gdip::test {
namespace {

using platform::Point;
using platform::Rect;
using O = TTextBoxOption;

TEST(TextBoxSettings, SetTextNotesTabs) {
    TRyxTextBox b;
    b.SetText("a\tb");
    EXPECT_TRUE(b.HasTab());
    b.SetText("ab");
    EXPECT_FALSE(b.HasTab());
    EXPECT_EQ(b.Text(), "ab");
    b.SetText(std::string("a\0b", 3));
    EXPECT_EQ(b.Text().size(), 3u);
}

struct TrimCase {
    std::string text;
    std::uint16_t options;
    int start, count;
    int wantStart, wantCount;
};

TEST(TextBoxTrim, TrimSpanTable) {
    const std::vector<TrimCase> cases = {
        {" \r\nab \r\n", 0x0040, 1, 8, 1, 6},             // line breaks only, from both ends
        {" \r\nab \r\n", 0x0440, 1, 8, 2, 4},             // breaks first, then blanks: inner CR LF stays
        {std::string("\0\t x\t", 5), 0x0400, 1, 5, 4, 1}, // NUL, tab and space
        {"\r\nx\r\n", 0x0400, 1, 5, 1, 5},                // TrimSpaces leaves line breaks
        {"   ", 0x0400, 1, 3, 4, 0},                      // nothing left: count 0
        {"ab  cd", 0x0400, 3, 2, 5, 0},                   // a span inside the text
        {"abc", 0x0440, 2, 0, 2, 0},                      // empty span stays empty
        {" a ", 0x0000, 1, 3, 1, 3},                      // no options: unchanged
    };
    TRyxTextBox b;
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases.data()));
        b.Options = c.options;
        int s = c.start, n = c.count;
        b.TrimSpan(c.text, s, n);
        EXPECT_EQ(s, c.wantStart);
        EXPECT_EQ(n, c.wantCount);
    }
}

class Layout : public TextBoxFixture {};

// A caption given to a box made with the defaults is drawn as it stands: one line, not broken at
// CR LF, wrapped, trimmed, shortened or clipped, tabs as eight spaces, at the left edge and in
// the middle of the rectangle's height, transparently, in the canvas's own colours.
TEST_F(Layout, ADefaultBoxDrawsTheTextAsItStandsOnOneLine) {
    auto b = TRyxTextBox::Create();
    b->SetText(" ab\tc\r\nd e/f ");
    canvas.set_font_color(0x00112233);
    canvas.set_brush_color(0x00445566);
    dc->set_bk_mode(platform::OPAQUE);
    dc->set_bk_color(0x00FFFFFF);
    const Rect rect = Box(4, 5);
    b->Draw(canvas, rect);

    EXPECT_EQ(b->LayoutRect(), rect) << "no margins";
    EXPECT_EQ(TextOuts(), (std::vector{Out(" ab        c\r\nd e/f ", 0, 2)})) << record.dump();
    const auto outs = record.find("TextOut");
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_EQ(outs[0]->color, platform::argb_of(0x00112233)) << "nothing is selected";
    EXPECT_EQ(record.count("FillRect"), 0u) << "neither the background nor a selection is filled";

    // Transparent: the leading space's cell keeps what was under it.
    EXPECT_EQ(dc->pixel(X(0.5), Y(2) + LH / 2), 0u);
    // Not clipped: the "c" eleven columns in, past the right edge, has ink.
    bool inked = false;
    for (int y = Y(2); y < Y(3); ++y)
        for (int x = X(11); x < X(12); ++x) inked = inked || dc->pixel(x, y) != 0;
    EXPECT_TRUE(inked) << "the text past the rectangle's right edge was cut off";
}

// The layout questions of a default box agree with its drawing: one line as wide as the whole
// text, centred in the height, and only the text itself answers a hit.
TEST_F(Layout, ADefaultBoxMeasuresAndHitsOneCentredLine) {
    auto b = TRyxTextBox::Create();
    b->SetText("ab\tc d");
    const Rect rect = Box(4, 5);
    int w = 0, h = 0;
    b->Measure(canvas, rect, w, h);
    EXPECT_EQ(w, 13 * W);
    EXPECT_EQ(h, LH);

    Rect r;
    b->GetCharRect(canvas, rect, 4, r);
    EXPECT_EQ(r, (Rect{X(10), Y(2), X(11), Y(3)})) << "c follows a tab of eight spaces";
    EXPECT_EQ(b->HitTest(canvas, rect, {X(1) + 1, Y(2) + 1}), 2);
    EXPECT_EQ(b->HitTest(canvas, rect, {X(12) + 1, Y(2) + 1}), 6) << "past the right edge, still the text";
    EXPECT_EQ(b->HitTest(canvas, rect, {X(1) + 1, Y(0) + 1}), -1) << "above the line is not the text";
    EXPECT_EQ(b->HitTest(canvas, rect, {X(1) + 1, Y(3) + 1}), -1) << "below the line is not the text";
}

// Setting only where a selection starts and ends shows it in the system's highlight colours:
// the selected characters in the highlight text colour over a fill in the highlight colour.
TEST_F(Layout, ADefaultSelectionTakesTheSystemHighlightColours) {
    auto b = TRyxTextBox::Create();
    b->SetText("abcd");
    b->SelStart = 2;
    b->SelEnd = 4;
    canvas.set_font_color(0x00112233);
    b->Draw(canvas, Box(10, 1));
    const auto outs = record.find("TextOut");
    ASSERT_EQ(outs.size(), 3u) << record.dump();
    EXPECT_EQ(outs[1]->text, "bc");
    EXPECT_EQ(outs[1]->color, platform::argb_of(platform::kSysHighlightText));
    EXPECT_EQ(outs[0]->color, platform::argb_of(0x00112233));
    EXPECT_EQ(outs[2]->color, platform::argb_of(0x00112233));
    const auto fills = record.find("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->color, platform::argb_of(platform::kSysHighlight));
    EXPECT_EQ(fills[0]->args, (std::vector<double>{double(X(1)), double(Y(0)), double(X(3)), double(Y(1))}));
}

// With the background filled and the text opaque, the text's cells show the default back colour,
// white, over the canvas brush's fill.
TEST_F(Layout, ADefaultBoxPutsOpaqueTextOnWhite) {
    auto b = TRyxTextBox::Create();
    b->Options = O::FillBackground | O::OpaqueText;
    b->VertAlign = 0;
    b->SetText(" ");
    canvas.set_brush_color(0x00445566);
    b->Draw(canvas, Box(4, 2));
    EXPECT_EQ(dc->pixel(X(0.5), Y(0) + LH / 2), platform::argb_of(0x00FFFFFF)) << "the space's cell";
    EXPECT_EQ(dc->pixel(X(2.5), Y(0) + LH / 2), platform::argb_of(0x00445566)) << "beside the text";
}

TEST_F(Layout, LineHeightIsCharacterHeightLessThree) {
    int w = 0, h = 0;
    box.Measure(canvas, Box(5, 1), w, h);
    EXPECT_EQ(box.LineHeight(), dc->text_metrics().height - 3);
    EXPECT_EQ(h, box.LineHeight());
}

struct MeasureCase {
    const char* name;
    std::string text;
    std::uint16_t options;
    double cols;
    int tab;
    int wantCols;
    int wantLines;
};

TEST_F(Layout, MeasureTable) {
    const std::vector<MeasureCase> cases = {
        {"empty", "", 0x0540, 10, 8, 0, 1},
        {"one line", "abc", 0, 10, 8, 3, 1},
        {"crlf run", "a\r\n\r\nb", 0x0040, 10, 8, 1, 2},
        {"leading crlf", "\r\nab", 0x0040, 10, 8, 2, 2},
        {"trailing crlf", "ab\r\n", 0x0040, 10, 8, 2, 2},
        {"trailing crlf run", "ab\r\n\r\n", 0x0040, 10, 8, 2, 2},
        {"widest line", "a\nabcd\nab", 0x0040, 10, 8, 4, 3},
        {"wrap, trimmed", "abc def", 0x0500, 5, 8, 3, 2},
        {"wrap, untrimmed second line", "abc def", 0x0100, 5, 8, 4, 2},
        {"long word", "abcdefgh", 0x0100, 5, 8, 8, 1},
        {"long word cut anywhere", "abcdefgh", 0x0300, 5, 8, 5, 2},
        {"narrower than one character, cut anywhere", "abc", 0x0300, 0.5, 8, 1, 3},
        {"tab size 8", "a\tb", 0, 30, 8, 10, 1},
        {"tab size 0", "a\tb", 0, 30, 0, 2, 1},
        {"two tabs", "\t\t", 0, 30, 3, 6, 1},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRyxTextBox b;
        b.Options = c.options;
        b.TabSize = c.tab;
        b.VertAlign = 2; // measuring starts from 0 whatever the alignment
        b.SetText(c.text);
        int w = -1, h = -1;
        b.Measure(canvas, Box(c.cols, 4), w, h);
        EXPECT_EQ(w, c.wantCols * W);
        EXPECT_EQ(h, c.wantLines * LH);
    }
}

// Line breaks are trimmed before blanks, so breaks behind leading blanks stay on the line.
TEST_F(Layout, BreaksBehindBlanksStayOnTheLine) {
    box.Options = O::MultiLine | O::TrimSpaces;
    box.SetText("a\r\n  \r\nb");
    int w = 0, h = 0;
    box.Measure(canvas, Box(10, 4), w, h);
    EXPECT_EQ(w, canvas.text_extent("\r\nb").cx);
    EXPECT_EQ(h, 3 * LH);
}

TEST_F(Layout, NegativeTabSizeMeasuresTheTabItself) {
    box.TabSize = -1;
    box.SetText("a\tb");
    int w = 0, h = 0;
    box.Measure(canvas, Box(30, 1), w, h);
    EXPECT_EQ(w, canvas.text_extent("a\tb").cx);
}

struct HitCase {
    const char* name;
    bool whole;  // HitWholeRect
    double col;  // point, in columns right of the layout rectangle's left edge
    double line; // and line heights below its top
    int want;
};

// "abc" centred in ten columns and three lines: the line starts at column 3.5 of line 1.
TEST_F(Layout, HitTestCentredLineTable) {
    const std::vector<HitCase> cases = {
        {"on the first character", false, 3.5, 1.5, 1},
        {"on the last character", false, 6.4, 1.1, 3},
        {"left of the line", false, 1, 1.5, -1},
        {"left of the line, whole rect", true, 1, 1.5, 1},
        {"right of the line", false, 6.5, 1.5, -1},
        {"right of the line, whole rect", true, 8, 1.5, 4},
        {"above the line", false, 4, 0.5, -1},
        {"above the line, whole rect", true, 4, 0.5, 1},
        {"below the line", false, 4.6, 2.5, -1},
        {"below the line, whole rect", true, 4.6, 2.5, 2},
        {"right of the layout rectangle, whole rect", true, 10, 1.5, -1},
        {"below the layout rectangle, whole rect", true, 4, 3, -1},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRyxTextBox b;
        b.HorzAlign = 1;
        b.VertAlign = 1;
        if (c.whole) b.Options = O::HitWholeRect;
        b.SetText("abc");
        const Point p{X(c.col), T + static_cast<int>(c.line * LH)};
        EXPECT_EQ(b.HitTest(canvas, Box(10, 3), p), c.want);
    }
}

TEST_F(Layout, HitTestOnLaterLines) {
    box.Options = O::MultiLine;
    box.VertAlign = 0;
    box.SetText("ab\r\ncd");
    EXPECT_EQ(box.HitTest(canvas, Box(10, 3), {X(1.5), Y(1) + 1}), 6);
    EXPECT_EQ(box.HitTest(canvas, Box(10, 3), {X(0), Y(0)}), 1);
    EXPECT_EQ(box.HitTest(canvas, Box(10, 3), {X(5), Y(0) + 1}), -1);
    // With the whole rectangle, right of the first line is the position after it (its CR), and
    // below the last line still finds the last line.
    box.Options = O::MultiLine | O::HitWholeRect;
    EXPECT_EQ(box.HitTest(canvas, Box(10, 3), {X(5), Y(0) + 1}), 3);
    EXPECT_EQ(box.HitTest(canvas, Box(10, 3), {X(0.5), Y(2) + 1}), 5);
}

TEST_F(Layout, HitTestOnAnEmptyTextFindsNothing) {
    box.Options = O::HitWholeRect;
    EXPECT_EQ(box.HitTest(canvas, Box(10, 3), {X(1), Y(1)}), -1);
}

TEST_F(Layout, CharRects) {
    box.HorzAlign = 1;
    box.VertAlign = 0;
    box.SetText("abc");
    Rect r{1, 2, 3, 4};
    box.GetCharRect(canvas, Box(10, 3), 2, r);
    EXPECT_EQ(r, (Rect{X(4.5), Y(0), X(5.5), Y(0) + LH}));

    for (int index : {0, 4, 100, -1}) {
        SCOPED_TRACE(index);
        r = {1, 2, 3, 4};
        box.GetCharRect(canvas, Box(10, 3), index, r);
        EXPECT_EQ(r, Rect{});
    }
}

TEST_F(Layout, CharRectsAcrossLinesAndTabs) {
    box.Options = O::MultiLine;
    box.VertAlign = 0;
    box.SetText("a\tb\r\ncd");
    Rect r;
    box.GetCharRect(canvas, Box(20, 3), 2, r);
    EXPECT_EQ(r, (Rect{X(1), Y(0), X(9), Y(1)}));
    box.GetCharRect(canvas, Box(20, 3), 3, r);
    EXPECT_EQ(r, (Rect{X(9), Y(0), X(10), Y(1)}));
    box.GetCharRect(canvas, Box(20, 3), 7, r);
    EXPECT_EQ(r, (Rect{X(1), Y(1), X(2), Y(2)}));
    box.GetCharRect(canvas, Box(20, 3), 4, r); // the CR is trimmed off its line
    EXPECT_EQ(r, Rect{});
}

TEST_F(Layout, CharRectOfAnEmptyTextIsOneLineHighAtTheAlignedPlace) {
    box.HorzAlign = 1;
    box.VertAlign = 1;
    Rect r;
    box.GetCharRect(canvas, Box(10, 3), 1, r);
    EXPECT_EQ(r, (Rect{X(5), Y(1), X(5), Y(2)}));
    box.HorzAlign = 2;
    box.VertAlign = 2;
    box.GetCharRect(canvas, Box(10, 3), 1, r);
    EXPECT_EQ(r, (Rect{X(10), Y(2), X(10), Y(3)}));
}

TEST_F(Layout, AlignmentValuesOutOfRangeActAsLeftAndTop) {
    box.HorzAlign = 7;
    box.VertAlign = 9;
    box.SetText("abc");
    Rect r;
    box.GetCharRect(canvas, Box(10, 3), 1, r);
    EXPECT_EQ(r, (Rect{X(0), Y(0), X(1), Y(1)}));
}

// An unbound canvas has no metrics: LineHeight is -3 and nothing is drawn or crashes.
TEST(TextBoxUnbound, NothingHappensWithoutADC) {
    platform::Canvas canvas;
    TRyxTextBox b;
    b.Options = 0x0FFF;
    b.SelStart = 1;
    b.SelEnd = 3;
    b.SetText("ab cd\r\nef/gh");
    int w = 1, h = 1;
    b.Measure(canvas, Rect{0, 0, 100, 100}, w, h);
    EXPECT_EQ(b.LineHeight(), -3);
    EXPECT_EQ(w, 0);
    b.HitTest(canvas, Rect{0, 0, 100, 100}, {1, 1});
    Rect r;
    b.GetCharRect(canvas, Rect{0, 0, 100, 100}, 2, r);
    b.Draw(canvas, Rect{0, 0, 100, 100});
}

// Extreme rectangles and margins are worked out without overflow.
TEST_F(Layout, ExtremeRectanglesDoNotOverflow) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    box.HorzAlign = 1;
    box.VertAlign = 2;
    box.HorzMargin = kMin;
    box.VertMargin = kMin;
    box.Options = O::MultiLine | O::WordWrap | O::ClipToRect | O::HitWholeRect | O::EllipsisEnd;
    box.SetText("abc def\r\nghi");
    const Rect huge{kMin, kMin, kMax, kMax};
    int w = 0, h = 0;
    box.Measure(canvas, huge, w, h);
    EXPECT_EQ(w, 7 * W);
    Rect r;
    box.GetCharRect(canvas, huge, 1, r);
    box.HitTest(canvas, huge, {0, 0});
    box.Draw(canvas, huge);
    EXPECT_FALSE(dc->clip_region().has_value());
}

} // namespace
} // namespace gdip::test
