// PNG through libpng's simplified reading interface, which handles every colour type, bit
// depth and interlacing, and turns libpng's errors into a failed call (it keeps its own
// setjmp inside the library).

#include "platform/PictureDecoders.h"

#include <png.h>

namespace platform::detail {

std::optional<Picture> decode_png(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        png_image_free(&image);
        return std::nullopt;
    }
    if (!fits_picture_limits(image.width, image.height)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // 0xAARRGGBB words lie in memory as B, G, R, A on the little-endian machines we run on.
    image.format = PNG_FORMAT_BGRA;
    Picture p;
    p.width = int(image.width);
    p.height = int(image.height);
    p.pixels.resize(std::size_t(p.width) * std::size_t(p.height));
    if (!png_image_finish_read(&image, nullptr, p.pixels.data(), png_int_32(p.width * 4), nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return p;
}

} // namespace platform::detail
