#pragma once
// A single-selection list box, the toolkit's LISTBOX class: ANSI strings with item data, the
// current selection, a top index, items of one height, a vertical scroll bar drawn inside the
// client area when the items do not fit (arrows, track and a draggable thumb), the wheel (three
// items a notch) and the keyboard (arrows, Page Up/Down, Home, End).
//
// What the user does is reported; what the program does (LB_SETCURSEL, ...) is not: a selection
// changed by mouse or keys sends LBN_SELCHANGE, a double click on an item LBN_DBLCLK, both through
// WM_COMMAND to the parent when the style has LBS_NOTIFY, and fires on_sel_change / on_item_dblclk
// in any case.

#include "toolkit/Control.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

inline constexpr std::string_view kListBoxClass = "ListBox";

// List box styles.
inline constexpr std::uint32_t LBS_NOTIFY = 0x0001;
inline constexpr std::uint32_t LBS_SORT = 0x0002;
inline constexpr std::uint32_t LBS_HASSTRINGS = 0x0040;
inline constexpr std::uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;

// List box messages.
inline constexpr UINT LB_ADDSTRING = 0x0180;    // lParam const char*; returns the index
inline constexpr UINT LB_INSERTSTRING = 0x0181; // wParam index (-1: at the end)
inline constexpr UINT LB_DELETESTRING = 0x0182; // returns the count left
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186; // -1 clears the selection
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189; // lParam char* large enough (LB_GETTEXTLEN + 1)
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2; // wParam: search after this index (-1: from the start)
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0; // lParam: the height (1..255)
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_ITEMFROMPOINT = 0x01A9; // lParam: client point; high word 1 when outside the items
inline constexpr LRESULT LB_ERR = -1;

// List box notifications (high word of WM_COMMAND's wParam).
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;

// Items scrolled by one notch of the wheel (SPI_GETWHEELSCROLLLINES).
inline constexpr int kWheelScrollLines = 3;

class ListBox : public Control {
public:
    ~ListBox() override;

    int count() const { return int(m_items.size()); }
    int add(std::string_view ansi) {
        return int(send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::string(ansi).c_str())));
    }
    std::string item_text(int index) const;   // empty for a bad index
    int current() const { return m_current; } // -1: none
    void set_current(int index) { send(LB_SETCURSEL, WPARAM(index)); }
    int top_index() const { return m_top; }
    void set_top_index(int index) { send(LB_SETTOPINDEX, WPARAM(index)); }
    int item_height() const;
    // Items that fit the client area in full (at least 1).
    int visible_rows() const;
    bool scroll_bar_shown() const;
    // The item at a client point, -1 for none.
    int item_at(Point client) const;
    // Client rectangle of an item as it is drawn now (possibly outside the client area).
    Rect item_rect(int index) const;
    Rect scroll_bar_rect() const; // empty without a scroll bar

    std::function<void(ListBox&)> on_sel_change;
    std::function<void(ListBox&)> on_item_dblclk;

protected:
    LRESULT default_proc(Message& m) override;
    void paint_client(DC& dc) override;
    bool paint_client_edge(DC& dc, const Rect& edge) override;

private:
    friend ListBox* new_list_box(Control*, std::uint32_t);
    ListBox(Control* parent, std::uint32_t style);

    struct Item {
        std::string text;
        LPARAM data = 0;
    };
    int insert(int index, std::string_view text);
    void scroll_to(int top);
    void select_by_user(int index);
    void notify(int code);
    int max_top() const;
    // Scroll bar parts, client coordinates.
    Rect up_arrow_rect() const;
    Rect down_arrow_rect() const;
    Rect thumb_rect() const;
    bool scroll_bar_mouse_down(Point p);
    bool valid(int index) const;
    static Point point_of(const Message& m); // a mouse message's client point

    // Message handlers: the list box messages, then the mouse, keys and size.
    LRESULT handle_insert_string(int index, LPARAM text);
    LRESULT handle_delete_string(int index);
    LRESULT handle_reset_content();
    LRESULT handle_set_cur_sel(int index);
    LRESULT handle_get_text(int index, char* buf) const;
    LRESULT handle_set_top_index(int index);
    LRESULT handle_find_string_exact(int after, const char* text) const;
    LRESULT handle_set_item_data(int index, LPARAM data);
    LRESULT handle_set_item_height(LPARAM height);
    LRESULT handle_item_from_point(Point p) const;
    LRESULT handle_left_press(Message& m); // press and double click
    LRESULT handle_mouse_move(Message& m);
    LRESULT handle_left_release(Message& m);
    LRESULT handle_wheel(Message& m);
    LRESULT handle_key_down(Message& m);
    LRESULT handle_size(Message& m);

    std::vector<Item> m_items;
    int m_current = -1;
    int m_top = 0;
    int m_item_height = 0;    // 0: from the font
    bool m_selecting = false; // dragging the selection with the left button
    bool m_thumb_drag = false;
    int m_thumb_grab = 0; // pointer y minus the thumb's top when the drag began
};

// An empty list box on the parent, visible, a tab stop, with a sunken edge, LBS_NOTIFY.
ListBox* new_list_box(Control* parent, std::uint32_t style = LBS_NOTIFY | LBS_HASSTRINGS);

} // namespace toolkit
