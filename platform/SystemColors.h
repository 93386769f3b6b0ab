#pragma once
// System colours of the Windows 10 default scheme, and the element colour convention:
// 0x00BBGGRR, or 0x80000000 | index for "the system colour with this index".

#include <cstdint>

namespace platform {

using ColorRef = std::uint32_t; // 0x00BBGGRR

inline constexpr ColorRef kNoColor = 0x1FFFFFFF; // "no colour" in the toolkit's colour words

constexpr std::uint8_t red_of(ColorRef c) { return c & 0xFF; }
constexpr std::uint8_t green_of(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t blue_of(ColorRef c) { return (c >> 16) & 0xFF; }
constexpr ColorRef rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}

// GetSysColor: the colour of the scheme for index 0..30; 0 for any other index.
ColorRef sys_color(int index);

// A colour with the top bit set becomes the system colour of its low byte; others are returned
// with their top byte cleared.
ColorRef resolve_color(ColorRef color);

} // namespace platform
