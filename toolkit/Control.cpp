#include "toolkit/Control.h"

#include "platform/CodePage.h"
#include "platform/Scale.h"
#include "toolkit/Accessible.h"
#include "toolkit/Api.h"
#include "toolkit/ParentPicture.h"
#include "toolkit/Tracker.h"
#include "toolkit/WindowManager.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace toolkit {

Control::Control(Control* parent, const WindowClass& cls, std::uint32_t style, std::uint32_t ex_style)
    : WindowRecord(cls, parent, style, ex_style), m_color(cls.background) {
    // A class with tab_stop sets the bit even when the caller's style leaves it out.
    if (cls.tab_stop) m_style |= WS_TABSTOP;
    if (parent) {
        // A new control starts with a copy of its parent's font, as the toolkit's controls do.
        m_font = parent->m_font;
        m_font_color = parent->m_font_color;
    }
}

Control::~Control() = default;

Accessible* Control::accessible() {
    if (!m_accessible) m_accessible = std::make_unique<ControlAccessible>(*this);
    return m_accessible.get();
}

void Control::set_accessible(std::unique_ptr<Accessible> description) {
    m_accessible = std::move(description);
    accessible_changed(m_parent, AccessibleChange::Children);
}

// The object has to outlive this call, because dispatch and the notify methods read m_destroyed
// after a handler that may have called it.
void Control::destroy() { WindowManager::instance().destroy(this); }

// ---- Tree ---------------------------------------------------------------------------------------------

Control* Control::top_level() {
    // A top-level control returns itself. A chain that ends without one gives null, which update()
    // tests for.
    Control* c = this;
    while (c && !c->is_top_level()) c = c->m_parent;
    return c;
}

bool Control::is_ancestor_of(const Control* c) const {
    // The walk starts at the parent of c, so a control is not its own ancestor, and a null c gives
    // false. It does not stop at a top-level window as top_level() does.
    for (const Control* p = c ? c->m_parent : nullptr; p; p = p->m_parent)
        if (p == this) return true;
    return false;
}

void Control::bring_to_front() {
    // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; only the place
    // among the siblings changes. Without a parent the call does nothing.
    if (m_parent) set_window_pos(m_handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Control::send_to_back() {
    if (m_parent) set_window_pos(m_handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

Control* Control::nearest_form() {
    // The test is m_is_form, not is_top_level(), so a form placed inside another window is found
    // first, and a form finds itself.
    Control* c = this;
    while (c && !c->m_is_form) c = c->m_parent;
    return c;
}

// ---- Styles and properties ---------------------------------------------------------------------------

void Control::set_style(std::uint32_t style) {
    // The insets are computed from m_style, so they must be taken before it changes; frame_changed
    // compares them with the new ones.
    const Rect before = nonclient_insets();
    const bool was_visible = visible();
    // WS_CHILD is kept from the current style whatever the caller passes, so a style change cannot
    // turn a child into a top-level window or back.
    m_style = (style & ~WS_CHILD) | (m_style & WS_CHILD);
    if (was_visible != visible()) {
        // If a visible control gets a style without WS_VISIBLE, the flip puts the bit back and
        // set_visible(false) then finds something to change. Without the flip, show() would return
        // early and no WM_SHOWWINDOW would be sent.
        m_style ^= WS_VISIBLE; // let set_visible do the bookkeeping
        set_visible(!was_visible);
    }
    frame_changed(before);
}

void Control::set_ex_style(std::uint32_t ex_style) {
    const Rect before = nonclient_insets();
    // A window that stops being layered is drawn opaque again.
    if ((m_ex_style & WS_EX_LAYERED) && !(ex_style & WS_EX_LAYERED)) set_alpha(255);
    m_ex_style = ex_style;
    frame_changed(before);
}

// Callers measure insets_before ahead of the style change. With equal insets the client area has
// kept its size, so the children are not laid out again.
void Control::frame_changed(const Rect& insets_before) {
    // The native limits first: the old ones would hold the new client size to the old frame.
    if (is_top_level()) {
        WindowManager::instance().native_sync_frame(this);
        WindowManager::instance().native_sync_bounds(this);
    } else if (m_parent)
        m_parent->invalidate_rect(m_bounds, true);
    // A new frame gives the client area a new size: what is aligned in it moves with it.
    if (nonclient_insets() != insets_before) {
        realign();
        invalidate_all(true);
    }
}

// A child's new limit does not resize it at once; it is applied when the next size change asks for
// WM_GETMINMAXINFO. Values of zero or less mean no limit there.
void Control::set_limit(int& limit, int v) {
    if (limit == v) return;
    limit = v;
    if (is_top_level()) WindowManager::instance().native_sync_frame(this);
}

void Control::set_prop(std::string_view name, std::uintptr_t value) {
    auto it = m_props.find(name);
    if (it != m_props.end())
        it->second = value;
    else
        m_props.emplace(std::string(name), value);
}

// A missing name gives 0, the same as a stored 0, so callers cannot tell the two apart.
std::uintptr_t Control::prop(std::string_view name) const {
    auto it = m_props.find(name);
    return it == m_props.end() ? 0 : it->second;
}

std::uintptr_t Control::remove_prop(std::string_view name) {
    auto it = m_props.find(name);
    if (it == m_props.end()) return 0;
    std::uintptr_t v = it->second;
    m_props.erase(it);
    return v;
}

void Control::set_text(std::string_view ansi) {
    // A string_view need not end in a zero byte, but WM_SETTEXT carries a C string, so a
    // terminated copy is made. Text after an embedded zero byte is lost.
    std::string copy(ansi);
    send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

// ---- Geometry ------------------------------------------------------------------------------------------

namespace {
// Position and size apart: a far-off left plus a large width need not fit one rectangle.
void place(HWND h, int x, int y, int w, int cy) {
    set_window_pos(h, kNoWindow, x, y, w, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}
} // namespace

// The setters below pass the current values for what they do not change. Moving the left edge
// therefore keeps the width and moves the right edge too.
void Control::set_bounds(const Rect& r) { place(m_handle, r.left, r.top, r.width(), r.height()); }
void Control::set_left(int x) { place(m_handle, x, top(), width(), height()); }
void Control::set_top(int y) { place(m_handle, left(), y, width(), height()); }
void Control::set_width(int w) { place(m_handle, left(), top(), w, height()); }
void Control::set_height(int h) { place(m_handle, left(), top(), width(), h); }
void Control::set_position(Point p) { place(m_handle, p.x, p.y, width(), height()); }
void Control::set_size(int w, int h) { place(m_handle, left(), top(), w, h); }

Rect Control::nonclient_insets() const { return nonclient_metrics(m_style, m_ex_style, is_top_level()); }

Rect Control::client_rect() const {
    Size s = client_size();
    return {0, 0, s.cx, s.cy};
}

Size Control::client_size() const {
    Rect in = nonclient_insets();
    // A control smaller than its frame has an empty client area, not a negative one: width 10 with
    // insets of 8 on both sides gives 0.
    return {std::max(0, width() - in.left - in.right), std::max(0, height() - in.top - in.bottom)};
}

void Control::set_client_size(int w, int h) {
    Rect in = nonclient_insets();
    // Zero or less keeps the outer size in that direction. A client width of 200 with insets of 8
    // left and 8 right asks for an outer width of 216, which the size limits may still change.
    int ow = w > 0 ? w + in.left + in.right : width();
    int oh = h > 0 ? h + in.top + in.bottom : height();
    set_size(ow, oh);
}

Point Control::client_to_screen(Point p) const {
    const Control* c = this;
    // Each level adds its position and its frame. A borderless child at (10, 20) in a form at
    // (100, 50) with insets 8 left and 31 top maps (0, 0) to (118, 101). The walk stops at the
    // top-level window, even if that has a parent, as its bounds are already screen coordinates.
    while (c) {
        Rect in = c->nonclient_insets();
        p = p + Point{c->m_bounds.left + in.left, c->m_bounds.top + in.top};
        if (c->is_top_level()) break;
        c = c->m_parent;
    }
    return p;
}

Point Control::screen_to_client(Point p) const {
    // The mapping is a pure shift, so the screen position of the client corner is enough to invert
    // it.
    Point origin = client_to_screen({0, 0});
    return p - origin;
}

Point Control::client_origin_in_top_level() const {
    Point p{};
    const Control* c = this;
    // The top-level window's own position and frame are left out, so the result is relative to its
    // client area. It is (0, 0) for a top-level control.
    while (c && !c->is_top_level()) {
        Rect in = c->nonclient_insets();
        p = p + Point{c->m_bounds.left + in.left, c->m_bounds.top + in.top};
        c = c->m_parent;
    }
    return p;
}

// ---- Alignment ----------------------------------------------------------------------------------------

void Control::set_align(Align a) {
    if (m_align == a) return;
    m_align = a;
    // The parent does the layout, so it is the one to run again. A child set to Align::None keeps
    // the bounds it last had.
    if (m_parent && !is_top_level()) m_parent->realign();
}

void Control::set_margins(int left, int top, int right, int bottom) {
    m_margins = {left, top, right, bottom};
    realign();
}

void Control::set_spacing(int b) {
    m_spacing = b;
    realign();
}

void Control::realign() {
    if (m_aligning || m_destroyed) return;
    std::vector<Control*> aligned;
    for (Control* c : m_children)
        if (c->m_align != Align::None && c->visible() && !c->is_top_level() && !c->m_destroyed) aligned.push_back(c);
    if (aligned.empty()) return;
    std::stable_sort(aligned.begin(), aligned.end(),
                     [](const Control* a, const Control* b) { return a->m_creation_seq < b->m_creation_seq; });
    // A child's handlers may end a sibling placed after it.
    const std::vector<Tracker> alive(aligned.begin(), aligned.end());
    m_aligning = true;
    const int b = m_spacing;
    Rect rem = client_rect();
    rem = {rem.left + m_margins.left, rem.top + m_margins.top, rem.right - m_margins.right,
           rem.bottom - m_margins.bottom};
    auto place = [](Control* c, const Rect& r) { c->set_bounds(r); };
    // The remaining area shrinks by each placed child's actual bounds: a child's handlers or
    // limits may have changed what it was given.
    for (const Tracker& t : alive) {
        Control* c = t.control();
        if (!c) continue;
        if (c->m_align == Align::Top) {
            int h = c->height();
            place(c, {rem.left + b, rem.top + b, rem.right - b, rem.top + b + h});
            rem.top = c->m_bounds.bottom;
        } else if (c->m_align == Align::Bottom) {
            int h = c->height();
            place(c, {rem.left + b, rem.bottom - b - h, rem.right - b, rem.bottom - b});
            rem.bottom = c->m_bounds.top;
        }
    }
    for (const Tracker& t : alive) {
        Control* c = t.control();
        if (!c) continue;
        if (c->m_align == Align::Left) {
            int w = c->width();
            place(c, {rem.left + b, rem.top + b, rem.left + b + w, rem.bottom - b});
            rem.left = c->m_bounds.right;
        } else if (c->m_align == Align::Right) {
            int w = c->width();
            place(c, {rem.right - b - w, rem.top + b, rem.right - b, rem.bottom - b});
            rem.right = c->m_bounds.left;
        }
    }
    for (const Tracker& t : alive) {
        Control* c = t.control();
        if (!c) continue;
        if (c->m_align == Align::Client) place(c, {rem.left + b, rem.top + b, rem.right - b, rem.bottom - b});
    }
    m_aligning = false;
}

// ---- State -----------------------------------------------------------------------------------------------

void Control::set_visible(bool v) { show(v ? SW_SHOW : SW_HIDE); }

namespace {
// The window state a ShowWindow command asks for; none for the commands that keep it.
std::optional<NativeWindowState> state_of_show_command(int sw) {
    switch (sw) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: return NativeWindowState::Minimized;
    case SW_SHOWMAXIMIZED: return NativeWindowState::Maximized;
    case SW_RESTORE:
    case SW_SHOWNORMAL: return NativeWindowState::Normal;
    // SW_SHOW, SW_HIDE, SW_SHOWNA and SW_SHOWNOACTIVATE change visibility only and leave the form
    // minimized, maximized or normal as it was.
    default: return std::nullopt;
    }
}
} // namespace

void Control::set_state_bits(NativeWindowState s) {
    // Both bits are cleared first, so at most one is set afterwards and Normal is the absence of
    // both.
    m_style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (s == NativeWindowState::Minimized) m_style |= WS_MINIMIZE;
    if (s == NativeWindowState::Maximized) m_style |= WS_MAXIMIZE;
}

WPARAM Control::size_kind() const {
    return (m_style & WS_MINIMIZE) ? SIZE_MINIMIZED : (m_style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

void Control::send_size() {
    const Size s = client_size();
    send(WM_SIZE, size_kind(), make_lparam(s.cx, s.cy));
}

void Control::show(int sw) {
    const bool want = sw != SW_HIDE;
    if (m_is_form && want && m_native)
        if (auto s = state_of_show_command(sw)) {
            set_state_bits(*s);
            backend().set_window_state(m_native, *s);
        }
    if (want == visible()) return;
    const Tracker alive(this);
    send(WM_SHOWWINDOW, want ? 1 : 0, 0);
    if (alive.deleted()) return;
    const bool activate = want && sw != SW_SHOWNA && sw != SW_SHOWNOACTIVATE && sw != SW_SHOWMINNOACTIVE;
    set_window_pos(m_handle, kNoWindow, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (want ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) |
                       (activate ? 0u : SWP_NOACTIVATE));
    accessible_changed(this, AccessibleChange::States);
}

bool Control::is_showing() const {
    const Control* c = this;
    while (c) {
        // One hidden ancestor up to the top-level window is enough to hide the control, though its
        // own WS_VISIBLE stays set. A chain that ends without a top-level window counts as not
        // showing.
        if (!c->visible() || c->m_destroyed) return false;
        if (c->is_top_level()) return true;
        c = c->m_parent;
    }
    return false;
}

void Control::set_enabled(bool e) {
    if (e == enabled()) return;
    if (e)
        m_style &= ~WS_DISABLED;
    else
        m_style |= WS_DISABLED;
    // The style bit is changed first, so a WM_ENABLE handler already sees the new enabled() value.
    send(WM_ENABLE, e ? 1 : 0, 0);
    if (!e) {
        auto& wm = WindowManager::instance();
        // A disabled control must not go on receiving keys or captured mouse input, so it gives up
        // both. Focus goes to no control, not to the next one.
        if (wm.focus() == this) wm.set_focus(nullptr);
        if (wm.capture() == this) wm.set_capture(nullptr);
    }
    invalidate();
}

// ---- Appearance -------------------------------------------------------------------------------------------

void Control::set_color(ColorRef c) {
    if (c == m_color) return;
    m_color = c;
    invalidate();
}

void Control::set_font(const LogFont& lf) {
    m_font = lf;
    invalidate();
}

void Control::set_font_color(ColorRef c) {
    m_font_color = c;
    invalidate();
}

void Control::set_transparent(bool v) {
    // Turning transparency off again leaves the parent's m_double_buffered set.
    m_transparent = v;
    // Drawing the parent under a transparent child is cheapest when the parent paints off-screen.
    if (v && m_parent) m_parent->m_double_buffered = true;
    invalidate();
}

void Control::set_alpha(std::uint8_t a) {
    // The value is kept even without a native window; only a control that has one passes it to the
    // backend.
    m_alpha = a;
    if (m_native) backend().set_window_alpha(m_native, a);
}

// ---- Focus and tab order ----------------------------------------------------------------------------------

void Control::set_tab_stop(bool v) {
    if (v)
        m_style |= WS_TABSTOP;
    else
        m_style &= ~WS_TABSTOP;
}

// Siblings at or after the position move up by one to make room. With orders 0, 1, 2, moving the
// last to 0 makes the others 1 and 2. Moving the first to 2 leaves 1 and 3 for the others, so the
// numbers can have gaps.
void Control::set_tab_order(int position) {
    if (m_parent)
        for (Control* s : m_parent->m_children)
            if (s != this && s->m_tab_order >= position) ++s->m_tab_order;
    m_tab_order = position;
}

void Control::set_focus() { WindowManager::instance().set_focus(this); }

bool Control::focused() const { return WindowManager::instance().focus() == this; }

// ---- Messages -----------------------------------------------------------------------------------------------

LRESULT Control::send(UINT msg, WPARAM wparam, LPARAM lparam) {
    if (m_destroyed) return 0;
    Message m{m_handle, msg, wparam, lparam};
    return dispatch(m);
}

void Control::post(UINT msg, WPARAM wparam, LPARAM lparam) {
    WindowManager::instance().post(m_handle, msg, wparam, lparam);
}

namespace {
// A handler that throws (a parent asked for its picture, whose caller carries on without it)
// still ends the dispatch: windows ended inside it are freed once the outermost one returns.
struct DispatchScope {
    WindowManager& wm;
    explicit DispatchScope(WindowManager& w) : wm(w) { wm.enter_dispatch(); }
    ~DispatchScope() { wm.leave_dispatch(); }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};
} // namespace

LRESULT Control::dispatch(Message& m) {
    const DispatchScope scope(WindowManager::instance());
    LRESULT result = 0;
    bool handled = false;
    const Tracker alive(this);
    if (m_handler) {
        MessageHandler h = m_handler; // the handler may replace itself while it runs
        handled = h(m, result);
    }
    if (!handled && alive.exists()) result = default_proc(m);
    return result;
}

// ---- Painting -------------------------------------------------------------------------------------------------

void Control::invalidate(bool erase) { WindowManager::instance().invalidate(this, client_rect(), erase, false); }

void Control::invalidate_rect(const Rect& r, bool erase) {
    WindowManager::instance().invalidate(this, r, erase, false);
}

void Control::invalidate_all(bool erase) { WindowManager::instance().invalidate(this, client_rect(), erase, true); }

void Control::update() {
    // This paints the whole top-level window, not just this control.
    if (Control* t = top_level()) WindowManager::instance().paint_top_level(t);
}

void Control::erase_background(DC& dc) {
    if (m_transparent && m_parent && !is_top_level()) {
        if (WindowManager::instance().erasing_first(*this, dc))
            paint_parent_under_first(*this, dc);
        else
            paint_parent_under(*this, dc);
        return;
    }
    if (m_color == platform::kNoColor) return;
    // Logical coordinates are the client's: a caller that shifted the viewport (a child painting
    // this window's picture under itself) gets the part it shifted to.
    dc.fill_rect(client_rect(), platform::Brush::solid(m_color));
}

void Control::paint_notify(DC& dc) {
    DC* prev = m_canvas_dc;
    m_canvas.set_font(m_font);
    m_canvas.set_font_color(m_font_color);
    m_canvas.set_brush_color(m_color == platform::kNoColor ? 0xFFFFFF : m_color);
    m_canvas.bind(&dc);
    m_canvas_dc = &dc;
    const Tracker alive(this);
    if (on_paint)
        on_paint(*this, dc);
    else
        paint_client(dc);
    if (alive.deleted()) return;
    m_canvas.bind(prev);
    m_canvas_dc = prev;
}

// ---- Default processing ----------------------------------------------------------------------------------------

void Control::mouse_notify(const Message& m) {
    MouseData d;
    d.keys = m.wparam;
    d.x = get_x_lparam(m.lparam);
    d.y = get_y_lparam(m.lparam);
    switch (m.msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: d.button = 1; break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: d.button = 2; break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: d.button = 3; break;
    default: break;
    }
    switch (m.msg) {
    case WM_MOUSEMOVE:
        if (on_mouse_move) on_mouse_move(*this, d);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (m.msg == WM_LBUTTONDOWN) m_pressed_left = true;
        if (on_mouse_down) on_mouse_down(*this, d);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const bool click = m.msg == WM_LBUTTONUP && m_pressed_left;
        if (m.msg == WM_LBUTTONUP) m_pressed_left = false;
        const Tracker alive(this);
        if (on_mouse_up) on_mouse_up(*this, d);
        if (click && alive.exists() && client_rect().contains({d.x, d.y}) && on_click) on_click(*this);
        break;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (m.msg == WM_LBUTTONDBLCLK) m_pressed_left = true;
        if (on_mouse_dblclk) on_mouse_dblclk(*this, d);
        break;
    default: break;
    }
}

void Control::key_notify(Message& m) {
    const unsigned shift = unsigned(WindowManager::instance().key_state_word() & (MK_SHIFT | MK_CONTROL | MK_ALT));
    switch (m.msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        int key = int(m.wparam);
        const Tracker alive(this);
        if (on_key_down) on_key_down(*this, key, shift);
        m.wparam = WPARAM(key);
        if (alive.deleted() || key != int(VK_TAB) || !m_tab_leaves || (shift & (MK_CONTROL | MK_ALT))) return;
        Control* form = nearest_form();
        if (form && form->m_tabulate) WindowManager::instance().tab_next(this, (shift & MK_SHIFT) != 0);
        break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        int key = int(m.wparam);
        if (on_key_up) on_key_up(*this, key, shift);
        m.wparam = WPARAM(key);
        break;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
        char ch = char(m.wparam & 0xFF);
        if (on_char) on_char(*this, ch, shift);
        m.wparam = WPARAM(static_cast<unsigned char>(ch));
        break;
    }
    default: break;
    }
}

LRESULT Control::default_proc(Message& m) {
    switch (m.msg) {
    case WM_PAINT: return handle_paint(m);
    case WM_ERASEBKGND: return handle_erase_background(m);
    case WM_PRINTCLIENT: return handle_print_client(m);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: mouse_notify(m); return 0;
    case WM_MOUSEWHEEL: return handle_mouse_wheel(m);
    case WM_MOUSELEAVE: return fire(on_mouse_leave);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: key_notify(m); return 0;
    case WM_SHOWWINDOW: return fire(m.wparam ? on_show : on_hide);
    case WM_WINDOWPOSCHANGED: return handle_pos_changed(m);
    case WM_SIZE: return fire(on_resize);
    case WM_MOVE: return fire(on_move);
    case WM_WINDOWPOSCHANGING: return handle_pos_changing(m);
    case WM_GETMINMAXINFO: return handle_min_max_info(m);
    case WM_SETTEXT: return handle_set_text(m);
    case WM_GETTEXT: return handle_get_text(m);
    case WM_GETTEXTLENGTH: return LRESULT(m_text.size());
    case WM_NCHITTEST: return HTCLIENT;
    case WM_SETCURSOR: return handle_set_cursor(m);
    case WM_DESTROY: return fire(on_destroy);
    case WM_CLOSE: return handle_close(m);
    default: return 0;
    }
}

void Control::set_hot(CoreKey, bool hot) {
    // Repeated reports of the same state end here, so hot_changed, which Button answers with a
    // repaint, runs only on a real change.
    if (hot == m_hot) return;
    m_hot = hot;
    hot_changed();
}

LRESULT Control::fire(const std::function<void(Control&)>& notification) {
    if (notification) notification(*this);
    return 0;
}

LRESULT Control::handle_paint(Message& m) {
    if (DC* dc = dc_of(m)) paint_notify(*dc);
    return 0;
}

LRESULT Control::handle_erase_background(Message& m) {
    // A child asking for this window's picture in a paint cycle gets the one it painted.
    if (DC* dc = dc_of(m); dc && !WindowManager::instance().draw_cycle_picture(this, *dc, false)) {
        if (on_erase_background)
            on_erase_background(*this, *dc);
        else
            erase_background(*dc);
    }
    // The background counts as dealt with even when a handler drew nothing.
    return 1;
}

LRESULT Control::handle_print_client(Message& m) {
    if (DC* dc = dc_of(m)) {
        if ((m.lparam & PRF_CLIENT) && WindowManager::instance().draw_cycle_picture(this, *dc, true)) return 0;
        const Tracker alive(this);
        if (m.lparam & PRF_ERASEBKGND) send(WM_ERASEBKGND, m.wparam, 0);
        if ((m.lparam & PRF_CLIENT) && alive.exists()) paint_notify(*dc);
    }
    return 0;
}

LRESULT Control::handle_mouse_wheel(Message& m) {
    if (on_mouse_wheel) {
        MouseData d;
        d.keys = m.wparam;
        // The wheel message carries screen coordinates, unlike the other mouse messages handled
        // here, so they are converted for the handler.
        Point p = screen_to_client({get_x_lparam(m.lparam), get_y_lparam(m.lparam)});
        d.x = p.x;
        d.y = p.y;
        on_mouse_wheel(*this, d);
    } else if (m_parent && !is_top_level()) {
        // The wheel goes up the chain until some window wants it, as DefWindowProc does.
        return m_parent->send(m.msg, m.wparam, m.lparam);
    }
    return 0;
}

LRESULT Control::handle_pos_changed(Message& m) {
    if (auto* wp = reinterpret_cast<const WindowPos*>(m.lparam)) {
        const Tracker alive(this);
        if (!(wp->flags & SWP_NOMOVE)) {
            Rect in = nonclient_insets();
            send(WM_MOVE, 0, make_lparam(m_bounds.left + in.left, m_bounds.top + in.top));
        }
        if (!(wp->flags & SWP_NOSIZE) && alive.exists()) send_size();
    }
    return 0;
}

LRESULT Control::handle_pos_changing(Message& m) {
    // A pure move skips the limits. The WindowPos is changed in place, which is how the sender
    // gets the limited size.
    if (auto* wp = reinterpret_cast<WindowPos*>(m.lparam); wp && !(wp->flags & SWP_NOSIZE)) {
        MinMaxInfo mmi{};
        send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (mmi.max_track.cx > 0) wp->cx = std::min(wp->cx, mmi.max_track.cx);
        if (mmi.max_track.cy > 0) wp->cy = std::min(wp->cy, mmi.max_track.cy);
        // The minimum is applied last and so wins a conflict: with a maximum of 100 and a minimum
        // of 150, a width of 120 becomes 100 and then 150.
        if (mmi.min_track.cx > 0) wp->cx = std::max(wp->cx, mmi.min_track.cx);
        if (mmi.min_track.cy > 0) wp->cy = std::max(wp->cy, mmi.min_track.cy);
    }
    return 0;
}

LRESULT Control::handle_min_max_info(Message& m) {
    if (auto* mmi = reinterpret_cast<MinMaxInfo*>(m.lparam)) {
        if (m_min.cx > 0) mmi->min_track.cx = m_min.cx;
        if (m_min.cy > 0) mmi->min_track.cy = m_min.cy;
        if (m_max.cx > 0) mmi->max_track.cx = m_max.cx;
        if (m_max.cy > 0) mmi->max_track.cy = m_max.cy;
        // A top-level window without a maximum of its own gets the general cap, while a child's
        // maximum stays 0, meaning unlimited.
        if (is_top_level()) {
            const Size cap = max_track_size();
            if (mmi->max_track.cx <= 0) mmi->max_track.cx = cap.cx;
            if (mmi->max_track.cy <= 0) mmi->max_track.cy = cap.cy;
        }
    }
    return 0;
}

LRESULT Control::handle_set_text(Message& m) {
    const char* s = reinterpret_cast<const char*>(m.lparam);
    m_text = s ? s : "";
    // The text is stored in the ANSI code page, but the native caption takes UTF-8.
    if (m_native) backend().set_window_caption(m_native, platform::ansi_to_utf8(m_text));
    invalidate();
    return 1;
}

LRESULT Control::handle_get_text(Message& m) {
    char* buf = reinterpret_cast<char*>(m.lparam);
    // A size of 0 must stop here, as the subtraction below would wrap around to a huge count.
    if (!buf || m.wparam == 0) return 0;
    // The size includes the terminator. Text of 6 bytes in a buffer of 5 copies 4, adds the zero
    // byte and returns 4.
    std::size_t n = std::min<std::size_t>(m_text.size(), m.wparam - 1);
    std::memcpy(buf, m_text.data(), n);
    buf[n] = 0;
    return LRESULT(n);
}

LRESULT Control::handle_set_cursor(Message&) {
    // A cursor set on a window holds over its children that have none of their own.
    int idc = 0;
    for (const Control* c = this; c && !idc; c = c->is_top_level() ? nullptr : c->m_parent) idc = c->m_cursor;
    // The class cursor is used only when neither the control nor its ancestors up to the top-level
    // window set one, so a form's cursor beats the class cursor of its children.
    if (!idc) idc = m_class.cursor;
    toolkit::set_cursor(idc ? idc : IDC_ARROW);
    return 1;
}

LRESULT Control::handle_close(Message&) {
    bool accept = true;
    const Tracker alive(this);
    if (on_close) on_close(*this, accept);
    if (accept && alive.exists()) destroy();
    return 0;
}

DC& Control::measure_dc() const {
    // Text measures as it is drawn, at the screen scale, which may change while the window lives.
    if (m_measure && m_measure->scale() != platform::draw_scale()) m_measure.reset();
    if (!m_measure || !(m_measure_font == m_font)) {
        if (!m_measure) m_measure = DC::create_memory(1, 1);
        m_measure->select_font(platform::Font(m_font));
        m_measure_font = m_font;
    }
    return *m_measure;
}

} // namespace toolkit
