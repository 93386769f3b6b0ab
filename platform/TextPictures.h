#pragma once
// Pictures of texts drawn with DrawText, kept with the pixels they were drawn over. A window
// repaints the same labels (a calendar's arrows, its month and year) over the same background
// again and again; drawing a text anew costs its glyphs' rasterising and blending, while the
// kept picture costs a comparison and a copy. An entry is put back only when its key (the
// font, the lines and where each lands on the pixels, the colours, the scale) is the same and
// every pixel the drawing could touch is what it was drawn over, so the pixels are the ones
// drawing would give. Kept, least recently used first out, within kTextPictureBudget bytes.

#include "platform/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// Every pixel a drawing may touch: a rectangle of an ARGB32 image surface.
struct TextPicturePlace {
    cairo_surface_t* surface = nullptr;
    Rect pixels;
};

// Puts the picture kept for key over exactly the pixels now at place; false: none such.
bool put_text_picture(const std::string& key, const TextPicturePlace& place);
// The pixels at place now, before the text is drawn over them.
std::vector<std::uint32_t> text_picture_under(const TextPicturePlace& place);
// Keeps what is at place now, drawn over under, for key.
void keep_text_picture(const std::string& key, const TextPicturePlace& place, std::vector<std::uint32_t> under);

inline constexpr std::size_t kTextPictureBudget = 1u << 20;
// The bytes the kept pictures take now (at most the budget, or the one entry last kept when it
// alone is larger).
std::size_t text_picture_bytes();
void clear_text_pictures();

} // namespace platform
