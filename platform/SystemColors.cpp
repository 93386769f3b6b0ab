#include "platform/SystemColors.h"

#include <array>

namespace platform {

namespace {

// Indexed by COLOR_* number.
constexpr std::array<ColorRef, 31> kScheme = {
    rgb(200, 200, 200), // 0  COLOR_SCROLLBAR
    rgb(0, 0, 0),       // 1  COLOR_BACKGROUND
    rgb(153, 180, 209), // 2  COLOR_ACTIVECAPTION
    rgb(191, 205, 219), // 3  COLOR_INACTIVECAPTION
    rgb(240, 240, 240), // 4  COLOR_MENU
    rgb(255, 255, 255), // 5  COLOR_WINDOW
    rgb(100, 100, 100), // 6  COLOR_WINDOWFRAME
    rgb(0, 0, 0),       // 7  COLOR_MENUTEXT
    rgb(0, 0, 0),       // 8  COLOR_WINDOWTEXT
    rgb(0, 0, 0),       // 9  COLOR_CAPTIONTEXT
    rgb(180, 180, 180), // 10 COLOR_ACTIVEBORDER
    rgb(244, 247, 252), // 11 COLOR_INACTIVEBORDER
    rgb(171, 171, 171), // 12 COLOR_APPWORKSPACE
    rgb(0, 120, 215),   // 13 COLOR_HIGHLIGHT
    rgb(255, 255, 255), // 14 COLOR_HIGHLIGHTTEXT
    rgb(240, 240, 240), // 15 COLOR_BTNFACE
    rgb(160, 160, 160), // 16 COLOR_BTNSHADOW
    rgb(109, 109, 109), // 17 COLOR_GRAYTEXT
    rgb(0, 0, 0),       // 18 COLOR_BTNTEXT
    rgb(0, 0, 0),       // 19 COLOR_INACTIVECAPTIONTEXT
    rgb(255, 255, 255), // 20 COLOR_BTNHIGHLIGHT
    rgb(105, 105, 105), // 21 COLOR_3DDKSHADOW
    rgb(227, 227, 227), // 22 COLOR_3DLIGHT
    rgb(0, 0, 0),       // 23 COLOR_INFOTEXT
    rgb(255, 255, 225), // 24 COLOR_INFOBK
    rgb(0, 0, 0),       // 25 (unused index)
    rgb(0, 102, 204),   // 26 COLOR_HOTLIGHT
    rgb(185, 209, 234), // 27 COLOR_GRADIENTACTIVECAPTION
    rgb(215, 228, 242), // 28 COLOR_GRADIENTINACTIVECAPTION
    rgb(0, 120, 215),   // 29 COLOR_MENUHILIGHT
    rgb(240, 240, 240), // 30 COLOR_MENUBAR
};

} // namespace

ColorRef sys_color(int index) { return index >= 0 && index < int(kScheme.size()) ? kScheme[index] : 0; }

ColorRef resolve_color(ColorRef color) {
    if (color & 0x80000000u) return sys_color(int(color & 0xFF));
    return color & 0x00FFFFFFu;
}

} // namespace platform
