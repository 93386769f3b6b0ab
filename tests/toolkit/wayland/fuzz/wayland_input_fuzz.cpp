// Random bytes as the compositor's keymap (then keys pressed under it, with modifiers and layout
// groups from the same bytes) or as another program's clipboard text. Besides crashes and sanitizer
// findings it checks that clipboard text comes out as valid UTF-8 without NULs.

#include "toolkit/backends/wayland/WaylandText.h"

#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>
#include <string>

namespace {

using namespace toolkit::wayland;

bool valid_utf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80             ? 1
                              : (b & 0xE0) == 0xC0 ? 2
                              : (b & 0xF0) == 0xE0 ? 3
                              : (b & 0xF8) == 0xF0 ? 4
                                                   : 0;
        if (!n || b == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

xkb_context* context() {
    static XkbContextPtr c(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    return c.get();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    if (in.in_range(0, 1) == 1) {
        const std::string text = clipboard_text_from_bytes(in.string(1 << 16));
        if (!valid_utf8(text)) std::abort();
        return 0;
    }
    // The keymap takes the front of the bytes, the keys their end.
    const std::string bytes = in.string(1 << 20);
    XkbKeymapPtr keymap = keymap_from_bytes(context(), bytes.data(), bytes.size());
    if (!keymap) return 0;
    XkbStatePtr state(xkb_state_new(keymap.get()));
    if (!state) return 0;
    while (in.remaining() > 0) {
        const auto key = in.in_range<std::uint32_t>(0, 255);
        const auto mods = in.integral<std::uint8_t>();
        xkb_state_update_mask(state.get(), mods & 0x0F, 0, mods >> 4, 0, 0, in.in_range(0u, 3u));
        const xkb_keysym_t sym = xkb_state_key_get_one_sym(state.get(), key + 8);
        (void)vk_from_evdev(key, sym, (mods & 0x10) != 0);
        char utf8[64];
        xkb_state_key_get_utf8(state.get(), key + 8, utf8, sizeof utf8);
        (void)typed_text(utf8);
    }
    return 0;
}
