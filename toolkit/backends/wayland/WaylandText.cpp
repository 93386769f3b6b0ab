/*
 * Conversions between what Wayland and xkb deliver and what the toolkit expects: keymap bytes to a
 * compiled keymap, kernel key codes to Windows-style virtual keys, and raw bytes to text fit for
 * Text events and the clipboard. The functions keep no state and do not depend on one another.
 */
#include "toolkit/backends/wayland/WaylandText.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace toolkit::wayland {

// The bytes must end in a NUL and hold no other: the xkb call below reads a C string, so the final
// NUL keeps it inside the mapping, and an earlier one would cut the keymap short. Failure of any
// kind gives null.
XkbKeymapPtr keymap_from_bytes(xkb_context* context, const char* bytes, std::size_t size) {
    if (!context || !bytes || size == 0 || bytes[size - 1] != '\0') return nullptr;
    const std::string_view text(bytes, size - 1);
    if (text.find('\0') != std::string_view::npos) return nullptr;
    return XkbKeymapPtr(
        xkb_keymap_new_from_string(context, text.data(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

namespace {

struct KeyCode {
    std::uint32_t evdev;
    unsigned vk;
};

// The keys of a US keyboard whose code does not follow the layout's symbols.
constexpr KeyCode k_fixed_keys[] = {
    {KEY_BACKSPACE, 0x08},  {KEY_TAB, 0x09},      {KEY_ENTER, 0x0D},     {KEY_KPENTER, 0x0D},   {KEY_LEFTSHIFT, 0x10},
    {KEY_RIGHTSHIFT, 0x10}, {KEY_LEFTCTRL, 0x11}, {KEY_RIGHTCTRL, 0x11}, {KEY_LEFTALT, 0x12},   {KEY_RIGHTALT, 0x12},
    {KEY_PAUSE, 0x13},      {KEY_CAPSLOCK, 0x14}, {KEY_ESC, 0x1B},       {KEY_SPACE, 0x20},     {KEY_PAGEUP, 0x21},
    {KEY_PAGEDOWN, 0x22},   {KEY_END, 0x23},      {KEY_HOME, 0x24},      {KEY_LEFT, 0x25},      {KEY_UP, 0x26},
    {KEY_RIGHT, 0x27},      {KEY_DOWN, 0x28},     {KEY_SYSRQ, 0x2C},     {KEY_INSERT, 0x2D},    {KEY_DELETE, 0x2E},
    {KEY_HELP, 0x2F},       {KEY_LEFTMETA, 0x5B}, {KEY_RIGHTMETA, 0x5C}, {KEY_COMPOSE, 0x5D},   {KEY_KPASTERISK, 0x6A},
    {KEY_KPPLUS, 0x6B},     {KEY_KPMINUS, 0x6D},  {KEY_KPSLASH, 0x6F},   {KEY_NUMLOCK, 0x90},   {KEY_SCROLLLOCK, 0x91},
    {KEY_SEMICOLON, 0xBA},  {KEY_EQUAL, 0xBB},    {KEY_COMMA, 0xBC},     {KEY_MINUS, 0xBD},     {KEY_DOT, 0xBE},
    {KEY_SLASH, 0xBF},      {KEY_GRAVE, 0xC0},    {KEY_LEFTBRACE, 0xDB}, {KEY_BACKSLASH, 0xDC}, {KEY_RIGHTBRACE, 0xDD},
    {KEY_APOSTROPHE, 0xDE}, {KEY_102ND, 0xE2},
};

// The letter keys of a US keyboard, row by row.
constexpr KeyCode k_letter_keys[] = {
    {KEY_Q, 'Q'}, {KEY_W, 'W'}, {KEY_E, 'E'}, {KEY_R, 'R'}, {KEY_T, 'T'}, {KEY_Y, 'Y'}, {KEY_U, 'U'},
    {KEY_I, 'I'}, {KEY_O, 'O'}, {KEY_P, 'P'}, {KEY_A, 'A'}, {KEY_S, 'S'}, {KEY_D, 'D'}, {KEY_F, 'F'},
    {KEY_G, 'G'}, {KEY_H, 'H'}, {KEY_J, 'J'}, {KEY_K, 'K'}, {KEY_L, 'L'}, {KEY_Z, 'Z'}, {KEY_X, 'X'},
    {KEY_C, 'C'}, {KEY_V, 'V'}, {KEY_B, 'B'}, {KEY_N, 'N'}, {KEY_M, 'M'},
};

// The keypad's digits and point: VK_NUMPAD0..9 and VK_DECIMAL with Num Lock on, the navigation
// keys they carry with it off.
struct KeypadKey {
    std::uint32_t evdev;
    unsigned with_num_lock;
    unsigned without;
};

constexpr KeypadKey k_keypad_keys[] = {
    {KEY_KP0, 0x60, 0x2D}, {KEY_KP1, 0x61, 0x23}, {KEY_KP2, 0x62, 0x28},   {KEY_KP3, 0x63, 0x22},
    {KEY_KP4, 0x64, 0x25}, {KEY_KP5, 0x65, 0x0C}, {KEY_KP6, 0x66, 0x27},   {KEY_KP7, 0x67, 0x24},
    {KEY_KP8, 0x68, 0x26}, {KEY_KP9, 0x69, 0x21}, {KEY_KPDOT, 0x6E, 0x2E},
};

} // namespace

// The order of the tests matters: keypad, then the layout's symbol, then the key's position. On a
// French layout the key at KEY_Q types a, so it becomes 'A' and shortcuts follow the letters
// printed on the keys. An unknown key gives 0, for which key_event sends no key event.
unsigned vk_from_evdev(std::uint32_t evdev_key, xkb_keysym_t keysym, bool num_lock) {
    for (const KeypadKey& k : k_keypad_keys)
        if (k.evdev == evdev_key) return num_lock ? k.with_num_lock : k.without;
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return 'A' + (keysym - XKB_KEY_a);
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return 'A' + (keysym - XKB_KEY_A);
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return '0' + (keysym - XKB_KEY_0);
    // Reached when the layout gives no Latin letter or digit, as with Cyrillic: the key at KEY_C
    // still becomes 'C', so Ctrl+C works there.
    for (const KeyCode& k : k_letter_keys)
        if (k.evdev == evdev_key) return k.vk;
    // The kernel numbers 1 to 9 in a row and puts 0 after 9, so 0 needs its own test. On a French
    // layout the unshifted KEY_1 types &, and this still gives '1'.
    if (evdev_key >= KEY_1 && evdev_key <= KEY_9) return '1' + (evdev_key - KEY_1);
    if (evdev_key == KEY_0) return '0';
    if (evdev_key >= KEY_F1 && evdev_key <= KEY_F10) return 0x70 + (evdev_key - KEY_F1); // VK_F1..VK_F10
    // F11 and F12 do not follow F10 in the kernel's numbering, so they cannot share the range
    // above.
    if (evdev_key == KEY_F11) return 0x7A;
    if (evdev_key == KEY_F12) return 0x7B;
    if (evdev_key >= KEY_F13 && evdev_key <= KEY_F24) return 0x7C + (evdev_key - KEY_F13); // VK_F13..VK_F24
    for (const KeyCode& k : k_fixed_keys)
        if (k.evdev == evdev_key) return k.vk;
    return 0;
}

// A single control character drops the whole string, so Enter, Backspace or Ctrl+C give no text.
// The cast matters: bytes from 0x80 up may be negative as plain char, and would then count as
// below 0x20.
std::string typed_text(std::string_view utf8) {
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    return std::string(utf8);
}

// Returns valid UTF-8 for any input: NUL bytes are dropped, and each malformed sequence becomes
// one U+FFFD.
std::string clipboard_text_from_bytes(std::string_view bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0) {
            ++i;
            continue;
        }
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // The length a lead byte announces, and the least code point that length may carry
        // (shorter forms of the same character are invalid, as are surrogates and values past
        // U+10FFFF).
        std::size_t length = 0;
        std::uint32_t cp = 0, least = 0;
        if ((b & 0xE0) == 0xC0) {
            length = 2, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4, cp = b & 0x07, least = 0x10000;
        }
        // Counts the bytes used, the lead byte included, and stops at the first that is not a
        // continuation. For C3 A9, cp goes from 3 to 0xE9 and n to 2. A stray continuation byte
        // has length 0 and n stays 1.
        std::size_t n = 1;
        if (length) {
            while (n < length && i + n < bytes.size() && (static_cast<unsigned char>(bytes[i + n]) & 0xC0) == 0x80) {
                cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + n]) & 0x3F);
                ++n;
            }
        }
        // C0 80 decodes to 0, less than 0x80, so it is replaced. E2 82 followed by A ends with n
        // at 2 instead of 3: both bytes become one replacement, and A is read next as itself.
        if (length && n == length && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF))
            out.append(bytes.substr(i, n));
        else
            out += replacement;
        // n is at least 1, so the loop moves on even over invalid bytes.
        i += n;
    }
    return out;
}

} // namespace toolkit::wayland
