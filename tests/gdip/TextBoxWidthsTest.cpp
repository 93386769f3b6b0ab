// The text box sums character widths instead of measuring every span through the canvas when
// the text's characters do not change with their neighbours. In a proportional font, over
// texts and options that reach every line action, both ways must lay out and draw alike.

#include "gdip/TKTextBox.h"
#include "platform/Canvas.h"
#include "platform/DC.h"
#include "platform/DrawRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gdip::TRyxTextBox;
using platform::Rect;

// Measures every span through the canvas's text extent, as a text box does for text whose
// widths are not sums.
class MeasuringEverySpan : public TRyxTextBox {
public:
    void Prepare(platform::Canvas& canvas, const Rect& rect) override {
        TRyxTextBox::Prepare(canvas, rect);
        m_PrefixWidths.clear();
    }
};

// Everything an operation gives back or draws, in one comparable record.
struct Results {
    int width = 0, height = 0;
    std::vector<int> hits;
    std::vector<Rect> charRects;
    std::vector<std::string> drawn; // TextOut text and position, FillRect rectangles
    friend bool operator==(const Results&, const Results&) = default;
};

Results run(TRyxTextBox& box, platform::Canvas& canvas, platform::DC& dc, const Rect& rect) {
    Results r;
    box.Measure(canvas, rect, r.width, r.height);
    for (int y = rect.top - 10; y < rect.bottom + 10; y += 7)
        for (int x = rect.left - 10; x < rect.right + 10; x += 5) r.hits.push_back(box.HitTest(canvas, rect, {x, y}));
    for (int i = 0; i <= static_cast<int>(box.Text().size()) + 1; ++i) {
        Rect c;
        box.GetCharRect(canvas, rect, i, c);
        r.charRects.push_back(c);
    }
    platform::DrawRecord record;
    dc.set_record(&record);
    box.Draw(canvas, rect);
    dc.set_record(nullptr);
    for (const platform::DrawOp& op : record.ops()) {
        std::string line = op.op + " " + op.text;
        for (double a : op.args) line += " " + std::to_string(static_cast<long long>(a));
        r.drawn.push_back(line);
    }
    return r;
}

// The sanitizer build compares every seventh case: the exact layout measures each span on its
// own. Seven is prime to how many alignments, selections and tab sizes the cases cycle through,
// so those still vary.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kEveryNthCase = 7;
#else
constexpr int kEveryNthCase = 1;
#endif

} // namespace

TEST(TextBoxWidths, SummedWidthsLayOutAsMeasuredSpans) {
    auto dc = platform::DC::create_memory(320, 240);
    platform::Canvas canvas(dc.get());
    platform::LogFont lf;
    lf.face = "Arial";
    lf.height = -13;
    canvas.set_font(lf);

    static const char* const kTexts[] = {
        "one two three four five six seven eight nine ten eleven twelve",
        // One text over two lines (the parentheses say so to the compiler).
        ("\xcf\xee\xed\xe5\xe4\xe5\xeb\xfc\xed\xe8\xea \xe2\xf2\xee\xf0\xed\xe8\xea\r\n\r\n\xf1\xf0\xe5\xe4\xe0 "
         "\xf7\xe5\xf2\xe2\xe5\xf0\xe3 \xef\xff\xf2\xed\xe8\xf6\xe0"),
        "C:\\Program Files\\GDIPCalendar\\settings\\app.ini",
        "  lead and trail  \t tabs\tinside\t\r\nWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW iii",
        "\r\nstarts with a break and ends with one\r\n",
    };
    const std::uint16_t kOptions[] = {0x0000, 0x0040, 0x0100, 0x0540, 0x0300, 0x0744,
                                      0x0844, 0x00C4, 0x0562, 0x0F64, 0x0240, 0x0480};
    const Rect kRects[] = {{10, 10, 300, 200}, {20, 20, 90, 60}, {40, 40, 61, 200}, {200, 150, 20, 20}};
    int compared = 0;
    for (const char* text : kTexts) {
        for (std::uint16_t options : kOptions) {
            for (const Rect& rect : kRects) {
                if (compared % kEveryNthCase != 0) {
                    ++compared;
                    continue;
                }
                TRyxTextBox fast;
                MeasuringEverySpan exact;
                for (TRyxTextBox* box : {static_cast<TRyxTextBox*>(&fast), static_cast<TRyxTextBox*>(&exact)}) {
                    box->Options = options;
                    box->HorzAlign = static_cast<std::uint8_t>(compared % 3);
                    box->VertAlign = static_cast<std::uint8_t>((compared / 3) % 3);
                    box->SelStart = 3 + compared % 5;
                    box->SelEnd = 9 + compared % 11;
                    box->TabSize = compared % 4 == 0 ? 0 : 4;
                    box->SetText(text);
                }
                ASSERT_EQ(run(fast, canvas, *dc, rect), run(exact, canvas, *dc, rect))
                    << "text \"" << text << "\" options " << options << " rect " << rect.left << "," << rect.top << ","
                    << rect.right << "," << rect.bottom;
                ++compared;
            }
        }
    }
}

TEST(TextBoxWidths, TextsWhoseWidthsAreNotSumsAreMeasuredWhole) {
    auto dc = platform::DC::create_memory(320, 240);
    platform::Canvas canvas(dc.get());
    platform::LogFont lf;
    lf.face = "Arial";
    lf.height = -13;
    canvas.set_font(lf);
    // A soft hyphen shows only where a line ends; NUL ends the drawn text; a tab drawn as a tab
    // reaches to the next tab stop.
    struct Case {
        std::string text;
        int tab_size;
    } cases[] = {{"soft\xADhyphen", 8}, {std::string("before\0after", 12), 8}, {"a\tb\tc", -1}};
    for (const Case& c : cases) {
        TRyxTextBox box;
        box.TabSize = c.tab_size;
        box.SetText(c.text);
        int w = 0, h = 0;
        box.Measure(canvas, {0, 0, 300, 100}, w, h);
        EXPECT_EQ(w, canvas.text_extent(c.text).cx) << c.text;
    }
}
