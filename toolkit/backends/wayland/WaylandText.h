#pragma once
// What the Wayland backend reads from other programs, kept apart from the connection so that
// tests and fuzz targets can feed it any bytes: the keymap the compositor sends, the keys
// pressed under it, and the clipboard text another client offers.

#include <xkbcommon/xkbcommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace toolkit::wayland {

struct XkbContextDeleter {
    void operator()(xkb_context* c) const { xkb_context_unref(c); }
};
struct XkbKeymapDeleter {
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};
struct XkbStateDeleter {
    void operator()(xkb_state* s) const { xkb_state_unref(s); }
};
using XkbContextPtr = std::unique_ptr<xkb_context, XkbContextDeleter>;
using XkbKeymapPtr = std::unique_ptr<xkb_keymap, XkbKeymapDeleter>;
using XkbStatePtr = std::unique_ptr<xkb_state, XkbStateDeleter>;

// The compositor's keymap: size bytes, the text of an XKB keymap that the protocol says ends in
// a NUL; one that does not, or holds a NUL earlier, or does not compile, gives null.
XkbKeymapPtr keymap_from_bytes(xkb_context* context, const char* bytes, std::size_t size);

// The Windows virtual-key code of an evdev key code (the protocol's number, without xkb's offset
// of 8) that produced keysym: letters and digits by the symbol where it is Latin, by the key's
// place on a US keyboard otherwise (as Windows gives 'A'..'Z' for the keys of any layout); the
// keypad's digits follow Num Lock. 0 for keys Windows has no code for.
unsigned vk_from_evdev(std::uint32_t evdev_key, xkb_keysym_t keysym, bool num_lock);

// The text a key typed as the toolkit gets it: control characters (Ctrl+C's 0x03, Escape,
// Backspace, Enter, Tab) are keys, not text, and give nothing.
std::string typed_text(std::string_view utf8);

// Another client's clipboard bytes as UTF-8 text for the toolkit: invalid sequences become
// U+FFFD and NUL characters are dropped, so that nothing past a NUL is lost to C strings.
std::string clipboard_text_from_bytes(std::string_view bytes);

} // namespace toolkit::wayland
