#pragma once
// The seam between the toolkit and the system's windows. The toolkit keeps every window, message,
// paint and timer of its own; a backend only gives it native top-level windows to show its back
// buffers in, and brings back what the user did. Two backends implement it: `headless` (a virtual
// screen and clock for tests and tools) and `sdl` (real windows for users).
//
// Coordinates are screen pixels unless a field says "client". A native window's client area is
// the part the toolkit paints: the back buffer presented into it has exactly the client size.
// The frame around it (caption, borders) is the backend's business; the toolkit tells it the
// nominal outer rectangle it computed from the style bits so that a backend without real
// decorations (headless) can still report a consistent picture.
//
// Text crossing this interface is UTF-8. Key codes are Windows virtual-key codes (VK_*), so the
// toolkit can hand them to the elements unchanged. Constants for message boxes (MB_*, ID*) have
// their Win32 values.
//
// This interface only grows: new members are added with a comment, existing ones keep their
// meaning, so both backends keep compiling against it.

#include "platform/DC.h" // platform::Icon
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace toolkit {

using platform::Point;
using platform::Rect;
using platform::Size;

// A backend's name for one of its native windows; 0 is "no window".
using NativeWindowId = std::uint32_t;

enum class NativeWindowState : std::uint8_t { Normal, Minimized, Maximized };

enum class NativeWindowKind : std::uint8_t {
    Normal, // a decorated top-level window with a task-bar entry (forms)
    Popup,  // undecorated, no task-bar entry, does not take focus when shown (menus, tooltips, drop-downs)
};

// The frame that a top-level window's style bits ask for, as far as a windowing system can take
// it. Without caption and border the window has no decorations at all. The boxes are the caption's
// minimise, maximise and close buttons; a window manager that honours them also refuses the
// matching action. The size limits are the client sizes the user may resize the window between
// (0: no limit); a window that is not resizable keeps the size the toolkit gives it.
struct NativeWindowFrame {
    bool caption = true;      // a title bar (WS_CAPTION)
    bool border = true;       // some frame around the client area
    bool resizable = true;    // a sizing frame (WS_THICKFRAME)
    bool minimize_box = true; // WS_MINIMIZEBOX on a captioned window with a system menu
    bool maximize_box = true; // WS_MAXIMIZEBOX, the same
    bool close_box = true;    // WS_SYSMENU on a captioned window
    bool tool = false;        // WS_EX_TOOLWINDOW: a utility window (small caption, no task-bar entry)
    Size min_client;
    Size max_client;
    friend bool operator==(const NativeWindowFrame&, const NativeWindowFrame&) = default;
};

// What a native window is created with.
struct NativeWindowDesc {
    NativeWindowKind kind = NativeWindowKind::Normal;
    Rect client;         // the client area on the screen; the back buffer's size is its size
    Rect outer;          // the nominal outer rectangle (client plus the toolkit's frame metrics)
    std::string caption; // UTF-8
    bool visible = false;
    bool resizable = true;    // a sizable border (the same as frame.resizable)
    bool topmost = false;     // WS_EX_TOPMOST
    std::uint8_t alpha = 255; // layered-window opacity, 255 opaque
    NativeWindowState state = NativeWindowState::Normal;
    NativeWindowFrame frame; // forms; popups are undecorated whatever it says
};

enum class MouseButton : std::uint8_t { None, Left, Right, Middle, X1, X2 };

// Bits of BackendEvent::buttons.
inline constexpr unsigned kButtonLeft = 0x01;
inline constexpr unsigned kButtonRight = 0x02;
inline constexpr unsigned kButtonMiddle = 0x04;
inline constexpr unsigned kButtonX1 = 0x08;
inline constexpr unsigned kButtonX2 = 0x10;

// Bits of BackendEvent::modifiers.
inline constexpr unsigned kModShift = 0x01;
inline constexpr unsigned kModCtrl = 0x02;
inline constexpr unsigned kModAlt = 0x04;

enum class BackendEventType : std::uint8_t {
    None,
    MouseMove,    // point, client_point, buttons, modifiers
    MouseDown,    // + button
    MouseUp,      // + button
    MouseWheel,   // + wheel_delta
    MouseLeave,   // the pointer left the native window (no point)
    KeyDown,      // vk, repeat, modifiers
    KeyUp,        // vk, modifiers
    Text,         // text: typed characters, UTF-8 (after KeyDown; the toolkit makes WM_CHAR of it)
    FocusIn,      // the native window got the keyboard focus
    FocusOut,     // ... lost it
    CloseRequest, // the user asked to close the window (title-bar button, Alt+F4 from the WM)
    Expose,       // client_rect of the window must be presented again (the toolkit re-presents)
    Resized,      // size: the new client size, set by the user or the window manager
    Moved,        // point: the new screen position of the client area's top-left corner
    StateChanged, // state: minimised, maximised or restored by the user or the window manager
    Quit,         // the whole program is asked to end (last window gone, signal)
    EndSession,   // the user session ends (log-off, shutdown): end at once
    WallClock,    // the wall-clock alarm is due, or the wall clock was set (see set_wall_clock_alarm)
    ScaleChanged, // scale: the window system's preferred scale changed
};

// One thing the user or the system did. Fields not listed for a type are left at their defaults.
struct BackendEvent {
    BackendEventType type = BackendEventType::None;
    NativeWindowId window = 0; // the native window concerned (for mouse: the one under the
                               // pointer, or the one holding the capture)
    Point point;               // mouse: screen point; Moved: new client origin on the screen
    Point client_point;        // mouse: the same point relative to the window's client area
    MouseButton button = MouseButton::None;
    unsigned buttons = 0;   // kButton* bits held after this event
    unsigned modifiers = 0; // kMod* bits held at this event
    int wheel_delta = 0;    // 120 per notch, positive away from the user
    unsigned vk = 0;        // Windows virtual-key code (VK_RETURN 0x0D, 'A' 0x41, VK_F1 0x70...)
    bool repeat = false;    // KeyDown generated by auto-repeat
    std::string text;       // Text: UTF-8
    Size size;              // Resized: new client size
    Rect client_rect;       // Expose: client coordinates
    NativeWindowState state = NativeWindowState::Normal; // StateChanged
    double scale = 1.0;                                  // ScaleChanged
};

enum class CursorShape : std::uint8_t {
    Arrow,    // IDC_ARROW
    IBeam,    // IDC_IBEAM
    Hand,     // IDC_HAND
    Wait,     // IDC_WAIT
    Cross,    // IDC_CROSS
    SizeWE,   // IDC_SIZEWE  (left-right)
    SizeNS,   // IDC_SIZENS  (up-down)
    SizeNWSE, // IDC_SIZENWSE
    SizeNESW, // IDC_SIZENESW
    SizeAll,  // IDC_SIZEALL
    No,       // IDC_NO
};

// A descriptor a wait also sleeps on, with poll's event bits (POLLIN 1, POLLOUT 4); revents is
// what the wait found ready.
struct WaitDescriptor {
    int fd = -1;
    short events = 0;
    short revents = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // "headless" or "sdl".
    virtual const char* name() const = 0;

    // ---- Native top-level windows ----------------------------------------------------------------
    // Returns 0 when the window cannot be made. Every call below ignores an unknown id.
    virtual NativeWindowId create_window(const NativeWindowDesc& desc) = 0;
    virtual void destroy_window(NativeWindowId id) = 0;
    // Moves and sizes the client area (screen coordinates); outer is the nominal frame around it.
    virtual void set_window_bounds(NativeWindowId id, const Rect& client, const Rect& outer) = 0;
    virtual void set_window_caption(NativeWindowId id, std::string_view utf8) = 0;
    virtual void set_window_visible(NativeWindowId id, bool visible) = 0;
    // A null icon removes the window's own icon.
    virtual void set_window_icon(NativeWindowId id, const platform::Icon& icon) = 0;
    virtual void set_window_alpha(NativeWindowId id, std::uint8_t alpha) = 0;
    virtual void set_window_state(NativeWindowId id, NativeWindowState state) = 0;
    // The frame changed (a new border style, new size limits); before or after the window shows.
    virtual void set_window_frame(NativeWindowId id, const NativeWindowFrame& frame) = 0;
    // Brings the window to the front and gives it the keyboard focus (SetForegroundWindow).
    virtual void activate_window(NativeWindowId id) = 0;

    // Shows the back buffer (a cairo ARGB32 image surface of the client size, owned by the
    // toolkit) in the window. Only dirty (client coordinates) has changed since the last present;
    // a backend may copy just that part. The surface is not kept after the call returns.
    virtual void present(NativeWindowId id, cairo_surface_t* back_buffer, const Rect& dirty) = 0;
    // The window's own pixels as its back buffer (an ARGB32 image surface of width × height device
    // pixels at scale), so that the window's picture is held once and not also in a back buffer
    // of the toolkit's; null where the window has none of that size (the toolkit then makes its
    // own). Owned by the backend and good until the next call for the window: the toolkit asks
    // again at every paint cycle and before presenting it anew. fresh: they are not what was last
    // presented (a new surface), so all of them must be painted.
    virtual cairo_surface_t* window_pixels(NativeWindowId id, int width, int height, double scale, bool& fresh) {
        (void)id, (void)width, (void)height, (void)scale;
        fresh = false;
        return nullptr;
    }

    // ---- Events and time --------------------------------------------------------------------------
    // Waits at most timeout_ms (negative: without limit; 0: only looks) for the next event.
    // Returns false when none came in that time. The toolkit's loop calls this with the time to
    // its next timer, so an idle program sleeps here.
    virtual bool wait_event(BackendEvent& out, int timeout_ms) = 0;
    // A monotonic clock in milliseconds (GetTickCount).
    virtual std::int64_t now_ms() const = 0;

    // ---- Mouse --------------------------------------------------------------------------------------
    // Keeps delivering mouse events to the window while a button is held outside it (SetCapture).
    virtual void capture_mouse(NativeWindowId id, bool on) = 0;
    virtual void set_cursor(CursorShape shape) = 0;
    // The pointer's screen position (GetCursorPos), as last known.
    virtual Point cursor_position() const = 0;

    // ---- Keyboard -----------------------------------------------------------------------------------
    // Typed-text events are wanted (an edit control has the focus) or not.
    virtual void set_text_input(bool on) = 0;
    // Where the caret of the edit with the focus is (client coordinates of the window), so that
    // an input method shows its candidates beside it.
    virtual void set_text_input_rect(NativeWindowId id, const Rect& client) = 0;

    // ---- System services ----------------------------------------------------------------------------
    virtual std::string clipboard_text() const = 0; // UTF-8; empty when none
    virtual void set_clipboard_text(std::string_view utf8) = 0;
    // A modal message box with MB_* type bits (MB_OK 0, MB_OKCANCEL 1, MB_YESNO 4, icons 0x10..0x40).
    // Returns the ID* of the button pressed (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7); 0 on failure.
    virtual int message_box(NativeWindowId owner, std::string_view caption_utf8, std::string_view text_utf8,
                            unsigned type) = 0;
    // The screens' rectangles in the shared screen coordinates; the first is the primary one.
    virtual std::vector<Rect> screen_rects() const = 0;
    // Logical pixels per inch of the screen (96 unless configured).
    virtual int screen_dpi() const = 0;

    // ---- Wall clock -----------------------------------------------------------------------------------
    // A WallClock event comes once delay_ms have passed on the wall clock (the alarm is due), and
    // also whenever the wall clock is set before then (by hand or by a time service, or at a
    // resume from suspend), so that whatever shows the date looks at it again. One alarm: each
    // call replaces the one before; a negative delay ends it. False where the backend cannot
    // watch the wall clock: the toolkit then counts the delay on its own timers.
    virtual bool set_wall_clock_alarm(std::int64_t delay_ms) {
        (void)delay_ms;
        return false;
    }
    // The scale the window system asks for (X11: Xft.dpi / 96; Wayland: the output's scale), 1 unknown.
    virtual double preferred_scale() const { return 1.0; }
    // The factor the toolkit draws at: from now on back buffers given to present() are that many times
    // the client size (device pixels); every other coordinate on this interface stays logical.
    virtual void set_scale(double factor) { (void)factor; }

    // Whether message_box shows a box of the window system's own. Where there is none (Wayland has
    // no such thing), the toolkit draws the box itself in windows of its own and does not call it.
    virtual bool has_message_box() const { return true; }

    // The X11 PRIMARY selection: the text last selected in any program, which the middle button
    // pastes (UTF-8; empty when none, or where the window system has no such thing).
    virtual std::string primary_selection_text() const { return {}; }
    virtual void set_primary_selection_text(std::string_view utf8) { (void)utf8; }

    // ---- Other sources of work (appended) ---------------------------------------------------------
    // wait_event that also ends when one of fds is ready: their revents say which, and it returns
    // false unless an event came too. The default looks at them without sleeping on them first,
    // which is all a backend without descriptors of its own (headless) needs.
    virtual bool wait_event_or_ready(BackendEvent& out, int timeout_ms, std::vector<WaitDescriptor>& fds);
    // The window system's own code of the key that types an X11 key symbol (X11: its keycode), for
    // screen readers, which tell some keys by it; 0 unknown.
    virtual unsigned key_code_of_symbol(unsigned keysym) const {
        (void)keysym;
        return 0;
    }
};

// Win32 values used with Backend::message_box.
inline constexpr unsigned MB_OK = 0x00000000;
inline constexpr unsigned MB_OKCANCEL = 0x00000001;
inline constexpr unsigned MB_YESNOCANCEL = 0x00000003;
inline constexpr unsigned MB_YESNO = 0x00000004;
inline constexpr unsigned MB_ICONERROR = 0x00000010;
inline constexpr unsigned MB_ICONQUESTION = 0x00000020;
inline constexpr unsigned MB_ICONWARNING = 0x00000030;
inline constexpr unsigned MB_ICONINFORMATION = 0x00000040;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The backend the toolkit runs on. Install one before the first window is made; a program that
// installs none gets a headless backend, so nothing ever runs without one.
void install_backend(std::unique_ptr<Backend> backend);
Backend& backend();

} // namespace toolkit
