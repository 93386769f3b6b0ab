#pragma once
// Shaped text, cached. Shaping is the expensive part of drawing a string, and a window repaints
// the same few dozen strings in the same fonts over and over, so the last few thousand
// (font, string) pairs keep their pango layouts.

#include <cstddef>
#include <string_view>

typedef struct _PangoLayout PangoLayout;

namespace platform {

class FontData;

struct ShapedText {
    PangoLayout* layout = nullptr; // single line, the font's attributes applied
    int width = 0;                 // advance width in pixels
    double baseline = 0;           // layout top to baseline, pixels
    int unknown_glyphs = 0;        // characters no installed font could show
};

// The shaped form of a UTF-8 string in a font. The reference stays valid until the next call.
const ShapedText& shape_text(const FontData& font, std::string_view utf8);

// Number of entries kept, and the number currently held (for tests and benchmarks).
inline constexpr std::size_t kShapedTextCapacity = 4096;
std::size_t shaped_text_count();
void clear_shaped_text();

} // namespace platform
