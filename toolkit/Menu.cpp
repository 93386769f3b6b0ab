#include "toolkit/Menu.h"

#include "platform/SystemColors.h"
#include "toolkit/Api.h"
#include "toolkit/Tracker.h"
#include "toolkit/WindowManager.h"

#include <algorithm>

namespace toolkit {

namespace {

using platform::rgb;

// The Windows 10 popup menu.
constexpr int kFrame = 3;      // one-pixel border and two of padding
constexpr int kGutter = 28;    // the check-mark column
constexpr int kTextRight = 28; // room right of the text (where submenu arrows go)
constexpr int kAccelGap = 24;  // between the longest label and the accelerator column
constexpr int kItemPad = 9;    // item height over the text height
constexpr int kSeparatorHeight = 9;
constexpr ColorRef kBack = rgb(0xF2, 0xF2, 0xF2);
constexpr ColorRef kBorder = rgb(0xCC, 0xCC, 0xCC);
constexpr ColorRef kHot = rgb(0x91, 0xC9, 0xF7);
constexpr ColorRef kSeparator = rgb(0xD7, 0xD7, 0xD7);
using platform::kSysGrayText;
using platform::kSysMenuText;

const WindowClass& menu_class() {
    auto& wm = WindowManager::instance();
    if (const WindowClass* c = wm.find_class(kPopupMenuClass)) return *c;
    wm.register_class({std::string(kPopupMenuClass), CS_DROPSHADOW | CS_SAVEBITS, IDC_ARROW, kBack, false});
    return *wm.find_class(kPopupMenuClass);
}

// An item's text is "label\taccelerator": the label with '&' marking its mnemonic ("&&" is an
// ampersand), the accelerator shown in a column of its own.
struct ItemText {
    std::string label; // as shown: the '&' marks taken out
    std::string_view accel;
};

ItemText split_item_text(std::string_view text) {
    ItemText out;
    const std::size_t tab = text.find('\t');
    const std::string_view label = text.substr(0, tab);
    if (tab != std::string_view::npos) out.accel = text.substr(tab + 1);
    // Windows 10 shows no mnemonic underline in a menu opened with the mouse.
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && ++i >= label.size()) break;
        out.label.push_back(label[i]);
    }
    return out;
}

} // namespace

PopupMenu::PopupMenu(Control* owner) : Control(owner, menu_class(), WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST) {}

PopupMenu::~PopupMenu() = default;

PopupMenu* new_popup_menu(Control* owner) {
    auto p = std::unique_ptr<PopupMenu>(new PopupMenu(owner));
    auto* raw = static_cast<PopupMenu*>(WindowManager::instance().adopt(std::move(p)));
    raw->set_font(LogFont{}); // menus use the system's font, not their owner's
    return raw;
}

// ---- Items --------------------------------------------------------------------------------------

int PopupMenu::append(UINT id, std::string_view text, UINT flags) {
    m_items.push_back({id, std::string(text), flags});
    if (m_open) {
        set_size(layout_size().cx, layout_size().cy);
        invalidate();
    }
    return item_count() - 1;
}

UINT PopupMenu::item_id(int pos) const { return pos >= 0 && pos < item_count() ? m_items[std::size_t(pos)].id : 0; }
std::string PopupMenu::item_text(int pos) const {
    return pos >= 0 && pos < item_count() ? m_items[std::size_t(pos)].text : std::string();
}
bool PopupMenu::item_checked(int pos) const {
    return pos >= 0 && pos < item_count() && (m_items[std::size_t(pos)].flags & MF_CHECKED);
}
bool PopupMenu::item_separator(int pos) const {
    return pos >= 0 && pos < item_count() && (m_items[std::size_t(pos)].flags & MF_SEPARATOR);
}
bool PopupMenu::item_enabled(int pos) const {
    return pos >= 0 && pos < item_count() &&
           !(m_items[std::size_t(pos)].flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR));
}

int PopupMenu::find(UINT item, UINT by) const {
    if (by & MF_BYPOSITION) return int(item) < item_count() ? int(item) : -1;
    for (int i = 0; i < item_count(); ++i)
        if (!item_separator(i) && m_items[std::size_t(i)].id == item) return i;
    return -1;
}

bool PopupMenu::check_item(UINT item, bool checked, UINT by) {
    const int i = find(item, by);
    if (i < 0) return false;
    auto& f = m_items[std::size_t(i)].flags;
    f = checked ? f | MF_CHECKED : f & ~MF_CHECKED;
    invalidate();
    return true;
}

bool PopupMenu::enable_item(UINT item, bool enabled, UINT by) {
    const int i = find(item, by);
    if (i < 0) return false;
    auto& f = m_items[std::size_t(i)].flags;
    f = enabled ? f & ~(MF_GRAYED | MF_DISABLED) : f | MF_GRAYED;
    if (!enabled && m_hot == i) set_hot(-1);
    invalidate();
    return true;
}

// ---- Layout -------------------------------------------------------------------------------------

int PopupMenu::item_height(int pos) const {
    return item_separator(pos) ? kSeparatorHeight : measure_dc().text_metrics().height + kItemPad;
}

Size PopupMenu::layout_size() const {
    const Columns c = columns();
    int h = 0;
    for (int i = 0; i < item_count(); ++i) h += item_height(i);
    const int accel = c.accel > 0 ? kAccelGap + c.accel : 0;
    return {2 * kFrame + kGutter + c.label + accel + kTextRight, 2 * kFrame + h};
}

PopupMenu::Columns PopupMenu::columns() const {
    Columns c;
    platform::DC& dc = measure_dc();
    for (int i = 0; i < item_count(); ++i) {
        if (item_separator(i)) continue;
        const ItemText t = split_item_text(m_items[std::size_t(i)].text);
        if (!t.label.empty()) c.label = std::max(c.label, dc.text_extent(t.label).cx);
        if (!t.accel.empty()) c.accel = std::max(c.accel, dc.text_extent(t.accel).cx);
    }
    return c;
}

Rect PopupMenu::item_rect(int pos) const {
    if (pos < 0 || pos >= item_count()) return {};
    int y = kFrame;
    for (int i = 0; i < pos; ++i) y += item_height(i);
    return {kFrame, y, client_size().cx - kFrame, y + item_height(pos)};
}

int PopupMenu::item_at(Point p) const {
    for (int i = 0; i < item_count(); ++i)
        if (item_rect(i).contains(p)) return item_separator(i) ? -1 : i;
    return -1;
}

// ---- Opening and closing ------------------------------------------------------------------------

bool PopupMenu::track(Point at, UINT flags) {
    if (m_open || m_items.empty()) return false;
    const Size s = layout_size();
    int x = at.x, y = at.y;
    if (flags & TPM_RIGHTALIGN)
        x -= s.cx;
    else if (flags & TPM_CENTERALIGN)
        x -= s.cx / 2;
    if (flags & TPM_BOTTOMALIGN)
        y -= s.cy;
    else if (flags & TPM_VCENTERALIGN)
        y -= s.cy / 2;
    // On the screen under the point (the first one when none is), flipped above the point when
    // it does not fit below, as Windows places menus.
    std::vector<Rect> screens = screen_rects();
    Rect scr = screens.empty() ? Rect{} : screens.front();
    for (const Rect& r : screens)
        if (r.contains(at)) scr = r;
    if (!scr.is_empty()) {
        if (y + s.cy > scr.bottom && at.y - s.cy >= scr.top) y = at.y - s.cy;
        x = std::max(scr.left, std::min(x, scr.right - s.cx));
        y = std::max(scr.top, std::min(y, scr.bottom - s.cy));
    }
    m_track_flags = flags;
    m_hot = -1;
    m_open = true;
    m_prev_focus = get_focus();
    const Tracker alive(this);
    set_bounds(Rect::from_xywh(x, y, s.cx, s.cy));
    show(SW_SHOWNA);
    if (alive.deleted() || !m_open) return false;
    invalidate();
    set_focus();
    toolkit::set_capture(handle());
    return m_open;
}

void PopupMenu::end(bool restore_focus) {
    if (!m_open) return;
    m_open = false;
    m_hot = -1;
    const Tracker alive(this);
    if (get_capture() == handle()) release_capture();
    if (restore_focus && focused()) give_focus_back();
    if (alive.exists()) set_visible(false);
}

void PopupMenu::give_focus_back() {
    Control* prev = control_from(m_prev_focus);
    if (prev && prev != this && prev->is_showing() && prev->enabled()) prev->set_focus();
    // A closed menu never keeps the focus: keys sent to it would be lost.
    if (focused()) WindowManager::instance().set_focus(nullptr);
}

void PopupMenu::close() { end(true); }

void PopupMenu::choose(int pos) {
    if (!item_enabled(pos)) return;
    const UINT id = item_id(pos);
    const Tracker alive(this), owner(parent());
    end(true);
    if (Control* o = owner.control()) o->send(WM_COMMAND, WPARAM(std::uint16_t(id)), 0);
    if (alive.deleted() || !on_item) return;
    auto handler = on_item;
    handler(*this, pos);
}

void PopupMenu::set_hot(int pos) {
    if (pos == m_hot) return;
    m_hot = pos;
    invalidate();
}

void PopupMenu::highlight_item(int pos) {
    if (!m_open || pos < 0 || pos >= item_count() || item_separator(pos)) return;
    set_hot(pos);
}

void PopupMenu::step_hot(int dir) {
    const int n = item_count();
    int i = m_hot;
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
        if (item_enabled(i)) {
            set_hot(i);
            return;
        }
    }
}

// ---- Messages -----------------------------------------------------------------------------------

LRESULT PopupMenu::default_proc(Message& m) {
    const Point p{get_x_lparam(m.lparam), get_y_lparam(m.lparam)};
    switch (m.msg) {
    case WM_MOUSEMOVE:
        if (m_open) set_hot(item_at(p));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: handle_press(p); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: handle_release(m.msg, p); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: handle_key(m); return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: return 0;
    case WM_DESTROY:
        end(true); // the owner goes while the menu is open: close it while everything still stands
        return Control::default_proc(m);
    case WM_KILLFOCUS:
        // The focus went elsewhere (another window, the form left): the menu goes too, and the
        // focus stays where it went.
        end(false);
        return 0;
    case WM_SETFOCUS:
        // A form that is activated again gives the focus to the control that had it last; while
        // the menu is closed that is the control the menu took it from.
        if (!m_open) give_focus_back();
        return 0;
    case WM_CAPTURECHANGED:
        m_eat_release = false;
        if (m_open && m.lparam != LPARAM(to_wparam(handle()))) close();
        return 0;
    default: return Control::default_proc(m);
    }
}

void PopupMenu::handle_press(Point p) {
    if (!m_open) return;
    if (client_rect().contains(p)) {
        set_hot(item_at(p));
        return;
    }
    // A press outside closes the menu and is used up by it, release and all: the window under
    // the pointer must not see half a click.
    const Tracker alive(this);
    close();
    if (alive.deleted()) return;
    m_eat_release = true;
    toolkit::set_capture(handle());
}

void PopupMenu::handle_release(UINT msg, Point p) {
    if (m_eat_release) {
        m_eat_release = false;
        release_capture();
        return;
    }
    const bool tracks = msg == WM_LBUTTONUP || (m_track_flags & TPM_RIGHTBUTTON);
    if (m_open && tracks) {
        if (const int i = item_at(p); i >= 0) choose(i);
    }
}

void PopupMenu::handle_key(Message& m) {
    const WPARAM vk = m.wparam;
    m.wparam = 0; // every key is the menu's while it is open: no character follows
    if (!m_open) return;
    if (vk == VK_DOWN)
        step_hot(1);
    else if (vk == VK_UP)
        step_hot(-1);
    else if (vk == VK_HOME) {
        m_hot = -1;
        step_hot(1);
    } else if (vk == VK_END) {
        m_hot = -1;
        step_hot(-1);
    } else if (vk == VK_RETURN) {
        if (m_hot >= 0) choose(m_hot);
    } else if (vk == VK_ESCAPE || vk == VK_MENU || vk == VK_F10)
        close();
}

// ---- Painting -----------------------------------------------------------------------------------

void PopupMenu::paint_client(DC& dc) {
    const Rect r = client_rect();
    dc.fill_rect(r, platform::Brush::solid(kBack));
    dc.frame_rect(r, platform::Brush::solid(kBorder));
    dc.select_font(platform::Font(font()));
    dc.set_bk_mode(platform::TRANSPARENT);
    const int th = dc.text_metrics().height;
    const Columns cols = columns();
    for (int i = 0; i < item_count(); ++i) {
        const Rect ir = item_rect(i);
        if (item_separator(i)) {
            const int y = ir.top + ir.height() / 2;
            dc.fill_rect({ir.left + kGutter, y, ir.right, y + 1}, platform::Brush::solid(kSeparator));
            continue;
        }
        if (i == m_hot) dc.fill_rect(ir, platform::Brush::solid(kHot));
        const ColorRef ink = item_enabled(i) ? kSysMenuText : kSysGrayText;
        if (item_checked(i)) {
            // A check mark two pixels thick, 7 × 6, centred in the gutter.
            const int cx = ir.left + (kGutter - 7) / 2, cy = ir.top + (ir.height() - 6) / 2;
            static constexpr int kRise[7] = {2, 3, 4, 3, 2, 1, 0};
            for (int k = 0; k < 7; ++k)
                dc.fill_rect({cx + k, cy + kRise[k], cx + k + 1, cy + kRise[k] + 2}, platform::Brush::solid(ink));
        }
        dc.set_text_color(ink);
        const ItemText t = split_item_text(m_items[std::size_t(i)].text);
        const int ty = ir.top + (ir.height() - th) / 2;
        dc.text_out(ir.left + kGutter, ty, t.label);
        if (!t.accel.empty()) dc.text_out(ir.left + kGutter + cols.label + kAccelGap, ty, t.accel);
    }
}

} // namespace toolkit
