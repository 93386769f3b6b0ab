// The seat: pointer, keyboard (through xkbcommon, with compose and repeat) and the clipboard.

#include "toolkit/backends/wayland/WaylandBackendImpl.h"

#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace toolkit::wayland {

namespace {

// Turns the seat's Wayland events into BackendEvents on the backend's queue, and carries clipboard
// text in both directions. The listener functions get the backend back from their data pointer,
// note serials and state on it, then push an event or hand over to a member function.
// bind_seat_devices hooks up the pointer and keyboard; key events have no effect until a keymap
// has loaded. Serials kept from events are shown again in later requests: the enter serial for the
// cursor, the last press for a popup's grab, the last input for the selection. A form's loss of
// focus waits for settle_focus.
WaylandBackend* self(void* data) { return static_cast<WaylandBackend*>(data); }

MouseButton button_from_evdev(std::uint32_t button) {
    switch (button) {
    case BTN_LEFT: return MouseButton::Left;
    case BTN_RIGHT: return MouseButton::Right;
    case BTN_MIDDLE: return MouseButton::Middle;
    case BTN_SIDE: return MouseButton::X1;
    case BTN_EXTRA: return MouseButton::X2;
    default: return MouseButton::None;
    }
}

// None maps to 0, so or-ing or clearing it in pointer_button leaves the held-button mask as it
// was.
unsigned button_bit(MouseButton b) {
    switch (b) {
    case MouseButton::Left: return kButtonLeft;
    case MouseButton::Right: return kButtonRight;
    case MouseButton::Middle: return kButtonMiddle;
    case MouseButton::X1: return kButtonX1;
    case MouseButton::X2: return kButtonX2;
    case MouseButton::None: break;
    }
    return 0;
}

// ---- Pointer ----------------------------------------------------------------------------------------

void pointer_enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    WaylandBackend* b = self(data);
    // wl_pointer_set_cursor has to name the latest enter, so the serial is stored before
    // apply_cursor runs below.
    b->m_enter_serial = serial;
    const Window* w = b->window_of(surface);
    b->m_pointer_window = w ? w->id : 0;
    if (!w) return; // a decoration's surface: libdecor handles the pointer there
    // Floor rather than a plain cast: a cast rounds towards zero, so -0.5 would become 0, a point
    // inside the window, where floor gives -1.
    b->m_pointer_local = {int(std::floor(wl_fixed_to_double(x))), int(std::floor(wl_fixed_to_double(y)))};
    // The protocol leaves the cursor image undefined after an enter, so it is set again even when
    // the shape has not changed.
    b->apply_cursor();
    BackendEvent e;
    e.type = BackendEventType::MouseMove;
    b->fill_mouse(e);
    b->push(e);
}

void pointer_leave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
    WaylandBackend* b = self(data);
    const Window* w = b->window_of(surface);
    // Cleared only if the surface left is the one on record, so a leave for another surface does
    // not wipe out the current window.
    if (b->m_pointer_window == (w ? w->id : 0)) b->m_pointer_window = 0;
    if (!w) return;
    BackendEvent e;
    e.type = BackendEventType::MouseLeave;
    e.window = w->id;
    b->push(e);
}

void pointer_motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    WaylandBackend* b = self(data);
    if (!b->m_pointer_window) return;
    b->m_pointer_local = {int(std::floor(wl_fixed_to_double(x))), int(std::floor(wl_fixed_to_double(y)))};
    BackendEvent e;
    e.type = BackendEventType::MouseMove;
    b->fill_mouse(e);
    b->push(e);
}

void pointer_button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t button,
                    std::uint32_t state) {
    WaylandBackend* b = self(data);
    const MouseButton which = button_from_evdev(button);
    const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    // Both presses and releases update m_input_serial, which set_clipboard_text uses.
    // m_press_serial moves on presses alone, because capture_mouse needs the press that began the
    // gesture.
    b->m_input_serial = serial;
    if (down) b->m_press_serial = serial;
    if (down)
        b->m_buttons |= button_bit(which);
    else
        b->m_buttons &= ~button_bit(which);
    // The mask is updated before this return, so a button that changes while the pointer is over
    // no window of ours is still counted in later events.
    if (!b->m_pointer_window || which == MouseButton::None) return;
    BackendEvent e;
    e.type = down ? BackendEventType::MouseDown : BackendEventType::MouseUp;
    b->fill_mouse(e);
    e.button = which;
    b->push(e);
}

// A wheel's notch is 120, positive away from the user: the compositor counts steps towards the
// user, and gives a wheel's steps themselves (discrete) beside the distance, 10 per step.
void pointer_axis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
    WaylandBackend* b = self(data);
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL || !b->m_pointer_window) return;
    int delta = 0;
    // The protocol sends the discrete step ahead of the axis event it belongs to, so the count is
    // waiting here. One step towards the user is 1, giving -120; it is then zeroed so that the
    // next axis event does not count it twice.
    if (b->m_axis_discrete) {
        delta = -b->m_axis_discrete * 120;
        b->m_axis_discrete = 0;
    } else {
        // Smooth scrolling: 10 units of distance make one notch, hence the factor 12. The fraction
        // is carried over. A value of 1.125 gives -13.5, so -13 is sent and -0.5 kept; a second
        // one brings the rest to -14, sent whole.
        b->m_axis_rest += -wl_fixed_to_double(value) * 12.0;
        delta = int(b->m_axis_rest);
        b->m_axis_rest -= delta;
    }
    if (!delta) return;
    BackendEvent e;
    e.type = BackendEventType::MouseWheel;
    b->fill_mouse(e);
    e.wheel_delta = delta;
    b->push(e);
}

void pointer_frame(void*, wl_pointer*) {}
void pointer_axis_source(void*, wl_pointer*, std::uint32_t) {}
void pointer_axis_stop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
// Only adds up the steps; pointer_axis turns them into an event and resets the count.
void pointer_axis_discrete(void* data, wl_pointer*, std::uint32_t axis, std::int32_t discrete) {
    if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) self(data)->m_axis_discrete += discrete;
}

void pointer_axis_value120(void*, wl_pointer*, std::uint32_t, std::int32_t) {} // a newer seat's; bound older

// libwayland calls these by position, so the order must match the order of events in the protocol.
const wl_pointer_listener k_pointer_listener = {
    pointer_enter, pointer_leave,       pointer_motion,    pointer_button,        pointer_axis,
    pointer_frame, pointer_axis_source, pointer_axis_stop, pointer_axis_discrete, pointer_axis_value120};

// ---- Keyboard ---------------------------------------------------------------------------------------

void keyboard_keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
    WaylandBackend* b = self(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) b->load_keymap(fd, size);
    // The descriptor belongs to the receiver, so it is closed whatever the format and whether or
    // not the keymap loaded.
    close(fd);
}

void keyboard_enter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface, wl_array*) {
    WaylandBackend* b = self(data);
    b->m_input_serial = serial;
    const Window* w = b->window_of(surface);
    // A surface that is not one of the backend's windows is passed on as 0, which makes key_event
    // ignore keys.
    b->keyboard_enter(w ? w->id : 0);
}

void keyboard_leave(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) {
    WaylandBackend* b = self(data);
    const Window* w = b->window_of(surface);
    b->keyboard_leave(w ? w->id : 0);
}

void keyboard_key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t, std::uint32_t key,
                  std::uint32_t state) {
    WaylandBackend* b = self(data);
    b->m_input_serial = serial;
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) b->m_press_serial = serial;
    b->key_event(key, state == WL_KEYBOARD_KEY_STATE_PRESSED, false);
}

void keyboard_modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                        std::uint32_t locked, std::uint32_t group) {
    WaylandBackend* b = self(data);
    // The compositor sends the complete modifier state, so it replaces what xkb holds. The layout
    // group goes in as the locked layout, with the depressed and latched ones at 0.
    if (b->m_xkb_state) xkb_state_update_mask(b->m_xkb_state.get(), depressed, latched, locked, 0, 0, group);
}

void keyboard_repeat_info(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    WaylandBackend* b = self(data);
    // A rate of 0 means no repeating, and a negative one is treated the same way; key_event and
    // deliver_repeats both test for a rate above 0.
    b->m_repeat_rate = std::max(0, rate);
    b->m_repeat_delay = std::max(0, delay);
}

const wl_keyboard_listener k_keyboard_listener = {keyboard_keymap, keyboard_enter,     keyboard_leave,
                                                  keyboard_key,    keyboard_modifiers, keyboard_repeat_info};

// ---- Clipboard --------------------------------------------------------------------------------------

void offer_mime(void* data, wl_data_offer* offer, const char* mime) {
    WaylandBackend* b = self(data);
    auto it = b->m_offers.find(offer);
    // At most 64 types are kept per offer, so that another program's list cannot grow the memory
    // used without bound. Types for an offer no longer in the map are dropped.
    if (it != b->m_offers.end() && it->second.mime_types.size() < 64) it->second.mime_types.emplace_back(mime);
}
void offer_source_actions(void*, wl_data_offer*, std::uint32_t) {}
void offer_action(void*, wl_data_offer*, std::uint32_t) {}
const wl_data_offer_listener k_offer_listener = {offer_mime, offer_source_actions, offer_action};

// An offer is announced here before an enter or a selection says what it is for. Its entry has to
// exist before the listener is added, as offer_mime looks it up to store the types.
void device_data_offer(void* data, wl_data_device*, wl_data_offer* offer) {
    WaylandBackend* b = self(data);
    b->m_offers[offer] = WaylandBackend::Offer{offer, {}};
    wl_data_offer_add_listener(offer, &k_offer_listener, b);
}
void device_enter(void* data, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                  wl_data_offer* offer) {
    // Nothing is dropped onto the program's windows: the offer of a drag is refused.
    if (offer) self(data)->forget_offer(offer);
}
void device_leave(void*, wl_data_device*) {}
void device_motion(void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
void device_drop(void*, wl_data_device*) {}
// The offer is null when the clipboard is empty; offer_selection then drops the old offer and
// holds none.
void device_selection(void* data, wl_data_device*, wl_data_offer* offer) { self(data)->offer_selection(offer); }

void source_target(void*, wl_data_source*, const char*) {}
void source_send(void* data, wl_data_source*, const char*, int fd) {
    self(data)->send_source(fd);
    // Closing our end is what tells the reader that the text is complete.
    close(fd);
}
void source_cancelled(void* data, wl_data_source* source) {
    WaylandBackend* b = self(data);
    // Only the current source owns m_source_text. The cancelled source is destroyed in either
    // case.
    if (b->m_source == source) {
        b->m_source = nullptr;
        b->m_source_text.clear();
    }
    wl_data_source_destroy(source);
}
void source_dnd_drop_performed(void*, wl_data_source*) {}
void source_dnd_finished(void*, wl_data_source*) {}
void source_action(void*, wl_data_source*, std::uint32_t) {}
const wl_data_source_listener k_source_listener = {
    source_target, source_send, source_cancelled, source_dnd_drop_performed, source_dnd_finished, source_action};

// Text types in the order they are asked for: UTF-8 first.
constexpr const char* k_text_types[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT", "STRING"};

// Returns the choice-th name for a shape, or null once its names run out, which ends the loops in
// apply_cursor. The enum's value is the row number, so the rows must stay in the order of
// CursorShape.
const char* cursor_name(CursorShape shape, int choice) {
    // Each shape by the names cursor themes give it, the freedesktop name first.
    static constexpr const char* names[][3] = {
        {"default", "left_ptr", nullptr},
        {"text", "xterm", nullptr},
        {"pointer", "hand2", "hand1"},
        {"wait", "watch", nullptr},
        {"crosshair", "cross", nullptr},
        {"ew-resize", "sb_h_double_arrow", "h_double_arrow"},
        {"ns-resize", "sb_v_double_arrow", "v_double_arrow"},
        {"nwse-resize", "bottom_right_corner", "size_fdiag"},
        {"nesw-resize", "bottom_left_corner", "size_bdiag"},
        {"move", "fleur", nullptr},
        {"not-allowed", "crossed_circle", "circle"},
    };
    const auto i = static_cast<std::size_t>(shape);
    return i < std::size(names) && choice < 3 ? names[i][choice] : nullptr;
}

} // namespace

// A const at namespace scope is local to its source file by default; this declaration gives it
// external linkage so that other files can refer to it.
extern const wl_data_device_listener k_data_device_listener;
const wl_data_device_listener k_data_device_listener = {device_data_offer, device_enter, device_leave,
                                                        device_motion,     device_drop,  device_selection};

// Can be called again whenever the capabilities change: a device is created only if it is absent
// and destroyed only if it is present, so repeated calls with the same bits do nothing.
void WaylandBackend::bind_seat_devices(std::uint32_t capabilities) {
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !m_pointer) {
        m_pointer = wl_seat_get_pointer(m_seat);
        wl_pointer_add_listener(m_pointer, &k_pointer_listener, this);
    } else if (!pointer && m_pointer) {
        wl_pointer_destroy(m_pointer);
        m_pointer = nullptr;
        // With the pointer gone no leave event would follow, so the window is cleared by hand.
        m_pointer_window = 0;
    }
    if (keyboard && !m_keyboard) {
        m_keyboard = wl_seat_get_keyboard(m_seat);
        wl_keyboard_add_listener(m_keyboard, &k_keyboard_listener, this);
    } else if (!keyboard && m_keyboard) {
        wl_keyboard_destroy(m_keyboard);
        m_keyboard = nullptr;
        // No release will arrive from a keyboard that has gone, so a held key would otherwise go
        // on repeating.
        m_repeat_key = 0;
    }
}

void WaylandBackend::release_seat_devices() {
    if (m_pointer) wl_pointer_destroy(m_pointer);
    if (m_keyboard) wl_keyboard_destroy(m_keyboard);
    // Nulled so that a later bind_seat_devices creates the devices afresh.
    m_pointer = nullptr;
    m_keyboard = nullptr;
}

// Fills in the fields mouse events share. The point is the window's client origin plus the local
// position: an origin of (100, 50) and a local (5, 7) give (105, 57). If the window is not found,
// e.point keeps its default.
void WaylandBackend::fill_mouse(BackendEvent& e) const {
    e.window = m_pointer_window;
    e.client_point = m_pointer_local;
    if (const Window* w = find(m_pointer_window))
        e.point = {w->client.left + m_pointer_local.x, w->client.top + m_pointer_local.y};
    e.buttons = m_buttons;
    e.modifiers = modifiers();
}

// Gives the same sum as fill_mouse from the last position reported, or a default Point when the
// pointer is over none of our windows.
Point WaylandBackend::cursor_position() const {
    if (const Window* w = find(m_pointer_window))
        return {w->client.left + m_pointer_local.x, w->client.top + m_pointer_local.y};
    return {};
}

// Wayland's pointer is held by the surface it was pressed on until every button is up: that is
// the capture already. A popup that takes the mouse (an open menu) takes the seat's grab, so that
// a click anywhere else closes it; the protocol allows that only before its first picture.
void WaylandBackend::capture_mouse(NativeWindowId id, bool on) {
    Window* w = find(id);
    // Releasing (on == false) needs no request, and neither does a window that is not a popup. A
    // popup is grabbed once, before its first commit, and only when there is a press to name.
    if (!on || !w || !w->popup || w->grabbed || !w->uncommitted || !m_seat || !m_press_serial) return;
    Window* parent = find(w->parent);
    // xdg-shell lets a nested popup grab only if its parent popup holds a grab, so a submenu of an
    // ungrabbed menu is left alone.
    if (!parent || (parent->popup && !parent->grabbed)) return;
    // The shell grants a grab to the press that began the user's gesture, even after its release.
    xdg_popup_grab(w->popup, m_seat, m_press_serial);
    w->grabbed = true;
    if (parent->decor) libdecor_frame_popup_grab(parent->decor, m_seat_name.c_str());
    // The popup was held back uncommitted so that the grab could come first; now it may be
    // committed.
    commit_new_popups();
}

void WaylandBackend::set_cursor(CursorShape shape) {
    // With no window under the pointer the new shape is only remembered, and pointer_enter applies
    // it later.
    if (shape == m_cursor) return;
    m_cursor = shape;
    apply_cursor();
}

void WaylandBackend::apply_cursor() {
    if (m_lost || !m_pointer || !m_pointer_window) return;
    // The theme is loaded at first use and then kept. A missing, non-numeric or non-positive
    // XCURSOR_SIZE falls back to 24, and an empty XCURSOR_THEME selects the library's default
    // theme.
    if (!m_cursor_theme) {
        const char* theme = std::getenv("XCURSOR_THEME");
        const char* size_text = std::getenv("XCURSOR_SIZE");
        const int size = size_text && std::atoi(size_text) > 0 ? std::atoi(size_text) : 24;
        m_cursor_theme = wl_cursor_theme_load(theme && *theme ? theme : nullptr, size, m_shm);
        if (!m_cursor_theme) return;
        m_cursor_surface = wl_compositor_create_surface(m_compositor);
    }
    wl_cursor* cursor = nullptr;
    for (int i = 0; !cursor && cursor_name(m_cursor, i); ++i)
        cursor = wl_cursor_theme_get_cursor(m_cursor_theme, cursor_name(m_cursor, i));
    // A theme without the wanted shape shows its arrow instead; without that either, the cursor is
    // left as it is.
    for (int i = 0; !cursor && cursor_name(CursorShape::Arrow, i); ++i)
        cursor = wl_cursor_theme_get_cursor(m_cursor_theme, cursor_name(CursorShape::Arrow, i));
    if (!cursor || cursor->image_count == 0) return;
    // Only the first image is used, so an animated cursor stands still. Its buffer belongs to the
    // theme and must not be destroyed here.
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer) return;
    wl_pointer_set_cursor(m_pointer, m_enter_serial, m_cursor_surface, int(image->hotspot_x), int(image->hotspot_y));
    wl_surface_attach(m_cursor_surface, buffer, 0, 0);
    wl_surface_damage_buffer(m_cursor_surface, 0, 0, int(image->width), int(image->height));
    wl_surface_commit(m_cursor_surface);
}

// ---- Keyboard ---------------------------------------------------------------------------------------

bool WaylandBackend::load_keymap(int fd, std::uint32_t size) {
    if (!m_xkb || size == 0 || size > 16u * 1024 * 1024) return false;
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) return false;
    XkbKeymapPtr keymap = keymap_from_bytes(m_xkb.get(), static_cast<const char*>(map), size);
    munmap(map, size);
    if (!keymap) return false;
    XkbStatePtr state(xkb_state_new(keymap.get()));
    if (!state) return false;
    m_keymap = std::move(keymap);
    m_xkb_state = std::move(state);
    return true;
}

// Asks for the effective modifiers, so latched and locked ones count as well as those held down.
// Without a keymap the result is 0.
unsigned WaylandBackend::modifiers() const {
    if (!m_xkb_state) return 0;
    unsigned bits = 0;
    const auto on = [&](const char* name) {
        return xkb_state_mod_name_is_active(m_xkb_state.get(), name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    if (on(XKB_MOD_NAME_SHIFT)) bits |= kModShift;
    if (on(XKB_MOD_NAME_CTRL)) bits |= kModCtrl;
    if (on(XKB_MOD_NAME_ALT)) bits |= kModAlt;
    return bits;
}

// Keys a popup gets (an open menu holds the keyboard) belong to the form it opened from.
NativeWindowId WaylandBackend::key_window() const {
    const Window* w = find(m_key_surface_window);
    if (!w || w->kind != NativeWindowKind::Popup) return m_key_surface_window;
    // The form that lent its focus comes first, then the last focused form, and only then the
    // popup itself.
    if (m_focus_lent) return m_focus_lent;
    return m_focus ? m_focus : m_key_surface_window;
}

// Handles one key change, real or repeated: it arms or stops the repeat, pushes KeyDown or KeyUp
// if the key has a virtual code, then pushes Text if the press produces any. One press can
// therefore give two events, the key before its text.
void WaylandBackend::key_event(std::uint32_t key, bool down, bool repeat) {
    if (!m_xkb_state || !m_key_surface_window) return;
    const xkb_keycode_t code = key + 8; // xkb's numbers are the kernel's plus 8
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(m_xkb_state.get(), code);
    const bool num_lock =
        xkb_state_mod_name_is_active(m_xkb_state.get(), XKB_MOD_NAME_NUM, XKB_STATE_MODS_EFFECTIVE) > 0;
    const unsigned vk = vk_from_evdev(key, sym, num_lock);
    if (!repeat) {
        // A key that does not repeat, such as Shift, leaves the key already repeating in place,
        // and only that key's own release stops it. 0 stands for no key.
        if (down && m_repeat_rate > 0 && xkb_keymap_key_repeats(m_keymap.get(), code)) {
            m_repeat_key = key;
            m_repeat_due = now_ms() + m_repeat_delay;
        } else if (!down && key == m_repeat_key) {
            m_repeat_key = 0;
        }
    }
    if (vk) {
        BackendEvent e;
        e.type = down ? BackendEventType::KeyDown : BackendEventType::KeyUp;
        e.window = key_window();
        e.vk = vk;
        e.repeat = repeat;
        e.modifiers = modifiers();
        push(e);
    }
    // Text comes from presses, and only while text input is on.
    if (!down || !m_text_input) return;
    std::string text;
    xkb_compose_status status = XKB_COMPOSE_NOTHING;
    // Repeats are not fed to compose, as a held dead key would otherwise advance the sequence by
    // itself. A key that compose ignores, such as Shift, leaves the status at NOTHING and takes
    // the ordinary path below.
    if (m_compose && !repeat && xkb_compose_state_feed(m_compose, sym) == XKB_COMPOSE_FEED_ACCEPTED)
        status = xkb_compose_state_get_status(m_compose);
    // In the middle of a sequence, or when one is broken off, the key gives no text, though its
    // KeyDown has already been sent.
    if (status == XKB_COMPOSE_COMPOSING || status == XKB_COMPOSE_CANCELLED) return;
    char buffer[64];
    if (status == XKB_COMPOSE_COMPOSED) {
        const int n = xkb_compose_state_get_utf8(m_compose, buffer, sizeof buffer);
        // The return value is the length needed, without the terminator; 64 or more means the
        // buffer was cut short, and such text is dropped whole.
        if (n > 0 && std::size_t(n) < sizeof buffer) text.assign(buffer, std::size_t(n));
        xkb_compose_state_reset(m_compose);
    } else {
        const int n = xkb_state_key_get_utf8(m_xkb_state.get(), code, buffer, sizeof buffer);
        if (n > 0 && std::size_t(n) < sizeof buffer) text.assign(buffer, std::size_t(n));
    }
    // Ctrl+C yields the control character 0x03 here; typed_text turns it into an empty string, so
    // only the KeyDown is reported.
    text = typed_text(text);
    if (text.empty()) return;
    BackendEvent e;
    e.type = BackendEventType::Text;
    e.window = key_window();
    e.text = std::move(text);
    push(e);
}

void WaylandBackend::deliver_repeats() {
    // A repeat waits until the queue is empty, so a slow program does not pile up repeats behind
    // its other events.
    if (!m_repeat_key || m_repeat_rate <= 0 || !m_events.empty()) return;
    const std::int64_t now = now_ms();
    if (now < m_repeat_due) return;
    // Counted from now and not from the missed time, so a delay causes no burst. A rate of 25
    // gives 40 ms; a rate above 1000 divides to 0 and is raised to 1 ms.
    m_repeat_due = now + std::max(1, 1000 / m_repeat_rate);
    key_event(m_repeat_key, true, true);
}

// A form's loss of the keyboard to one of its own popups (a menu with the grab) is not reported:
// the toolkit would deactivate the form, which closes the menu. The loss counts once the same
// read brought no popup's gain with it.
void WaylandBackend::keyboard_enter(NativeWindowId id) {
    m_key_surface_window = id;
    const Window* w = find(id);
    if (!w) return;
    if (w->kind == NativeWindowKind::Popup) {
        // Form 1 opens menu 2: the leave sets m_focus_leaving to 1, and this enter moves it to
        // m_focus_lent, so settle_focus finds nothing to report and key_window sends the menu's
        // keys to form 1.
        if (m_focus_leaving) m_focus_lent = m_focus_leaving;
        m_focus_leaving = 0;
        return;
    }
    // A form that gets the keyboard back from its menu was never told it lost it, so it gets no
    // FocusIn either.
    const bool came_back = id == m_focus_lent || id == m_focus_leaving;
    m_focus_lent = 0;
    m_focus_leaving = 0;
    m_focus = id;
    if (came_back) return;
    BackendEvent e;
    e.type = BackendEventType::FocusIn;
    e.window = id;
    push(e);
}

void WaylandBackend::keyboard_leave(NativeWindowId id) {
    if (m_key_surface_window == id) m_key_surface_window = 0;
    m_repeat_key = 0;
    const Window* w = find(id);
    if (!w) return;
    if (w->kind == NativeWindowKind::Popup) {
        // The menu has lost the keyboard, so the lending form's loss is pending again: either the
        // form's own enter cancels it or settle_focus reports it.
        if (m_focus_lent) m_focus_leaving = m_focus_lent;
        m_focus_lent = 0;
        return;
    }
    m_focus_leaving = id;
}

// Reports a loss still pending, so it has to run after the enter and leave events of one read have
// all been handled; run between them, it would deactivate a form whose menu is just opening.
void WaylandBackend::settle_focus() {
    if (!m_focus_leaving) return;
    BackendEvent e;
    e.type = BackendEventType::FocusOut;
    e.window = m_focus_leaving;
    if (m_focus == m_focus_leaving) m_focus = 0;
    m_focus_leaving = 0;
    // The window may have been destroyed since its leave; then there is nobody to tell.
    if (find(e.window)) push(e);
}

// ---- Clipboard --------------------------------------------------------------------------------------

void WaylandBackend::forget_offer(wl_data_offer* offer) {
    // The map decides ownership: an offer is destroyed only if it was still listed, so a second
    // call for it does no harm.
    if (m_offers.erase(offer)) wl_data_offer_destroy(offer);
    if (m_selection == offer) m_selection = nullptr;
}

void WaylandBackend::offer_selection(wl_data_offer* offer) {
    // A replaced selection is of no more use, so its offer is destroyed. The same offer arriving
    // again is kept.
    if (m_selection && m_selection != offer) forget_offer(m_selection);
    m_selection = offer;
}

std::string WaylandBackend::clipboard_text() const {
    if (m_lost) return {};
    if (m_source) return m_source_text; // the program's own: no round trip through the compositor
    auto it = m_offers.find(m_selection);
    if (!m_selection || it == m_offers.end()) return {};
    // Our order of preference is the outer loop, so the best type wins wherever the other program
    // listed it. The read may block the caller for up to about three seconds.
    for (const char* type : k_text_types)
        for (const std::string& offered : it->second.mime_types)
            if (offered == type) {
                std::string bytes;
                if (!read_offer(m_selection, offered, bytes)) return {};
                return clipboard_text_from_bytes(bytes);
            }
    return {};
}

// The other program writes the text into a pipe. It gets a few seconds for it; one that never
// ends its text, or sends more than a text could sensibly be, gives nothing.
bool WaylandBackend::read_offer(wl_data_offer* offer, const std::string& mime, std::string& out) const {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    wl_data_offer_receive(offer, mime.c_str(), fds[1]);
    // The request carries its own duplicate of the write end. Ours must be closed, or the read
    // below would never see the end of the data.
    close(fds[1]);
    // The request has to leave before we wait, since nothing else sends it while this function
    // blocks.
    if (wl_display_flush(m_display) < 0 && errno != EAGAIN) {
        close(fds[0]);
        return false;
    }
    constexpr std::size_t k_max_bytes = 64u * 1024 * 1024;
    // One deadline for the whole transfer, not for each chunk, so a writer that trickles bytes
    // cannot extend it.
    const std::int64_t deadline = now_ms() + 3000;
    bool ok = false;
    for (;;) {
        const int left = int(deadline - now_ms());
        pollfd p{fds[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0) break;
        char chunk[65536];
        const ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Only end of file counts as success; a timeout, an error or too much data leaves ok
            // false, and the partial text is cleared.
            ok = n == 0;
            break;
        }
        if (out.size() + std::size_t(n) > k_max_bytes) break;
        out.append(chunk, std::size_t(n));
    }
    close(fds[0]);
    if (!ok) out.clear();
    return ok;
}

void WaylandBackend::set_clipboard_text(std::string_view utf8) {
    if (m_lost || !m_data_manager || !m_data_device) return;
    if (m_source) wl_data_source_destroy(m_source);
    m_source = wl_data_device_manager_create_data_source(m_data_manager);
    wl_data_source_add_listener(m_source, &k_source_listener, this);
    // The types must be offered before the source becomes the selection, and send_source writes
    // the same UTF-8 bytes whichever of them a reader picks.
    for (const char* type : k_text_types) wl_data_source_offer(m_source, type);
    // A copy, because readers may ask for the text long after the caller's view has ended.
    m_source_text = std::string(utf8);
    wl_data_device_set_selection(m_data_device, m_source, m_input_serial);
    wl_display_flush(m_display);
}

// Writes the program's clipboard text to a reader, which gets a few seconds to take it.
void WaylandBackend::send_source(int fd) const {
    // Without this, a write larger than the pipe's free space would block until the reader caught
    // up, past the deadline.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    const std::int64_t deadline = now_ms() + 3000;
    std::size_t done = 0;
    while (done < m_source_text.size()) {
        const int left = int(deadline - now_ms());
        pollfd p{fd, POLLOUT, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0) return;
        const ssize_t n = write(fd, m_source_text.data() + done, m_source_text.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        // A write may take only part: of 100000 bytes, a pipe with room for 65536 leaves 34464 for
        // the next round.
        done += std::size_t(n);
    }
}

} // namespace toolkit::wayland
