#pragma once
// Pictures: the bytes of an image file (BMP, PNG, JPEG, GIF; a GIF's first frame) decoded to
// pixels, and the 5 × 5 colour matrix applied to them.

#include "platform/DC.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// Pixels as 0xAARRGGBB words, not premultiplied, row-major, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Pictures larger than this on either side, or with more pixels than this in all, are refused
// rather than decoded: a few bytes of header must not make us allocate hundreds of megabytes.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr long kMaxPicturePixels = 4L * 1024 * 1024;

// Nothing when the bytes are not a picture in one of the formats, or one too large.
std::optional<Picture> decode_picture(std::span<const std::uint8_t> bytes);

// A colour matrix in the row-vector convention: rows are the input channels R, G, B, A and the
// constant 1; columns the output channels R, G, B, A and 1 (channels scaled to 0..1).
using ColorMatrix5 = std::array<std::array<float, 5>, 5>;
// Each pixel through the matrix, results clamped to 0..1.
void apply_color_matrix(Picture& picture, const ColorMatrix5& m);

// An icon file (ICO): the image closest to size × size, preferring the exact size and then the
// deepest colour. Images may be 32 bpp with alpha, 24, 8, 4 or 1 bpp with the AND mask, or
// PNG. A null icon when the bytes are not an icon.
Icon read_icon(std::span<const std::uint8_t> bytes, int size = 16);

} // namespace platform
