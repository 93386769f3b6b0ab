#pragma once
// Forms and the plain windows around them: the application object that owns every form, forms,
// popups, panels, labels, and the factories that make these and controls of a custom window
// class. All are Controls (toolkit/Control.h), owned by the toolkit.

#include "toolkit/Control.h"

#include <string_view>

namespace toolkit {

// Class names of the built-in controls.
inline constexpr std::string_view kApplicationClass = "Application";
inline constexpr std::string_view kFormClass = "Form";
inline constexpr std::string_view kPanelClass = "Panel";
inline constexpr std::string_view kLabelClass = "Label";

// The hidden application object: the owner of every form without a parent and of the message
// loop. It never has a native window; its caption, icon and visibility are only remembered.
class Application : public Control {
public:
    // The application object, null until create() has run (and again after run() ends).
    static Application* instance();
    // Makes the application object if there is none and returns it.
    static Application* create();
    // The toolkit's end: destroys the application object and every window it owns, if the loop
    // has not done so, so that the next start of the toolkit makes a new one.
    static void end();

    // The form whose default close ends the loop: the first form made on the application object.
    Control* main_form() const { return m_main_form; }
    void set_main_form(Control* f) { m_main_form = f; }

    // The message loop: runs until WM_QUIT, then destroys the application object and every
    // window it owns (each control's destroy notification fires). Returns the quit code.
    int run();
    // Handles everything pending without sleeping (tests and tools).
    void process_messages();
    void terminate(int code = 0); // PostQuitMessage

    const platform::Icon& icon() const { return m_icon; }
    void set_icon(const platform::Icon& icon) { m_icon = icon; }

protected:
    LRESULT default_proc(Message& m) override;

private:
    friend class WindowManager;
    static void instance_reset();
    Application();
    Control* m_main_form = nullptr;
    platform::Icon m_icon;
};

// A form: a top-level window with a native window of its own. Its bounds are its outer size;
// the client area is inside the nominal frame its style bits give (see nonclient_insets).
class Form : public Control {
public:
    const platform::Icon& icon() const { return m_icon; }
    void set_icon(const platform::Icon& icon);
    NativeWindowState window_state() const {
        return (style() & WS_MINIMIZE)   ? NativeWindowState::Minimized
               : (style() & WS_MAXIMIZE) ? NativeWindowState::Maximized
                                         : NativeWindowState::Normal;
    }
    void set_window_state(NativeWindowState s);
    // The form is the active one (it has the keyboard focus).
    bool active() const;
    // Shows the form and makes it the active one.
    void activate();
    // Sends WM_CLOSE as a user close does.
    void close();
    // The push button that Enter clicks when the control with the focus leaves Enter alone;
    // null when there is none or it has gone.
    Control* default_button() const;
    void set_default_button(Control* button); // null: none

protected:
    LRESULT default_proc(Message& m) override;

private:
    friend Form* new_form(Control*, std::string_view);
    friend Control* new_popup(Control*, const Rect&);
    Form(Control* parent, std::uint32_t style, std::uint32_t ex_style, const Rect& bounds, std::string_view caption,
         bool is_form);
    platform::Icon m_icon;
    HWND m_default_button{}; // a handle: the button may end before the form
};

// A label: draws its text with DrawText in its font and font colour; transparent labels show
// their parent's picture behind the text.
class Label : public Control {
public:
    // DrawText format bits for the text; DT_LEFT | DT_SINGLELINE | DT_NOPREFIX by default.
    unsigned text_format() const { return m_format; }
    void set_text_format(unsigned dt_flags);

protected:
    void paint_client(DC& dc) override;

private:
    friend Label* new_label(Control*, std::string_view);
    Label(Control* parent, std::string_view text);
    unsigned m_format = platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX;
};

// A form on the owner (the application object when null), hidden, captioned, with a sizable
// captioned border (WS_OVERLAPPEDWINDOW). The first form on the application object becomes its
// main form.
Form* new_form(Control* owner, std::string_view caption_ansi);
// An undecorated top-level popup (menus, tooltips, drop-downs), hidden, at screen bounds.
Control* new_popup(Control* owner, const Rect& screen_bounds);
// A plain child window without an edge, visible.
Control* new_panel(Control* parent);
Label* new_label(Control* parent, std::string_view text_ansi);
// A control of a registered window class (register_class), visible unless style says otherwise.
// style gets WS_CHILD when there is a parent. An unknown class name is made as a plain panel class
// of that name.
Control* new_control(Control* parent, std::string_view class_name, std::uint32_t style = WS_VISIBLE,
                     std::uint32_t ex_style = 0);

} // namespace toolkit
