#pragma once
// TRyxTextBox: lays an 8-bit string out in a rectangle of a canvas and draws it with plain text
// output. It breaks lines at CR/LF, wraps at words or anywhere, expands tabs, trims line ends,
// aligns lines and the block, shortens over-long lines with an ellipsis, colours a selection,
// fills the background and clips on request. It also measures the text, finds the character
// under a point and gives a character's rectangle, all from the same layout walk.
//
// Character positions are 1-based; a span is a start position and a character count.
// Nothing is kept from one operation to the next: each binds the canvas and rectangle again
// and lays the text out afresh.

#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/SystemColors.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gdip {

enum class TTextBoxOption : std::uint16_t {
    ClipToRect = 0x0002,
    EllipsisEnd = 0x0004,
    FillBackground = 0x0008,
    OpaqueText = 0x0010,
    HitWholeRect = 0x0020,
    MultiLine = 0x0040,
    EllipsisPath = 0x0080,
    WordWrap = 0x0100,
    BreakAnywhere = 0x0200,
    TrimSpaces = 0x0400,
    EllipsisStart = 0x0800,
};

// The 16-bit option set. Callers may also give the raw word.
class TTextBoxOptions {
public:
    constexpr TTextBoxOptions() = default;
    constexpr TTextBoxOptions(std::uint16_t bits) : m_bits(bits) {}
    constexpr TTextBoxOptions(TTextBoxOption o) : m_bits(static_cast<std::uint16_t>(o)) {}

    constexpr std::uint16_t bits() const { return m_bits; }
    constexpr bool has(TTextBoxOption o) const { return (m_bits & static_cast<std::uint16_t>(o)) != 0; }
    constexpr TTextBoxOptions& operator|=(TTextBoxOptions o) {
        m_bits |= o.m_bits;
        return *this;
    }
    friend constexpr TTextBoxOptions operator|(TTextBoxOptions a, TTextBoxOptions b) { return a |= b; }
    friend constexpr bool operator==(TTextBoxOptions, TTextBoxOptions) = default;

private:
    std::uint16_t m_bits = 0;
};

constexpr TTextBoxOptions operator|(TTextBoxOption a, TTextBoxOption b) {
    return TTextBoxOptions(a) | TTextBoxOptions(b);
}

// The options of a panel's and a label's caption (the word 0x0540).
inline constexpr TTextBoxOptions kCaptionOptions =
    TTextBoxOption::MultiLine | TTextBoxOption::WordWrap | TTextBoxOption::TrimSpaces;

class TRyxTextBox {
public:
    TRyxTextBox() = default;
    virtual ~TRyxTextBox() = default;
    TRyxTextBox(const TRyxTextBox&) = delete;
    TRyxTextBox& operator=(const TRyxTextBox&) = delete;

    // A text box with the defaults of every setting.
    static std::unique_ptr<TRyxTextBox> Create() { return std::make_unique<TRyxTextBox>(); }

    // Settings, set directly by the caller (the text goes through SetText).
    TTextBoxOptions Options;
    platform::ColorRef BackColor = 0xFFFFFF;
    std::uint8_t HorzAlign = 0; // 0 left, 1 centre, 2 right; others: left
    enum : std::uint8_t { HorzLeft = 0, HorzCentre = 1, HorzRight = 2 };
    std::int32_t HorzMargin = 0;
    platform::ColorRef SelBackColor = platform::kSysHighlight;
    platform::ColorRef SelTextColor = platform::kSysHighlightText;
    std::int32_t SelEnd = 0;    // first position after the selection
    std::int32_t SelStart = 0;  // no selection while equal to SelEnd
    std::int32_t TabSize = 8;   // spaces per tab; 0 removes tabs, < 0 keeps them
    std::uint8_t VertAlign = 1; // 0 top, 1 centre, 2 bottom; others: top
    enum : std::uint8_t { VertTop = 0, VertCentre = 1, VertBottom = 2 };
    std::int32_t VertMargin = 0;

    // Stores the text when it differs from the current one and notes whether it holds a tab.
    void SetText(std::string_view text);
    const std::string& Text() const { return m_Text; }
    bool HasTab() const { return m_HasTab; }

    // State of the last operation, for callers that want to look at it.
    const platform::Rect& LayoutRect() const { return m_LayoutRect; }
    std::int32_t LineHeight() const { return m_LineHeight; }

    // Virtual operations, in their fixed slot order.
    virtual int TextTop();
    virtual void Prepare(platform::Canvas& canvas, const platform::Rect& rect);
    virtual void TrimSpan(const std::string& text, int& start, int& count);
    virtual void Draw(platform::Canvas& canvas, const platform::Rect& rect);
    virtual void GetCharRect(platform::Canvas& canvas, const platform::Rect& rect, int index, platform::Rect& charRect);
    virtual void Measure(platform::Canvas& canvas, const platform::Rect& rect, int& width, int& height);
    virtual int HitTest(platform::Canvas& canvas, const platform::Rect& rect, platform::Point point);

protected:
    enum class WalkMode { Measure, HitTest, CharRect, Draw };
    struct Line {
        std::int64_t y = 0;
        int start = 0;
        int count = 0;
    };
    class LineBreaker;

    void Walk(std::int64_t startY, WalkMode mode);
    void LineAction(WalkMode mode, std::int64_t y, int start, int count);
    void MeasureLine(int start, int count);
    void DrawLine(std::int64_t y, int start, int count);
    std::optional<std::string> EllipsisLine(int start, int count, std::int64_t width);
    std::string EllipsisAtEnd(int start, int last);
    std::string EllipsisAtStart(int start, int last);
    std::optional<std::string> EllipsisInPath(int start, int last);
    void HitTestLine(std::int64_t y, int start, int count);
    void CharRectLine(std::int64_t y, int start, int count);

    // What a span draws: its characters with tabs replaced.
    std::string SpanText(int start, int count) const;
    // How wide a span is drawn: through the canvas's text extent, or from m_PrefixWidths when
    // the text allows it and the canvas is not scaled.
    std::int64_t SpanWidth(int start, int count);
    // How wide a span is where lines break and ellipses shorten them: its width at 1x, so that
    // a screen scale does not rearrange the text. At 1x, SpanWidth.
    std::int64_t BreakSpanWidth(int start, int count);
    void MeasureCharacters();
    std::int64_t CharWidth(int index) { return BreakSpanWidth(index, 1); }
    std::int64_t StringWidth(std::string_view s);
    std::int64_t BreakWidth(std::string_view s);
    void DrawString(std::int64_t x, std::int64_t y, std::string_view s);
    std::int64_t LineX(std::int64_t width) const;
    void BackgroundFill(platform::Canvas& canvas, const platform::Rect& rect, platform::ColorRef color);
    bool IsSeparator(int pos) const;
    char CharAt(int pos) const { return m_Text[static_cast<std::size_t>(pos - 1)]; }
    int Length() const { return static_cast<int>(m_Text.size()); }

    std::string m_Text;
    bool m_MeasuresAlone = false;         // every character's width is the same wherever it stands
    platform::Canvas* m_Canvas = nullptr; // borrowed for one operation
    platform::Rect m_LayoutRect;
    std::int32_t m_LineHeight = 0;
    bool m_HasTab = false;
    std::int32_t m_CharIndex = -1;
    std::int32_t m_ResultRect[4] = {0, 0, 0, 0};

    // With m_MeasuresAlone: the width of the first i characters at [i] (at 1x), for this
    // operation's font, so that any span's width is one subtraction and a layout costs a pass
    // over the text, not a text extent per break opportunity and character. Empty otherwise.
    std::vector<std::int64_t> m_PrefixWidths;
    bool m_Scaled = false; // the canvas draws at a screen scale: drawn widths are not those sums

    // Kept for the draw walk only.
    std::int64_t m_AvailWidth = 0;
    std::int64_t m_EllipsisWidth = 0;
    platform::ColorRef m_SavedFontColor = 0;
    platform::ColorRef m_SavedBrushColor = 0;
};

} // namespace gdip
