// A text box on a canvas of screen scale F: its lines break, and are shortened, where they are at
// 1x, however much wider or narrower its text is in the device pixels.

#include "gdip/TKTextBox.h"
#include "platform/Canvas.h"
#include "platform/DC.h"
#include "platform/DrawRecord.h"
#include "platform/Scale.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using gdip::TRyxTextBox;
using gdip::TTextBoxOption;
using platform::Rect;

// The lines a text box draws (what each TextOut shows), its measured size, at scale f.
struct Layout {
    std::vector<std::string> lines;
    int width = 0, height = 0;
};

Layout LayOut(double f, const char* face, gdip::TTextBoxOptions options, const std::string& text, const Rect& rect) {
    platform::set_draw_scale(f);
    auto dc = platform::DC::create_memory(400, 200);
    platform::set_draw_scale(1.0);
    platform::Canvas canvas(dc.get());
    platform::LogFont lf;
    lf.face = face;
    lf.height = -11;
    canvas.set_font(lf);
    TRyxTextBox box;
    box.Options = options;
    box.SetText(text);
    Layout out;
    box.Measure(canvas, rect, out.width, out.height);
    platform::DrawRecord record;
    dc->set_record(&record);
    box.Draw(canvas, rect);
    dc->set_record(nullptr);
    for (const platform::DrawOp& op : record.ops())
        if (op.op == "TextOut") out.lines.push_back(op.text);
    return out;
}

TEST(TextBoxScale, LinesBreakAndShortenWhereTheyDoAtOneX) {
    const std::string text = "17.12.2026 Thursday 17.12.2026 Thursday Cal 22";
    const gdip::TTextBoxOptions wrapping = gdip::kCaptionOptions;
    const gdip::TTextBoxOptions shortened = TTextBoxOption::EllipsisEnd;
    for (const char* face : {"Tahoma", "Arial Black"}) {
        // Boxes exactly as wide as a run of whole words at 1x, where a drawn width a pixel larger
        // would break a word sooner or shorten the line.
        auto dc = platform::DC::create_memory(400, 200);
        platform::Canvas canvas(dc.get());
        platform::LogFont lf;
        lf.face = face;
        lf.height = -11;
        canvas.set_font(lf);
        std::vector<int> widths;
        for (std::size_t end = text.find(' '); end != std::string::npos; end = text.find(' ', end + 1))
            widths.push_back(int(canvas.text_extent(text.substr(0, end)).cx));
        widths.push_back(int(canvas.text_extent(text).cx));
        for (gdip::TTextBoxOptions options : {wrapping, shortened}) {
            for (int width : widths) {
                const Rect rect{5, 5, 5 + width, 195};
                const Layout one = LayOut(1.0, face, options, text, rect);
                ASSERT_FALSE(one.lines.empty());
                const std::vector<std::string> one_measured =
                    LayOut(1.0, face, options, text, Rect::from_xywh(5, 5, one.width, one.height)).lines;
                for (double f : {1.25, 1.5, 2.0, 3.0}) {
                    SCOPED_TRACE(::testing::Message() << face << " at " << f << " in " << width);
                    const Layout scaled = LayOut(f, face, options, text, rect);
                    EXPECT_EQ(scaled.lines, one.lines);
                    EXPECT_EQ(scaled.height, one.height);
                    // Measured wide enough for its lines: laid out in a box of its measure, as at 1x.
                    EXPECT_GE(scaled.width, one.width);
                    const Rect measured = Rect::from_xywh(5, 5, scaled.width, scaled.height);
                    EXPECT_EQ(LayOut(f, face, options, text, measured).lines, one_measured);
                }
            }
        }
    }
}

} // namespace
