#pragma once
// The headless backend: a virtual screen in memory and a virtual clock. Tests and tools inject
// input at screen points, advance the clock, and read back what the windows presented.
//
// The clock moves when told to (advance_clock) and, while auto_advance is on (the default), when
// the loop sleeps: a wait with a timeout and nothing queued jumps the clock to the end of that
// timeout, so a program run on this backend lives through its timers at once. A wait without
// limit and nothing queued could never end: it is answered with a Quit event. Every wait is
// recorded, which shows whether a loop slept or polled. (Tests that drive the toolkit with
// process_pending never sleep, so there the clock moves only when they say.)
//
// Scale. Like a real window system the virtual screen is made of device pixels: the screens,
// the points input is injected at, the presented pixels and the screenshot are device pixels,
// F of them to a logical pixel once the toolkit has set a scale F; toward the toolkit everything
// is logical (events, screen rectangles, and the windows' bounds it sets, which `desc` keeps as
// given). move_window_by_user and resize_window_by_user take logical values too. At F = 1 the
// two are the same.

#include "toolkit/Backend.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace toolkit {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Size screen = {1920, 1080});
    ~HeadlessBackend() override;

    // ---- What tests drive ---------------------------------------------------------------------------
    void advance_clock(std::int64_t ms) { m_now += ms; }
    void set_clock(std::int64_t ms) { m_now = ms; }
    bool auto_advance = true;

    void set_modifiers(unsigned mods) { m_modifiers = mods; } // kMod* bits held from now on
    void mouse_move(Point screen);
    void mouse_down(Point screen, MouseButton b = MouseButton::Left);
    void mouse_up(Point screen, MouseButton b = MouseButton::Left);
    void click(Point screen, MouseButton b = MouseButton::Left); // move, down, up
    void wheel(Point screen, int notches);                       // positive: away from the user
    void key_down(unsigned vk, bool repeat = false);
    void key_up(unsigned vk);
    void key_press(unsigned vk); // down and up
    void type_text(std::string_view utf8);
    void request_close(NativeWindowId id);
    void focus_window(NativeWindowId id, bool focused); // the window manager moves the focus
    void move_window_by_user(NativeWindowId id, Point client_origin);
    void resize_window_by_user(NativeWindowId id, Size client);
    void post_event(const BackendEvent& e) { m_events.push_back(e); }
    // The wall clock was set (the local time source changed by a test): the WallClock event comes.
    void wall_clock_set();
    // When the wall-clock alarm is due on the virtual clock; -1 without one.
    std::int64_t wall_clock_alarm() const { return m_wall_due; }
    bool has_pending_events() const { return !m_events.empty(); }

    // ---- What tests read ----------------------------------------------------------------------------
    struct Window {
        NativeWindowDesc desc; // as created, then kept up to date (bounds, caption, visibility, ...)
        platform::Icon icon;
        cairo_surface_t* pixels = nullptr; // what was presented: the client size in device pixels
        int presents = 0;
        Rect last_dirty;
        std::uint64_t z = 0; // larger is higher
    };
    const Window* window(NativeWindowId id) const;
    // What the SDL backend would ask of the window manager for the window (X11's WM_NORMAL_HINTS
    // and _MOTIF_WM_HINTS): a window that is not resizable has minimum = maximum = its client
    // size; decorated is false only without caption and border.
    struct SizeHints {
        Size min, max;
    };
    SizeHints size_hints(NativeWindowId id) const;
    bool decorated(NativeWindowId id) const;
    std::vector<NativeWindowId> windows() const; // bottom first; topmost ones above the rest
    // The virtual screen: every visible window's presented pixels at its client position.
    std::uint32_t screen_pixel(Point screen) const;                    // 0xAARRGGBB; the desktop is 0xFF000000
    std::uint32_t window_pixel(NativeWindowId id, Point client) const; // device pixels of the client
    // Where the window's client area lies on the virtual screen, in device pixels.
    Rect device_client(NativeWindowId id) const;
    cairo_surface_t* screenshot() const; // caller destroys it
    bool save_png(const std::string& path) const;

    struct Wait {
        std::int64_t at = 0;
        int timeout = 0;
        bool got_event = false;
    };
    std::vector<Wait> waits;
    struct MessageBoxCall {
        NativeWindowId owner = 0;
        std::string caption, text; // UTF-8
        unsigned type = 0;
    };
    std::vector<MessageBoxCall> message_boxes;
    int message_box_answer = IDOK;
    CursorShape cursor = CursorShape::Arrow;
    NativeWindowId captured = 0;
    bool text_input = false;
    struct {
        NativeWindowId window = 0;
        Rect rect;
    } text_input_rect; // the last one set
    std::string clipboard;
    std::string primary_selection; // the X11 PRIMARY selection a real screen would hold
    std::vector<Rect> screens;
    int dpi = 96;
    double preferred = 1.0; // what preferred_scale() answers
    double scale() const { return m_scale; }

    // ---- Backend ------------------------------------------------------------------------------------
    const char* name() const override { return "headless"; }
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
    bool wait_event(BackendEvent& out, int timeout_ms) override;
    std::int64_t now_ms() const override { return m_now; }
    void capture_mouse(NativeWindowId id, bool on) override;
    void set_cursor(CursorShape shape) override { cursor = shape; }
    Point cursor_position() const override { return m_pointer; }
    void set_text_input(bool on) override { text_input = on; }
    void set_text_input_rect(NativeWindowId id, const Rect& client) override { text_input_rect = {id, client}; }
    std::string clipboard_text() const override { return clipboard; }
    void set_clipboard_text(std::string_view utf8) override { clipboard = std::string(utf8); }
    std::string primary_selection_text() const override { return primary_selection; }
    void set_primary_selection_text(std::string_view utf8) override { primary_selection = std::string(utf8); }
    int message_box(NativeWindowId owner, std::string_view caption_utf8, std::string_view text_utf8,
                    unsigned type) override;
    std::vector<Rect> screen_rects() const override;
    int screen_dpi() const override { return dpi; }
    // Counted on the virtual clock: due once it has moved on by the delay.
    bool set_wall_clock_alarm(std::int64_t delay_ms) override;
    double preferred_scale() const override { return preferred; }
    void set_scale(double factor) override { m_scale = factor > 0 ? factor : 1.0; }

private:
    void push_mouse(BackendEventType type, Point screen, MouseButton b, int wheel);
    NativeWindowId window_at(Point screen) const;

    std::map<NativeWindowId, Window> m_windows;
    NativeWindowId m_next_id = 1;
    std::uint64_t m_next_z = 1;
    std::deque<BackendEvent> m_events;
    std::int64_t m_now = 0;
    std::int64_t m_wall_due = -1;
    unsigned m_modifiers = 0;
    unsigned m_buttons = 0;
    Point m_pointer;
    double m_scale = 1.0;
};

// Makes a headless backend, installs it as the toolkit's backend and returns it.
HeadlessBackend& install_headless_backend(Size screen = {1920, 1080});

} // namespace toolkit
