#include "toolkit/backends/sdl/SdlKeys.h"

#include "toolkit/Backend.h"

namespace toolkit::sdl {

namespace {

struct KeyCode {
    SDL_Scancode scancode;
    unsigned vk;
};

// Keys whose code does not depend on the layout.
constexpr KeyCode k_fixed_keys[] = {
    {SDL_SCANCODE_BACKSPACE, 0x08}, // VK_BACK
    {SDL_SCANCODE_TAB, 0x09},       // VK_TAB
    {SDL_SCANCODE_CLEAR, 0x0C},     // VK_CLEAR
    {SDL_SCANCODE_RETURN, 0x0D},    // VK_RETURN
    {SDL_SCANCODE_KP_ENTER, 0x0D},  // VK_RETURN (extended)
    {SDL_SCANCODE_LSHIFT, 0x10},    // VK_SHIFT
    {SDL_SCANCODE_RSHIFT, 0x10},
    {SDL_SCANCODE_LCTRL, 0x11}, // VK_CONTROL
    {SDL_SCANCODE_RCTRL, 0x11},
    {SDL_SCANCODE_LALT, 0x12}, // VK_MENU
    {SDL_SCANCODE_RALT, 0x12},
    {SDL_SCANCODE_PAUSE, 0x13},          // VK_PAUSE
    {SDL_SCANCODE_CAPSLOCK, 0x14},       // VK_CAPITAL
    {SDL_SCANCODE_ESCAPE, 0x1B},         // VK_ESCAPE
    {SDL_SCANCODE_SPACE, 0x20},          // VK_SPACE
    {SDL_SCANCODE_PAGEUP, 0x21},         // VK_PRIOR
    {SDL_SCANCODE_PAGEDOWN, 0x22},       // VK_NEXT
    {SDL_SCANCODE_END, 0x23},            // VK_END
    {SDL_SCANCODE_HOME, 0x24},           // VK_HOME
    {SDL_SCANCODE_LEFT, 0x25},           // VK_LEFT
    {SDL_SCANCODE_UP, 0x26},             // VK_UP
    {SDL_SCANCODE_RIGHT, 0x27},          // VK_RIGHT
    {SDL_SCANCODE_DOWN, 0x28},           // VK_DOWN
    {SDL_SCANCODE_PRINTSCREEN, 0x2C},    // VK_SNAPSHOT
    {SDL_SCANCODE_INSERT, 0x2D},         // VK_INSERT
    {SDL_SCANCODE_DELETE, 0x2E},         // VK_DELETE
    {SDL_SCANCODE_HELP, 0x2F},           // VK_HELP
    {SDL_SCANCODE_LGUI, 0x5B},           // VK_LWIN
    {SDL_SCANCODE_RGUI, 0x5C},           // VK_RWIN
    {SDL_SCANCODE_APPLICATION, 0x5D},    // VK_APPS
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A},    // VK_MULTIPLY
    {SDL_SCANCODE_KP_PLUS, 0x6B},        // VK_ADD
    {SDL_SCANCODE_KP_MINUS, 0x6D},       // VK_SUBTRACT
    {SDL_SCANCODE_KP_DIVIDE, 0x6F},      // VK_DIVIDE
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},   // VK_NUMLOCK
    {SDL_SCANCODE_SCROLLLOCK, 0x91},     // VK_SCROLL
    {SDL_SCANCODE_SEMICOLON, 0xBA},      // VK_OEM_1
    {SDL_SCANCODE_EQUALS, 0xBB},         // VK_OEM_PLUS
    {SDL_SCANCODE_COMMA, 0xBC},          // VK_OEM_COMMA
    {SDL_SCANCODE_MINUS, 0xBD},          // VK_OEM_MINUS
    {SDL_SCANCODE_PERIOD, 0xBE},         // VK_OEM_PERIOD
    {SDL_SCANCODE_SLASH, 0xBF},          // VK_OEM_2
    {SDL_SCANCODE_GRAVE, 0xC0},          // VK_OEM_3
    {SDL_SCANCODE_LEFTBRACKET, 0xDB},    // VK_OEM_4
    {SDL_SCANCODE_BACKSLASH, 0xDC},      // VK_OEM_5
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD},   // VK_OEM_6
    {SDL_SCANCODE_APOSTROPHE, 0xDE},     // VK_OEM_7
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2}, // VK_OEM_102
};

// The keypad's digits and point: VK_NUMPAD0..9 and VK_DECIMAL with Num Lock on, the navigation
// keys they carry with it off.
struct KeypadKey {
    SDL_Scancode scancode;
    unsigned with_num_lock;
    unsigned without;
};

constexpr KeypadKey k_keypad_keys[] = {
    {SDL_SCANCODE_KP_0, 0x60, 0x2D},      // VK_INSERT
    {SDL_SCANCODE_KP_1, 0x61, 0x23},      // VK_END
    {SDL_SCANCODE_KP_2, 0x62, 0x28},      // VK_DOWN
    {SDL_SCANCODE_KP_3, 0x63, 0x22},      // VK_NEXT
    {SDL_SCANCODE_KP_4, 0x64, 0x25},      // VK_LEFT
    {SDL_SCANCODE_KP_5, 0x65, 0x0C},      // VK_CLEAR
    {SDL_SCANCODE_KP_6, 0x66, 0x27},      // VK_RIGHT
    {SDL_SCANCODE_KP_7, 0x67, 0x24},      // VK_HOME
    {SDL_SCANCODE_KP_8, 0x68, 0x26},      // VK_UP
    {SDL_SCANCODE_KP_9, 0x69, 0x21},      // VK_PRIOR
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x2E}, // VK_DECIMAL / VK_DELETE
};

} // namespace

unsigned vk_from_key(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + static_cast<unsigned>(keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9 && !(scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0))
        return '0' + static_cast<unsigned>(keycode - SDLK_0);
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + static_cast<unsigned>(scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + static_cast<unsigned>(scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return '0';
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return 0x70 + static_cast<unsigned>(scancode - SDL_SCANCODE_F1); // VK_F1..VK_F12
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return 0x7C + static_cast<unsigned>(scancode - SDL_SCANCODE_F13); // VK_F13..VK_F24
    for (const KeypadKey& k : k_keypad_keys)
        if (k.scancode == scancode) return (mod & KMOD_NUM) ? k.with_num_lock : k.without;
    for (const KeyCode& k : k_fixed_keys)
        if (k.scancode == scancode) return k.vk;
    return 0;
}

unsigned modifiers_from_sdl(Uint16 mod) {
    unsigned bits = 0;
    if (mod & KMOD_SHIFT) bits |= kModShift;
    if (mod & KMOD_CTRL) bits |= kModCtrl;
    if (mod & KMOD_ALT) bits |= kModAlt;
    return bits;
}

unsigned buttons_from_sdl(Uint32 mask) {
    unsigned bits = 0;
    if (mask & SDL_BUTTON_LMASK) bits |= kButtonLeft;
    if (mask & SDL_BUTTON_RMASK) bits |= kButtonRight;
    if (mask & SDL_BUTTON_MMASK) bits |= kButtonMiddle;
    if (mask & SDL_BUTTON_X1MASK) bits |= kButtonX1;
    if (mask & SDL_BUTTON_X2MASK) bits |= kButtonX2;
    return bits;
}

} // namespace toolkit::sdl
