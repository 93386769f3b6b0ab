/*
 * Turns a virtual-key code into the X11 symbol, modifier mask and text that the key snoopers
 * expect. Letters, digits and keypad digits are computed from their code ranges, and the remaining
 * keys are looked up in a table. The first match returns; a key that matches nothing keeps symbol
 * 0 and an empty string, but its modifier mask is still filled in.
 */
#include "toolkit/accessibility/Keys.h"

#include "toolkit/Backend.h"

#include <array>

namespace toolkit::accessibility {

namespace {

struct Named {
    unsigned vk;
    unsigned keysym;
    const char* name;
};

// The keys that type no character, with their X11 symbols and names.
constexpr std::array<Named, 38> kNamed = {{
    {0x08, 0xFF08, "BackSpace"},   {0x09, 0xFF09, "Tab"},     {0x0D, 0xFF0D, "Return"}, {0x10, 0xFFE1, "Shift_L"},
    {0x11, 0xFFE3, "Control_L"},   {0x12, 0xFFE9, "Alt_L"},   {0x13, 0xFF13, "Pause"},  {0x14, 0xFFE5, "Caps_Lock"},
    {0x1B, 0xFF1B, "Escape"},      {0x21, 0xFF55, "Prior"},   {0x22, 0xFF56, "Next"},   {0x23, 0xFF57, "End"},
    {0x24, 0xFF50, "Home"},        {0x25, 0xFF51, "Left"},    {0x26, 0xFF52, "Up"},     {0x27, 0xFF53, "Right"},
    {0x28, 0xFF54, "Down"},        {0x2C, 0xFF61, "Print"},   {0x2D, 0xFF63, "Insert"}, {0x2E, 0xFFFF, "Delete"},
    {0x5B, 0xFFEB, "Super_L"},     {0x5C, 0xFFEC, "Super_R"}, {0x5D, 0xFF67, "Menu"},   {0x70, 0xFFBE, "F1"},
    {0x71, 0xFFBF, "F2"},          {0x72, 0xFFC0, "F3"},      {0x73, 0xFFC1, "F4"},     {0x74, 0xFFC2, "F5"},
    {0x75, 0xFFC3, "F6"},          {0x76, 0xFFC4, "F7"},      {0x77, 0xFFC5, "F8"},     {0x78, 0xFFC6, "F9"},
    {0x79, 0xFFC7, "F10"},         {0x7A, 0xFFC8, "F11"},     {0x7B, 0xFFC9, "F12"},    {0x90, 0xFF7F, "Num_Lock"},
    {0x91, 0xFF14, "Scroll_Lock"}, {0x20, 0x0020, "space"},
}};

} // namespace

KeyDescription describe_key(unsigned vk, unsigned modifiers, std::string_view text) {
    KeyDescription k;
    // The bits add up: Shift with Ctrl gives 1 + 4 = 5.
    if (modifiers & kModShift) k.state |= 1u;
    if (modifiers & kModCtrl) k.state |= 4u;
    if (modifiers & kModAlt) k.state |= 8u;
    const bool shift = (modifiers & kModShift) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Only Shift decides the case. Code 0x41 gives 'a' (0x61) without it and 'A' (0x41) with
        // it; the caller's text replaces the string but never the symbol.
        const char c = char(shift ? vk : vk - 'A' + 'a');
        k.keysym = unsigned(static_cast<unsigned char>(c));
        k.string = text.empty() ? std::string(1, c) : std::string(text);
        return k;
    }
    if (vk >= '0' && vk <= '9' && !shift) {
        k.keysym = vk;
        k.string = std::string(1, char(vk));
        return k;
    }
    if (vk >= 0x60 && vk <= 0x69) { // the keypad's digits
        // The keypad symbols run in step with the codes: 0x65 is 5 past 0x60, so it gives 0xFFB5
        // and the string "5".
        k.keysym = 0xFFB0 + (vk - 0x60);
        k.string = std::string(1, char('0' + (vk - 0x60)));
        return k;
    }
    for (const Named& n : kNamed)
        if (n.vk == vk) {
            k.keysym = n.keysym;
            k.string = vk == 0x20 ? " " : n.name;
            return k;
        }
    return k;
}

} // namespace toolkit::accessibility
