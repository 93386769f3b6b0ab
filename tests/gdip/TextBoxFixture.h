#pragma once
// A text box on a memory DC with a monospace font, so that every string's width is its length
// times one advance (W) and every position in a case table can be given in columns and lines.

#include "gdip/TKTextBox.h"
#include "platform/Canvas.h"
#include "platform/DC.h"
#include "platform/DrawRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace gdip::test {

// One TextOut: the string and where it went.
struct TextOutCall {
    std::string text;
    int x = 0;
    int y = 0;
    friend bool operator==(const TextOutCall&, const TextOutCall&) = default;
    friend std::ostream& operator<<(std::ostream& os, const TextOutCall& c) {
        std::string shown;
        for (char ch : c.text) {
            if (ch == '\r')
                shown += "\\r";
            else if (ch == '\n')
                shown += "\\n";
            else if (ch == '\t')
                shown += "\\t";
            else
                shown += ch;
        }
        return os << "\"" << shown << "\"@(" << c.x << "," << c.y << ")";
    }
};

class TextBoxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dc = platform::DC::create_memory(640, 480);
        ASSERT_TRUE(dc);
        canvas.bind(dc.get());
        platform::LogFont lf;
        lf.face = "Courier New";
        lf.height = -20;
        canvas.set_font(lf);
        W = canvas.text_extent("M").cx;
        LH = canvas.dc()->text_metrics().height - 3;
        ASSERT_GT(W, 0);
        ASSERT_EQ(W % 2, 0) << "centred cases assume an even advance";
        ASSERT_EQ(canvas.text_extent("Mi.\\ ").cx, 5 * W) << "font is not monospace";
        ASSERT_GT(LH, 0);
        dc->set_record(&record);
    }

    // A layout rectangle `cols` advances wide and `lines` line heights high at (L, T).
    platform::Rect Box(double cols, int lines) const { return {L, T, L + static_cast<int>(cols * W), T + lines * LH}; }
    int X(double col) const { return L + static_cast<int>(col * W); }
    int Y(int line) const { return T + line * LH; }
    TextOutCall Out(std::string text, double col, int line) const { return {std::move(text), X(col), Y(line)}; }

    // The non-empty TextOut calls of the record, in order.
    std::vector<TextOutCall> TextOuts() const {
        std::vector<TextOutCall> out;
        for (const platform::DrawOp* op : record.find("TextOut")) {
            if (op->text.empty() || op->args.size() < 2) continue;
            out.push_back({op->text, static_cast<int>(op->args[0]), static_cast<int>(op->args[1])});
        }
        return out;
    }

    std::unique_ptr<platform::DC> dc;
    platform::Canvas canvas;
    platform::DrawRecord record;
    TRyxTextBox box;
    int W = 0;
    int LH = 0;
    static constexpr int L = 10;
    static constexpr int T = 20;
};

} // namespace gdip::test
