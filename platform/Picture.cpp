#include "platform/Picture.h"

#include "platform/PictureDecoders.h"

#include <algorithm>
#include <cmath>

// stb_image decodes BMP only: its BMP reader is a plain loop over rows with bounds checks, and
// stays clean under the fuzzer, while the formats with entropy coding go to the libraries that
// are fuzzed continuously upstream (libpng, libjpeg-turbo, giflib).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_ONLY_BMP
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>

namespace platform {

namespace detail {

bool fits_picture_limits(long width, long height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

std::optional<Picture> decode_bmp(std::span<const std::uint8_t> bytes) {
    int w = 0, h = 0, channels = 0;
    // Refuse oversized pictures before stb allocates for them.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) || !fits_picture_limits(w, h))
        return std::nullopt;
    stbi_uc* rgba = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!rgba) return std::nullopt;
    if (!fits_picture_limits(w, h)) {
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

} // namespace detail

std::optional<Picture> decode_picture(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes.size() > 0x7FFFFFFF) return std::nullopt;
    auto starts = [&](std::initializer_list<std::uint8_t> magic) {
        return std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    if (starts({0x89, 'P', 'N', 'G'})) return detail::decode_png(bytes);
    if (starts({0xFF, 0xD8, 0xFF})) return detail::decode_jpeg(bytes);
    if (starts({'G', 'I', 'F', '8'})) return detail::decode_gif(bytes);
    if (starts({'B', 'M'})) return detail::decode_bmp(bytes);
    return std::nullopt;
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
