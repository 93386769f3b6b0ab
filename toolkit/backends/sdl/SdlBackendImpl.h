#pragma once
// The SDL backend's class. Only the files of this folder see it (and SDL).

#include "toolkit/Backend.h"
#include "toolkit/backends/WallClockAlarm.h"

#include <SDL.h>
#include <cairo.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay; // Xlib's Display, for the files that do not include Xlib

namespace toolkit::sdl {

struct SdlWindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct SdlCursorDeleter {
    void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using CursorPtr = std::unique_ptr<SDL_Cursor, SdlCursorDeleter>;

// Xlib's own handlers end the process on any failed request. Ours, installed before SDL starts
// (SDL chains its handler to the one it finds), ignore requests that fail because another
// client's window is gone, and on the loss of the X server note the loss before exiting, so that
// nothing on the way out (module finalisation, the backend's destructor) talks to the dead
// connection: another X call there would re-enter exit(), which can hang the process at full
// CPU. Does nothing where the X11 development files were missing.
void watch_x11_connection();
bool display_lost();

// SIGTERM, SIGINT and SIGHUP end the program as the window's close button would: a quit request
// the toolkit turns into the main form's close. SDL's own handlers are off; the signals are
// blocked in every thread (block_ending_signals runs before SDL starts any thread) and one
// watcher thread, started before the display is opened, takes them with sigwait, where it may
// call SDL: it posts SDL_QUIT once the backend's queue is open, and ends a message box on screen,
// whose processes (SDL's forked copy of this one, or zenity) look at no queue; the box then
// answers as its close (OK for a box with only OK). A signal that comes while a quit request has
// waited 2 s for the loop (the main thread stuck in a read) ends the process at once.
void block_ending_signals();
void unblock_ending_signals(); // SDL did not start after all
void start_signal_watch();     // returns once the watcher sleeps in sigwait, holding no lock a fork could copy
void set_signal_queue_open(bool open);
void note_quit_taken();   // the loop has the quit request
int signal_wake_fd();     // readable once a quit request has been posted; -1 when there is none
void drain_signal_wake(); // takes the wake-ups in
class MessageBoxSignalScope {
public:
    MessageBoxSignalScope();
    ~MessageBoxSignalScope();
    MessageBoxSignalScope(const MessageBoxSignalScope&) = delete;
    MessageBoxSignalScope& operator=(const MessageBoxSignalScope&) = delete;
    bool interrupted() const; // a signal ended the box
};

// The native focus on X11, for keeping it away from popups. All three do nothing (0) off X11.
// x11_input_focus: the X window holding the keyboard focus on w's display, 0 for none or the root.
unsigned long x11_window(SDL_Window* w);
unsigned long x11_input_focus(SDL_Window* w);
void x11_set_input_focus(SDL_Window* w, unsigned long xwindow);
// The keycode of the key that types an X11 key symbol on w's display; 0 off X11 or for none.
unsigned x11_key_code(SDL_Window* w, unsigned keysym);
// The descriptor of w's X11 connection once everything Xlib holds is sent and nothing has come
// in; -1 when an event is waiting, or off X11.
int x11_idle_connection(SDL_Window* w);

// Puts the area of an image of 32-bit 0xAARRGGBB words (stride bytes a row) onto w's X11 window
// at the same place, through the connection itself: no shared memory, so no round trip to learn
// that the server has read it. False (nothing sent) off X11 or for a depth other than the screen's.
bool x11_put_image(SDL_Window* w, const unsigned char* pixels, int width, int height, int stride, int depth,
                   const Rect& area);
// Sends what Xlib still holds for w's connection, such as the last x11_put_image.
void x11_flush(SDL_Window* w);

// The Xft.dpi resource of the X server's resource database (the root window's RESOURCE_MANAGER
// property, which xrdb and every desktop's settings daemon write), in dots per inch, as it is
// now and as the desktop changes it (its settings, or xrdb, write the whole database again).
// The watch has an X11 connection of its own, which hears only of the root window's
// properties: SDL's connection passes on no event of a window it did not make.
class XftDpiWatch {
public:
    XftDpiWatch() = default;
    ~XftDpiWatch();
    XftDpiWatch(const XftDpiWatch&) = delete;
    XftDpiWatch& operator=(const XftDpiWatch&) = delete;
    // Opens the connection and reads the value: 0 when it is not set, not a number, or the
    // watch cannot start (off X11).
    double start();
    int fd() const; // readable when something came; -1 when not watching
    // Takes in what came; the value after the last change of the database since the last look
    // (0 for none in it any more), nullopt when it was not written.
    std::optional<double> take_change();

private:
    ::_XDisplay* m_display = nullptr;
};

// The text another program offers as the X11 CLIPBOARD or PRIMARY selection (UTF-8), read on
// w's connection, a large one (sent in parts: INCR) whole; empty when there is none. nullopt
// off X11, or when the selection is this program's own as x11_note_selection_owner saw it
// (SDL answers for that one itself). SdlSelection.cpp.
std::optional<std::string> x11_selection_text(SDL_Window* w, bool primary);
void x11_note_selection_owner(SDL_Window* w, bool primary); // SDL has just taken the selection
void x11_end_selections();                                  // before the connection closes

// The Motif window-manager hints (_MOTIF_WM_HINTS) in full: which decorations (border, title,
// sizing handles, menu, minimise and maximise buttons) and which actions (resize, minimise,
// maximise) the window has; and a tool window's type (_NET_WM_WINDOW_TYPE_UTILITY, which window
// managers read when the window is mapped). Nothing off X11.
void x11_set_frame_hints(SDL_Window* w, bool decorated, bool caption, bool resizable, bool minimize_box,
                         bool maximize_box, bool close_box, bool tool);

class SdlBackend final : public Backend {
public:
    SdlBackend(); // SDL's video subsystem is already up (create_sdl_backend)
    ~SdlBackend() override;

    const char* name() const override { return "sdl"; }

    NativeWindowId create_window(const NativeWindowDesc& desc) override;
    void destroy_window(NativeWindowId id) override;
    void set_window_bounds(NativeWindowId id, const Rect& client, const Rect& outer) override;
    void set_window_caption(NativeWindowId id, std::string_view utf8) override;
    void set_window_visible(NativeWindowId id, bool visible) override;
    void set_window_icon(NativeWindowId id, const platform::Icon& icon) override;
    void set_window_alpha(NativeWindowId id, std::uint8_t alpha) override;
    void set_window_state(NativeWindowId id, NativeWindowState state) override;
    void set_window_frame(NativeWindowId id, const NativeWindowFrame& frame) override;
    void activate_window(NativeWindowId id) override;
    void present(NativeWindowId id, cairo_surface_t* back_buffer, const Rect& dirty) override;
    cairo_surface_t* window_pixels(NativeWindowId id, int width, int height, double scale, bool& fresh) override;

    bool wait_event(BackendEvent& out, int timeout_ms) override;
    std::int64_t now_ms() const override;
    bool wait_event_or_ready(BackendEvent& out, int timeout_ms, std::vector<WaitDescriptor>& fds) override;
    unsigned key_code_of_symbol(unsigned keysym) const override {
        return m_windows.empty() ? 0u : sdl::x11_key_code(m_windows.begin()->second.sdl.get(), keysym);
    }

    void capture_mouse(NativeWindowId id, bool on) override;
    void set_cursor(CursorShape shape) override;
    Point cursor_position() const override;

    void set_text_input(bool on) override;
    void set_text_input_rect(NativeWindowId id, const Rect& client) override;

    std::string clipboard_text() const override;
    void set_clipboard_text(std::string_view utf8) override;
    std::string primary_selection_text() const override;
    void set_primary_selection_text(std::string_view utf8) override;
    int message_box(NativeWindowId owner, std::string_view caption_utf8, std::string_view text_utf8,
                    unsigned type) override;
    std::vector<Rect> screen_rects() const override;
    int screen_dpi() const override;
    bool set_wall_clock_alarm(std::int64_t delay_ms) override { return m_wall_clock.arm(delay_ms); }
    double preferred_scale() const override { return m_preferred_scale; }
    void set_scale(double factor) override;

private:
    struct Window {
        WindowPtr sdl;
        NativeWindowKind kind = NativeWindowKind::Normal;
        // SDL's window surface holds what was last presented. Once a present has covered the
        // whole of it, it is also what the screen shows, until the server loses the window's
        // pixels (an expose) or SDL makes a new surface (a resize).
        SDL_Surface* shown = nullptr;
        Size shown_size{}; // a new surface of another size may reuse the old one's address
        bool screen_known = false;
        // The window surface's pixels lent to the toolkit as its back buffer (window_pixels):
        // then the window's picture is held once, and what the screen shows of the last small
        // part presented is kept apart (device pixels), to send only what differs from it.
        struct SurfaceDeleter {
            void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
        };
        std::unique_ptr<cairo_surface_t, SurfaceDeleter> lent;
        SDL_Surface* lent_over = nullptr;
        Size lent_size{};
        bool lent_fresh = false;
        Rect kept_rect;
        std::vector<std::uint32_t> kept;
        Rect client;             // logical, as the toolkit last set it
        NativeWindowFrame frame; // logical size limits
        bool frame_applied = false;
    };
    // Logical pixels (the toolkit's) to the window system's device pixels, and back.
    int device(int v) const;
    int logical(int v) const;
    void apply_frame(SDL_Window* w, const NativeWindowFrame& frame);

    SDL_Window* find(NativeWindowId id) const;
    SDL_Window* any_window() const; // the connection's, for the selections; null when none
    NativeWindowId id_of(Uint32 sdl_window_id) const;
    // False for SDL events the toolkit has no use for.
    bool translate(const SDL_Event& e, BackendEvent& out);
    // Sleeps on the display's connection (and the signal and wall-clock descriptors) until
    // something may have come; polled tells whether it could.
    bool sleep_until_input(int timeout_ms, bool& polled);
    bool take_wall_clock(BackendEvent& out); // a WallClock event when the alarm is due
    bool take_dpi_change(BackendEvent& out); // a ScaleChanged event when Xft.dpi asks another scale
    bool translate_window_event(const SDL_WindowEvent& e, BackendEvent& out);
    void fill_mouse(NativeWindowId id, int client_x, int client_y, BackendEvent& out) const;

    // Popups never hold the native focus (SdlPopupFocus.cpp). Without a window manager SDL gives
    // every window it shows the X input focus, so a menu would deactivate its own form, which
    // closes it. show_popup gives the focus straight back; the focus events that round trip
    // leaves in the queue are not reported, nor any focus event of a popup.
    bool is_popup(NativeWindowId id) const;
    void show_popup(SDL_Window* popup);
    bool translate_focus_event(NativeWindowId id, bool gained, BackendEvent& out);
    NativeWindowId next_focus_gain();                      // the window of the next focus gain queued, 0 none
    NativeWindowId key_window(Uint32 sdl_window_id) const; // keys a popup got belong to its form

    std::map<NativeWindowId, Window> m_windows;
    NativeWindowId m_next_id = 1;
    std::array<CursorPtr, 11> m_cursors{};
    CursorShape m_cursor = CursorShape::Arrow;
    NativeWindowId m_focus = 0;      // the form last reported as having the native focus
    NativeWindowId m_focus_lent = 0; // a form whose loss of the focus to a popup was not reported
    WallClockAlarm m_wall_clock;
    bool m_wall_clock_ready = false; // the last sleep saw its descriptor readable
    double m_scale = 1.0;
    double m_preferred_scale = 1.0;
    XftDpiWatch m_dpi_watch;  // only while RYX_SCALE leaves the scale to the desktop
    bool m_dpi_ready = false; // the last sleep saw its descriptor readable
};

} // namespace toolkit::sdl
