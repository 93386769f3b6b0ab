#pragma once
// Keys as a screen reader's key snoopers take them: X11 key symbols, the X11 modifier mask and
// the key's text (its character, or the symbol's name for keys that type none: "Tab", "Right").

#include <string>
#include <string_view>

namespace toolkit::accessibility {

struct KeyDescription {
    unsigned keysym = 0; // 0: a key without a symbol here (it is not forwarded)
    unsigned state = 0;  // ShiftMask 1, ControlMask 4, Mod1Mask (Alt) 8
    std::string string;
};

// vk: a Windows virtual-key code; modifiers: the toolkit's kMod* bits.
KeyDescription describe_key(unsigned vk, unsigned modifiers, std::string_view text = {});

} // namespace toolkit::accessibility
