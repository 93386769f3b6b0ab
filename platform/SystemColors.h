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

// The colour words that stand for a colour of the scheme (0x80000000 | its COLOR_* index): a
// control that keeps one follows the scheme. resolve_color reads only the low byte, so the
// schema's 0xFF00000F is the button face too.
constexpr ColorRef sys_color_code(int index) { return 0x80000000u | ColorRef(index & 0xFF); }
inline constexpr ColorRef kSysWindow = sys_color_code(5);
inline constexpr ColorRef kSysWindowFrame = sys_color_code(6);
inline constexpr ColorRef kSysMenuText = sys_color_code(7);
inline constexpr ColorRef kSysWindowText = sys_color_code(8);
inline constexpr ColorRef kSysHighlight = sys_color_code(13);
inline constexpr ColorRef kSysHighlightText = sys_color_code(14);
inline constexpr ColorRef kSysBtnFace = sys_color_code(15);
inline constexpr ColorRef kSysBtnShadow = sys_color_code(16);
inline constexpr ColorRef kSysGrayText = sys_color_code(17);
inline constexpr ColorRef kSysBtnText = sys_color_code(18);
inline constexpr ColorRef kSysBtnHighlight = sys_color_code(20);
inline constexpr ColorRef kSysInfoBk = sys_color_code(24);

// GetSysColor: the colour of the scheme for index 0..30; 0 for any other index.
ColorRef sys_color(int index);

// A colour with the top bit set becomes the system colour of its low byte; others are returned
// with their top byte cleared.
ColorRef resolve_color(ColorRef color);

} // namespace platform
