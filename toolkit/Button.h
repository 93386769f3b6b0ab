#pragma once
// A push button, the toolkit's BUTTON class: BS_PUSHBUTTON and BS_DEFPUSHBUTTON faces, and the
// push-like check boxes (BS_PUSHLIKE with BS_CHECKBOX or BS_AUTOCHECKBOX) that look and click the
// same way (only BS_AUTOCHECKBOX checks itself on a click; a checked one stays down). There is no
// check-box look: every kind is drawn as a push button. A click is a left press and a release inside the button, Space
// (press and release) or Enter while it has the focus, or BM_CLICK; each one sends BN_CLICKED through WM_COMMAND to the
// parent and then fires on_click. A disabled button does neither.
//
// A form can have one default button (set_default): Enter pressed in the form clicks it unless
// the control with the focus uses Enter itself. It wears the accent border while no other button
// has the focus.
//
// With BS_ICON and an image set by BM_SETIMAGE (IMAGE_ICON) the face shows the icon instead of
// the caption. The icon is copied; BM_SETIMAGE and BM_GETIMAGE pass it as a const platform::Icon*.

#include "toolkit/Control.h"

#include <string_view>

namespace toolkit {

inline constexpr std::string_view kButtonClass = "Button";

// Button styles.
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0000;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x0001;
inline constexpr std::uint32_t BS_CHECKBOX = 0x0002;
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x0003;
inline constexpr std::uint32_t BS_TYPEMASK = 0x000F;
inline constexpr std::uint32_t BS_ICON = 0x0040;
inline constexpr std::uint32_t BS_BITMAP = 0x0080;
inline constexpr std::uint32_t BS_PUSHLIKE = 0x1000;
inline constexpr std::uint32_t BS_MULTILINE = 0x2000;

// Button messages.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BM_GETIMAGE = 0x00F6;
inline constexpr UINT BM_SETIMAGE = 0x00F7; // wParam IMAGE_ICON, lParam const platform::Icon* (null clears)
inline constexpr WPARAM IMAGE_BITMAP = 0;
inline constexpr WPARAM IMAGE_ICON = 1;
inline constexpr LRESULT BST_UNCHECKED = 0;
inline constexpr LRESULT BST_CHECKED = 1;
inline constexpr LRESULT BST_PUSHED = 4;
inline constexpr LRESULT BST_FOCUS = 8;

// Button notifications (high word of WM_COMMAND's wParam).
inline constexpr int BN_CLICKED = 0;

class Button : public Control {
public:
    bool pushed() const { return m_pushed; } // the pressed look
    bool checked() const { return m_checked; }
    const platform::Icon& image() const { return m_image; }
    void set_image(const platform::Icon& icon) { send(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(&icon)); }
    // Sends BN_CLICKED and fires on_click, as a click by the user does.
    void click() { send(BM_CLICK); }
    // Makes this its form's default button, the one Enter clicks (or stops it being that one).
    void set_default(bool on);
    bool is_default() const;

protected:
    LRESULT default_proc(Message& m) override;
    void paint_client(DC& dc) override;
    void hot_changed() override { invalidate(); }

private:
    friend Button* new_button(Control*, std::string_view, std::uint32_t);
    Button(Control* parent, std::uint32_t style);
    void set_pushed(bool p);
    void clicked();
    bool shows_default() const;
    void paint_face(DC& dc, bool down, bool accent);
    void paint_flat_face(DC& dc, bool down, bool accent);

    LRESULT handle_button_down(Message& m);
    LRESULT handle_mouse_move(Message& m);
    LRESULT handle_button_up(Message& m);
    LRESULT handle_capture_changed();
    LRESULT handle_key_down(Message& m);
    LRESULT handle_key_up(Message& m);
    LRESULT handle_focus(bool in);
    LRESULT handle_set_check(bool checked);
    LRESULT handle_set_image(Message& m);

    bool m_pushed = false;
    bool m_tracking = false; // the left button went down here and is still held
    bool m_space_down = false;
    bool m_checked = false;
    platform::Icon m_image;
};

// A push button on the parent with the caption, visible, a tab stop, BS_PUSHLIKE, 75 × 23.
Button* new_button(Control* parent, std::string_view caption_ansi, std::uint32_t style = BS_PUSHBUTTON);

} // namespace toolkit
