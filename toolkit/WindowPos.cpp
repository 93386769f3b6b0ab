// SetWindowPos and the geometry calls built on it: frame metrics, moves and resizes, z-order,
// size limits.

#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/Tracker.h"
#include "toolkit/WindowManager.h"

#include <algorithm>

namespace toolkit {

Rect nonclient_metrics(std::uint32_t style, std::uint32_t ex_style, bool top_level) {
    Rect r{};
    auto add = [&r](int n) {
        r.left += n;
        r.top += n;
        r.right += n;
        r.bottom += n;
    };
    // Windows 10 at 96 DPI: a sizing frame is 4 pixels plus the 4-pixel padded border on
    // top-level windows, a dialog frame 3, a plain border 1; the caption is 23 high, and so is
    // a tool window's small caption (Windows 10 draws both 22 high plus the border line). A
    // sizable captioned form thus has 8, 31, 8, 8.
    if (style & WS_THICKFRAME)
        add(top_level ? 8 : 4);
    else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME))
        add(3);
    else if (style & WS_BORDER)
        add(1);
    if ((style & WS_CAPTION) == WS_CAPTION)
        r.top += (ex_style & WS_EX_TOOLWINDOW) ? get_system_metrics(SM_CYSMCAPTION) : get_system_metrics(SM_CYCAPTION);
    if (ex_style & WS_EX_CLIENTEDGE) add(2);
    if (ex_style & WS_EX_STATICEDGE) add(1);
    return r;
}

namespace {

bool contains_focus(const Control* c, const Control* focus) {
    return focus && (focus == c || c->is_ancestor_of(focus));
}

void reorder(Control* c, HWND after, std::vector<Control*>& siblings) {
    auto it = std::find(siblings.begin(), siblings.end(), c);
    if (it == siblings.end()) return;
    siblings.erase(it);
    if (after == HWND_BOTTOM) {
        siblings.insert(siblings.begin(), c);
        return;
    }
    Control* ref =
        (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) ? nullptr : control_from(after);
    auto pos = ref ? std::find(siblings.begin(), siblings.end(), ref) : siblings.end();
    // Insert-after names the window that stays above: ours goes right below it.
    siblings.insert(pos, c);
}

void keep_unchanged_parts(WindowPos& wp, const Rect& old) {
    if (wp.flags & SWP_NOMOVE) {
        wp.x = old.left;
        wp.y = old.top;
    }
    if (wp.flags & SWP_NOSIZE) {
        wp.cx = old.width();
        wp.cy = old.height();
    }
}

// What no top-level window gets past, whatever its handler and limits said: a size the windowing
// system could not show (nor the back buffer hold), a position X11 would wrap around.
void hold_to_screen_limits(WindowPos& wp) {
    const Size cap = max_track_size();
    wp.cx = std::min(wp.cx, cap.cx);
    wp.cy = std::min(wp.cy, cap.cy);
    wp.x = std::clamp(wp.x, -kMaxWindowCoordinate, kMaxWindowCoordinate);
    wp.y = std::clamp(wp.y, -kMaxWindowCoordinate, kMaxWindowCoordinate);
}

} // namespace

bool set_window_pos(HWND h, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    auto& wm = WindowManager::instance();
    Control* c = wm.from_handle(h);
    if (!c) return false;
    const CoreKey key;
    auto rec = [&key](Control* w) -> WindowRecord& { return w->record(key); };
    wm.enter_dispatch();
    const Rect old = c->bounds();
    WindowPos wp{h, insert_after, x, y, cx, cy, flags};
    keep_unchanged_parts(wp, old);
    const Rect asked = Rect::from_xywh(wp.x, wp.y, std::max(0, wp.cx), std::max(0, wp.cy));
    // The size limits are applied by the default processing of this message, after the
    // window's own handler has had its say, so that they bind what the handler asks for too.
    const Tracker alive(c);
    if (!(flags & SWP_NOSENDCHANGING)) c->send(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (alive.deleted()) {
        wm.leave_dispatch();
        return false;
    }
    keep_unchanged_parts(wp, old); // a handler may have set SWP_NOMOVE / SWP_NOSIZE to cancel that part
    if (c->is_top_level()) hold_to_screen_limits(wp);
    const Rect nb = Rect::from_xywh(wp.x, wp.y, std::max(0, wp.cx), std::max(0, wp.cy));
    const bool moved = nb.left != old.left || nb.top != old.top;
    const bool sized = nb.width() != old.width() || nb.height() != old.height();
    const bool was_visible = c->visible();
    const bool show = (wp.flags & SWP_SHOWWINDOW) && !was_visible;
    const bool hide = (wp.flags & SWP_HIDEWINDOW) && was_visible;
    bool zchanged = false;
    Control* parent = c->parent();
    // Hiding never moves a window in the z-order: the element base hides its new windows with
    // 0x293 and insert-after 0 and expects them to stay where they were made.
    if (!(wp.flags & (SWP_NOZORDER | SWP_HIDEWINDOW)) && parent) {
        auto before = rec(parent).m_children;
        reorder(c, wp.insert_after, rec(parent).m_children);
        zchanged = before != rec(parent).m_children;
    }
    rec(c).m_bounds = nb;
    if (show) rec(c).m_style |= WS_VISIBLE;
    if (hide) {
        rec(c).m_style &= ~WS_VISIBLE;
        if (contains_focus(c, wm.focus())) wm.set_focus(nullptr);
        if (contains_focus(c, wm.capture())) wm.set_capture(nullptr);
    }

    if (c->is_top_level()) {
        // What the user did to the native window stands, unless a limit or handler changed it.
        if ((flags & kSwpFromNative) ? nb != asked : (moved || sized)) wm.native_sync_bounds(c);
        if (rec(c).m_native && (show || hide)) backend().set_window_visible(rec(c).m_native, show);
        if (sized || show) c->invalidate_all(true);
        if (show && !(wp.flags & SWP_NOACTIVATE) && c->is_form()) {
            if (rec(c).m_native) backend().activate_window(rec(c).m_native);
            wm.activate(c);
        }
        if (hide && wm.active_form() == c) wm.deactivate(c);
    } else if (parent && !(wp.flags & SWP_NOREDRAW) && (moved || sized || show || hide || zchanged)) {
        if (was_visible) parent->invalidate_rect(old, true);
        if (c->visible()) parent->invalidate_rect(nb, true);
    }
    if (sized) c->realign();
    if (parent && !c->is_top_level() && c->align() != Align::None && (sized || show || hide)) parent->realign();

    if (moved || sized || show || hide || zchanged) {
        WindowPos changed = wp;
        changed.flags = wp.flags | (moved ? 0u : SWP_NOMOVE) | (sized ? 0u : SWP_NOSIZE);
        c->send(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
    }
    wm.leave_dispatch();
    return true;
}

bool move_window(HWND h, int x, int y, int cx, int cy, bool repaint) {
    return set_window_pos(h, kNoWindow, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

bool get_window_rect(HWND h, Rect& r) {
    Control* c = control_from(h);
    if (!c) return false;
    Rect in = c->nonclient_insets();
    Point o = c->client_to_screen({-in.left, -in.top});
    r = Rect::from_xywh(o.x, o.y, c->width(), c->height());
    return true;
}

bool get_client_rect(HWND h, Rect& r) {
    Control* c = control_from(h);
    if (!c) return false;
    r = c->client_rect();
    return true;
}

bool client_to_screen(HWND h, Point& p) {
    Control* c = control_from(h);
    if (!c) return false;
    p = c->client_to_screen(p);
    return true;
}

bool screen_to_client(HWND h, Point& p) {
    Control* c = control_from(h);
    if (!c) return false;
    p = c->screen_to_client(p);
    return true;
}

} // namespace toolkit
