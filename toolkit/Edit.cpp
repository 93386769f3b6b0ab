/*
 * Runs a single-line text box: it turns keyboard, mouse, focus, timer and edit messages into caret
 * moves and text changes, and paints the result. Typing, pasting, cutting and deleting meet in
 * insert, which trims the new text, keeps one undo step and stores the result through change_text.
 * The selection lies between m_anchor and m_caret, and m_scroll shifts the text to keep the caret
 * in view. Painting, hit testing and input method placement share one origin and measure prefixes
 * of the same displayed string. Handlers of notifications may destroy the edit, so code that goes
 * on after one checks a Tracker first.
 */
#include "toolkit/Edit.h"

#include "platform/SystemColors.h"
#include "toolkit/Accessible.h"
#include "toolkit/Api.h"
#include "toolkit/Tracker.h"
#include "toolkit/WindowManager.h"

#include <cctype>

namespace toolkit {

namespace {

constexpr int kMarginX = 2; // text inset from the client edges
constexpr int kTextTop = 1; // single-line edits hug the top of the client area
// handle_timer compares against this id and passes timers with another id to Control.
constexpr std::uintptr_t kBlinkTimer = 0xED17;
using platform::kSysBtnFace;
using platform::kSysGrayText;
using platform::kSysHighlight;
using platform::kSysHighlightText;
using platform::kSysWindow;
using platform::kSysWindowText;
// The Windows 10 themed edit's one-pixel border (the edge's inner pixel is the background).
constexpr ColorRef kEdgeBorder = platform::rgb(0x7A, 0x7A, 0x7A);
constexpr ColorRef kEdgeHot = platform::rgb(0x17, 0x17, 0x17);
constexpr ColorRef kEdgeFocused = platform::rgb(0x00, 0x78, 0xD7);
constexpr ColorRef kEdgeDisabled = platform::rgb(0xCC, 0xCC, 0xCC);

// Registers the window class on first use and finds the existing one afterwards, so every edit
// shares a single registration.
const WindowClass& edit_class() {
    auto& wm = WindowManager::instance();
    if (const WindowClass* c = wm.find_class(kEditClass)) return *c;
    wm.register_class({std::string(kEditClass), CS_DBLCLKS, IDC_IBEAM, kSysWindow, true});
    return *wm.find_class(kEditClass);
}

// The cast matters: std::isspace is undefined for negative values, which a plain char above 0x7F
// can be.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The edge lies outside the client area: only the parent's repaint under the control draws it.
void repaint_edge(Control& c) {
    if (Control* p = c.parent(); p && !c.is_top_level() && (c.ex_style() & WS_EX_CLIENTEDGE))
        p->invalidate_rect(c.bounds(), true);
}

} // namespace

Edit::Edit(Control* parent, std::uint32_t style) : Control(parent, edit_class(), style, WS_EX_CLIENTEDGE) {
    // A non-zero m_password means masking is on. It also makes copy, cut and
    // claim_primary_selection do nothing.
    if (style & ES_PASSWORD) m_password = '*';
}

Edit::~Edit() = default;

// The window manager takes over the unique_ptr, so the returned pointer does not own the edit. The
// initial text goes in quietly: the parent gets no EN_CHANGE for it.
Edit* new_edit(Control* parent, std::string_view text_ansi, std::uint32_t style) {
    style |= WS_VISIBLE | WS_TABSTOP;
    if (parent) style |= WS_CHILD;
    auto e = std::unique_ptr<Edit>(new Edit(parent, style));
    Edit* raw = static_cast<Edit*>(WindowManager::instance().adopt(std::move(e)));
    raw->set_bounds({0, 0, 100, 21});
    if (!text_ansi.empty()) raw->set_text_quiet(text_ansi);
    if (parent) parent->invalidate_rect(raw->bounds(), true);
    return raw;
}

// ---- Text geometry ------------------------------------------------------------------------------

std::string Edit::display_text() const { return m_password ? std::string(text().size(), m_password) : text(); }

int Edit::text_width(std::string_view shown) const { return shown.empty() ? 0 : measure_dc().text_extent(shown).cx; }

int Edit::text_height() const { return measure_dc().text_metrics().height; }

// Gives the caret's client x whether or not the blink shows it at the moment; the keyboard's
// context menu opens there.
int Edit::caret_x() const {
    return text_origin_x() + text_width(std::string_view(display_text()).substr(0, std::size_t(m_caret)));
}

// Client x of the first character, shared by painting, caret placement and char_at, so that clicks
// land where the text is drawn.
int Edit::text_origin_x() const {
    const int avail = client_size().cx - 2 * kMarginX;
    const int w = text_width(display_text());
    // Centred and right-aligned text keep their place only while all of it fits.
    if (w < avail && (style() & (ES_CENTER | ES_RIGHT))) {
        // With 96 pixels available and text 40 wide, centred text starts at 2 + 28 = 30 and
        // right-aligned text at 2 + 56 = 58. Centring wins if both styles are set.
        if (style() & ES_CENTER) return kMarginX + (avail - w) / 2;
        return kMarginX + avail - w;
    }
    return kMarginX - m_scroll;
}

// Turns a client x into a caret position from 0 to the text length. It measures the displayed
// string, so masked text is hit by the widths of its mask characters.
int Edit::char_at(int client_x) const {
    const std::string shown = display_text();
    const int x = client_x - text_origin_x();
    auto width_to = [&](int i) { return text_width(std::string_view(shown).substr(0, std::size_t(i))); };
    // Prefix widths grow with the prefix: find the first position at or right of x, then take
    // whichever of it and the one before lies nearer.
    int lo = 0, hi = int(shown.size());
    // With prefix widths 0, 7 and 14 and x = 10, the search stops at position 2. Position 1 is 3
    // pixels away and position 2 is 4, so 1 is returned; a tie also goes to the left.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (width_to(mid) < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Past the end of the text the right-hand side is negative, so the last position stands. Left
    // of the text lo is 0 and there is no earlier position to compare.
    if (lo > 0 && x - width_to(lo - 1) <= width_to(lo) - x) return lo - 1;
    return lo;
}

// An empty rectangle means there is no caret to draw, and paint_client tests for that.
Rect Edit::caret_rect() const {
    if (!caret_visible()) return {};
    const int x = text_origin_x() + text_width(std::string_view(display_text()).substr(0, std::size_t(m_caret)));
    return {x, kTextTop, x + 1, kTextTop + text_height()};
}

// Must run after any change to the caret, the text, its mask or the width, since each can push the
// caret out of view. It only updates m_scroll and the input method's position; repainting is left
// to the caller.
void Edit::keep_caret_visible() {
    // At least 1, so that a box narrower than its margins still gives the steps below a positive
    // width.
    const int avail = std::max(1, client_size().cx - 2 * kMarginX);
    const std::string shown = display_text();
    const int total = text_width(shown);
    const int at = text_width(std::string_view(shown).substr(0, std::size_t(m_caret)));
    if (total <= avail)
        m_scroll = 0;
    else {
        // Windows jumps a quarter of the width when the caret runs off an edge.
        if (at - m_scroll > avail) m_scroll = std::min(total - avail, at - avail + avail / 4);
        // With 96 pixels available, text 300 wide and the caret at 200, an unscrolled edit moves
        // to 200 - 96 + 24 = 128, which shows the caret 72 pixels in. If the caret then goes back
        // to 100, the scroll becomes 100 - 24 = 76.
        if (at < m_scroll) m_scroll = std::max(0, at - avail / 4);
        // Brings an old scroll back into range when the text has become shorter or the box wider
        // while the caret stayed in view.
        m_scroll = std::clamp(m_scroll, 0, std::max(0, total - avail + 1));
    }
    place_text_input();
}

// An input method shows what is being composed beside the caret.
void Edit::place_text_input() {
    // Without the focus nothing is reported, so an edit changed from code does not pull the
    // composition window away from the one being typed in.
    Control* top = focused() ? top_level() : nullptr;
    if (!top || !top->native_window()) return;
    const std::string shown = display_text();
    const Point o = client_origin_in_top_level();
    const int x = text_origin_x() + text_width(std::string_view(shown).substr(0, std::size_t(m_caret)));
    backend().set_text_input_rect(top->native_window(), Rect::from_xywh(o.x + x, o.y + kTextTop, 1, text_height()));
}

// Clamps the position, so callers may pass m_caret - 1 or m_caret + 1 at either end of the text.
// With extend the anchor stays and the selection grows or shrinks; without it the selection
// collapses.
void Edit::move_caret(int pos, bool extend) {
    m_caret = std::clamp(pos, 0, int(text().size()));
    if (!extend) m_anchor = m_caret;
    // Shows the caret at once instead of leaving it in the dark half of a blink while it moves.
    m_caret_on = true;
    keep_caret_visible();
    invalidate();
    accessible_changed(this, AccessibleChange::Text);
}

// Skips spaces first and then the word before them: in "ab cd" position 5 goes to 3, and 3 goes to
// 0.
int Edit::word_left(int pos) const {
    const std::string& t = text();
    while (pos > 0 && is_space(t[std::size_t(pos) - 1])) --pos;
    while (pos > 0 && !is_space(t[std::size_t(pos) - 1])) --pos;
    return pos;
}

// Skips the rest of the word and then the spaces after it, so it stops at the start of the next
// word: in "ab cd" position 0 goes to 3.
int Edit::word_right(int pos) const {
    const std::string& t = text();
    const int n = int(t.size());
    while (pos < n && !is_space(t[std::size_t(pos)])) ++pos;
    while (pos < n && is_space(t[std::size_t(pos)])) ++pos;
    return pos;
}

// ---- Changes ------------------------------------------------------------------------------------

void Edit::notify_change() {
    const Tracker alive(this);
    if (Control* p = parent(); p && !is_top_level())
        p->send(WM_COMMAND, WPARAM(std::uint16_t(id())) | (WPARAM(EN_CHANGE) << 16), LPARAM(to_wparam(handle())));
    if (alive.deleted() || !on_change) return;
    auto handler = on_change; // the handler may replace itself
    handler(*this);
}

// Stores the text and collapses the selection at the given caret. Undo text and the modified flag
// are left to the caller, because insert, undo and set_text_quiet each treat them differently.
void Edit::change_text(const std::string& t, int caret, bool notify) {
    // Through the common processing, so that text() and WM_GETTEXT see it; the handler chain is
    // not asked, as a keystroke is not a WM_SETTEXT.
    Message set{handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str())};
    // The qualified call bypasses Edit::default_proc. Going through that would reach
    // handle_set_text, which puts the caret at 0 and drops the undo step just recorded.
    Control::default_proc(set);
    // Clamped against the text as stored, not against t: the message carries a C string, so a NUL
    // inside t would end it early.
    m_anchor = m_caret = std::clamp(caret, 0, int(text().size()));
    m_caret_on = true;
    keep_caret_visible();
    accessible_changed(this, AccessibleChange::Text);
    if (notify) notify_change();
}

// Replaces the selection with as much of s as is allowed; an empty s deletes it. The result tells
// whether characters were added, so a pure deletion returns false although the text changed.
// Read-only is not tested here: the user's paths test it before they call, while replace_selection
// and EM_REPLACESEL go through regardless.
bool Edit::insert(std::string_view s, bool from_user) {
    const std::string& cur = text();
    const int s0 = selection_start(), s1 = selection_end();
    // Selected characters are about to go, so they do not count against the limit. With a limit of
    // 10, 8 characters and 3 of them selected, 5 are kept and 5 may be added. If the text already
    // exceeds the limit, the room is taken as 0.
    const int kept = int(cur.size()) - (s1 - s0);
    std::string add(s.substr(0, std::size_t(std::max(0, std::min<int>(int(s.size()), m_limit - kept)))));
    auto compose = [&](std::string_view piece) {
        std::string t = cur.substr(0, std::size_t(s0));
        t += piece;
        t += cur.substr(std::size_t(s1));
        return t;
    };
    // Without horizontal scrolling the text must fit the box. The width only grows with the
    // part taken, so the most that fits is found by halving: a long paste costs a few measures.
    if (from_user && !(style() & ES_AUTOHSCROLL)) {
        const int avail = client_size().cx - 2 * kMarginX;
        auto fits = [&](std::size_t n) {
            const std::string t = compose(std::string_view(add).substr(0, n));
            return text_width(m_password ? std::string(t.size(), m_password) : t) <= avail;
        };
        std::size_t lo = 0, hi = add.size(); // fits(lo) is taken as true: it keeps the text as it was
        while (lo < hi) {
            // Rounds up so that lo = mid always advances. With lo = 0 and hi = 1, rounding down
            // would test 0 for ever. For 40 pixels, 8 per character, 3 kept and 4 to add, it tries
            // 2, which fits, then 3, which does not, and takes 2.
            const std::size_t mid = lo + (hi - lo + 1) / 2;
            if (fits(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        add.resize(lo);
    }
    // Something was cut off, by the limit or by the width. The parent is told before the part that
    // fits goes in, and may destroy the edit while handling it.
    if (add.size() < s.size()) {
        const Tracker alive(this);
        if (Control* p = parent(); p && !is_top_level())
            p->send(WM_COMMAND, WPARAM(std::uint16_t(id())) | (WPARAM(EN_MAXTEXT) << 16), LPARAM(to_wparam(handle())));
        if (alive.deleted()) return false;
    }
    // With a selection the work goes on even if nothing could be added: the selected text is still
    // removed.
    if (add.empty() && s0 == s1) return false;
    // cur refers to the live text, so both the undo copy and the composed result must be made
    // before change_text replaces it.
    m_undo_text = cur;
    m_undo_caret = m_caret;
    m_has_undo = true;
    m_modified = true;
    std::string t = compose(add);
    change_text(t, s0 + int(add.size()), true);
    return !add.empty();
}

void Edit::replace_selection(std::string_view ansi) { insert(ansi, false); }

// Sets the text as a fresh start: no EN_CHANGE, no undo step, not modified, caret at the
// beginning. Accessibility is still told.
void Edit::set_text_quiet(std::string_view ansi) {
    change_text(std::string(ansi), 0, false);
    m_scroll = 0;
    m_has_undo = false;
    m_modified = false;
    invalidate();
}

void Edit::copy() const {
    if (m_password || selection_start() == selection_end()) return;
    set_clipboard_text(std::string_view(text()).substr(std::size_t(selection_start()),
                                                       std::size_t(selection_end() - selection_start())));
}

void Edit::cut() {
    if (m_password || read_only() || selection_start() == selection_end()) return;
    copy();
    // Inserting nothing over the selection deletes it and leaves an undo step.
    insert({}, false);
}

namespace {
// One line only: what follows the first line break stays where it came from. A NUL ends the
// text as it ends a C string on every other clipboard reader.
std::string first_line(std::string s) {
    // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the
    // view would stop before it. "one\r\ntwo" gives "one", and text that starts with a line break
    // gives an empty string.
    if (auto end = s.find_first_of(std::string_view("\r\n\0", 3)); end != std::string::npos) s.resize(end);
    return s;
}
} // namespace

void Edit::paste() {
    if (read_only()) return;
    const std::string s = first_line(get_clipboard_text());
    // Counts as user input, so without ES_AUTOHSCROLL a long paste is cut to what fits the box.
    if (!s.empty()) insert(s, true);
}

// Offers the selected text for middle-button pasting, apart from the clipboard. It is called when
// a user's selection is complete, not at every step of a drag.
void Edit::claim_primary_selection() const {
    if (m_password || selection_start() == selection_end()) return;
    set_primary_selection_text(std::string_view(text()).substr(std::size_t(selection_start()),
                                                               std::size_t(selection_end() - selection_start())));
}

void Edit::clear() {
    if (!read_only() && selection_start() != selection_end()) insert({}, false);
}

void Edit::undo() {
    if (!m_has_undo || read_only()) return;
    // A copy is needed because m_undo_text is overwritten before the old text is put back.
    // m_has_undo stays set, which lets the next undo swap the two again.
    std::string prev = m_undo_text;
    const int caret = m_undo_caret;
    // Undoing twice restores what the first undo took away, as Windows' single-level undo does.
    m_undo_text = text();
    m_undo_caret = m_caret;
    change_text(prev, caret, true);
}

// ---- The edit's menu ---------------------------------------------------------------------------

namespace {
// The items' ids are the messages they send, as in Windows' own edit menu.
constexpr UINT kSelectAllItem = EM_SETSEL;
} // namespace

// Builds the menu on first use and keeps it; the enabled states are worked out anew at each
// opening, from the selection, the read-only style, the mask and the clipboard.
void Edit::open_context_menu(Point screen) {
    if (!m_menu) {
        m_menu = new_popup_menu(this);
        m_menu->append(WM_UNDO, "&Undo");
        m_menu->append_separator();
        m_menu->append(WM_CUT, "Cu&t");
        m_menu->append(WM_COPY, "&Copy");
        m_menu->append(WM_PASTE, "&Paste");
        m_menu->append(WM_CLEAR, "&Delete");
        m_menu->append_separator();
        m_menu->append(kSelectAllItem, "Select &All");
        m_menu->on_item = [this](PopupMenu& menu, int pos) { context_menu_chosen(menu.item_id(pos)); };
    }
    if (!focused()) set_focus();
    const bool writable = !read_only();
    const bool selected = selection_start() != selection_end();
    m_menu->enable_item(WM_UNDO, m_has_undo && writable);
    m_menu->enable_item(WM_CUT, selected && writable && !m_password);
    m_menu->enable_item(WM_COPY, selected && !m_password);
    m_menu->enable_item(WM_PASTE, writable && !get_clipboard_text().empty());
    m_menu->enable_item(WM_CLEAR, selected && writable);
    // Greyed when everything is already selected, which includes an empty edit.
    m_menu->enable_item(kSelectAllItem, selection_end() - selection_start() < int(text().size()));
    m_menu->track(screen);
}

// Most items are sent to the edit as the message their id names and so take the same path as a
// message from outside. Select All is handled apart because EM_SETSEL needs a range.
void Edit::context_menu_chosen(UINT id) {
    if (id == kSelectAllItem) {
        set_selection(0, -1);
        claim_primary_selection();
    } else
        send(id);
}

// ---- Keyboard -----------------------------------------------------------------------------------

bool Edit::key_down(unsigned vk, bool shift, bool ctrl) {
    const int n = int(text().size());
    switch (vk) {
    case VK_LEFT:
        // A plain arrow with a selection only collapses it to the side of the arrow; the caret
        // does not move a further step.
        if (!shift && selection_start() != selection_end())
            move_caret(selection_start(), false);
        else
            move_caret(ctrl ? word_left(m_caret) : m_caret - 1, shift);
        return true;
    case VK_RIGHT:
        if (!shift && selection_start() != selection_end())
            move_caret(selection_end(), false);
        else
            move_caret(ctrl ? word_right(m_caret) : m_caret + 1, shift);
        return true;
    case VK_HOME: move_caret(0, shift); return true;
    case VK_END: move_caret(n, shift); return true;
    case VK_DELETE:
        if (shift)
            cut();
        else if (!read_only()) {
            // With nothing selected, the character after the caret is selected and then removed
            // like any selection. In "abc" with the caret at 1 the anchor becomes 2 and "b" goes.
            // At the end of the text nothing happens.
            if (selection_start() == selection_end() && m_caret < n) m_anchor = m_caret + 1;
            if (selection_start() != selection_end()) insert({}, true);
        }
        return true;
    case VK_INSERT:
        if (ctrl)
            copy();
        else if (shift)
            paste();
        return true;
    case VK_APPS: open_context_menu(client_to_screen({caret_x(), kTextTop + text_height()})); return true;
    default: return false;
    }
}

// Takes characters, not keys: control codes run commands, the rest is inserted. ch is unsigned, so
// characters from 0x80 up pass the control code test below.
void Edit::typed(unsigned char ch) {
    switch (ch) {
    case 1:
        move_caret(0, false);
        move_caret(int(text().size()), true);
        claim_primary_selection();
        return;                 // Ctrl+A
    case 3: copy(); return;     // Ctrl+C
    case 0x16: paste(); return; // Ctrl+V
    case 0x18: cut(); return;   // Ctrl+X
    case 0x1A: undo(); return;  // Ctrl+Z
    case 8:
        if (read_only()) return;
        // Backspace mirrors Delete: the anchor steps back one, and insert leaves the caret at the
        // start of the removed part. In "abc" with the caret at 2, "b" goes and the caret ends at
        // 1.
        if (selection_start() == selection_end() && m_caret > 0) m_anchor = m_caret - 1;
        if (selection_start() != selection_end()) insert({}, true);
        return;
    default: break;
    }
    if (ch < 0x20 || ch == 0x7F || read_only()) return;
    // ES_NUMBER filters typed characters only; paste and replace_selection do not come through
    // here.
    if ((style() & ES_NUMBER) && !(ch >= '0' && ch <= '9')) return;
    const char c = char(ch);
    insert(std::string_view(&c, 1), true);
}

// ---- Caret blinking -----------------------------------------------------------------------------

void Edit::start_blink() {
    m_caret_on = true;
    set_timer(handle(), kBlinkTimer, kCaretBlinkMs);
}

void Edit::stop_blink() { kill_timer(handle(), kBlinkTimer); }

// ---- Messages -----------------------------------------------------------------------------------

LRESULT Edit::default_proc(Message& m) {
    switch (m.msg) {
    case WM_SETTEXT: return handle_set_text(m);
    case WM_KEYDOWN: return handle_key_down(m);
    case WM_CHAR: return handle_char(m);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return handle_button_down(m);
    case WM_MOUSEMOVE: return handle_mouse_move(m);
    case WM_LBUTTONUP: return handle_button_up(m);
    case WM_RBUTTONUP: return handle_right_button_up(m);
    case WM_MBUTTONDOWN: return handle_middle_button_down(m);
    // Losing the capture ends a drag, so later mouse moves do not go on selecting.
    case WM_CAPTURECHANGED: m_mouse_selecting = false; return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return handle_focus(m.msg == WM_SETFOCUS);
    case WM_TIMER: return handle_timer(m);
    case WM_SIZE: keep_caret_visible(); return Control::default_proc(m);
    case WM_ENABLE: repaint_edge(*this); return Control::default_proc(m);
    case EM_GETSEL: return handle_get_sel(m);
    // The cast through a signed type lets a start of -1 arrive as -1, the value handle_set_sel
    // uses to drop the selection.
    case EM_SETSEL: return handle_set_sel(int(std::intptr_t(m.wparam)), int(m.lparam));
    case EM_REPLACESEL: return handle_replace_sel(reinterpret_cast<const char*>(m.lparam));
    case EM_LIMITTEXT: return handle_limit_text(m.wparam);
    case EM_GETLIMITTEXT: return m_limit;
    case EM_SETPASSWORDCHAR: return handle_set_password_char(char(m.wparam & 0xFF));
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(m_password);
    case EM_SETREADONLY: return handle_set_read_only(m.wparam != 0);
    case EM_GETMODIFY: return m_modified ? 1 : 0;
    case EM_SETMODIFY: m_modified = m.wparam != 0; return 0;
    case EM_CANUNDO: return m_has_undo ? 1 : 0;
    case EM_EMPTYUNDOBUFFER: m_has_undo = false; return 0;
    case EM_UNDO:
    case WM_UNDO: undo(); return 1;
    case EM_SCROLLCARET:
        keep_caret_visible();
        invalidate();
        return 1;
    case WM_CUT: cut(); return 0;
    case WM_COPY: copy(); return 0;
    case WM_PASTE: paste(); return 0;
    case WM_CLEAR: clear(); return 0;
    default: return Control::default_proc(m);
    }
}

// Text set by message resets caret, scroll, undo and the modified flag, and unlike set_text_quiet
// tells the parent. notify_change comes last because the edit may be gone after it.
LRESULT Edit::handle_set_text(Message& m) {
    Control::default_proc(m);
    m_anchor = m_caret = 0;
    m_scroll = 0;
    m_has_undo = false;
    m_modified = false;
    accessible_changed(this, AccessibleChange::Text);
    notify_change();
    return 1;
}

LRESULT Edit::handle_key_down(Message& m) {
    const Tracker alive(this);
    Control::default_proc(m); // key notifications may swallow the key
    const WPARAM keys = WindowManager::instance().key_state_word();
    // The base processing runs first: a handler there may set wparam to 0 to swallow the key, or
    // destroy the edit.
    if (!m.wparam || alive.deleted()) return 0;
    const unsigned vk = unsigned(m.wparam);
    key_down(vk, keys & MK_SHIFT, keys & MK_CONTROL);
    const bool selecting = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END;
    // Only Shift with a moving key can have made a selection here. key_down may have sent
    // notifications, hence the second look at the tracker.
    if (selecting && (keys & MK_SHIFT) && alive.exists()) claim_primary_selection();
    return 0;
}

LRESULT Edit::handle_char(Message& m) {
    const Tracker alive(this);
    Control::default_proc(m);
    if (m.wparam && alive.exists()) typed(static_cast<unsigned char>(m.wparam));
    return 0;
}

LRESULT Edit::handle_button_down(Message& m) {
    const Tracker alive(this);
    Control::default_proc(m);
    if (alive.deleted() || !enabled()) return 0;
    if (!focused()) set_focus();
    const int pos = char_at(get_x_lparam(m.lparam));
    if (m.msg == WM_LBUTTONDBLCLK) {
        // Returns before the drag state is set, so moving the mouse after a double click does not
        // change the selected word.
        select_word(pos);
        return 0;
    }
    move_caret(pos, (m.wparam & MK_SHIFT) != 0);
    m_mouse_selecting = true;
    // The capture keeps moves and the button's release coming when the pointer leaves the edit
    // during a drag.
    toolkit::set_capture(handle());
    return 0;
}

void Edit::select_word(int pos) {
    // The run of word characters, or of spaces, that the position lies in.
    int s = pos, e = pos;
    const std::string& t = text();
    // At the end of the text there is no character to look at, so the position counts as part of a
    // word and the word before it is selected. In "ab  cd" position 3 selects both spaces, 2 to 4.
    const bool space = pos < int(t.size()) && is_space(t[std::size_t(pos)]);
    while (s > 0 && is_space(t[std::size_t(s) - 1]) == space) --s;
    while (e < int(t.size()) && is_space(t[std::size_t(e)]) == space) ++e;
    // The first move sets the anchor at the start, the second carries the caret to the end.
    move_caret(s, false);
    move_caret(e, true);
    claim_primary_selection();
}

LRESULT Edit::handle_mouse_move(Message& m) {
    const Tracker alive(this);
    Control::default_proc(m);
    if (m_mouse_selecting && alive.exists()) {
        const int pos = char_at(get_x_lparam(m.lparam));
        // Skipping an unchanged position saves a repaint and an accessibility event for each small
        // movement of the mouse.
        if (pos != m_caret) move_caret(pos, true);
    }
    return 0;
}

LRESULT Edit::handle_right_button_up(Message& m) {
    const Tracker alive(this);
    Control::default_proc(m);
    if (alive.deleted() || !enabled()) return 0;
    open_context_menu(client_to_screen({get_x_lparam(m.lparam), get_y_lparam(m.lparam)}));
    return 0;
}

LRESULT Edit::handle_button_up(Message& m) {
    if (m_mouse_selecting) {
        // Cleared before the capture is released, so the drag is already over if that brings
        // further messages.
        m_mouse_selecting = false;
        release_capture();
        claim_primary_selection();
    }
    return Control::default_proc(m);
}

LRESULT Edit::handle_middle_button_down(Message& m) {
    const Tracker alive(this);
    Control::default_proc(m);
    // Only a click on the edit itself pastes: not one that reaches it through the capture of a
    // drag with the left button, wherever the pointer is then.
    const Point at{get_x_lparam(m.lparam), get_y_lparam(m.lparam)};
    if (alive.deleted() || !enabled() || m_mouse_selecting || !client_rect().contains(at)) return 0;
    if (!focused()) set_focus();
    if (alive.deleted() || read_only()) return 0;
    const std::string s = first_line(get_primary_selection_text());
    if (s.empty()) return 0;
    // Collapsing the caret at the click first means the text is inserted there and an existing
    // selection is not replaced.
    move_caret(char_at(get_x_lparam(m.lparam)), false);
    insert(s, true);
    return 0;
}

void Edit::hot_changed() { repaint_edge(*this); }

LRESULT Edit::handle_focus(bool in) {
    if (in)
        start_blink();
    else
        stop_blink();
    // Typed text is wanted now. It is not switched off when the edit loses the focus: every
    // window gets its characters as WM_CHAR, not only edits.
    if (in) {
        backend().set_text_input(true);
        place_text_input();
    }
    invalidate();
    repaint_edge(*this);
    // Sent last: the parent may destroy the edit in answer, and nothing after this uses it.
    if (Control* p = parent(); p && !is_top_level())
        p->send(WM_COMMAND, WPARAM(std::uint16_t(id())) | (WPARAM(in ? EN_SETFOCUS : EN_KILLFOCUS) << 16),
                LPARAM(to_wparam(handle())));
    return 0;
}

LRESULT Edit::handle_timer(Message& m) {
    if (m.wparam != kBlinkTimer) return Control::default_proc(m);
    m_caret_on = !m_caret_on;
    invalidate();
    return 0;
}

LRESULT Edit::handle_get_sel(Message& m) {
    if (auto* p = reinterpret_cast<std::uint32_t*>(m.wparam)) *p = std::uint32_t(selection_start());
    if (auto* p = reinterpret_cast<std::uint32_t*>(m.lparam)) *p = std::uint32_t(selection_end());
    return make_lparam(selection_start(), selection_end());
}

// A start of -1 drops the selection and leaves the caret; an end that is negative or past the text
// means its end, so 0 and -1 select everything. The caret goes to end, so a start of 4 with an end
// of 1 selects backwards.
LRESULT Edit::handle_set_sel(int start, int end) {
    const int n = int(text().size());
    if (start == -1) {
        m_anchor = m_caret;
    } else {
        if (end < 0 || end > n) end = n;
        m_anchor = std::clamp(start, 0, n);
        m_caret = end;
    }
    m_caret_on = true;
    keep_caret_visible();
    invalidate();
    accessible_changed(this, AccessibleChange::Text);
    return 1;
}

LRESULT Edit::handle_replace_sel(const char* ansi) {
    if (ansi) insert(ansi, false);
    return 0;
}

LRESULT Edit::handle_limit_text(WPARAM limit) {
    // Zero asks for the largest limit. Text already longer is not cut; insert just finds no room.
    m_limit = limit == 0 ? kEditLargestLimit : int(std::min<WPARAM>(limit, kEditLargestLimit));
    return 0;
}

LRESULT Edit::handle_set_password_char(char ch) {
    m_password = ch;
    // The mask changes the width of the text, so the scroll must be worked out again. A character
    // of 0 shows the text itself.
    keep_caret_visible();
    invalidate();
    return 0;
}

LRESULT Edit::handle_set_read_only(bool on) {
    set_style(on ? style() | ES_READONLY : style() & ~ES_READONLY);
    invalidate();
    // The edge's inner ring is drawn in background(), which depends on the read-only style, and it
    // lies outside what invalidate covers.
    repaint_edge(*this);
    return 1;
}

// ---- Painting -----------------------------------------------------------------------------------

ColorRef Edit::background() const {
    // Grey replaces only the default window colour; a colour set on the control is kept even when
    // it is disabled or read-only.
    return (!enabled() || read_only()) && color() == kSysWindow ? kSysBtnFace : color();
}

bool Edit::paint_client_edge(DC& dc, const Rect& edge) {
    // Windows 10 draws the client edge of an edit as its theme's border: grey, darker under
    // the pointer, blue with the focus.
    const ColorRef border = !enabled() ? kEdgeDisabled : focused() ? kEdgeFocused : hot() ? kEdgeHot : kEdgeBorder;
    dc.frame_rect(edge, platform::Brush::solid(border));
    dc.frame_rect(edge.inflate(-1, -1), platform::Brush::solid(background()));
    return true;
}

void Edit::paint_client(DC& dc) {
    const Rect r = client_rect();
    const ColorRef back = background();
    dc.fill_rect(r, platform::Brush::solid(back));
    dc.select_font(platform::Font(font()));
    dc.set_bk_mode(platform::TRANSPARENT);
    const std::string shown = display_text();
    const int x0 = text_origin_x();
    const int s0 = selection_start(), s1 = selection_end();
    // Windows hides the selection of an edit without the focus unless ES_NOHIDESEL.
    const bool show_sel = s0 != s1 && (focused() || (style() & ES_NOHIDESEL));
    // A font colour of 0 counts as not set and gives the system's text colour.
    const ColorRef text_color = !enabled() ? kSysGrayText : font_color() ? font_color() : kSysWindowText;
    auto piece = [&](int from, int to) {
        return std::string_view(shown).substr(std::size_t(from), std::size_t(to - from));
    };
    if (!show_sel) {
        dc.set_text_color(text_color);
        dc.text_out(x0, kTextTop, shown);
    } else {
        // Both edges are measured as prefixes from the start, as the caret is, so the highlight
        // meets the caret exactly.
        const int xa = x0 + text_width(piece(0, s0));
        const int xb = x0 + text_width(piece(0, s1));
        dc.set_text_color(text_color);
        dc.text_out(x0, kTextTop, piece(0, s0));
        dc.fill_rect({xa, kTextTop, xb, kTextTop + text_height()}, platform::Brush::solid(kSysHighlight));
        dc.set_text_color(kSysHighlightText);
        dc.text_out(xa, kTextTop, piece(s0, s1));
        dc.set_text_color(text_color);
        dc.text_out(xb, kTextTop, piece(s1, int(shown.size())));
    }
    if (const Rect c = caret_rect(); !c.is_empty()) dc.fill_rect(c, platform::Brush::solid(kSysWindowText));
}

} // namespace toolkit
