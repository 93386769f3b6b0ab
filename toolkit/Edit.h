#pragma once
// A one-line edit control, the toolkit's EDIT class: ANSI text in the code page, a caret and a
// selection (mouse, Shift+arrows, Home/End), Backspace/Delete, the clipboard with Ctrl+C/X/V and
// Shift+Del / Ctrl+Ins / Shift+Ins, Ctrl+A, one level of undo (Ctrl+Z), horizontal scrolling with
// ES_AUTOHSCROLL, a text limit, a password character and read-only mode.
//
// A right click (or the menu key) opens the edit's own menu: Undo, Cut, Copy,
// Paste, Delete, Select All, each greyed when it would do nothing.
//
// As X11 users expect, text the user selects (with the mouse, Shift and the arrows, Ctrl+A, a
// double click, Select All) becomes the PRIMARY selection, unless the edit shows a password
// character; a middle click pastes the PRIMARY selection where it points.
//
// Every change of the text (typing, WM_SETTEXT, EM_REPLACESEL, cut, paste, undo) is reported once:
// EN_CHANGE through WM_COMMAND to the parent, then on_change. set_text_quiet changes the text
// without either.

#include "toolkit/Control.h"
#include "toolkit/Menu.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace toolkit {

inline constexpr std::string_view kEditClass = "Edit";

// Edit styles.
inline constexpr std::uint32_t ES_LEFT = 0x0000;
inline constexpr std::uint32_t ES_CENTER = 0x0001;
inline constexpr std::uint32_t ES_RIGHT = 0x0002;
inline constexpr std::uint32_t ES_PASSWORD = 0x0020;
inline constexpr std::uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr std::uint32_t ES_NOHIDESEL = 0x0100;
inline constexpr std::uint32_t ES_READONLY = 0x0800;
inline constexpr std::uint32_t ES_NUMBER = 0x2000;

// Edit messages.
inline constexpr UINT EM_GETSEL = 0x00B0; // wParam, lParam: optional DWORD* start, end; returns MAKELONG(start, end)
inline constexpr UINT EM_SETSEL = 0x00B1; // start, end (-1 start: no selection; -1 end: to the end)
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_REPLACESEL = 0x00C2; // wParam: can undo; lParam: const char*
inline constexpr UINT EM_LIMITTEXT = 0x00C5;  // = EM_SETLIMITTEXT; 0: the largest limit
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_SETPASSWORDCHAR = 0x00CC; // 0: show the text as typed
inline constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;

// Edit notifications (high word of WM_COMMAND's wParam).
inline constexpr int EN_SETFOCUS = 0x0100;
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int EN_CHANGE = 0x0300;
inline constexpr int EN_MAXTEXT = 0x0501;

// The limit a new edit starts with, and the one EM_LIMITTEXT 0 sets.
inline constexpr int kEditDefaultLimit = 32767;
inline constexpr int kEditLargestLimit = 0x7FFFFFFE;
// The caret blinks at GetCaretBlinkTime's default.
inline constexpr int kCaretBlinkMs = 530;

class Edit : public Control {
public:
    ~Edit() override;

    // The selection as EM_GETSEL reports it: start <= end, character offsets.
    int selection_start() const { return std::min(m_anchor, m_caret); }
    int selection_end() const { return std::max(m_anchor, m_caret); }
    int caret() const { return m_caret; }
    void set_selection(int start, int end) { send(EM_SETSEL, WPARAM(start), LPARAM(end)); }
    void replace_selection(std::string_view ansi); // EM_REPLACESEL, undoable
    // The text changes without EN_CHANGE or on_change; the caret goes to the start.
    void set_text_quiet(std::string_view ansi);
    int limit() const { return m_limit; }
    char password_char() const { return m_password; }
    bool read_only() const { return (style() & ES_READONLY) != 0; }
    // The text as shown: the password character repeated, or the text itself.
    std::string display_text() const;
    // Where the caret is drawn, client coordinates (1 pixel wide, text high); empty when hidden.
    Rect caret_rect() const;
    bool caret_visible() const { return m_caret_on && focused(); }
    int scroll_x() const { return m_scroll; }
    // The edit's own menu, made when it is first opened; null until then.
    PopupMenu* context_menu() const { return m_menu; }
    // Opens it at a screen point, its items greyed or not for the edit's state now.
    void open_context_menu(Point screen);

    // The text changed (after EN_CHANGE went to the parent).
    std::function<void(Edit&)> on_change;

protected:
    LRESULT default_proc(Message& m) override;
    void paint_client(DC& dc) override;
    bool paint_client_edge(DC& dc, const Rect& edge) override;
    void hot_changed() override;

private:
    friend Edit* new_edit(Control*, std::string_view, std::uint32_t);
    Edit(Control* parent, std::uint32_t style);

    // Text geometry, measured through the control's measuring DC.
    int text_width(std::string_view shown) const; // width of a prefix of display_text()
    int text_height() const;
    ColorRef background() const;     // grey while disabled or read-only, as Windows shows it
    int text_origin_x() const;       // client x of character 0
    int caret_x() const;             // client x of the caret
    int char_at(int client_x) const; // nearest caret position to a client x
    void keep_caret_visible();
    void place_text_input();
    void move_caret(int pos, bool extend);
    int word_left(int pos) const;
    int word_right(int pos) const;

    bool key_down(unsigned vk, bool shift, bool ctrl);
    void typed(unsigned char ch);
    // Replaces the selection by the text; false when the limit or width left no room for any of it.
    bool insert(std::string_view ansi, bool from_user);
    void change_text(const std::string& text, int caret, bool notify);
    void copy() const;
    void cut();
    void paste();
    void clear();
    void undo();
    void select_word(int pos);
    void claim_primary_selection() const;
    void context_menu_chosen(UINT id);

    // The messages that do more than one thing.
    LRESULT handle_set_text(Message& m);
    LRESULT handle_key_down(Message& m);
    LRESULT handle_char(Message& m);
    LRESULT handle_button_down(Message& m);
    LRESULT handle_mouse_move(Message& m);
    LRESULT handle_button_up(Message& m);
    LRESULT handle_focus(bool in);
    LRESULT handle_timer(Message& m);
    LRESULT handle_get_sel(Message& m);
    LRESULT handle_set_sel(int start, int end);
    LRESULT handle_replace_sel(const char* ansi);
    LRESULT handle_limit_text(WPARAM limit);
    LRESULT handle_set_password_char(char ch);
    LRESULT handle_set_read_only(bool on);
    LRESULT handle_right_button_up(Message& m);
    LRESULT handle_middle_button_down(Message& m);
    void notify_change();
    void start_blink();
    void stop_blink();

    int m_anchor = 0; // where the selection began; the other end is the caret
    int m_caret = 0;
    int m_scroll = 0; // pixels of text scrolled off to the left
    int m_limit = kEditDefaultLimit;
    char m_password = 0;
    bool m_modified = false;
    bool m_mouse_selecting = false;
    bool m_caret_on = true;
    bool m_has_undo = false;
    PopupMenu* m_menu = nullptr; // a child window: it ends with the edit
    std::string m_undo_text;
    int m_undo_caret = 0;
};

// A one-line edit on the parent, visible, a tab stop, with a sunken edge (WS_EX_CLIENTEDGE).
// style holds ES_* bits; ES_PASSWORD starts with the password character '*'.
Edit* new_edit(Control* parent, std::string_view text_ansi = {}, std::uint32_t style = ES_LEFT | ES_AUTOHSCROLL);

} // namespace toolkit
