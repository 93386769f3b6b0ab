#pragma once
// The decoder of each picture format, behind decode_picture (platform/Picture.h). Each refuses
// (gives nothing for) bytes it cannot decode and pictures beyond the size limits, checked
// before the pixels are allocated.

#include "platform/Picture.h"

namespace platform::detail {

bool fits_picture_limits(long width, long height);

std::optional<Picture> decode_png(std::span<const std::uint8_t> bytes);
std::optional<Picture> decode_jpeg(std::span<const std::uint8_t> bytes);
std::optional<Picture> decode_gif(std::span<const std::uint8_t> bytes);
std::optional<Picture> decode_bmp(std::span<const std::uint8_t> bytes);

} // namespace platform::detail
