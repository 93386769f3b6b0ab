#include "gdip/TKTextBox.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace gdip {

using platform::Canvas;
using platform::ColorRef;
using platform::DC;
using platform::Point;
using platform::Rect;
using platform::Region;

namespace {

// Rectangles and margins may hold any 32-bit values, so positions are worked out in 64 bits
// and brought back into range where they are stored or handed to the DC.
int saturate(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// What is handed to the DC stays within ±2^29: far beyond any surface, and room enough for the
// DC to add its origins and take widths without overflowing.
constexpr std::int64_t kDrawLimit = std::int64_t{1} << 29;
int drawable(std::int64_t v) { return static_cast<int>(std::clamp(v, -kDrawLimit, kDrawLimit)); }
Rect drawable(const Rect& r) { return {drawable(r.left), drawable(r.top), drawable(r.right), drawable(r.bottom)}; }

// A tab stands for TabSize spaces; a huge TabSize would otherwise make strings of gigabytes.
constexpr std::int32_t kMaxTabSpaces = 256;

constexpr std::string_view kEllipsis = "...";

bool is_line_break(char c) { return c == '\r' || c == '\n'; }
bool is_blank(char c) { return c == '\0' || c == '\t' || c == ' '; }

} // namespace

void TRyxTextBox::SetText(std::string_view text) {
    if (text == m_Text) return;
    m_Text.assign(text);
    m_HasTab = m_Text.find('\t') != std::string::npos;
    m_MeasuresAlone = std::all_of(m_Text.begin(), m_Text.end(), platform::ansi_char_measures_alone);
}

// ---- Measuring and drawing spans ------------------------------------------------------------------

std::string TRyxTextBox::SpanText(int start, int count) const {
    std::string out;
    const int first = std::max(start, 1);
    const int last = std::min(start + std::max(count, 0) - 1, Length());
    if (first > last) return out;
    out.reserve(static_cast<std::size_t>(last) - static_cast<std::size_t>(first) + 1);
    const std::size_t spaces = static_cast<std::size_t>(std::clamp(TabSize, 0, kMaxTabSpaces));
    for (int i = first; i <= last; ++i) {
        const char c = CharAt(i);
        if (c == '\t' && m_HasTab && TabSize >= 0)
            out.append(spaces, ' ');
        else
            out.push_back(c);
    }
    return out;
}

std::int64_t TRyxTextBox::StringWidth(std::string_view s) { return m_Canvas ? m_Canvas->text_extent(s).cx : 0; }

std::int64_t TRyxTextBox::BreakWidth(std::string_view s) {
    const DC* dc = m_Canvas ? m_Canvas->dc() : nullptr;
    return dc ? dc->break_width(s) : 0;
}

std::int64_t TRyxTextBox::SpanWidth(int start, int count) {
    if (m_Scaled) return StringWidth(SpanText(start, count));
    return BreakSpanWidth(start, count);
}

std::int64_t TRyxTextBox::BreakSpanWidth(int start, int count) {
    if (m_PrefixWidths.empty())
        return m_Scaled ? BreakWidth(SpanText(start, count)) : StringWidth(SpanText(start, count));
    const int first = std::max(start, 1);
    const int last = std::min(start + std::max(count, 0) - 1, Length());
    return first > last
               ? 0
               : m_PrefixWidths[static_cast<std::size_t>(last)] - m_PrefixWidths[static_cast<std::size_t>(first - 1)];
}

// Each distinct character is measured once (tabs as what they are drawn as), then summed: the
// same widths the canvas gives for whole spans at 1x, since these characters do not change with
// their neighbours, and their widths are whole pixels. On a screen scale the drawn widths are
// whole device pixels, which do not add up to whole logical ones: the sums are then those of
// 1x, for where lines break, and spans are measured whole for where they go.
void TRyxTextBox::MeasureCharacters() {
    m_PrefixWidths.clear();
    const DC* dc = m_Canvas ? m_Canvas->dc() : nullptr;
    m_Scaled = dc && dc->scale() != 1.0;
    // A tab that is drawn as a tab reaches to the next tab stop: its width depends on where it is.
    if (!m_MeasuresAlone || m_Text.empty() || (m_HasTab && TabSize < 0)) return;
    std::int64_t widths[256];
    bool known[256] = {};
    m_PrefixWidths.resize(m_Text.size() + 1);
    m_PrefixWidths[0] = 0;
    for (int i = 1; i <= Length(); ++i) {
        const auto c = static_cast<unsigned char>(CharAt(i));
        if (!known[c]) {
            widths[c] = m_Scaled ? BreakWidth(SpanText(i, 1)) : StringWidth(SpanText(i, 1));
            known[c] = true;
        }
        m_PrefixWidths[static_cast<std::size_t>(i)] = m_PrefixWidths[static_cast<std::size_t>(i - 1)] + widths[c];
    }
}

void TRyxTextBox::DrawString(std::int64_t x, std::int64_t y, std::string_view s) {
    if (DC* dc = m_Canvas ? m_Canvas->dc() : nullptr) dc->text_out(drawable(x), drawable(y), s);
}

bool TRyxTextBox::IsSeparator(int pos) const {
    if (pos > Length()) return true;
    const char c = CharAt(pos);
    return is_blank(c) || is_line_break(c);
}

std::int64_t TRyxTextBox::LineX(std::int64_t width) const {
    const std::int64_t left = m_LayoutRect.left;
    const std::int64_t right = m_LayoutRect.right;
    switch (HorzAlign) {
    case HorzCentre: return std::max(left, (left + right - width) / 2);
    case HorzRight: return right - width;
    default: return left;
    }
}

// The canvas's brush paints the rectangle; the colour only becomes the DC's background colour
// (the selection's fill passes BackColor while its brush holds SelBackColor). No colour leaves
// the DC's background settings alone but still fills.
void TRyxTextBox::BackgroundFill(Canvas& canvas, const Rect& rect, ColorRef color) {
    DC* dc = canvas.dc();
    if (!dc) return;
    if (color != platform::kNoColor) {
        dc->set_bk_mode(platform::OPAQUE);
        dc->set_bk_color(platform::resolve_color(color));
    }
    dc->fill_rect(drawable(rect), canvas.brush());
}

// ---- Slot operations ---------------------------------------------------------------------------------

int TRyxTextBox::TextTop() {
    const std::int64_t top = m_LayoutRect.top;
    const std::int64_t bottom = m_LayoutRect.bottom;
    switch (VertAlign) {
    case VertCentre: {
        Walk(0, WalkMode::Measure);
        return saturate(std::max(top, (top + bottom - m_ResultRect[1]) / 2));
    }
    case VertBottom: {
        Walk(0, WalkMode::Measure);
        return saturate(bottom - m_ResultRect[1]);
    }
    default: return m_LayoutRect.top;
    }
}

void TRyxTextBox::Prepare(Canvas& canvas, const Rect& rect) {
    m_Canvas = &canvas;
    m_LayoutRect =
        Rect{saturate(std::int64_t{rect.left} + HorzMargin), saturate(std::int64_t{rect.top} + VertMargin),
             saturate(std::int64_t{rect.right} - HorzMargin), saturate(std::int64_t{rect.bottom} - VertMargin)};
    platform::TextMetrics tm{};
    if (DC* dc = canvas.dc()) tm = dc->text_metrics();
    m_LineHeight = tm.height - 3;
    MeasureCharacters();
}

void TRyxTextBox::TrimSpan(const std::string& text, int& start, int& count) {
    const int length = static_cast<int>(text.size());
    auto at = [&](int pos) { return text[static_cast<std::size_t>(pos - 1)]; };
    auto valid = [&](int pos) { return pos >= 1 && pos <= length; };
    auto trim = [&](auto&& drop) {
        while (count > 0 && valid(start) && drop(at(start))) {
            ++start;
            --count;
        }
        while (count > 0 && valid(start + count - 1) && drop(at(start + count - 1))) --count;
    };
    if (Options.has(TTextBoxOption::MultiLine)) trim(is_line_break);
    if (Options.has(TTextBoxOption::TrimSpaces)) trim(is_blank);
    count = std::max(count, 0);
}

void TRyxTextBox::Draw(Canvas& canvas, const Rect& rect) {
    if (rect.is_empty()) return;
    if (Options.has(TTextBoxOption::FillBackground)) BackgroundFill(canvas, rect, BackColor);
    if (m_Text.empty()) return;
    Prepare(canvas, rect);
    if (m_LayoutRect.is_empty()) return;
    const int y = TextTop();
    DC* dc = canvas.dc();
    if (!dc) return;
    const bool opaque = Options.has(TTextBoxOption::OpaqueText);

    if (!Options.has(TTextBoxOption::ClipToRect)) {
        if (!opaque) dc->set_bk_mode(platform::TRANSPARENT);
        Walk(y, WalkMode::Draw);
        return;
    }

    // The clip region is in device coordinates; the layout rectangle is logical.
    const std::int64_t dx = std::int64_t{dc->viewport_origin().x} - dc->window_origin().x;
    const std::int64_t dy = std::int64_t{dc->viewport_origin().y} - dc->window_origin().y;
    const Rect deviceRect{drawable(m_LayoutRect.left + dx), drawable(m_LayoutRect.top + dy),
                          drawable(m_LayoutRect.right + dx), drawable(m_LayoutRect.bottom + dy)};
    const std::optional<Region> saved = dc->clip_region();
    const Region clip = saved ? saved->intersect(deviceRect) : Region(deviceRect);
    // Restores the caller's clip on every way out of this scope.
    struct ClipRestore {
        DC* dc;
        const std::optional<Region>& saved;
        ~ClipRestore() { dc->select_clip_region(saved); }
    } restore{dc, saved};
    if (clip.is_empty()) return;
    dc->select_clip_region(clip);
    if (!opaque) dc->set_bk_mode(platform::TRANSPARENT);
    Walk(y, WalkMode::Draw);
}

void TRyxTextBox::GetCharRect(Canvas& canvas, const Rect& rect, int index, Rect& charRect) {
    Prepare(canvas, rect);
    const int y = TextTop();
    m_CharIndex = index;
    Walk(y, WalkMode::CharRect);
    charRect = Rect{m_ResultRect[0], m_ResultRect[1], m_ResultRect[2], m_ResultRect[3]};
}

void TRyxTextBox::Measure(Canvas& canvas, const Rect& rect, int& width, int& height) {
    Prepare(canvas, rect);
    Walk(0, WalkMode::Measure);
    width = m_ResultRect[0];
    height = m_ResultRect[1];
}

int TRyxTextBox::HitTest(Canvas& canvas, const Rect& rect, Point point) {
    Prepare(canvas, rect);
    const int y = TextTop();
    m_ResultRect[0] = point.x;
    m_ResultRect[1] = point.y;
    Walk(y, WalkMode::HitTest);
    return m_CharIndex;
}

// ---- The layout walk ------------------------------------------------------------------------------------

// The layout walk's line breaking: hands out the lines in order, each trimmed, with the y it
// goes at. Break opportunities come after a word (or, with BreakAnywhere, after any character);
// at one, a line that has grown too wide since the previous opportunity is ended there, and CR
// or LF runs (with MultiLine) end lines by themselves.
class TRyxTextBox::LineBreaker {
public:
    LineBreaker(TRyxTextBox& box, std::int64_t y)
        : m_Box(box), m_Y(y), m_Length(box.Length()), m_MultiLine(box.Options.has(TTextBoxOption::MultiLine)),
          m_WordWrap(box.Options.has(TTextBoxOption::WordWrap)),
          m_BreakAnywhere(box.Options.has(TTextBoxOption::BreakAnywhere)), m_Scanning(m_WordWrap || m_MultiLine) {}

    // The next line, or false after the last one.
    bool Next(Line& line) {
        while (m_Scanning && m_Pos <= m_Length + 1)
            if (Step(m_Pos++, line)) return true;
        m_Scanning = false;
        if (m_Finished || m_LineStart > m_Length) return false;
        m_Finished = true;
        line = Trimmed(m_LineStart, m_Length - m_LineStart + 1);
        m_Y += (std::int64_t{m_Pending} + 1) * m_Box.m_LineHeight;
        return true;
    }
    // Below the last line, once Next has returned false.
    std::int64_t Y() const { return m_Y; }

private:
    Line Trimmed(int start, int count) {
        m_Box.TrimSpan(m_Box.m_Text, start, count);
        return {m_Y, start, count};
    }

    bool Step(int i, Line& line) {
        const bool sep = m_Box.IsSeparator(i);
        const bool opportunity = !m_PrevSep && m_LineStart < i && (sep || m_BreakAnywhere);
        m_PrevSep = sep;
        const bool ended = opportunity && Break(i, line);
        if (m_MultiLine && i <= m_Length) CountLineBreak(m_Box.CharAt(i));
        return ended;
    }

    // A break opportunity at i; true when it ended a line.
    bool Break(int i, Line& line) {
        if ((m_WordWrap || m_BreakAnywhere) && m_Pending == 0 && !m_FirstBreak && TooWide(i)) m_Pending = 1;
        bool ended = false;
        if (m_Pending > 0) {
            if (m_LineStart < m_LastBreak) {
                line = Trimmed(m_LineStart, m_LastBreak - m_LineStart);
                m_LineStart = m_LastBreak;
                ended = true;
            }
            m_Y += std::int64_t{m_Pending} * m_Box.m_LineHeight;
            m_Pending = 0;
        }
        m_LastBreak = i;
        m_FirstBreak = false;
        return ended;
    }

    bool TooWide(int i) {
        const Line span = Trimmed(m_LineStart, i - m_LineStart);
        return m_Box.BreakSpanWidth(span.start, span.count) > m_Box.m_AvailWidth;
    }

    // A run of CR and LF of any length is one line break.
    void CountLineBreak(char c) {
        if (!is_line_break(c)) {
            m_InBreak = false;
        } else if (!m_InBreak) {
            ++m_Pending;
            m_InBreak = true;
        }
    }

    TRyxTextBox& m_Box;
    std::int64_t m_Y;
    const int m_Length;
    const bool m_MultiLine, m_WordWrap, m_BreakAnywhere;
    bool m_Scanning;
    bool m_Finished = false;
    int m_Pos = 1;
    int m_LineStart = 1;
    int m_LastBreak = 1;
    int m_Pending = 0;
    bool m_PrevSep = true;
    bool m_FirstBreak = true;
    bool m_InBreak = false;
};

void TRyxTextBox::Walk(std::int64_t startY, WalkMode mode) {
    if (mode == WalkMode::Measure || mode == WalkMode::CharRect)
        std::fill(std::begin(m_ResultRect), std::end(m_ResultRect), 0);
    if (mode == WalkMode::HitTest) m_CharIndex = -1;
    std::int64_t y = startY;

    if (!m_Text.empty()) {
        m_AvailWidth = std::int64_t{m_LayoutRect.right} - m_LayoutRect.left;
        if (mode == WalkMode::Draw && m_Canvas) {
            m_EllipsisWidth = m_Scaled ? BreakWidth(kEllipsis) : StringWidth(kEllipsis);
            m_SavedFontColor = m_Canvas->font_color();
            m_SavedBrushColor = m_Canvas->brush_color();
        }
        LineBreaker lines(*this, startY);
        for (Line line; lines.Next(line);) LineAction(mode, line.y, line.start, line.count);
        y = lines.Y();
    }

    if (mode == WalkMode::Measure) {
        m_ResultRect[1] = m_Text.empty() ? m_LineHeight : saturate(y - startY);
    } else if (mode == WalkMode::CharRect && m_Text.empty()) {
        const int x = saturate(LineX(0));
        m_ResultRect[0] = x;
        m_ResultRect[1] = saturate(startY);
        m_ResultRect[2] = x;
        m_ResultRect[3] = saturate(startY + m_LineHeight);
    }
}

void TRyxTextBox::LineAction(WalkMode mode, std::int64_t y, int start, int count) {
    switch (mode) {
    case WalkMode::Measure: MeasureLine(start, count); break;
    case WalkMode::HitTest: HitTestLine(y, start, count); break;
    case WalkMode::CharRect: CharRectLine(y, start, count); break;
    case WalkMode::Draw: DrawLine(y, start, count); break;
    }
}

// Wide enough for the line as it breaks and as it is drawn.
void TRyxTextBox::MeasureLine(int start, int count) {
    std::int64_t width = SpanWidth(start, count);
    if (m_Scaled) width = std::max(width, BreakSpanWidth(start, count));
    m_ResultRect[0] = saturate(std::max<std::int64_t>(m_ResultRect[0], width));
}

void TRyxTextBox::HitTestLine(std::int64_t y, int start, int count) {
    if (m_CharIndex != -1) return;
    const std::int64_t px = m_ResultRect[0];
    const std::int64_t py = m_ResultRect[1];
    const int last = start + count - 1;
    const bool whole = Options.has(TTextBoxOption::HitWholeRect);

    bool inside = y <= py && py < y + m_LineHeight;
    if (whole) {
        if (start == 1 && m_LayoutRect.top <= py && py < y + m_LineHeight) inside = true;
        if (last == Length() && y <= py && py < m_LayoutRect.bottom) inside = true;
    }
    if (!inside) return;

    const std::int64_t w = SpanWidth(start, count);
    const std::int64_t x = LineX(w);
    const bool across = whole ? (m_LayoutRect.left <= px && px < m_LayoutRect.right) : (x <= px && px < x + w);
    if (!across) return;

    std::int64_t right = x;
    for (int i = start; i <= last; ++i) {
        right += CharWidth(i);
        if (px < right) {
            m_CharIndex = i;
            return;
        }
    }
    if (whole && px < m_LayoutRect.right) m_CharIndex = start + count;
}

void TRyxTextBox::CharRectLine(std::int64_t y, int start, int count) {
    const int last = start + count - 1;
    if (m_CharIndex < start || m_CharIndex > last) return;
    std::int64_t x = LineX(SpanWidth(start, count));
    for (int i = start; i < m_CharIndex; ++i) x += CharWidth(i);
    m_ResultRect[0] = saturate(x);
    m_ResultRect[1] = saturate(y);
    m_ResultRect[2] = saturate(x + CharWidth(m_CharIndex));
    m_ResultRect[3] = saturate(y + m_LineHeight);
}

// The over-long line shortened by the ellipsis option in force, or nothing when the line stays
// as it is (too short to shorten, fits, or a path form without a separator after its first
// character). Widths are summed character by character.
std::optional<std::string> TRyxTextBox::EllipsisLine(int start, int count, std::int64_t width) {
    const bool end = Options.has(TTextBoxOption::EllipsisEnd);
    const bool head = Options.has(TTextBoxOption::EllipsisStart);
    const bool path = Options.has(TTextBoxOption::EllipsisPath);
    if (!(end || head || path) || count < 2 || width <= m_AvailWidth) return std::nullopt;
    const int last = start + count - 1;
    if (end) return EllipsisAtEnd(start, last);
    if (head) return EllipsisAtStart(start, last);
    return EllipsisInPath(start, last);
}

// The first character is kept even when it alone passes the limit.
std::string TRyxTextBox::EllipsisAtEnd(int start, int last) {
    const std::int64_t limit = m_AvailWidth - m_EllipsisWidth;
    int keepEnd = last;
    std::int64_t sum = 0;
    for (int i = start; i <= last; ++i) {
        sum += CharWidth(i);
        if (i > start && sum >= limit) {
            keepEnd = i - 1;
            break;
        }
    }
    return SpanText(start, keepEnd - start + 1) + std::string(kEllipsis);
}

// The first character is always given up; the last is kept even when it alone passes.
std::string TRyxTextBox::EllipsisAtStart(int start, int last) {
    const std::int64_t limit = m_AvailWidth - m_EllipsisWidth;
    int keepStart = start + 1;
    std::int64_t sum = 0;
    for (int i = last; i > start; --i) {
        sum += CharWidth(i);
        if (sum >= limit) {
            keepStart = i == last ? last : i + 1;
            break;
        }
    }
    return std::string(kEllipsis) + SpanText(keepStart, last - keepStart + 1);
}

// The head of the path is shortened before its last separator; the tail from it stays whole.
std::optional<std::string> TRyxTextBox::EllipsisInPath(int start, int last) {
    int slash = 0;
    for (int p = last; p > start && slash == 0; --p)
        if (CharAt(p) == '/' || CharAt(p) == '\\') slash = p;
    if (slash == 0) return std::nullopt;
    const std::string tail = SpanText(slash, last - slash + 1);
    const std::int64_t limit = m_AvailWidth - (m_Scaled ? BreakWidth(tail) : StringWidth(tail)) - m_EllipsisWidth;
    int headEnd = slash - 1; // the head may end up empty
    std::int64_t sum = 0;
    for (int i = start; i < slash; ++i) {
        sum += CharWidth(i);
        if (sum >= limit) {
            headEnd = i - 1;
            break;
        }
    }
    return SpanText(start, headEnd - start + 1) + std::string(kEllipsis) + tail;
}

void TRyxTextBox::DrawLine(std::int64_t y, int start, int count) {
    if (y < std::int64_t{m_LayoutRect.top} - m_LineHeight || y > m_LayoutRect.bottom) return;
    const std::int64_t width = SpanWidth(start, count);

    // A shortened line is a new string: it is drawn whole, without the selection's colours.
    if (const std::optional<std::string> line =
            EllipsisLine(start, count, m_Scaled ? BreakSpanWidth(start, count) : width)) {
        DrawString(LineX(StringWidth(*line)), y, *line);
        return;
    }

    if (SelStart == SelEnd) {
        DrawString(LineX(width), y, SpanText(start, count));
        return;
    }

    // Selection: segments split at SelStart and SelEnd, each drawn in the colours in force.
    std::int64_t x = LineX(width);
    int segStart = start;
    std::int64_t segWidth = 0;
    const int stop = start + count;
    for (int i = start; i <= stop; ++i) {
        const bool boundary = i == SelStart || i == SelEnd || i == stop;
        if (boundary) {
            if (i > segStart) {
                if (i == SelEnd) {
                    const Rect r{saturate(x), saturate(y), saturate(x + segWidth), saturate(y + m_LineHeight)};
                    BackgroundFill(*m_Canvas, r, BackColor);
                }
                if (!Options.has(TTextBoxOption::OpaqueText))
                    if (DC* dc = m_Canvas->dc()) dc->set_bk_mode(platform::TRANSPARENT);
                DrawString(x, y, SpanText(segStart, i - segStart));
            }
            x += segWidth;
            segWidth = 0;
            segStart = i;
        }
        if (i < stop) segWidth += CharWidth(i);
        if (i == SelStart) {
            m_Canvas->set_font_color(SelTextColor);
            m_Canvas->set_brush_color(SelBackColor);
        } else if (i == SelEnd) {
            m_Canvas->set_font_color(m_SavedFontColor);
            m_Canvas->set_brush_color(m_SavedBrushColor);
        }
    }
}

} // namespace gdip
