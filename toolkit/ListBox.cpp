/*
 * Draws and runs a list box whose parts are all computed on demand from the item vector, the
 * current index, the top index and the client size; no rectangle is stored. Messages enter through
 * default_proc, which passes each to a handler. Input handlers go through select_by_user,
 * scroll_to and notify, while program messages change the state directly and send no notification.
 * Handlers that may shrink the scroll range pull the top index back to max_top(). Notifications
 * and base handlers can run outside code that deletes the list, so a Tracker is checked before
 * members are touched again.
 */
#include "toolkit/ListBox.h"

#include "platform/SystemColors.h"
#include "toolkit/Api.h"
#include "toolkit/Tracker.h"
#include "toolkit/WindowManager.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace toolkit {

namespace {

using platform::rgb;

// Serves both as the width of the bar and as the full height of its arrow buttons.
constexpr int kBarWidth = 17; // SM_CXVSCROLL
// Also the shortest track that gets a thumb: below this thumb_rect returns an empty rectangle.
constexpr int kMinThumb = 8;
constexpr int kTextX = 2;
using platform::kSysGrayText;
using platform::kSysHighlight;
using platform::kSysHighlightText;
using platform::kSysWindow;
using platform::kSysWindowText;
// The Windows 10 scroll bar.
constexpr ColorRef kTrack = rgb(0xF0, 0xF0, 0xF0);
constexpr ColorRef kThumb = rgb(0xCD, 0xCD, 0xCD);
constexpr ColorRef kThumbDragged = rgb(0x60, 0x60, 0x60);
constexpr ColorRef kArrow = rgb(0x60, 0x60, 0x60);
// The Windows 10 themed list box border (the edge's inner pixel is the list's colour).
constexpr ColorRef kEdgeBorder = rgb(0x82, 0x87, 0x90);

// Registers the class on first use. The second lookup matters because the returned reference must
// be to the manager's entry, not to the temporary passed to register_class.
const WindowClass& list_box_class() {
    auto& wm = WindowManager::instance();
    if (const WindowClass* c = wm.find_class(kListBoxClass)) return *c;
    wm.register_class({std::string(kListBoxClass), CS_DBLCLKS, IDC_ARROW, kSysWindow, true});
    return *wm.find_class(kListBoxClass);
}

// lstrcmpi-like order for LBS_SORT.
bool less_nocase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Stacks four one-pixel rows of widths 1, 3, 5 and 7 around the box's centre. Both directions
// cover the rows cy - 2 to cy + 1; only the end that holds the tip differs.
void arrow(DC& dc, const Rect& box, bool up) {
    const int cx = box.left + box.width() / 2, cy = box.top + box.height() / 2;
    const auto b = platform::Brush::solid(kArrow);
    for (int i = 0; i < 4; ++i) {
        const int y = up ? cy - 2 + i : cy + 1 - i;
        dc.fill_rect({cx - i, y, cx + i + 1, y + 1}, b);
    }
}

} // namespace

ListBox::ListBox(Control* parent, std::uint32_t style) : Control(parent, list_box_class(), style, WS_EX_CLIENTEDGE) {}

ListBox::~ListBox() = default;

ListBox* new_list_box(Control* parent, std::uint32_t style) {
    style |= WS_VISIBLE | WS_TABSTOP;
    if (parent) style |= WS_CHILD;
    // The constructor is private and open to this friend function, so make_unique could not call
    // it. Ownership moves to the window manager in adopt, and the pointer returned to the caller
    // does not own the list.
    auto l = std::unique_ptr<ListBox>(new ListBox(parent, style));
    ListBox* raw = static_cast<ListBox*>(WindowManager::instance().adopt(std::move(l)));
    raw->set_bounds({0, 0, 120, 97});
    if (parent) parent->invalidate_rect(raw->bounds(), true);
    return raw;
}

// ---- Geometry -----------------------------------------------------------------------------------

int ListBox::item_height() const {
    // A height set by LB_SETITEMHEIGHT wins over the font's. The result is at least 1 because the
    // geometry divides by it.
    return m_item_height > 0 ? m_item_height : std::max(1, measure_dc().text_metrics().height);
}

int ListBox::visible_rows() const { return std::max(1, client_size().cy / item_height()); }

// Uses the unclamped quotient, unlike visible_rows: in a client area lower than one row even a
// single item brings up the bar.
bool ListBox::scroll_bar_shown() const { return count() > client_size().cy / item_height(); }

// The top index at which the last item sits in the last full row. With 20 items and 5 rows it is
// 15; it is 0 when everything fits.
int ListBox::max_top() const { return std::max(0, count() - visible_rows()); }

Rect ListBox::item_rect(int index) const {
    const int w = client_size().cx - (scroll_bar_shown() ? kBarWidth : 0);
    // Negative for items scrolled off above the top, so callers can get a rectangle outside the
    // client area.
    const int y = (index - m_top) * item_height();
    return {0, y, w, y + item_height()};
}

int ListBox::item_at(Point p) const {
    const Size cs = client_size();
    // The bar lies inside the client area, so its columns have to be ruled out here or a click on
    // it would hit an item.
    if (p.x < 0 || p.y < 0 || p.y >= cs.cy || p.x >= cs.cx - (scroll_bar_shown() ? kBarWidth : 0)) return -1;
    const int i = m_top + p.y / item_height();
    return i < count() ? i : -1;
}

Rect ListBox::scroll_bar_rect() const {
    if (!scroll_bar_shown()) return {};
    const Size cs = client_size();
    return {cs.cx - kBarWidth, 0, cs.cx, cs.cy};
}

Rect ListBox::up_arrow_rect() const {
    const Rect bar = scroll_bar_rect();
    // Capped at half the bar so that the two arrows cannot overlap: a bar 20 high gets two arrows
    // of 10.
    return {bar.left, bar.top, bar.right, bar.top + std::min(kBarWidth, bar.height() / 2)};
}

Rect ListBox::down_arrow_rect() const {
    const Rect bar = scroll_bar_rect();
    return {bar.left, bar.bottom - std::min(kBarWidth, bar.height() / 2), bar.right, bar.bottom};
}

// The thumb's share of the track is the visible share of the items, and its offset is the top
// index's share of the free room. With a track of 60, 5 rows and 20 items the thumb is 15 high and
// the room 45; a top index of 5 out of 15 puts it 15 below the track's top. handle_mouse_move does
// the reverse sum.
Rect ListBox::thumb_rect() const {
    const Rect bar = scroll_bar_rect();
    const int track_top = up_arrow_rect().bottom, track = down_arrow_rect().top - track_top;
    // Besides hiding a thumb that has no space, this keeps the bounds of the clamp below in order,
    // since std::clamp needs its low bound not above the high one.
    if (bar.is_empty() || track < kMinThumb) return {};
    const int thumb = std::clamp(track * visible_rows() / std::max(1, count()), kMinThumb, track);
    const int room = track - thumb;
    const int y = track_top + (max_top() ? room * m_top / max_top() : 0);
    return {bar.left + 1, y, bar.right - 1, y + thumb};
}

// ---- Items and selection ------------------------------------------------------------------------

std::string ListBox::item_text(int index) const {
    return index >= 0 && index < count() ? m_items[std::size_t(index)].text : std::string();
}

// With LBS_SORT the index passed in is ignored. The binary search needs the items already in
// order, which holds as long as each insertion took this branch. upper_bound puts a new text after
// its equals: "b" added to "a", "B", "c" lands at 2.
int ListBox::insert(int index, std::string_view text) {
    if (style() & LBS_SORT) {
        auto it = std::upper_bound(m_items.begin(), m_items.end(), text,
                                   [](std::string_view t, const Item& i) { return less_nocase(t, i.text); });
        index = int(it - m_items.begin());
    } else if (index < 0 || index > count()) {
        index = count();
    }
    m_items.insert(m_items.begin() + index, Item{std::string(text), 0});
    // Keeps the selection on the same item when one is inserted at or before it. With no
    // selection, -1 is below any index and stays.
    if (m_current >= index) ++m_current;
    invalidate();
    return index;
}

void ListBox::scroll_to(int top) {
    top = std::clamp(top, 0, max_top());
    if (top == m_top) return;
    m_top = top;
    invalidate();
}

// The command's wParam carries the control id in the low word and the code in the high word: id 5
// with LBN_SELCHANGE gives 0x10005. The parent hears of it before the callback does.
void ListBox::notify(int code) {
    // The parent may delete this list while it handles the command, and the callback is a member
    // that would go with it.
    const Tracker alive(this);
    if ((style() & LBS_NOTIFY) && parent() && !is_top_level())
        parent()->send(WM_COMMAND, WPARAM(std::uint16_t(id())) | (WPARAM(code) << 16), LPARAM(to_wparam(handle())));
    if (alive.deleted()) return;
    // Called through a copy, so the callback may replace the member or delete the list while it
    // runs.
    auto handler = code == LBN_SELCHANGE ? on_sel_change : on_item_dblclk;
    if (handler) handler(*this);
}

// The shared path for mouse and keys. Out-of-range indexes are clamped, so callers can pass
// m_current - 1 or a page step unchecked. The view scrolls just far enough to show the item, even
// when it is already current, but only a real change notifies. The list may be gone on return.
void ListBox::select_by_user(int index) {
    if (count() == 0) return;
    index = std::clamp(index, 0, count() - 1);
    if (index < m_top)
        scroll_to(index);
    else if (index >= m_top + visible_rows())
        scroll_to(index - visible_rows() + 1);
    if (index == m_current) return;
    m_current = index;
    invalidate();
    notify(LBN_SELCHANGE);
}

bool ListBox::scroll_bar_mouse_down(Point p) {
    if (!scroll_bar_rect().contains(p)) return false;
    if (up_arrow_rect().contains(p))
        scroll_to(m_top - 1);
    else if (down_arrow_rect().contains(p))
        scroll_to(m_top + 1);
    else if (const Rect t = thumb_rect(); t.contains(p)) {
        m_thumb_drag = true;
        // Remembers where in the thumb the press fell, so that the thumb does not jump to the
        // pointer on the first move.
        m_thumb_grab = p.y - t.top;
        toolkit::set_capture(handle());
        invalidate();
    } else if (p.y < t.top)
        scroll_to(m_top - visible_rows());
    else
        scroll_to(m_top + visible_rows());
    return true;
}

// ---- Messages -----------------------------------------------------------------------------------

namespace {
// Turns a WPARAM made from -1 back into -1, which the handlers treat as "none" or "at the end".
int index_of(WPARAM w) { return int(std::intptr_t(w)); }
} // namespace

LRESULT ListBox::default_proc(Message& m) {
    switch (m.msg) {
    case LB_ADDSTRING: return handle_insert_string(-1, m.lparam);
    case LB_INSERTSTRING: return handle_insert_string(index_of(m.wparam), m.lparam);
    case LB_DELETESTRING: return handle_delete_string(index_of(m.wparam));
    case LB_RESETCONTENT: return handle_reset_content();
    case LB_SETCURSEL: return handle_set_cur_sel(index_of(m.wparam));
    case LB_GETCURSEL: return m_current;
    case LB_GETTEXT: return handle_get_text(index_of(m.wparam), reinterpret_cast<char*>(m.lparam));
    case LB_GETTEXTLEN: return valid(index_of(m.wparam)) ? LRESULT(m_items[std::size_t(m.wparam)].text.size()) : LB_ERR;
    case LB_GETCOUNT: return count();
    case LB_GETTOPINDEX: return m_top;
    case LB_SETTOPINDEX: return handle_set_top_index(index_of(m.wparam));
    case LB_FINDSTRINGEXACT:
        return handle_find_string_exact(index_of(m.wparam), reinterpret_cast<const char*>(m.lparam));
    case LB_GETITEMDATA: return valid(index_of(m.wparam)) ? m_items[std::size_t(m.wparam)].data : LB_ERR;
    case LB_SETITEMDATA: return handle_set_item_data(index_of(m.wparam), m.lparam);
    case LB_SETITEMHEIGHT: return handle_set_item_height(m.lparam);
    case LB_GETITEMHEIGHT: return item_height();
    case LB_ITEMFROMPOINT: return handle_item_from_point(point_of(m));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return handle_left_press(m);
    case WM_MOUSEMOVE: return handle_mouse_move(m);
    case WM_LBUTTONUP: return handle_left_release(m);
    // Losing the capture ends either drag, so later moves without the button held do not go on
    // selecting or scrolling.
    case WM_CAPTURECHANGED: m_selecting = m_thumb_drag = false; return 0;
    case WM_MOUSEWHEEL: return handle_wheel(m);
    case WM_KEYDOWN: return handle_key_down(m);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: invalidate(); return 0;
    case WM_SIZE: return handle_size(m);
    default: return Control::default_proc(m);
    }
}

Point ListBox::point_of(const Message& m) { return {get_x_lparam(m.lparam), get_y_lparam(m.lparam)}; }

bool ListBox::valid(int index) const { return index >= 0 && index < count(); }

LRESULT ListBox::handle_insert_string(int index, LPARAM text) {
    const char* s = reinterpret_cast<const char*>(text);
    return insert(index, s ? s : "");
}

LRESULT ListBox::handle_delete_string(int i) {
    if (!valid(i)) return LB_ERR;
    // Later items move down one place, so a selection behind the deleted item follows its item,
    // and a deleted selection becomes none.
    m_items.erase(m_items.begin() + i);
    if (m_current == i)
        m_current = -1;
    else if (m_current > i)
        --m_current;
    // A shorter list may have a smaller last top index; without this the view could end in blank
    // rows.
    m_top = std::min(m_top, max_top());
    invalidate();
    return count();
}

LRESULT ListBox::handle_reset_content() {
    m_items.clear();
    m_current = -1;
    m_top = 0;
    invalidate();
    return 0;
}

// Scrolls by the same rule as select_by_user: with 5 rows from top 0, selecting item 7 moves the
// top to 3. Any invalid index clears the selection and returns LB_ERR, so clearing with -1 returns
// that too.
LRESULT ListBox::handle_set_cur_sel(int i) {
    const bool ok = valid(i);
    m_current = ok ? i : -1;
    if (ok && i < m_top)
        m_top = i;
    else if (ok && i >= m_top + visible_rows())
        m_top = std::min(max_top(), i - visible_rows() + 1);
    invalidate();
    return ok ? i : LB_ERR;
}

LRESULT ListBox::handle_get_text(int i, char* buf) const {
    if (!valid(i) || !buf) return LB_ERR;
    const std::string& t = m_items[std::size_t(i)].text;
    // The extra byte is the terminator, so the buffer must hold the text length plus one.
    std::memcpy(buf, t.c_str(), t.size() + 1);
    return LRESULT(t.size());
}

LRESULT ListBox::handle_set_top_index(int i) {
    // An empty list accepts any index from 0 up, and scroll_to then clamps it to 0.
    if (i < 0 || (i >= count() && count() > 0)) return LB_ERR;
    scroll_to(i);
    return 0;
}

LRESULT ListBox::handle_find_string_exact(int after, const char* s) const {
    if (!s) return LB_ERR;
    for (int k = 1; k <= count(); ++k) {
        // Starts behind the given index and wraps, testing that item itself last: after 2 among 5
        // items the order is 3, 4, 0, 1, 2. An empty list never enters the loop, so there is no
        // division by zero.
        const int i = (std::max(after, -1) + k) % count();
        const std::string& t = m_items[std::size_t(i)].text;
        if (!less_nocase(t, s) && !less_nocase(s, t)) return i;
    }
    return LB_ERR;
}

LRESULT ListBox::handle_set_item_data(int i, LPARAM data) {
    if (!valid(i)) return LB_ERR;
    m_items[std::size_t(i)].data = data;
    return 0;
}

LRESULT ListBox::handle_set_item_height(LPARAM h) {
    if (h <= 0 || h > 255) return LB_ERR;
    m_item_height = int(h);
    m_top = std::min(m_top, max_top());
    invalidate();
    return 0;
}

LRESULT ListBox::handle_item_from_point(Point p) const {
    const int i = item_at(p);
    if (i >= 0) return i;
    // Outside the items the answer is a nearby index, held within the list, with the 1 in the high
    // word marking the miss.
    const int guess = std::clamp(m_top + p.y / item_height(), 0, std::max(0, count() - 1));
    return make_lparam(guess, 1);
}

LRESULT ListBox::handle_left_press(Message& m) {
    const Tracker alive(this);
    // The base goes first and may delete or disable the list, hence the check before anything else
    // is done.
    Control::default_proc(m);
    if (alive.deleted() || !enabled()) return 0;
    if (!focused()) set_focus();
    const Point p = point_of(m);
    if (scroll_bar_mouse_down(p)) return 0;
    const int i = item_at(p);
    if (i >= 0) select_by_user(i);
    // The selection callback may have deleted the list, and both the double click and the drag
    // below still use it.
    if (alive.deleted()) return 0;
    if (m.msg == WM_LBUTTONDBLCLK) {
        if (i >= 0) notify(LBN_DBLCLK);
        return 0;
    }
    m_selecting = true;
    // With the capture, moves beyond the list's edges still arrive, which handle_mouse_move needs
    // to scroll while selecting.
    toolkit::set_capture(handle());
    return 0;
}

LRESULT ListBox::handle_mouse_move(Message& m) {
    const Tracker alive(this);
    Control::default_proc(m);
    if (alive.deleted()) return 0;
    const Point p = point_of(m);
    if (m_thumb_drag) {
        const int track_top = up_arrow_rect().bottom;
        const int room = down_arrow_rect().top - track_top - thumb_rect().height();
        const int moved = p.y - m_thumb_grab - track_top;
        // Adding half the divisor rounds to the nearest item. With a room of 45 and a last top of
        // 15, a move of 16 gives 525 / 90 = 5 and a move of 17 gives 555 / 90 = 6. Moves beyond
        // the track are clamped by scroll_to.
        if (room > 0) scroll_to((2 * moved * max_top() + room) / (2 * room)); // nearest item
    } else if (m_selecting && count() > 0) {
        // Dragging past an edge selects, and so scrolls to, the item beyond it.
        if (p.y < 0)
            select_by_user(m_top - 1);
        else if (p.y >= visible_rows() * item_height())
            select_by_user(m_top + visible_rows());
        else
            select_by_user(m_top + p.y / item_height());
    }
    return 0;
}

LRESULT ListBox::handle_left_release(Message& m) {
    if (m_selecting || m_thumb_drag) {
        m_selecting = m_thumb_drag = false;
        release_capture();
        invalidate();
    }
    return Control::default_proc(m);
}

LRESULT ListBox::handle_wheel(Message& m) {
    const Tracker alive(this);
    if (on_mouse_wheel) Control::default_proc(m);
    if (alive.deleted()) return 0;
    // Multiplies before dividing, so a partial delta of 40 still scrolls one item. A positive
    // delta lowers the top index.
    scroll_to(m_top - get_wheel_delta(m.wparam) * kWheelScrollLines / WHEEL_DELTA);
    return 0;
}

LRESULT ListBox::handle_key_down(Message& m) {
    const Tracker alive(this);
    Control::default_proc(m);
    // A key whose wparam is zero after the base has run is treated as used up.
    if (alive.deleted() || !m.wparam) return 0;
    // One row less than the view, so a page step keeps a row of the old page in sight; at least 1
    // so that it moves at all.
    const int page = std::max(1, visible_rows() - 1);
    switch (m.wparam) {
    case VK_UP: select_by_user(m_current < 0 ? 0 : m_current - 1); break;
    case VK_DOWN: select_by_user(m_current < 0 ? 0 : m_current + 1); break;
    case VK_PRIOR: select_by_user(std::max(0, m_current) - page); break;
    case VK_NEXT: select_by_user(std::max(0, m_current) + page); break;
    case VK_HOME: select_by_user(0); break;
    case VK_END: select_by_user(count() - 1); break;
    default: break;
    }
    return 0;
}

LRESULT ListBox::handle_size(Message& m) {
    // A taller client area shows more rows and so lowers the last valid top index.
    m_top = std::min(m_top, max_top());
    invalidate();
    return Control::default_proc(m);
}

// ---- Painting -----------------------------------------------------------------------------------

bool ListBox::paint_client_edge(DC& dc, const Rect& edge) {
    dc.frame_rect(edge, platform::Brush::solid(kEdgeBorder));
    dc.frame_rect(edge.inflate(-1, -1), platform::Brush::solid(color()));
    return true;
}

void ListBox::paint_client(DC& dc) {
    const Size cs = client_size();
    const int w = cs.cx - (scroll_bar_shown() ? kBarWidth : 0);
    dc.fill_rect({0, 0, w, cs.cy}, platform::Brush::solid(color()));
    dc.select_font(platform::Font(font()));
    dc.set_bk_mode(platform::TRANSPARENT);
    const int th = dc.text_metrics().height;
    // A font colour of 0 counts as unset and gives the system's text colour; a disabled list is
    // grey whatever its font colour.
    const ColorRef normal = !enabled() ? kSysGrayText : font_color() ? font_color() : kSysWindowText;
    for (int i = m_top; i < count(); ++i) {
        const Rect r = item_rect(i);
        // Tests the row's top, not its bottom, so a last row that fits only in part is still
        // drawn.
        if (r.top >= cs.cy) break;
        const bool sel = i == m_current;
        if (sel) dc.fill_rect(r, platform::Brush::solid(kSysHighlight));
        dc.set_text_color(sel && enabled() ? kSysHighlightText : normal);
        dc.text_out(kTextX, r.top + (r.height() - th) / 2, m_items[std::size_t(i)].text);
        if (sel && focused()) dc.draw_focus_rect(r, 0xFFFFFF); // the highlight's inverse
    }
    if (!scroll_bar_shown()) return;
    dc.fill_rect(scroll_bar_rect(), platform::Brush::solid(kTrack));
    arrow(dc, up_arrow_rect(), true);
    arrow(dc, down_arrow_rect(), false);
    if (const Rect t = thumb_rect(); !t.is_empty())
        dc.fill_rect(t, platform::Brush::solid(m_thumb_drag ? kThumbDragged : kThumb));
}

} // namespace toolkit
