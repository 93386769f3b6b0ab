#include "toolkit/Splitter.h"

#include "toolkit/Api.h"
#include "toolkit/Tracker.h"
#include "toolkit/WindowManager.h"

#include <algorithm>

namespace toolkit {

namespace {

constexpr int kThickness = 4;
using platform::kSysBtnFace;
using platform::kSysBtnHighlight;
using platform::kSysBtnShadow;

const WindowClass& splitter_class() {
    auto& wm = WindowManager::instance();
    if (const WindowClass* c = wm.find_class(kSplitterClass)) return *c;
    wm.register_class({std::string(kSplitterClass), 0, 0, kSysBtnFace, false});
    return *wm.find_class(kSplitterClass);
}

bool same_axis(Align a, Align b) {
    auto horizontal = [](Align x) { return x == Align::Left || x == Align::Right; };
    auto vertical = [](Align x) { return x == Align::Top || x == Align::Bottom; };
    return (horizontal(a) && horizontal(b)) || (vertical(a) && vertical(b));
}

} // namespace

Splitter::Splitter(Control* parent)
    : Control(parent, splitter_class(), WS_VISIBLE | (parent ? WS_CHILD : WS_POPUP), 0) {}

Splitter* new_splitter(Control* parent, int min_prev, int min_next) {
    auto s = std::unique_ptr<Splitter>(new Splitter(parent));
    auto* raw = static_cast<Splitter*>(WindowManager::instance().adopt(std::move(s)));
    raw->set_min_prev(min_prev);
    raw->set_min_next(min_next);
    raw->set_bounds({0, 0, kThickness, kThickness});
    if (parent) parent->invalidate_rect(raw->bounds(), true);
    return raw;
}

Control* Splitter::sized_control() const {
    const Control* p = parent();
    if (!p || align() == Align::None || align() == Align::Client) return nullptr;
    const auto& kids = p->children();
    auto me = std::find(kids.begin(), kids.end(), this);
    for (auto it = std::make_reverse_iterator(me); it != kids.rend(); ++it) {
        Control* k = *it;
        if (!k->is_top_level() && !k->is_destroyed() && k->visible() && k->align() == align()) return k;
    }
    return nullptr;
}

int Splitter::room_for_rest() const {
    const Control* p = parent();
    if (!p) return 0;
    const bool h = horizontal();
    const Rect mg = p->margins();
    const int b = p->spacing();
    int rest = (h ? p->client_size().cx - mg.left - mg.right : p->client_size().cy - mg.top - mg.bottom) - b;
    for (const Control* k : p->children())
        if (!k->is_top_level() && !k->is_destroyed() && k->visible() && same_axis(k->align(), align()))
            rest -= (h ? k->width() : k->height()) + b;
    return rest;
}

void Splitter::end_drag(bool cancel) {
    if (!m_dragging) return;
    m_dragging = false;
    if (cancel)
        if (Control* c = control_from(m_sized)) horizontal() ? c->set_width(m_start_size) : c->set_height(m_start_size);
    if (get_capture() == handle()) release_capture();
    if (focused()) {
        Control* prev = control_from(m_prev_focus);
        if (prev && prev->is_showing() && prev->enabled()) prev->set_focus();
        if (focused()) WindowManager::instance().set_focus(nullptr);
    }
}

LRESULT Splitter::default_proc(Message& m) {
    const Point p{get_x_lparam(m.lparam), get_y_lparam(m.lparam)};
    switch (m.msg) {
    case WM_LBUTTONDOWN: {
        const Tracker alive(this);
        Control::default_proc(m);
        Control* c = alive.deleted() ? nullptr : sized_control();
        if (!c) return 0;
        m_dragging = true;
        m_sized = c->handle();
        m_start = client_to_screen(p);
        m_start_size = horizontal() ? c->width() : c->height();
        m_prev_focus = get_focus();
        toolkit::set_capture(handle());
        set_focus(); // for Escape
        return 0;
    }
    case WM_MOUSEMOVE: {
        Control::default_proc(m);
        Control* c = m_dragging ? control_from(m_sized) : nullptr;
        if (!c) return 0;
        const Point s = client_to_screen(p);
        int d = horizontal() ? s.x - m_start.x : s.y - m_start.y;
        if (align() == Align::Right || align() == Align::Bottom) d = -d;
        const int now = horizontal() ? c->width() : c->height();
        // What the rest of the parent has now, with the control at its present size.
        const int most = now + room_for_rest() - m_min_next;
        const int size = std::max({m_start_size + d > most ? most : m_start_size + d, m_min_prev, 0});
        if (size != now) horizontal() ? c->set_width(size) : c->set_height(size);
        return 0;
    }
    case WM_LBUTTONUP: end_drag(false); return Control::default_proc(m);
    case WM_CAPTURECHANGED:
        if (m_dragging && m.lparam != LPARAM(to_wparam(handle()))) end_drag(false);
        return 0;
    case WM_KEYDOWN:
        if (m_dragging && m.wparam == VK_ESCAPE) {
            m.wparam = 0; // used up: no character follows
            end_drag(true);
            return 0;
        }
        return Control::default_proc(m);
    case WM_KILLFOCUS: return 0;
    case WM_SETCURSOR:
        if (cursor() == 0 && align() != Align::None && align() != Align::Client) {
            toolkit::set_cursor(horizontal() ? IDC_SIZEWE : IDC_SIZENS);
            return 1;
        }
        return Control::default_proc(m);
    default: return Control::default_proc(m);
    }
}

void Splitter::paint_client(DC& dc) {
    const Rect r = client_rect();
    dc.fill_rect(r, platform::Brush::solid(kSysBtnFace));
    if (r.width() < 2 || r.height() < 2) return;
    const auto shadow = platform::Brush::solid(kSysBtnShadow), light = platform::Brush::solid(kSysBtnHighlight);
    dc.fill_rect({r.left, r.top, r.right, r.top + 1}, shadow);
    dc.fill_rect({r.left, r.top, r.left + 1, r.bottom}, shadow);
    dc.fill_rect({r.left + 1, r.bottom - 1, r.right, r.bottom}, light);
    dc.fill_rect({r.right - 1, r.top + 1, r.right, r.bottom}, light);
}

} // namespace toolkit
