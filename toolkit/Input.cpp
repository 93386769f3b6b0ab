// What the backend reports, turned into window messages: mouse routing with capture, hover and
// double clicks, keys to the focus, activation of forms, native moves and resizes.

#include "platform/CodePage.h"
#include "platform/LocalTime.h"
#include "platform/Scale.h"
#include "toolkit/Accessible.h"
#include "toolkit/Api.h"
#include "toolkit/Button.h"
#include "toolkit/Forms.h"
#include "toolkit/Tracker.h"
#include "toolkit/WindowManager.h"

#include <algorithm>
#include <cstdlib>

namespace toolkit {

namespace {
// The test is inclusive, so a second press exactly 500 ms after the first still makes a double
// click.
constexpr int kDoubleClickMs = 500;
// Half of this is allowed each way, inclusive: after a first press at x = 100, a second one from
// 98 to 102 qualifies.
constexpr int kDoubleClickBox = 4; // SM_CXDOUBLECLK: the box centred on the first press

// Callers derive the other messages from this one: plus 1 is the release, plus 2 the double click.
// Zero means a button that has no message, and nothing is sent for it.
UINT down_message(MouseButton b) {
    switch (b) {
    case MouseButton::Left: return WM_LBUTTONDOWN;
    case MouseButton::Right: return WM_RBUTTONDOWN;
    case MouseButton::Middle: return WM_MBUTTONDOWN;
    default: return 0;
    }
}
} // namespace

void WindowManager::handle_event(const BackendEvent& e) {
    enter_dispatch();
    Control* top = from_native(e.window);
    switch (e.type) {
    case BackendEventType::MouseMove:
    case BackendEventType::MouseDown:
    case BackendEventType::MouseUp:
    case BackendEventType::MouseWheel: handle_mouse(e); break;
    case BackendEventType::MouseLeave:
        if (top && m_hover && m_hover->top_level() == top && !m_capture) update_hover(nullptr, {});
        break;
    case BackendEventType::KeyDown:
    case BackendEventType::KeyUp: handle_key(e); break;
    case BackendEventType::Text: handle_text(e); break;
    case BackendEventType::FocusIn:
        if (top) activate(top);
        break;
    case BackendEventType::FocusOut:
        if (top) deactivate(top);
        break;
    case BackendEventType::CloseRequest:
        if (top) top->send(WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case BackendEventType::Expose:
        // Lent pixels that the window has given up (a new surface) cannot be shown again.
        if (top && rec(top).m_back_buffer_is_window && !window_pixels_unchanged(top))
            top->invalidate_all(true);
        else if (top && rec(top).m_back_buffer && rec(top).m_native)
            backend().present(rec(top).m_native, rec(top).m_back_buffer, top->client_rect());
        else if (top)
            top->invalidate_all(true);
        break;
    case BackendEventType::ScaleChanged:
        // RYX_SCALE, when set, holds whatever the window system asks.
        if (!platform::scale_from_environment()) set_scale(e.scale);
        break;
    case BackendEventType::Resized:
        if (top) {
            Rect in = top->nonclient_insets();
            set_window_pos(rec(top).m_handle, kNoWindow, 0, 0, e.size.cx + in.left + in.right,
                           e.size.cy + in.top + in.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | kSwpFromNative);
        }
        break;
    case BackendEventType::Moved:
        if (top) {
            Rect in = top->nonclient_insets();
            set_window_pos(rec(top).m_handle, kNoWindow, e.point.x - in.left, e.point.y - in.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | kSwpFromNative);
        }
        break;
    case BackendEventType::StateChanged:
        if (top) {
            top->set_state_bits(CoreKey{}, e.state);
            top->send_size(CoreKey{});
        }
        break;
    case BackendEventType::Quit: quit_request(); break;
    case BackendEventType::EndSession:
        if (Application* app = Application::instance())
            app->send(WM_ENDSESSION, 1, 0);
        else
            end_session();
        break;
    case BackendEventType::WallClock: date_may_have_changed(); break;
    case BackendEventType::None: break;
    }
    leave_dispatch();
}

// Finds the innermost control at p, which is in w's client coordinates. Children are searched from
// last to first, so the later of two overlapping siblings wins, and the first match ends the
// search. Returns w itself when no child qualifies.
Control* WindowManager::hit_test(Control* w, Point p) {
    const auto& kids = rec(w).m_children;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Control* k = *it;
        // A disabled child is not there for the mouse: what is behind it (its parent) gets it.
        if (k->is_top_level() || rec(k).m_destroyed || !k->visible() || !k->enabled() || !rec(k).m_bounds.contains(p))
            continue;
        // Moves p into the child's client coordinates. For a child at (10, 20) with insets of 2,
        // the point (50, 60) becomes (38, 38).
        Rect in = k->nonclient_insets();
        return hit_test(k, p - Point{rec(k).m_bounds.left + in.left, rec(k).m_bounds.top + in.top});
    }
    return w;
}

void WindowManager::update_hover(Control* top, Point screen) {
    Control* now = nullptr;
    const Point in_top = top ? top->screen_to_client(screen) : Point{};
    // A pointer outside the client area (held there by a capture) is over nothing.
    if (top && top->is_showing() && top->client_rect().contains(in_top)) {
        now = hit_test(top, in_top);
        // While the mouse is captured no other control gets mouse messages, so none can see the
        // pointer come: only the capturing one can be entered and left.
        if (m_capture && now != m_capture) now = m_capture->is_ancestor_of(now) ? m_capture : nullptr;
        // The mouse-over test lets a control say the pointer is not over it (it then counts as
        // over its parent).
        while (now && now->on_test_mouse_over && !now->on_test_mouse_over(*now, now->screen_to_client(screen)))
            now = now->is_top_level() || m_capture ? nullptr : rec(now).m_parent;
    }
    if (now == m_hover) return;
    Control* old = m_hover;
    m_hover = now;
    // Leaving one control runs its handlers, which may end the other.
    const Tracker old_alive(old), now_alive(now);
    if (old_alive.exists()) {
        old->set_hot(CoreKey{}, false);
        if (old_alive.exists()) old->send(WM_MOUSELEAVE);
    }
    if (m_hover == now && now_alive.exists()) {
        now->set_hot(CoreKey{}, true);
        if (m_hover == now && now_alive.exists() && now->on_mouse_enter) now->on_mouse_enter(*now);
    }
}

// Wheel messages carry screen coordinates, the others the target's client coordinates. extra is
// merged into wParam beside the key state, which is how the wheel delta travels.
void WindowManager::deliver_mouse(Control* target, UINT msg, Point screen, WPARAM extra) {
    if (!target || rec(target).m_destroyed) return;
    const WPARAM keys = key_state_word() | extra;
    if (msg == WM_MOUSEWHEEL) {
        target->send(msg, keys, make_lparam(screen.x, screen.y));
        return;
    }
    Point p = target->screen_to_client(screen);
    target->send(msg, keys, make_lparam(p.x, p.y));
}

void WindowManager::handle_mouse(const BackendEvent& e) {
    m_buttons = e.buttons;
    m_modifiers = e.modifiers;
    Control* top = from_native(e.window);
    const Point screen = top ? top->client_to_screen(e.client_point) : e.point;
    m_cursor_pos = screen;

    if (m_drag_form) {
        if (e.type == BackendEventType::MouseMove) {
            Point d = screen - m_drag_start;
            set_window_pos(rec(m_drag_form).m_handle, kNoWindow, m_drag_origin.x + d.x, m_drag_origin.y + d.y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (e.type == BackendEventType::MouseUp && e.button == MouseButton::Left) {
            if (rec(m_drag_form).m_native) backend().capture_mouse(rec(m_drag_form).m_native, false);
            m_drag_form = nullptr;
        }
        return;
    }

    Control* under = nullptr;
    if (top && top->is_showing()) under = hit_test(top, top->screen_to_client(screen));
    const Tracker under_alive(under);
    update_hover(top, screen); // the enter and leave handlers may end the control under the pointer
    Control* target = m_capture ? m_capture : under_alive.control();
    if (!target) return;
    const Tracker alive(target);
    if (!target->enabled() && !m_capture) return; // a disabled form swallows the mouse

    switch (e.type) {
    case BackendEventType::MouseMove:
        deliver_mouse(target, WM_MOUSEMOVE, screen, 0);
        if (alive.exists() && !m_capture)
            target->send(WM_SETCURSOR, to_wparam(rec(target).m_handle), make_lparam(HTCLIENT, WM_MOUSEMOVE));
        break;
    case BackendEventType::MouseDown: {
        UINT msg = down_message(e.button);
        if (!msg) break;
        if (Control* t = target->top_level(); t && t->is_form() && t != m_active) activate(t);
        if (alive.deleted()) break;
        const std::int64_t now = backend().now_ms();
        const bool dbl = (rec(target).m_class.style & CS_DBLCLKS) && m_last_down == target && m_last_down_msg == msg &&
                         !m_last_was_dblclk && now - m_last_down_time <= kDoubleClickMs &&
                         std::abs(screen.x - m_last_down_pt.x) <= kDoubleClickBox / 2 &&
                         std::abs(screen.y - m_last_down_pt.y) <= kDoubleClickBox / 2;
        m_last_down = target;
        m_last_down_msg = msg;
        m_last_down_time = now;
        m_last_down_pt = screen;
        m_last_was_dblclk = dbl;
        tell_press_listeners(target, true);
        if (alive.deleted()) break;
        // WM_xBUTTONDBLCLK is WM_xBUTTONDOWN + 2.
        deliver_mouse(target, dbl ? msg + 2 : msg, screen, 0);
        break;
    }
    case BackendEventType::MouseUp: {
        UINT msg = down_message(e.button);
        if (msg) deliver_mouse(target, msg + 1, screen, 0);
        if (msg) tell_press_listeners(alive.control(), false);
        break;
    }
    case BackendEventType::MouseWheel: {
        const WPARAM delta = WPARAM(std::uint16_t(std::int16_t(e.wheel_delta))) << 16;
        deliver_mouse(target, WM_MOUSEWHEEL, screen, delta);
        break;
    }
    default: break;
    }
}

int WindowManager::add_press_listener(PressListener fn) {
    m_press_listeners.emplace_back(++m_next_listener_id, std::move(fn));
    return m_next_listener_id;
}

void WindowManager::remove_press_listener(int id) {
    std::erase_if(m_press_listeners, [id](const auto& l) { return l.first == id; });
}

void WindowManager::tell_press_listeners(Control* target, bool down) {
    // A listener may add or remove listeners (a calendar it closes may go): each is looked up again.
    std::vector<int> ids;
    for (const auto& l : m_press_listeners) ids.push_back(l.first);
    for (int id : ids) {
        auto it = std::find_if(m_press_listeners.begin(), m_press_listeners.end(),
                               [id](const auto& l) { return l.first == id; });
        if (it == m_press_listeners.end()) continue;
        auto fn = it->second;
        fn(target, down);
    }
}

int WindowManager::add_date_listener(DateListener fn) {
    const bool first = m_date_listeners.empty();
    m_date_listeners.emplace_back(++m_next_listener_id, std::move(fn));
    if (first) arm_date_watch();
    return m_next_listener_id;
}

void WindowManager::remove_date_listener(int id) {
    const bool had = !m_date_listeners.empty();
    std::erase_if(m_date_listeners, [id](const auto& l) { return l.first == id; });
    if (!had || !m_date_listeners.empty()) return;
    backend().set_wall_clock_alarm(-1);
    if (m_date_timer) kill_timer({}, m_date_timer);
    m_date_timer = 0;
}

// The next local midnight, from the local time; an hour at most, since the hours to midnight
// counted now may change with the time zone's rules before it comes.
void WindowManager::arm_date_watch() {
    constexpr std::int64_t kHour = 3600000, kDay = 24 * kHour;
    const platform::SystemTime t = platform::local_time();
    const std::int64_t into_day = ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.milliseconds;
    const std::int64_t delay = std::clamp<std::int64_t>(kDay - into_day, 1, kHour);
    if (m_date_timer) kill_timer({}, m_date_timer);
    m_date_timer = 0;
    if (backend().set_wall_clock_alarm(delay)) return;
    m_date_timer = set_timer({}, 0, int(delay), [this] { date_may_have_changed(); });
}

void WindowManager::date_may_have_changed() {
    if (m_date_listeners.empty()) return;
    arm_date_watch();
    std::vector<int> ids;
    for (const auto& l : m_date_listeners) ids.push_back(l.first);
    for (int id : ids) {
        auto it = std::find_if(m_date_listeners.begin(), m_date_listeners.end(),
                               [id](const auto& l) { return l.first == id; });
        if (it == m_date_listeners.end()) continue;
        auto fn = it->second;
        fn();
    }
}

void WindowManager::handle_key(const BackendEvent& e) {
    m_modifiers = e.modifiers;
    if (m_key_filter) {
        const bool consumed = m_key_filter(e);
        if (e.type == BackendEventType::KeyDown) m_key_consumed = consumed;
        if (consumed) return;
    }
    Control* target = m_focus ? m_focus : m_active;
    if (!target || rec(target).m_destroyed) return;
    const bool down = e.type == BackendEventType::KeyDown;
    const bool alt = (e.modifiers & kModAlt) != 0;
    const UINT msg = down ? (alt || e.vk == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    // lParam: repeat count 1, context bit 29 with Alt, previous state bit 30, transition bit 31.
    LPARAM l = 1;
    if (alt) l |= LPARAM(1) << 29;
    if (!down || e.repeat) l |= LPARAM(1) << 30;
    if (!down) l |= LPARAM(1) << 31;
    Control* before_focus = m_focus;
    Message m{rec(target).m_handle, msg, e.vk, l};
    const Tracker alive(target);
    target->dispatch(m);
    if (!down || m.wparam == 0 || alt) return;
    if (e.vk == VK_RETURN && alive.exists() && click_default_button(target)) return;
    // Keys whose characters the backend's text input does not report.
    int ch = 0;
    if (e.vk == VK_RETURN)
        ch = '\r';
    else if (e.vk == VK_BACK)
        ch = 8;
    else if (e.vk == VK_ESCAPE)
        ch = 27;
    else if (e.vk == VK_TAB && m_focus == before_focus)
        ch = '\t';
    else if ((e.modifiers & kModCtrl) && e.vk >= 'A' && e.vk <= 'Z')
        ch = int(e.vk - 'A' + 1);
    if (!ch) return;
    Control* to = m_focus ? m_focus : m_active;
    if (to && !rec(to).m_destroyed) to->send(WM_CHAR, WPARAM(ch), 1);
}

// Enter that the control with the focus left alone clicks its form's default button, as a
// dialog does; a push button with the focus uses Enter itself.
bool WindowManager::click_default_button(Control* target) {
    auto* form = dynamic_cast<Form*>(target->top_level());
    Control* button = form ? form->default_button() : nullptr;
    if (!button || !button->enabled() || !button->is_showing()) return false;
    button->send(BM_CLICK);
    return true;
}

void WindowManager::handle_text(const BackendEvent& e) {
    if (m_key_consumed) {
        m_key_consumed = false;
        return;
    }
    Control* target = m_focus ? m_focus : m_active;
    if (!target) return;
    const std::string ansi = platform::utf8_to_ansi(e.text, platform::Fitting::None);
    const Tracker alive(target);
    for (unsigned char b : ansi) {
        if (alive.deleted()) return;
        target->send(WM_CHAR, WPARAM(b), 1);
    }
}

void WindowManager::activate(Control* top) {
    if (!top || rec(top).m_destroyed || m_active == top) return;
    Control* old = m_active;
    m_active = top;
    const Tracker old_alive(old), top_alive(top);
    if (old_alive.exists()) {
        old->send(WM_ACTIVATE, WA_INACTIVE, LPARAM(rec(top).m_handle));
        if (m_focus && old->is_ancestor_of(m_focus)) set_focus(nullptr);
    }
    if (old_alive.exists()) accessible_changed(old, AccessibleChange::States);
    if (top_alive.deleted() || m_active != top) return;
    accessible_changed(top, AccessibleChange::States);
    top->send(WM_ACTIVATE, WA_ACTIVE, old ? LPARAM(rec(old).m_handle) : 0);
    if (m_active == top && rec(top).m_form_focus && !rec(top).m_form_focus->is_destroyed() && !m_focus)
        set_focus(rec(top).m_form_focus);
}

void WindowManager::deactivate(Control* top) {
    if (!top || m_active != top) return;
    m_active = nullptr;
    const Tracker alive(top);
    if (alive.exists()) accessible_changed(top, AccessibleChange::States);
    if (m_focus && top->is_ancestor_of(m_focus)) set_focus(nullptr);
    if (alive.exists()) top->send(WM_ACTIVATE, WA_INACTIVE, 0);
}

} // namespace toolkit
