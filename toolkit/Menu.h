#pragma once
// A popup menu: items with an id and ANSI text, checked or greyed, and separators, shown at a
// screen point as a top-level popup window (track). While it is open it holds the mouse capture
// and the keyboard focus: the pointer or Up/Down highlight an item, a release of the left button
// on an item or Enter chooses it; a press outside the menu, Escape, Alt, F10 or the loss of the
// focus close it with nothing chosen. Choosing closes the menu, gives the focus back to the control
// that had it, sends WM_COMMAND (low word the item's id, lParam 0) to the owner and fires on_item.
//
// Unlike TrackPopupMenu, track does not wait for the choice: it returns once the menu is shown and
// the choice arrives as the notifications above.
//
// An item's text is drawn as AppendMenu's is: '&' marks the mnemonic and is not shown ("&&" shows
// one ampersand), and what follows a tab is the accelerator, in a column of its own.
//
// The menu window is a child of its owner in the toolkit's tree (listed among its children as
// owned popups are), so it is destroyed with the owner.

#include "toolkit/Control.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

inline constexpr std::string_view kPopupMenuClass = "#32768"; // Windows' own name for the menu window class

// Menu item flags.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// TrackPopupMenu flags.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;

class PopupMenu : public Control {
public:
    ~PopupMenu() override;

    // AppendMenu: returns the new item's position.
    int append(UINT id, std::string_view text_ansi, UINT flags = MF_STRING);
    int append_separator() { return append(0, {}, MF_SEPARATOR); }
    int item_count() const { return int(m_items.size()); }
    UINT item_id(int pos) const;
    std::string item_text(int pos) const;
    bool item_checked(int pos) const;
    bool item_enabled(int pos) const;
    bool item_separator(int pos) const;
    // CheckMenuItem / EnableMenuItem: the item by id (MF_BYCOMMAND) or position (MF_BYPOSITION).
    bool check_item(UINT item, bool checked, UINT by = MF_BYCOMMAND);
    bool enable_item(UINT item, bool enabled, UINT by = MF_BYCOMMAND);

    // Shows the menu with a corner (by the TPM_* alignment bits) at the screen point, moved to
    // stay on the screen. False when it has no items or is open already.
    bool track(Point screen, UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON);
    void close(); // EndMenu: nothing is chosen
    bool is_open() const { return m_open; }
    int hot_item() const { return m_hot; } // highlighted position, -1 none
    // Highlights an item of the open menu, as the pointer over it would (opened from the keyboard,
    // the menu starts on the entry that stands for what is shown). Ignored when closed.
    void highlight_item(int pos);
    Rect item_rect(int pos) const;   // client coordinates
    int item_at(Point client) const; // -1: none (separators count as none)

    // An item was chosen: after WM_COMMAND went to the owner.
    std::function<void(PopupMenu&, int pos)> on_item;

protected:
    LRESULT default_proc(Message& m) override;
    void paint_client(DC& dc) override;

private:
    friend PopupMenu* new_popup_menu(Control*);
    explicit PopupMenu(Control* owner);

    struct Item {
        UINT id = 0;
        std::string text;
        UINT flags = 0;
    };
    int find(UINT item, UINT by) const;
    Size layout_size() const;
    // Widths of the longest label and the longest accelerator (the text after a tab).
    struct Columns {
        int label = 0;
        int accel = 0;
    };
    Columns columns() const;
    int item_height(int pos) const;
    void set_hot(int pos);
    void step_hot(int dir);
    // The message cases of default_proc.
    void handle_press(Point p);
    void handle_release(UINT msg, Point p);
    void handle_key(Message& m);
    void choose(int pos);
    void end(bool restore_focus);
    void give_focus_back();

    std::vector<Item> m_items;
    bool m_open = false;
    bool m_eat_release = false; // the press that closed the menu was outside: its release is ours too
    int m_hot = -1;
    UINT m_track_flags = 0;
    HWND m_prev_focus{};
};

// An empty, hidden popup menu whose notifications go to the owner, in the default GUI font.
PopupMenu* new_popup_menu(Control* owner);

} // namespace toolkit
