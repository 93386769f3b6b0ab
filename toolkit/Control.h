#pragma once
// A window of the toolkit: the Win32-level window (handle, class, styles, properties, geometry,
// messages) and the control built on it (alignment, margins, size limits, colours, font, canvas,
// notifications), in one object, as the elements use them together.
//
// Every message sent to a control first passes its message handler (the chain an element
// installs, see set_message_handler); what the handler leaves unhandled reaches the control's
// own processing (default_proc), which fires the notifications below.
//
// Controls are owned by the toolkit: they are made with the factories in toolkit/Forms.h and
// ended with destroy(). A destroyed control's object lives on until the message being handled
// returns, so code that fired a notification can still look at it (is_destroyed()); its handle
// is invalid at once.

#include "platform/Canvas.h"
#include "platform/DC.h"
#include "toolkit/Backend.h"
#include "toolkit/Win32.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

using platform::ColorRef;
using platform::DC;
using platform::LogFont;

class WindowManager;
class Control;
class Form;
class Label;
class Application;
class Accessible;

enum class Align : std::uint8_t { None = 0, Left = 1, Top = 2, Right = 3, Bottom = 4, Client = 5 };

// What a mouse notification carries.
struct MouseData {
    int button = 0;  // 0 none, 1 left, 2 right, 3 middle
    WPARAM keys = 0; // the message's wParam: MK_* bits (MK_ALT while Alt is held); wheel delta in the high word
    int x = 0;       // client coordinates
    int y = 0;
};

// A message handler: sees the message first; returns true when it handled it (result is then the
// answer and the control's own processing is skipped). An element keeps the handler it replaced
// and calls it to pass a message on.
using MessageHandler = std::function<bool(Message& msg, LRESULT& result)>;

// What a timer set with a procedure calls at each tick, in place of sending WM_TIMER.
using TimerProc = std::function<void()>;

// A window class: its name, class style bits (CS_DBLCLKS, ...), default cursor and background.
struct WindowClass {
    std::string name;
    std::uint32_t style = 0;
    int cursor = IDC_ARROW;
    ColorRef background = platform::kSysBtnFace;
    bool tab_stop = false; // new controls of the class are tab stops
};

// The key to the toolkit's core door: only the window manager and SetWindowPos can make one.
// Whoever holds it reaches a window's bookkeeping (Control::record) and the few steps the core
// runs on a window, and nothing else of the control.
class CoreKey {
    friend class WindowManager;
    friend bool set_window_pos(HWND, HWND, int, int, int, int, UINT);
    CoreKey() {}
};

// What the core keeps for every window: handle, place in the tree, styles, caption, bounds,
// and the native window and paint state of a top-level window.
struct WindowRecord {
    WindowRecord(const WindowClass& cls, Control* parent, std::uint32_t style, std::uint32_t ex_style)
        : m_class(cls), m_parent(parent), m_style(style), m_ex_style(ex_style) {}

    HWND m_handle{};
    bool m_destroyed = false;
    WindowClass m_class;
    Control* m_parent = nullptr;
    std::vector<Control*> m_children;
    std::uint64_t m_creation_seq = 0;
    bool m_is_form = false;
    std::uint32_t m_style = 0;
    std::uint32_t m_ex_style = 0;
    std::string m_text;
    Rect m_bounds;
    int m_tab_order = 0;
    Control* m_form_focus = nullptr; // forms: the control that had the focus when the form was left

    Rect m_update; // invalid part, client coordinates
    bool m_erase = false;
    // A child window, or one further down, may have an invalid part or a pending erase: the paint
    // walks into this window only then, or when something painted before it covers it.
    bool m_invalid_inside = false;
    NativeWindowId m_native = 0;  // top-level windows
    bool m_paint_pending = false; // top-level windows: something inside is invalid
    cairo_surface_t* m_back_buffer = nullptr;
    bool m_back_buffer_is_window = false; // the backend's window_pixels, not the toolkit's own
    Rect m_dirty;                         // back-buffer part painted but not yet presented
};

class Control : private WindowRecord {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HWND handle() const { return m_handle; }
    bool is_destroyed() const { return m_destroyed; }
    const WindowClass& window_class() const { return m_class; }
    const std::string& class_name() const { return m_class.name; }
    // Ends the window and all its children (DestroyWindow): WM_DESTROY and the destroy
    // notification reach the parent first, then the children.
    void destroy();

    // ---- Tree -----------------------------------------------------------------------------------
    Control* parent() const { return m_parent; }
    // Children, bottom of the z-order first; owned forms and popups are listed too.
    const std::vector<Control*>& children() const { return m_children; }
    // A form or popup: a native window of its own, screen coordinates.
    bool is_top_level() const { return (m_style & WS_CHILD) == 0; }
    bool is_form() const { return m_is_form; }
    // The top-level window that shows this control (itself when top-level).
    Control* top_level();
    bool is_ancestor_of(const Control* c) const;
    // Z-order among the siblings.
    void bring_to_front();
    void send_to_back();

    // ---- Styles, properties, tags ---------------------------------------------------------------------
    std::uint32_t style() const { return m_style; }
    void set_style(std::uint32_t style); // WS_CHILD is kept as it was
    std::uint32_t ex_style() const { return m_ex_style; }
    void set_ex_style(std::uint32_t ex_style);
    void set_prop(std::string_view name, std::uintptr_t value); // SetProp
    std::uintptr_t prop(std::string_view name) const;           // GetProp: 0 when missing
    std::uintptr_t remove_prop(std::string_view name);          // RemoveProp: the value removed
    const std::string& name() const { return m_name; }          // the control name tag
    void set_name(std::string name) { m_name = std::move(name); }
    std::intptr_t user_data() const { return m_user_data; } // GWL_USERDATA
    void set_user_data(std::intptr_t v) { m_user_data = v; }
    int id() const { return m_id; } // GWL_ID
    void set_id(int id) { m_id = id; }

    // Window text (caption), ANSI bytes (WM_SETTEXT / WM_GETTEXT).
    const std::string& text() const { return m_text; }
    void set_text(std::string_view ansi);

    // ---- Geometry -----------------------------------------------------------------------------------
    // Outer rectangle: in the parent's client coordinates for a child, on the screen for a top-level.
    Rect bounds() const { return m_bounds; }
    int left() const { return m_bounds.left; }
    int top() const { return m_bounds.top; }
    int width() const { return m_bounds.width(); }
    int height() const { return m_bounds.height(); }
    void set_bounds(const Rect& r); // SetWindowPos with SWP_NOZORDER | SWP_NOACTIVATE
    void set_left(int x);
    void set_top(int y);
    void set_width(int w);
    void set_height(int h);
    void set_position(Point p);
    void set_size(int w, int h);
    // The frame widths (left, top, right, bottom) from the style bits, as Windows 10 draws them:
    // a sizable captioned form has 8, 31, 8, 8.
    Rect nonclient_insets() const;
    Rect client_rect() const; // (0, 0, client width, client height)
    Size client_size() const;
    void set_client_size(int w, int h); // resizes the outer bounds to fit; a value <= 0 keeps that side
    Point client_to_screen(Point p) const;
    Point screen_to_client(Point p) const;
    // Where this control's client (0, 0) lies in its top-level window's client area.
    Point client_origin_in_top_level() const;

    // ---- Alignment and limits ----------------------------------------------------------------------
    Align align() const { return m_align; }
    void set_align(Align a);
    // Inner margins of the client area that aligned children keep free.
    Rect margins() const { return m_margins; }
    void set_margins(int left, int top, int right, int bottom);
    int spacing() const { return m_spacing; }
    void set_spacing(int b);
    // Size limits answered to WM_GETMINMAXINFO; the default processing of WM_WINDOWPOSCHANGING
    // holds every resize to them, after the window's own handler. 0 means none. A top-level
    // window is held to max_track_size() (toolkit/Api.h) beyond them, and its native window
    // learns the limits, so that the user's resizing meets them too.
    int min_width() const { return m_min.cx; }
    int min_height() const { return m_min.cy; }
    int max_width() const { return m_max.cx; }
    int max_height() const { return m_max.cy; }
    void set_min_width(int v) { set_limit(m_min.cx, v); }
    void set_min_height(int v) { set_limit(m_min.cy, v); }
    void set_max_width(int v) { set_limit(m_max.cx, v); }
    void set_max_height(int v) { set_limit(m_max.cy, v); }
    // Places the aligned children: top and bottom ones first, then left and right ones, then the
    // filling ones, each pass in creation order, spacing b around and between them.
    void realign();

    // ---- State ----------------------------------------------------------------------------------------
    bool visible() const { return (m_style & WS_VISIBLE) != 0; }
    void set_visible(bool v); // ShowWindow(SW_SHOW / SW_HIDE): fires the show / hide notification
    void show(int sw_command);
    // Visible with every ancestor up to the top-level window, and the top-level window shown.
    bool is_showing() const;
    bool enabled() const { return (m_style & WS_DISABLED) == 0; }
    void set_enabled(bool e);

    // ---- Appearance -----------------------------------------------------------------------------------
    ColorRef color() const { return m_color; } // background; system colour codes allowed
    void set_color(ColorRef c);
    const LogFont& font() const { return m_font; }
    void set_font(const LogFont& lf);
    ColorRef font_color() const { return m_font_color; }
    void set_font_color(ColorRef c);
    // The canvas, bound to the paint DC while the control paints (WM_PAINT / WM_PRINTCLIENT).
    platform::Canvas& canvas() { return m_canvas; }
    bool double_buffered() const { return m_double_buffered; }
    void set_double_buffered(bool v) { m_double_buffered = v; }
    // A transparent control has its parent paint its background under it before it paints.
    bool transparent() const { return m_transparent; }
    void set_transparent(bool v);
    // Its children ask for its picture under them only before they draw anything (through
    // paint_parent_under_first), when the paint cycle has just put it there: the cycle keeps no
    // copy of it for them. One that asks later all the same has it painted again.
    bool children_paint_over_first() const { return m_children_paint_over_first; }
    void set_children_paint_over_first(bool v) { m_children_paint_over_first = v; }
    // Cursor over the control: an IDC_* identifier, 0 for the class's.
    int cursor() const { return m_cursor; }
    void set_cursor(int idc) { m_cursor = idc; }
    // Layered-window opacity of a top-level window (255 opaque).
    std::uint8_t alpha() const { return m_alpha; }
    void set_alpha(std::uint8_t a);

    // ---- Focus and tab order ------------------------------------------------------------------------
    bool tab_stop() const { return (m_style & WS_TABSTOP) != 0; }
    void set_tab_stop(bool v);
    int tab_order() const { return m_tab_order; }
    // Gives the control this position among its siblings; those at or after it move up by one.
    void set_tab_order(int position);
    // Tab moves the focus away from this control (false: the control keeps Tab for itself).
    bool tab_leaves() const { return m_tab_leaves; }
    void set_tab_leaves(bool v) { m_tab_leaves = v; }
    void set_focus();
    bool focused() const;
    // Tab and Shift+Tab move the focus among the tab stops of this form.
    bool tabulate() const { return m_tabulate; }
    void set_tabulate(bool v) { m_tabulate = v; }

    // ---- Messages ---------------------------------------------------------------------------------------
    const MessageHandler& message_handler() const { return m_handler; }
    void set_message_handler(MessageHandler h) { m_handler = std::move(h); }
    LRESULT send(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);
    void post(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);
    // The whole processing of one message: handler chain, then default_proc.
    LRESULT dispatch(Message& m);

    // ---- Painting -----------------------------------------------------------------------------------------
    // Marks the client area (or r, client coordinates) for repainting; erase asks for
    // WM_ERASEBKGND first. Children under the area are repainted with it.
    void invalidate(bool erase = true);
    void invalidate_rect(const Rect& r, bool erase = true);
    // This window and every window below it (RDW_ALLCHILDREN).
    void invalidate_all(bool erase = true);
    // Paints what is invalid in this control's top-level window now (UpdateWindow).
    void update();
    Rect update_rect() const { return m_update; }
    // The backend's window of a top-level window (0 for children and the application object).
    NativeWindowId native_window() const { return m_native; }

    // ---- Notifications ----------------------------------------------------------------------------------
    std::function<void(Control&, DC&)> on_paint;            // WM_PAINT / WM_PRINTCLIENT, canvas bound
    std::function<void(Control&, DC&)> on_erase_background; // WM_ERASEBKGND in place of the colour fill
    std::function<void(Control&)> on_resize;                // WM_SIZE
    std::function<void(Control&)> on_move;                  // WM_MOVE
    std::function<void(Control&, MouseData&)> on_mouse_down;
    std::function<void(Control&, MouseData&)> on_mouse_up;
    std::function<void(Control&, MouseData&)> on_mouse_move;
    std::function<void(Control&, MouseData&)> on_mouse_wheel;
    std::function<void(Control&, MouseData&)> on_mouse_dblclk;
    std::function<void(Control&)> on_mouse_enter;
    std::function<void(Control&)> on_mouse_leave;
    // The pointer is over the control: set as it is entered, cleared as it is left, so under a
    // capture only the capturing control can be hot, and only while the pointer is over it.
    bool hot() const { return m_hot; }
    // Decides whether the pointer at a client point is "over" the control for enter/leave.
    std::function<bool(Control&, Point)> on_test_mouse_over;
    std::function<void(Control&)> on_click; // left button pressed and released on the control
    // Key notifications get the key (or character) by reference: setting it to 0 swallows it.
    // shift holds MK_SHIFT, MK_CONTROL and MK_ALT (0x20).
    std::function<void(Control&, int& key, unsigned shift)> on_key_down;
    std::function<void(Control&, int& key, unsigned shift)> on_key_up;
    std::function<void(Control&, char& ch, unsigned shift)> on_char;
    std::function<void(Control&)> on_show;
    std::function<void(Control&)> on_hide;
    std::function<void(Control&)> on_destroy;
    std::function<void(Control&, bool& accept)> on_close; // forms: WM_CLOSE; clear accept to keep it open

    // ---- Accessibility (toolkit/Accessible.h) -------------------------------------------------------
    // What a screen reader is told about the control: the description an element gave it, else the
    // toolkit's own from the class, made when first asked for.
    Accessible* accessible();
    void set_accessible(std::unique_ptr<Accessible> description);

    // ---- The core's door (see CoreKey) ---------------------------------------------------------------
    WindowRecord& record(CoreKey) { return *this; }
    const WindowRecord& record(CoreKey) const { return *this; }
    // The client edge the control's class draws (paint_client_edge), for the frame painter.
    bool paint_client_edge(CoreKey, DC& dc, const Rect& edge) { return paint_client_edge(dc, edge); }
    void set_state_bits(CoreKey, NativeWindowState s) { set_state_bits(s); }
    void send_size(CoreKey) { send_size(); }
    // The form this control belongs to (itself for a form), where the focus is remembered.
    Control* nearest_form(CoreKey) { return nearest_form(); }
    // The window manager's hover moved onto the control (true) or off it (false).
    void set_hot(CoreKey, bool hot);

protected:
    Control(Control* parent, const WindowClass& cls, std::uint32_t style, std::uint32_t ex_style);

    // The toolkit's own processing of a message (DefWindowProc and the class's behaviour).
    virtual LRESULT default_proc(Message& m);
    // The class's own client painting, after on_paint (labels draw their text here).
    virtual void paint_client(DC&) {}
    // Draws the two-pixel edge that WS_EX_CLIENTEDGE puts around the client area; edge is its
    // outer rectangle in dc, whose origin is the window's outer corner. Returning false leaves
    // it to the toolkit's classic sunken edge; the themed controls (edit, list box) draw theirs.
    virtual bool paint_client_edge(DC&, const Rect& /*edge*/) { return false; }
    // hot() changed, before on_mouse_enter or WM_MOUSELEAVE tell of it: classes with a hot look
    // repaint it here.
    virtual void hot_changed() {}
    // The default erase: the parent's picture for transparent controls, else the colour.
    void erase_background(DC& dc);
    void paint_notify(DC& dc);
    // A DC with the control's font selected, for measuring text outside a paint (GetDC and
    // SelectObject of the control's font); kept while the font stays the same.
    DC& measure_dc() const;
    // The WS_MINIMIZE / WS_MAXIMIZE bits for a window state, and WM_SIZE's wParam from them.
    void set_state_bits(NativeWindowState s);
    WPARAM size_kind() const;
    void send_size(); // WM_SIZE with the client size
    // Sets what a factory gives a new control before the core adopts it.
    void set_initial(const Rect& bounds, std::string_view text = {}) {
        m_bounds = bounds;
        m_text = std::string(text);
    }
    void mark_as_form() { m_is_form = true; }

private:
    Control* nearest_form();
    void mouse_notify(const Message& m);
    void key_notify(Message& m);
    // The cases of default_proc, one per message.
    LRESULT fire(const std::function<void(Control&)>& notification);
    LRESULT handle_paint(Message& m);
    LRESULT handle_erase_background(Message& m);
    LRESULT handle_print_client(Message& m);
    LRESULT handle_mouse_wheel(Message& m);
    LRESULT handle_pos_changed(Message& m);
    LRESULT handle_pos_changing(Message& m);
    LRESULT handle_min_max_info(Message& m);
    LRESULT handle_set_text(Message& m);
    LRESULT handle_get_text(Message& m);
    LRESULT handle_set_cursor(Message& m);
    LRESULT handle_close(Message& m);
    void frame_changed(const Rect& insets_before);
    void set_limit(int& limit, int v);

    std::map<std::string, std::uintptr_t, std::less<>> m_props;
    std::string m_name;
    std::intptr_t m_user_data = 0;
    int m_id = 0;

    Align m_align = Align::None;
    Rect m_margins;
    int m_spacing = 0;
    Size m_min;
    Size m_max;
    bool m_aligning = false;

    ColorRef m_color = platform::kSysBtnFace;
    LogFont m_font;
    ColorRef m_font_color = 0;
    platform::Canvas m_canvas;
    DC* m_canvas_dc = nullptr; // what the canvas is bound to now
    mutable std::unique_ptr<DC> m_measure;
    mutable LogFont m_measure_font;
    bool m_double_buffered = false;
    bool m_transparent = false;
    bool m_children_paint_over_first = false;
    int m_cursor = 0;
    std::uint8_t m_alpha = 255;

    bool m_tab_leaves = true;
    bool m_tabulate = false;

    MessageHandler m_handler;

    bool m_pressed_left = false; // left button went down here (for on_click)
    bool m_hot = false;
    std::unique_ptr<Accessible> m_accessible;
};

} // namespace toolkit
