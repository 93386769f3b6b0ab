#pragma once
// Shaped text, cached. Shaping is the expensive part of drawing a string, and a window repaints
// the same few dozen strings in the same fonts over and over, so the (font, string) pairs used
// last keep their pango layouts, as many as fit in kShapedTextBudget bytes. A layout's size grows
// with its text, and an edit box being typed into makes a new string at every key, so the bound
// is on bytes, not on entries.

#include <cstddef>
#include <string_view>

typedef struct _PangoLayout PangoLayout;

namespace platform {

class FontData;

struct ShapedText {
    PangoLayout* layout = nullptr; // single line, the font's attributes applied
    int width = 0;                 // advance width in the layout's pixels
    double baseline = 0;           // layout top to baseline, the layout's pixels
    int unknown_glyphs = 0;        // characters no installed font could show
};

// The shaped form of a UTF-8 string in a font. The reference stays valid until the next call.
const ShapedText& shape_text(const FontData& font, std::string_view utf8);
// The same string shaped for a surface of screen scale f: laid out in its device pixels (the font
// at f times its em size, advances rounded to whole device pixels), so the layout's pixels are
// device pixels. At 1 it is shape_text(font, utf8). With width_at_one it also says how wide the
// string is laid out at 1x, which decides where text breaks at any scale (kept with the shaped
// form, worked out when first asked).
const ShapedText& shape_text(const FontData& font, std::string_view utf8, double f, int* width_at_one = nullptr);

inline constexpr std::size_t kShapedTextBudget = 8u << 20;
// The estimated bytes the kept layouts take now (for tests and benchmarks); at most the budget,
// or the one entry last shaped when that alone is larger.
std::size_t shaped_text_bytes();
void clear_shaped_text();

} // namespace platform
