// What the Wayland backend makes of the compositor's keymap and keys, and of another program's
// clipboard bytes; and which backend a session gets.

#include "toolkit/backends/wayland/WaylandText.h"
#include "toolkit/backends/NativeBackend.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace toolkit::wayland;

// The text of a keymap as a compositor sends it: US and Russian layouts, Alt+Shift between them.
std::string keymap_text(xkb_context* context) {
    // The order of "us,ru" fixes the layout indexes: group 0 is US and group 1 is Russian, which
    // the group column of the key cases relies on. If xkbcommon can't build the keymap, the result
    // is an empty string.
    const xkb_rule_names names{"evdev", "pc105", "us,ru", "", "grp:alt_shift_toggle"};
    XkbKeymapPtr keymap(xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) return {};
    // xkbcommon hands over a malloc'ed string, so it is copied first and then freed with
    // std::free.
    char* text = xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
    std::string result(text, std::strlen(text) + 1); // with its NUL, as the protocol sends it
    std::free(text);
    return result;
}

TEST(WaylandKeymap, TakesOnlyANulTerminatedKeymapThatCompiles) {
    XkbContextPtr context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    ASSERT_TRUE(context);
    const std::string text = keymap_text(context.get());
    ASSERT_FALSE(text.empty());
    struct Case {
        const char* name;
        std::string bytes;
        bool compiles;
    };
    // This text keeps the length and the last byte of the good one, so a look at the final NUL
    // alone would let it through.
    std::string inner_nul = text;
    inner_nul[text.size() / 2] = '\0';
    // The cut and the garbage texts do end in a NUL, so they must fail on their contents. For the
    // garbage one the length 24 is 23 characters plus the literal's own NUL.
    const Case cases[] = {
        {"the compositor's keymap", text, true},
        {"without its NUL", text.substr(0, text.size() - 1), false},
        {"a NUL inside", inner_nul, false},
        {"cut in the middle", text.substr(0, text.size() / 2) + '\0', false},
        {"not a keymap", std::string("xkb_keymap { garbage };", 24), false},
        {"nothing", std::string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keymap_from_bytes(context.get(), c.bytes.data(), c.bytes.size()) != nullptr, c.compiles);
    }
}

TEST(WaylandKeymap, KeysGiveTheSdlBackendsCodesAndText) {
    XkbContextPtr context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    const std::string text = keymap_text(context.get());
    XkbKeymapPtr keymap = keymap_from_bytes(context.get(), text.data(), text.size());
    ASSERT_TRUE(keymap);
    // A modifier's index is its position in this keymap, so it is looked up by name; the cases
    // shift 1 by it to form their masks.
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
    const xkb_mod_index_t ctrl = xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_CTRL);
    const xkb_mod_index_t num = xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_NUM);
    struct Case {
        const char* name;
        std::uint32_t key;
        xkb_mod_mask_t mods;
        xkb_layout_index_t group;
        unsigned vk;
        const char* text;
    };
    // A Cyrillic symbol gives no Latin letter, so the expected code is that of the key's place: ф
    // on KEY_A is still 'A'. The keypad's 1 appears twice because Num Lock alone turns 0x61 with
    // text into 0x23 without.
    const Case cases[] = {
        {"a letter", KEY_A, 0, 0, 'A', "a"},
        {"a capital", KEY_A, 1u << shift, 0, 'A', "A"},
        {"Ctrl+C: a key, no text", KEY_C, 1u << ctrl, 0, 'C', ""},
        {"a Cyrillic letter keeps its key's code", KEY_A, 0, 1, 'A', "ф"},
        {"a Cyrillic letter on a punctuation key", KEY_SEMICOLON, 0, 1, 0xBA, "ж"},
        {"a digit's shifted symbol", KEY_1, 1u << shift, 0, '1', "!"},
        {"Enter", KEY_ENTER, 0, 0, 0x0D, ""},
        {"Escape", KEY_ESC, 0, 0, 0x1B, ""},
        {"Backspace", KEY_BACKSPACE, 0, 0, 0x08, ""},
        {"the keypad's 1 with Num Lock", KEY_KP1, 1u << num, 0, 0x61, "1"},
        {"the keypad's 1 without: End", KEY_KP1, 0, 0, 0x23, ""},
        {"F11", KEY_F11, 0, 0, 0x7A, ""},
        {"a key Windows has no code for", KEY_MUTE, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XkbStatePtr state(xkb_state_new(keymap.get()));
        // Num Lock goes into the state as a locked modifier and the others as held down, as on a
        // real keyboard. For the keypad case with Num Lock that leaves 0 held and the Num Lock bit
        // locked. The group is passed as the locked layout, the last argument.
        const xkb_mod_mask_t locked = c.mods & (1u << num);
        xkb_state_update_mask(state.get(), c.mods & ~locked, 0, locked, 0, 0, c.group);
        // XKB keycodes are the evdev codes plus 8, so KEY_A, 30, is looked up as 38. vk_from_evdev
        // takes the evdev code without that offset.
        const xkb_keycode_t code = c.key + 8;
        const xkb_keysym_t sym = xkb_state_key_get_one_sym(state.get(), code);
        // The call gives -1 for a modifier the keymap lacks, so the comparison with 0 keeps that
        // from counting as active.
        const bool num_lock = xkb_state_mod_name_is_active(state.get(), XKB_MOD_NAME_NUM, XKB_STATE_MODS_EFFECTIVE) > 0;
        EXPECT_EQ(vk_from_evdev(c.key, sym, num_lock), c.vk);
        char utf8[64] = {};
        // For Enter, Escape, Backspace and Ctrl+C xkbcommon writes a control character here, 0x03
        // for the last, so typed_text has to drop it to give the expected empty text.
        xkb_state_key_get_utf8(state.get(), code, utf8, sizeof utf8);
        EXPECT_EQ(typed_text(utf8), c.text);
    }
}

// No keymap is needed, as the symbol is passed in directly. With a Latin symbol it wins over the
// place, unlike the Cyrillic cases above.
TEST(WaylandKeymap, ALatinLayoutsLettersFollowTheSymbolNotThePlace) {
    EXPECT_EQ(vk_from_evdev(KEY_Q, XKB_KEY_a, false), unsigned('A')); // AZERTY's A key
    EXPECT_EQ(vk_from_evdev(KEY_Y, XKB_KEY_z, false), unsigned('Z')); // QWERTZ's Z key
}

TEST(WaylandClipboard, BytesBecomeValidUtf8WithoutNuls) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // A broken sequence becomes one U+FFFD as a whole, not one for each byte: the three bytes of
    // the surrogate give a single mark. The byte after a cut sequence must survive, as the z after
    // 0xD0 does. The NUL case passes its length, 4, because a string built from the bare literal
    // would end at the first NUL.
    const Case cases[] = {
        {"ASCII", "Hello, world\r\n", "Hello, world\r\n"},
        {"Cyrillic and an emoji", "Привет 😀", "Привет 😀"},
        {"NULs dropped", std::string("a\0b\0", 4), "ab"},
        {"a stray continuation byte", "a\x80z", "a" + fffd + "z"},
        {"a byte no UTF-8 has", "\xFF", fffd},
        {"a cut sequence before ASCII", "\xD0z", fffd + "z"},
        {"a cut sequence at the end", "ok\xE2\x82", "ok" + fffd},
        {"an overlong slash", "\xC0\xAF", fffd},
        {"a surrogate", "\xED\xA0\x80", fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clipboard_text_from_bytes(c.bytes), c.text);
    }
}

// The three settings are passed as arguments, so the test neither reads nor changes the process's
// environment. A null pointer stands for an unset variable and "" for one set to nothing.
TEST(NativeBackend, AWaylandSessionWithoutX11GetsWaylandAndTheVariableDecides) {
    using toolkit::NativeBackendKind;
    struct Case {
        const char* ryx_backend;
        const char* wayland_display;
        const char* display;
        NativeBackendKind kind;
    };
    // A backend named in the first column wins over both displays, an empty one counts as unset,
    // and an unlisted name such as "x11" gives Unknown instead of a fallback. With no name,
    // Wayland needs a non-empty wayland_display and a display that is unset or empty.
    const Case cases[] = {
        {nullptr, "wayland-0", nullptr, NativeBackendKind::Wayland},
        {nullptr, "wayland-0", "", NativeBackendKind::Wayland},
        {nullptr, "wayland-0", ":0", NativeBackendKind::Sdl}, // XWayland there: SDL, as before
        {nullptr, nullptr, ":0", NativeBackendKind::Sdl},
        {nullptr, "", nullptr, NativeBackendKind::Sdl},
        {nullptr, nullptr, nullptr, NativeBackendKind::Sdl}, // SDL says there is no display
        {"sdl", "wayland-0", nullptr, NativeBackendKind::Sdl},
        {"wayland", nullptr, ":0", NativeBackendKind::Wayland},
        {"x11", "wayland-0", nullptr, NativeBackendKind::Unknown},
        {"", "wayland-0", nullptr, NativeBackendKind::Wayland},
    };
    for (const Case& c : cases) {
        // The null checks are needed because a std::string can't be built from a null pointer.
        SCOPED_TRACE(std::string(c.ryx_backend ? c.ryx_backend : "(unset)") + " " +
                     (c.wayland_display ? c.wayland_display : "(unset)") + " " + (c.display ? c.display : "(unset)"));
        EXPECT_EQ(toolkit::choose_native_backend(c.ryx_backend, c.wayland_display, c.display), c.kind);
    }
}

} // namespace
