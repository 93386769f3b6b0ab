#include "platform/Picture.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>

namespace platform {

namespace {

// stb_image grows its buffer to a PNG chunk's declared length before it finds the file too
// short, so a few bytes claiming a huge chunk would make it ask for gigabytes. Every chunk
// must fit in the bytes there are.
bool png_chunks_fit(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return true; // not a PNG
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        std::size_t length = (std::size_t(bytes[at]) << 24) | (std::size_t(bytes[at + 1]) << 16) |
                             (std::size_t(bytes[at + 2]) << 8) | bytes[at + 3];
        bool end = bytes[at + 4] == 'I' && bytes[at + 5] == 'E' && bytes[at + 6] == 'N' && bytes[at + 7] == 'D';
        if (length > bytes.size() - at - 8) return false;
        if (end) return true;
        at += 8 + length + 4;
    }
    return false;
}

} // namespace

std::optional<Picture> decode_picture(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF || !png_chunks_fit(bytes)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // Refuse oversized pictures before stb allocates for them.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels)) return std::nullopt;
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide || long(w) * h > kMaxPicturePixels)
        return std::nullopt;
    stbi_uc* rgba = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!rgba) return std::nullopt;
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        stbi_image_free(rgba);
        return std::nullopt;
    }
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.resize(std::size_t(w) * std::size_t(h));
    const stbi_uc* s = rgba;
    for (std::uint32_t& px : p.pixels) {
        px = (std::uint32_t(s[3]) << 24) | (std::uint32_t(s[0]) << 16) | (std::uint32_t(s[1]) << 8) | s[2];
        s += 4;
    }
    stbi_image_free(rgba);
    return p;
}

void apply_color_matrix(Picture& picture, const ColorMatrix5& m) {
    for (std::uint32_t& px : picture.pixels) {
        float in[5] = {float((px >> 16) & 0xFF) / 255.0f, float((px >> 8) & 0xFF) / 255.0f, float(px & 0xFF) / 255.0f,
                       float(px >> 24) / 255.0f, 1.0f};
        std::uint32_t out[4];
        for (int col = 0; col < 4; ++col) {
            float v = 0;
            for (int row = 0; row < 5; ++row) v += in[row] * m[row][col];
            if (!(v > 0)) v = 0; // NaN too
            out[col] = std::uint32_t(std::lround(std::min(v, 1.0f) * 255.0f));
        }
        px = (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
    }
}

} // namespace platform
