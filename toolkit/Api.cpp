#include "toolkit/Api.h"
#include "toolkit/MessageBox.h"
#include "toolkit/WindowManager.h"

#include "platform/CodePage.h"
#include "platform/DC.h"
#include "platform/SystemColors.h"
#include "toolkit/Forms.h"

#include <algorithm>

namespace toolkit {

namespace {
WindowManager& wm() { return WindowManager::instance(); }
HWND handle_of(const Control* c) { return c ? c->handle() : kNoWindow; }
} // namespace

// ---- Windows ----------------------------------------------------------------------------------------

Control* control_from(HWND h) { return wm().from_handle(h); }
Control* control_at(const void* object) { return wm().from_address(object); }
bool is_window(HWND h) { return control_from(h) != nullptr; }

bool destroy_window(HWND h) {
    Control* c = control_from(h);
    if (!c) return false;
    c->destroy();
    return true;
}

HWND get_parent(HWND h) {
    Control* c = control_from(h);
    return c ? handle_of(c->parent()) : kNoWindow;
}

bool show_window(HWND h, int sw) {
    Control* c = control_from(h);
    if (!c) return false;
    const bool was = c->visible();
    c->show(sw);
    return was;
}

bool is_window_visible(HWND h) {
    Control* c = control_from(h);
    return c && c->is_showing();
}

bool enable_window(HWND h, bool enable) {
    Control* c = control_from(h);
    if (!c) return false;
    const bool was_disabled = !c->enabled();
    c->set_enabled(enable);
    return was_disabled;
}

std::intptr_t get_window_long(HWND h, int index) {
    Control* c = control_from(h);
    if (!c) return 0;
    switch (index) {
    case GWL_STYLE: return std::intptr_t(c->style());
    case GWL_EXSTYLE: return std::intptr_t(c->ex_style());
    case GWL_USERDATA: return c->user_data();
    case GWL_ID: return c->id();
    default: return 0;
    }
}

std::intptr_t set_window_long(HWND h, int index, std::intptr_t value) {
    Control* c = control_from(h);
    if (!c) return 0;
    const std::intptr_t prev = get_window_long(h, index);
    switch (index) {
    case GWL_STYLE: c->set_style(std::uint32_t(value)); break;
    case GWL_EXSTYLE: c->set_ex_style(std::uint32_t(value)); break;
    case GWL_USERDATA: c->set_user_data(value); break;
    case GWL_ID: c->set_id(int(value)); break;
    default: return 0;
    }
    return prev;
}

bool set_prop(HWND h, std::string_view name, std::uintptr_t value) {
    Control* c = control_from(h);
    if (!c) return false;
    c->set_prop(name, value);
    return true;
}

std::uintptr_t get_prop(HWND h, std::string_view name) {
    Control* c = control_from(h);
    return c ? c->prop(name) : 0;
}

std::uintptr_t remove_prop(HWND h, std::string_view name) {
    Control* c = control_from(h);
    return c ? c->remove_prop(name) : 0;
}

bool set_window_text(HWND h, std::string_view ansi) {
    Control* c = control_from(h);
    if (!c) return false;
    c->set_text(ansi);
    return true;
}

std::string get_window_text(HWND h) {
    Control* c = control_from(h);
    return c ? c->text() : std::string();
}

bool set_layered_window_attributes(HWND h, std::uint8_t alpha, std::uint32_t flags) {
    Control* c = control_from(h);
    if (!c || !(c->ex_style() & WS_EX_LAYERED)) return false;
    if (flags & LWA_ALPHA) c->set_alpha(alpha);
    return true;
}

HWND window_from_point(Point screen) {
    auto tops = wm().top_levels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Control* t = *it;
        if (!t->is_showing()) continue;
        Rect r;
        if (!get_window_rect(t->handle(), r) || !r.contains(screen)) continue;
        Control* c = t;
        // Down through the children at that point, topmost first.
        for (bool found = true; found;) {
            found = false;
            Point p = c->screen_to_client(screen);
            const auto& kids = c->children();
            for (auto k = kids.rbegin(); k != kids.rend(); ++k)
                if (!(*k)->is_top_level() && (*k)->visible() && (*k)->enabled() && (*k)->bounds().contains(p)) {
                    c = *k;
                    found = true;
                    break;
                }
        }
        return c->handle();
    }
    return kNoWindow;
}

// ---- Messages ---------------------------------------------------------------------------------------

LRESULT send_message(HWND h, UINT msg, WPARAM wparam, LPARAM lparam) {
    Control* c = control_from(h);
    return c ? c->send(msg, wparam, lparam) : 0;
}

bool post_message(HWND h, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg != WM_QUIT && !is_window(h)) return false;
    wm().post(h, msg, wparam, lparam);
    return true;
}

void post_quit_message(int code) { wm().post_quit(code); }

UINT register_window_message(std::string_view name) { return wm().register_message(name); }

bool call_message_handler(const MessageHandler& h, Message& m, LRESULT& result) { return h ? h(m, result) : false; }

void register_class(const WindowClass& cls) { wm().register_class(cls); }

// ---- Painting ---------------------------------------------------------------------------------------

bool invalidate_rect(HWND h, const Rect* r, bool erase) {
    Control* c = control_from(h);
    if (!c) return false;
    if (r)
        c->invalidate_rect(*r, erase);
    else
        c->invalidate(erase);
    return true;
}

bool invalidate_with_children(HWND h, bool erase) {
    Control* c = control_from(h);
    if (!c) return false;
    c->invalidate_all(erase);
    return true;
}

bool update_window(HWND h) {
    Control* c = control_from(h);
    if (!c) return false;
    c->update();
    return true;
}

// ---- Input ------------------------------------------------------------------------------------------

HWND set_capture(HWND h) {
    HWND prev = handle_of(wm().capture());
    if (Control* c = control_from(h)) wm().set_capture(c);
    return prev;
}

bool release_capture() {
    wm().set_capture(nullptr);
    return true;
}

HWND get_capture() { return handle_of(wm().capture()); }

HWND set_focus(HWND h) {
    HWND prev = handle_of(wm().focus());
    wm().set_focus(control_from(h));
    return prev;
}

HWND get_focus() { return handle_of(wm().focus()); }
int add_press_listener(std::function<void(Control* target, bool down)> fn) {
    return wm().add_press_listener(std::move(fn));
}
void remove_press_listener(int id) { wm().remove_press_listener(id); }
int add_date_listener(std::function<void()> fn) { return wm().add_date_listener(std::move(fn)); }
void remove_date_listener(int id) { wm().remove_date_listener(id); }
HWND get_active_window() { return handle_of(wm().active_form()); }

bool get_cursor_pos(Point& screen) {
    screen = wm().cursor_pos();
    return true;
}

CursorShape cursor_shape(int idc) {
    switch (idc) {
    case IDC_IBEAM: return CursorShape::IBeam;
    case IDC_WAIT: return CursorShape::Wait;
    case IDC_CROSS: return CursorShape::Cross;
    case IDC_SIZENWSE: return CursorShape::SizeNWSE;
    case IDC_SIZENESW: return CursorShape::SizeNESW;
    case IDC_SIZEWE: return CursorShape::SizeWE;
    case IDC_SIZENS: return CursorShape::SizeNS;
    case IDC_SIZEALL: return CursorShape::SizeAll;
    case IDC_NO: return CursorShape::No;
    case IDC_HAND: return CursorShape::Hand;
    default: return CursorShape::Arrow;
    }
}

void set_cursor(int idc) { backend().set_cursor(cursor_shape(idc)); }

std::int16_t get_key_state(unsigned vk) {
    const unsigned mods = wm().modifiers(), buttons = wm().buttons();
    bool down = false;
    switch (vk) {
    case VK_SHIFT: down = mods & kModShift; break;
    case VK_CONTROL: down = mods & kModCtrl; break;
    case VK_MENU: down = mods & kModAlt; break;
    case VK_LBUTTON: down = buttons & kButtonLeft; break;
    case VK_RBUTTON: down = buttons & kButtonRight; break;
    case VK_MBUTTON: down = buttons & kButtonMiddle; break;
    default: break;
    }
    return down ? std::int16_t(0x8000) : 0;
}

// ---- Timers -----------------------------------------------------------------------------------------

std::uintptr_t set_timer(HWND h, std::uintptr_t id, int ms, TimerProc proc) {
    return wm().set_timer(h, id, ms, std::move(proc));
}
bool kill_timer(HWND h, std::uintptr_t id) { return wm().kill_timer(h, id); }
std::uint32_t get_tick_count() { return std::uint32_t(backend().now_ms()); }

// ---- System services --------------------------------------------------------------------------------

int get_system_metrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: {
        auto s = backend().screen_rects();
        return s.empty() ? 0 : s.front().width();
    }
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN: {
        auto s = backend().screen_rects();
        return s.empty() ? 0 : s.front().height();
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 20;
    case SM_CXMIN: return 136;
    case SM_CYMIN: return 39;
    case SM_CXSIZE: return 36;
    case SM_CYSIZE: return 22;
    // NOLINTNEXTLINE(bugprone-branch-clone): the frame and the double-click area are apart
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 23;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXMAXTRACK: return max_track_size().cx;
    case SM_CYMAXTRACK: return max_track_size().cy;
    case SM_CMONITORS: return int(backend().screen_rects().size());
    case SM_CXPADDEDBORDER: return 4;
    default: return 0;
    }
}

platform::ColorRef get_sys_color(int index) { return platform::sys_color(index); }
int screen_dpi() { return backend().screen_dpi(); }
std::vector<Rect> screen_rects() { return backend().screen_rects(); }

Size max_track_size() {
    // The whole desktop (every screen's bounding box) plus a sizing frame on each side, as on
    // Windows; without a known screen, the largest window X11 can place.
    Rect desktop;
    for (const Rect& s : backend().screen_rects()) desktop = desktop.unite(s);
    if (desktop.is_empty()) return {kMaxWindowCoordinate, kMaxWindowCoordinate};
    const int frame = 2 * (get_system_metrics(SM_CXFRAME) + get_system_metrics(SM_CXPADDEDBORDER));
    return {std::min(desktop.width() + frame, kMaxWindowCoordinate),
            std::min(desktop.height() + frame, kMaxWindowCoordinate)};
}

bool on_some_screen(const Rect& r) {
    for (const Rect& s : backend().screen_rects())
        if (!s.intersect(r).is_empty()) return true;
    return false;
}

int message_box(HWND owner, std::string_view text_ansi, std::string_view caption_ansi, unsigned type) {
    NativeWindowId native = 0;
    if (Control* c = control_from(owner))
        if (Control* t = c->top_level()) native = t->native_window();
    if (!backend().has_message_box()) return drawn_message_box(owner, text_ansi, caption_ansi, type);
    return backend().message_box(native, platform::ansi_to_utf8(caption_ansi), platform::ansi_to_utf8(text_ansi), type);
}

std::string get_clipboard_text() { return platform::utf8_to_ansi(backend().clipboard_text()); }
void set_clipboard_text(std::string_view ansi) { backend().set_clipboard_text(platform::ansi_to_utf8(ansi)); }
std::string get_primary_selection_text() { return platform::utf8_to_ansi(backend().primary_selection_text()); }
void set_primary_selection_text(std::string_view ansi) {
    backend().set_primary_selection_text(platform::ansi_to_utf8(ansi));
}

} // namespace toolkit
