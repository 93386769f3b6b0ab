#include "toolkit/WindowManager.h"

#include "platform/CodePage.h"
#include "platform/ImageSurface.h"
#include "toolkit/Accessible.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/ProcessEnd.h"
#include "toolkit/Tracker.h"

#include <algorithm>
#include <cstdlib>

namespace toolkit {

WindowManager& WindowManager::instance() {
    static WindowManager wm;
    return wm;
}

WindowManager::WindowManager() { register_builtin_classes(); }

WindowManager::~WindowManager() { free_spare_pictures(); }

void WindowManager::register_builtin_classes() {
    register_class({std::string(kApplicationClass), 0, IDC_ARROW, platform::kSysBtnFace, false});
    register_class({std::string(kFormClass), CS_DBLCLKS, IDC_ARROW, platform::kSysBtnFace, false});
    register_class({std::string(kPanelClass), CS_DBLCLKS, IDC_ARROW, platform::kSysBtnFace, false});
    register_class({std::string(kLabelClass), CS_DBLCLKS, IDC_ARROW, platform::kSysBtnFace, false});
}

// ---- Handles ----------------------------------------------------------------------------------------
// A handle is (generation << 32) | (slot + 1): never one of the small insert-after values, and
// a slot reused after a destroy gets a new generation, so old handles stay invalid.

Control* WindowManager::from_handle(HWND h) const {
    const auto v = static_cast<std::uint64_t>(h);
    const std::uint64_t slot = (v & 0xFFFFFFFFu);
    const auto gen = static_cast<std::uint32_t>(v >> 32);
    if (slot == 0 || slot > m_slots.size()) return nullptr;
    const Slot& s = m_slots[slot - 1];
    if (s.generation != gen || !s.control || rec(s.control.get()).m_destroyed) return nullptr;
    return s.control.get();
}

Control* WindowManager::from_address(const void* object) const {
    if (!object) return nullptr;
    for (const Slot& s : m_slots)
        if (s.control.get() == object && !rec(s.control.get()).m_destroyed) return s.control.get();
    return nullptr;
}

Control* WindowManager::adopt(std::unique_ptr<Control> c) {
    std::uint32_t index;
    if (!m_free_slots.empty()) {
        index = m_free_slots.back();
        m_free_slots.pop_back();
    } else {
        index = std::uint32_t(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& s = m_slots[index];
    Control* raw = c.get();
    rec(raw).m_handle = HWND((std::uint64_t(s.generation) << 32) | (std::uint64_t(index) + 1));
    rec(raw).m_creation_seq = next_creation_seq();
    s.control = std::move(c);
    if (rec(raw).m_parent) {
        rec(rec(raw).m_parent).m_children.push_back(raw);
        rec(raw).m_tab_order = int(rec(rec(raw).m_parent).m_children.size()) - 1;
    }
    if (raw->is_top_level()) {
        m_tops.push_back(raw);
        if (rec(raw).m_class.name != kApplicationClass) native_create(raw);
    }
    accessible_changed(rec(raw).m_parent, AccessibleChange::Children);
    return raw;
}

void WindowManager::destroy(Control* c) {
    if (!c || rec(c).m_destroyed) return;
    enter_dispatch();
    if (rec(c).m_native) backend().set_window_visible(rec(c).m_native, false);
    c->send(WM_DESTROY);
    std::vector<Control*> kids = rec(c).m_children;
    for (Control* k : kids) destroy(k);
    c->send(WM_NCDESTROY);
    forget(c);
    leave_dispatch();
}

void WindowManager::forget(Control* c) {
    Control* parent = rec(c).m_parent;
    const bool was_shown_child = parent && !c->is_top_level() && c->visible();
    const bool was_aligned = c->align() != Align::None;
    if (m_focus == c) m_focus = nullptr;
    if (m_capture == c) set_capture(nullptr);
    if (m_hover == c) m_hover = nullptr;
    if (m_active == c) m_active = nullptr;
    if (m_drag_form == c) m_drag_form = nullptr;
    if (m_last_down == c) m_last_down = nullptr;
    for (Control* t : m_tops)
        if (rec(t).m_form_focus == c) rec(t).m_form_focus = nullptr;
    std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == rec(c).m_handle; });
    if (rec(c).m_native) backend().destroy_window(rec(c).m_native);
    rec(c).m_native = 0;
    if (!rec(c).m_back_buffer_is_window) platform::destroy_image(rec(c).m_back_buffer);
    rec(c).m_back_buffer = nullptr;
    rec(c).m_back_buffer_is_window = false;
    std::erase(m_tops, c);
    rec(c).m_destroyed = true;
    if (parent) {
        std::erase(rec(parent).m_children, c);
        if (!rec(parent).m_destroyed) {
            accessible_changed(parent, AccessibleChange::Children);
            if (was_shown_child) parent->invalidate_rect(rec(c).m_bounds, true);
            if (was_aligned) parent->realign();
        }
    }
    if (Application::instance() == c) Application::instance_reset();

    const auto v = static_cast<std::uint64_t>(rec(c).m_handle);
    const std::uint32_t index = std::uint32_t(v & 0xFFFFFFFFu) - 1;
    Slot& s = m_slots[index];
    ++s.generation;
    m_graveyard.push_back(std::move(s.control));
    m_free_slots.push_back(index);
}

void WindowManager::leave_dispatch() {
    if (--m_depth <= 0) {
        m_depth = 0;
        flush_graveyard();
    }
}

void WindowManager::flush_graveyard() {
    // Freeing one control never destroys another (destroy() ended the children already), but
    // a destructor may still run code that destroys windows: take the list first.
    while (!m_graveyard.empty()) {
        auto dead = std::move(m_graveyard);
        m_graveyard.clear();
        dead.clear();
    }
}

void WindowManager::destroy_all() {
    enter_dispatch();
    // Owners first: destroying an owner ends what it owns.
    while (true) {
        Control* root = nullptr;
        for (auto& s : m_slots)
            if (s.control && !rec(s.control.get()).m_destroyed && !rec(s.control.get()).m_parent) {
                root = s.control.get();
                break;
            }
        if (!root) break;
        destroy(root);
    }
    leave_dispatch();
}

void WindowManager::reset() {
    destroy_all();
    flush_graveyard();
    m_queue.clear();
    m_timers.clear();
    free_spare_pictures();
    m_quit = false;
    m_quit_refused = false;
    m_exit_code = 0;
    m_focus = m_capture = m_hover = m_active = m_drag_form = m_last_down = nullptr;
    m_press_listeners.clear();
    m_date_listeners.clear();
    m_date_timer = 0;
    m_buttons = m_modifiers = 0;
    m_last_was_dblclk = false;
    m_end_session = nullptr;
    m_classes.clear();
    register_builtin_classes();
}

std::vector<Control*> WindowManager::top_levels() const { return m_tops; }

// ---- Classes and registered messages -----------------------------------------------------------------

void WindowManager::register_class(const WindowClass& cls) {
    if (!cls.name.empty()) m_classes[cls.name] = cls;
}

const WindowClass* WindowManager::find_class(std::string_view name) const {
    auto it = m_classes.find(std::string(name));
    return it == m_classes.end() ? nullptr : &it->second;
}

UINT WindowManager::register_message(std::string_view name) {
    if (name.empty()) return 0;
    auto [it, added] = m_registered.try_emplace(std::string(name), m_next_registered);
    if (added) ++m_next_registered;
    return it->second;
}

// ---- Posted messages and the loop -----------------------------------------------------------------------

void WindowManager::post(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_QUIT) {
        post_quit(int(w));
        return;
    }
    m_queue.push_back({h, msg, w, l});
}

void WindowManager::post_quit(int code) {
    m_quit = true;
    m_exit_code = code;
}

void WindowManager::dispatch_posted() {
    // Only what was queued before this round: a handler that posts again is answered next round,
    // after the backend has had its say.
    std::size_t n = m_queue.size();
    while (n-- > 0 && !m_queue.empty() && !m_quit) {
        Message m = m_queue.front();
        m_queue.pop_front();
        if (Control* c = from_handle(m.hwnd)) {
            m.hwnd = rec(c).m_handle;
            c->dispatch(m);
        }
    }
}

bool WindowManager::step(bool wait) {
    const bool had_posted = !m_queue.empty();
    dispatch_posted();
    if (m_quit) return true;
    bool timers = false;
    {
        const std::int64_t now = backend().now_ms();
        for (const Timer& t : m_timers)
            if (t.due <= now) timers = true;
    }
    if (timers) run_due_timers();
    if (m_quit) return true;
    const bool painted = has_invalid();
    paint_all();
    int timeout = 0;
    if (wait && m_queue.empty() && !has_invalid()) timeout = next_timer_delay();
    BackendEvent e;
    bool events = false;
    if (m_loop_source) {
        m_wait_fds.clear();
        const int limit = m_loop_source->prepare(m_wait_fds);
        if (limit >= 0 && (timeout < 0 || limit < timeout)) timeout = limit;
        if (backend().wait_event_or_ready(e, timeout, m_wait_fds)) {
            events = true;
            handle_event(e);
        }
        // The requests run before further events, in the order they came.
        if (m_loop_source && m_loop_source->dispatch(m_wait_fds)) events = true;
        if (events)
            while (!m_quit && backend().wait_event(e, 0)) handle_event(e);
    } else if (backend().wait_event(e, timeout)) {
        events = true;
        handle_event(e);
        while (!m_quit && backend().wait_event(e, 0)) handle_event(e);
    }
    return had_posted || timers || painted || events;
}

void WindowManager::process_pending() {
    for (int round = 0; round < 10000 && !m_quit; ++round)
        if (!step(false) && m_queue.empty() && !has_invalid()) break;
}

int WindowManager::run() {
    while (!m_quit) step(true);
    const int code = m_exit_code;
    destroy_all();
    flush_graveyard();
    m_quit = false;
    m_quit_refused = false;
    m_queue.clear();
    return code;
}

// ---- Timers --------------------------------------------------------------------------------------------------

std::uintptr_t WindowManager::set_timer(HWND h, std::uintptr_t id, int ms, TimerProc proc) {
    if (h != kNoWindow && !from_handle(h)) return 0;
    // Without a window the id names an existing timer to re-set; any other id gets a new one.
    const auto same = [&](const Timer& t) { return t.hwnd == h && t.id == id; };
    if (h == kNoWindow && (id == 0 || std::none_of(m_timers.begin(), m_timers.end(), same))) id = ++m_next_timer_id;
    // Windows does not tick faster than every 10 ms.
    const int interval = std::max(ms, 10);
    const std::int64_t due = backend().now_ms() + interval;
    for (Timer& t : m_timers)
        if (same(t)) {
            t.interval = interval;
            t.due = due;
            t.proc = std::move(proc);
            return id;
        }
    m_timers.push_back({h, id, interval, due, std::move(proc)});
    return id;
}

bool WindowManager::kill_timer(HWND h, std::uintptr_t id) {
    return std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == h && t.id == id; }) > 0;
}

int WindowManager::next_timer_delay() const {
    if (m_timers.empty()) return -1;
    std::int64_t due = m_timers.front().due;
    for (const Timer& t : m_timers) due = std::min(due, t.due);
    const std::int64_t d = due - backend().now_ms();
    return d <= 0 ? 0 : int(std::min<std::int64_t>(d, 0x7FFFFFFF));
}

void WindowManager::run_due_timers() {
    const std::int64_t now = backend().now_ms();
    struct Due {
        HWND h;
        std::uintptr_t id;
        std::int64_t due;
    };
    std::vector<Due> due;
    for (const Timer& t : m_timers)
        if (t.due <= now) due.push_back({t.hwnd, t.id, t.due});
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.due < b.due; });
    for (const Due& d : due) {
        auto it = std::find_if(m_timers.begin(), m_timers.end(),
                               [&](const Timer& t) { return t.hwnd == d.h && t.id == d.id; });
        if (it == m_timers.end() || it->due > now) continue; // killed or re-set by an earlier tick
        // Ticks keep their rhythm (a 1 s clock does not drift by the loop's delays), but one
        // tick is all a late loop gets: missed ticks are not made up, as with WM_TIMER.
        it->due += it->interval;
        if (it->due <= now) it->due = now + it->interval;
        TimerProc proc = it->proc;
        if (proc) {
            enter_dispatch();
            proc();
            leave_dispatch();
        } else if (Control* c = from_handle(d.h)) {
            c->send(WM_TIMER, d.id, 0);
        }
        if (m_quit) return;
    }
}

// ---- Focus, capture, tab order ------------------------------------------------------------------------------

void WindowManager::set_focus(Control* c) {
    if (c && (rec(c).m_destroyed || !c->enabled())) return;
    Control* old = m_focus;
    if (old == c) return;
    m_focus = c;
    if (c)
        if (Control* f = c->nearest_form(CoreKey{})) rec(f).m_form_focus = c;
    const Tracker old_alive(old), c_alive(c);
    enter_dispatch();
    if (old_alive.exists()) old->send(WM_KILLFOCUS, c ? to_wparam(rec(c).m_handle) : 0, 0);
    if (m_focus == c && c_alive.exists())
        c->send(WM_SETFOCUS, old_alive.exists() ? to_wparam(rec(old).m_handle) : 0, 0);
    // A handler that moved the focus on has told the listeners of that move already.
    if (m_focus == c && !m_focus_listeners.empty()) {
        const auto listeners = m_focus_listeners; // a listener may add or remove one
        for (const auto& l : listeners) l.second(old_alive.exists() ? old : nullptr, c);
    }
    leave_dispatch();
}

int WindowManager::add_focus_listener(FocusListener fn) {
    m_focus_listeners.emplace_back(++m_next_focus_listener, std::move(fn));
    return m_next_focus_listener;
}

void WindowManager::remove_focus_listener(int id) {
    std::erase_if(m_focus_listeners, [id](const auto& l) { return l.first == id; });
}

void WindowManager::set_capture(Control* c) {
    if (c && rec(c).m_destroyed) return;
    Control* old = m_capture;
    if (old == c) return;
    m_capture = c;
    if (old && old->top_level() && rec(old->top_level()).m_native)
        backend().capture_mouse(rec(old->top_level()).m_native, false);
    if (c && c->top_level() && rec(c->top_level()).m_native)
        backend().capture_mouse(rec(c->top_level()).m_native, true);
    if (old && !rec(old).m_destroyed) old->send(WM_CAPTURECHANGED, 0, c ? LPARAM(rec(c).m_handle) : 0);
}

void WindowManager::begin_drag_move(Control* form) {
    if (!form || rec(form).m_destroyed || !form->is_top_level()) return;
    m_drag_form = form;
    m_drag_start = m_cursor_pos;
    m_drag_origin = {rec(form).m_bounds.left, rec(form).m_bounds.top};
    if (rec(form).m_native) backend().capture_mouse(rec(form).m_native, true);
}

namespace {

// The form's tab stops in tab order. The focused control takes its place in the walk even when
// it is no stop itself (a day cell that lost the check while it kept the focus), so that Tab
// goes on from where the user is rather than from the start.
void collect_tab_stops(Control* w, const Control* focused, std::vector<Control*>& out) {
    std::vector<Control*> kids;
    for (Control* k : w->children())
        if (!k->is_top_level() && !k->is_destroyed() && k->visible()) kids.push_back(k);
    std::stable_sort(kids.begin(), kids.end(),
                     [](const Control* a, const Control* b) { return a->tab_order() < b->tab_order(); });
    for (Control* k : kids) {
        if (k->tab_order() < 0) continue;
        if ((k->tab_stop() && k->enabled()) || k == focused) out.push_back(k);
        collect_tab_stops(k, focused, out);
    }
}

} // namespace

void WindowManager::tab_next(Control* from, bool backwards) {
    Control* form = from ? from->nearest_form(CoreKey{}) : nullptr;
    if (!form) return;
    std::vector<Control*> stops;
    collect_tab_stops(form, from, stops);
    auto it = std::find(stops.begin(), stops.end(), from);
    const bool from_is_stop = it != stops.end() && from->tab_stop() && from->enabled();
    if (it != stops.end() && !from_is_stop) {
        // Step off the focused control's place, then drop it from the walk.
        const std::size_t i = std::size_t(it - stops.begin());
        stops.erase(it);
        if (stops.empty()) return;
        set_focus(stops[backwards ? (i + stops.size() - 1) % stops.size() : i % stops.size()]);
        return;
    }
    if (stops.empty()) return;
    std::size_t next;
    if (it == stops.end())
        next = backwards ? stops.size() - 1 : 0;
    else {
        std::size_t i = std::size_t(it - stops.begin());
        next = backwards ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
    }
    set_focus(stops[next]);
}

void WindowManager::quit_request() {
    Application* app = Application::instance();
    Control* main = app ? app->main_form() : nullptr;
    // main_form() is not told when its form goes: only a live top-level window counts.
    const bool live = main && std::find(m_tops.begin(), m_tops.end(), main) != m_tops.end() && !main->is_destroyed();
    if (!live || m_quit_refused) {
        post_quit(0);
        return;
    }
    const Tracker alive(main);
    main->send(WM_SYSCOMMAND, SC_CLOSE, 0);
    if (!m_quit && alive.exists() && main->visible()) m_quit_refused = true;
}

void WindowManager::end_session() {
    if (m_end_session) {
        auto h = m_end_session;
        h();
        return;
    }
    destroy_all();
    flush_graveyard();
    end_process(0);
}

WPARAM WindowManager::key_state_word() const {
    WPARAM k = 0;
    if (m_buttons & kButtonLeft) k |= MK_LBUTTON;
    if (m_buttons & kButtonRight) k |= MK_RBUTTON;
    if (m_buttons & kButtonMiddle) k |= MK_MBUTTON;
    if (m_modifiers & kModShift) k |= MK_SHIFT;
    if (m_modifiers & kModCtrl) k |= MK_CONTROL;
    if (m_modifiers & kModAlt) k |= MK_ALT;
    return k;
}

// ---- Native windows --------------------------------------------------------------------------------------------

namespace {
Rect client_on_screen(const Control* top) {
    Rect in = top->nonclient_insets();
    Rect b = top->bounds();
    return {b.left + in.left, b.top + in.top, std::max(b.left + in.left, b.right - in.right),
            std::max(b.top + in.top, b.bottom - in.bottom)};
}
} // namespace

namespace {
Size shrink(Size outer, const Rect& insets) {
    return {std::max(1, outer.cx - insets.left - insets.right), std::max(1, outer.cy - insets.top - insets.bottom)};
}
} // namespace

NativeWindowFrame WindowManager::native_frame(Control* top) {
    const std::uint32_t s = top->style(), ex = top->ex_style();
    NativeWindowFrame f;
    f.caption = (s & WS_CAPTION) == WS_CAPTION;
    f.border = (s & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) ||
               (ex & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    f.resizable = (s & WS_THICKFRAME) != 0;
    f.tool = (ex & WS_EX_TOOLWINDOW) != 0;
    // Windows draws the caption's buttons only with a system menu; a tool window shows only the close box.
    f.close_box = f.caption && (s & WS_SYSMENU);
    f.minimize_box = f.close_box && !f.tool && (s & WS_MINIMIZEBOX);
    f.maximize_box = f.close_box && !f.tool && (s & WS_MAXIMIZEBOX);
    // The limits the window answers, as the user's resizing would meet them, in client sizes.
    MinMaxInfo mmi{};
    top->send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    const Size cap = max_track_size();
    const Size max_outer{mmi.max_track.cx > 0 ? std::min(mmi.max_track.cx, cap.cx) : cap.cx,
                         mmi.max_track.cy > 0 ? std::min(mmi.max_track.cy, cap.cy) : cap.cy};
    const Rect in = top->nonclient_insets();
    f.max_client = shrink(max_outer, in);
    f.min_client = shrink({std::min(mmi.min_track.cx, max_outer.cx), std::min(mmi.min_track.cy, max_outer.cy)}, in);
    return f;
}

void WindowManager::native_sync_frame(Control* top) {
    if (rec(top).m_native && !rec(top).m_destroyed) backend().set_window_frame(rec(top).m_native, native_frame(top));
}

void WindowManager::native_create(Control* top) {
    NativeWindowDesc d;
    d.kind = (rec(top).m_style & WS_POPUP) ? NativeWindowKind::Popup : NativeWindowKind::Normal;
    d.client = client_on_screen(top);
    d.outer = rec(top).m_bounds;
    d.caption = platform::ansi_to_utf8(rec(top).m_text);
    d.visible = false;
    d.frame = native_frame(top);
    d.resizable = d.frame.resizable;
    d.topmost = (rec(top).m_ex_style & WS_EX_TOPMOST) != 0;
    d.alpha = top->alpha();
    rec(top).m_native = backend().create_window(d);
}

void WindowManager::native_sync_bounds(Control* top) {
    if (rec(top).m_native) backend().set_window_bounds(rec(top).m_native, client_on_screen(top), rec(top).m_bounds);
}

Control* WindowManager::from_native(NativeWindowId id) const {
    if (id == 0) return nullptr;
    for (Control* t : m_tops)
        if (rec(t).m_native == id) return t;
    return nullptr;
}

} // namespace toolkit
