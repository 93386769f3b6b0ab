#pragma once
// The toolkit's one piece of module state: the handle table, window classes, registered
// messages, the posted-message queue, timers, focus, capture and hover, and the message loop.
// Elements use it through toolkit/Api.h and the controls; tests use it to reset between cases.

#include "toolkit/Control.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace toolkit {

// Called once for every real move of the keyboard focus, after it moved (either may be null).
using FocusListener = std::function<void(Control* from, Control* to)>;

// Sees every key press and release before the controls do; returning true consumes it, and the
// text the press would type with it.
using KeyFilter = std::function<bool(const BackendEvent& key)>;

// Something besides the backend's events that the loop serves (the accessibility bus). Before
// the loop sleeps, prepare says which descriptors to sleep on too and how long the loop may
// sleep at most (-1: no limit); after it woke, dispatch runs what became ready and says whether
// it ran anything.
class LoopSource {
public:
    virtual ~LoopSource() = default;
    virtual int prepare(std::vector<WaitDescriptor>& fds) = 0;
    virtual bool dispatch(const std::vector<WaitDescriptor>& fds) = 0;
};

// A SetWindowPos flag of the toolkit's own (no Win32 flag uses the bit): the native window
// already has these bounds (the user or the window manager changed them); do not tell it again.
inline constexpr UINT kSwpFromNative = 0x40000000;

class WindowManager {
public:
    static WindowManager& instance();

    // ---- Handles -----------------------------------------------------------------------------------
    Control* from_handle(HWND h) const; // null for a destroyed or unknown handle
    // The live control at an address that is only said to be one (a pointer handed over by
    // another element); null when no live control is there. Never reads through the address.
    Control* from_address(const void* object) const;
    // Takes ownership of a newly made control and gives it its handle and place in the tree.
    Control* adopt(std::unique_ptr<Control> c);
    void destroy(Control* c);
    // Every window, top-level windows and the application object included (tests and tear-down).
    void destroy_all();
    // Back to a fresh state (tests): windows, queue, timers, classes beyond the built-in ones.
    void reset();
    std::vector<Control*> top_levels() const;

    // ---- Classes and registered messages --------------------------------------------------------------
    void register_class(const WindowClass& cls); // replaces one of the same name
    const WindowClass* find_class(std::string_view name) const;
    UINT register_message(std::string_view name);

    // ---- Messages and the loop -----------------------------------------------------------------------------
    void post(HWND h, UINT msg, WPARAM w, LPARAM l);
    void post_quit(int code);
    bool quit_requested() const { return m_quit; }
    int exit_code() const { return m_exit_code; }
    // One round of the loop: posted messages, backend events, due timers, painting; then, when
    // wait is true and nothing is left to do, sleeps in the backend until an event or the next timer.
    bool step(bool wait); // true when something was handled
    // Handles everything pending without sleeping (tests): repeats step(false) until quiet.
    void process_pending();
    // Runs until WM_QUIT; then destroys every window. Returns the quit code.
    int run();

    // ---- Timers ---------------------------------------------------------------------------------------------
    // SetTimer: hwnd may be null (the id is then chosen); with a proc the tick calls it, else
    // WM_TIMER(id) is sent to the window. Returns the timer id, 0 on failure.
    std::uintptr_t set_timer(HWND h, std::uintptr_t id, int ms, TimerProc proc);
    bool kill_timer(HWND h, std::uintptr_t id);
    // Milliseconds to the next tick, -1 without timers.
    int next_timer_delay() const;

    // ---- Focus, capture, hover -----------------------------------------------------------------------------
    Control* focus() const { return m_focus; }
    // The one place the focus moves: Tab, the keys of a control, a click, a popup handing it back.
    void set_focus(Control* c);
    int add_focus_listener(FocusListener fn);
    void remove_focus_listener(int id);
    void set_key_filter(KeyFilter filter) { m_key_filter = std::move(filter); }
    void set_loop_source(LoopSource* source) { m_loop_source = source; }
    Control* capture() const { return m_capture; }
    void set_capture(Control* c);
    Control* hover() const { return m_hover; }
    Control* active_form() const { return m_active; }
    // WM_ACTIVATE to the form losing and the one gaining activation; the focus follows.
    void activate(Control* top);
    void deactivate(Control* top);
    // The form follows the pointer until the left button is released (WM_SYSCOMMAND SC_DRAGMOVE).
    void begin_drag_move(Control* form);
    // Watches the mouse's presses and releases (a popup that closes on a click outside it): each
    // listener hears of a press before the control under the pointer gets it, and of a release
    // after the control handled it. target is the control the message goes to.
    using PressListener = std::function<void(Control* target, bool down)>;
    int add_press_listener(PressListener fn);
    void remove_press_listener(int id);
    // ---- The local date --------------------------------------------------------------------------------
    // Listeners called when the local date may have changed: at local midnight (looked at again
    // at least every hour, so that a day of 23 or 25 hours ends on time) and as soon as the
    // backend tells of a wall clock that was set. Each listener reads the date itself.
    using DateListener = std::function<void()>;
    int add_date_listener(DateListener fn);
    void remove_date_listener(int id);
    // Moves the focus to the next (or previous) tab stop of the focused control's form.
    void tab_next(Control* from, bool backwards);
    // The end of the user's session (WM_ENDSESSION with a non-zero wParam on the application
    // object): by default every window is destroyed and the process exits with code 0.
    void set_end_session_handler(std::function<void()> h) { m_end_session = std::move(h); }
    void end_session();
    // The program is asked to end from outside (SIGTERM, SIGINT): the main form closes as on the
    // user's close, its handlers running; the loop ends at once when there is no main form, or
    // when the form kept itself open at the previous request.
    void quit_request();

    // ---- Painting (toolkit/Paint.cpp) ---------------------------------------------------------------------
    void invalidate(Control* c, const Rect& client_rect, bool erase, bool all_children);
    // Paints every top-level window that has something invalid, and presents it.
    void paint_all();
    void paint_top_level(Control* top);
    bool has_invalid() const;
    // How many windows the walk of the last paint cycle went into (tests and benchmarks).
    int windows_walked() const { return m_windows_walked; }
    // Within a paint cycle, a child window that has just been erased and painted over some area
    // keeps that picture, so that the children that ask it to paint under themselves (erase and
    // print-client, as the drawn elements' transparent parts do, dozens per parent) get it copied
    // instead of painted again. Draws the kept picture of c into dc and returns true when it
    // covers the whole of dc's clip; false (nothing drawn) otherwise, outside a cycle, and for
    // a DC that records its drawing calls.
    // The erase and print-client requests come in pairs; the picture holds both, so the second
    // of a pair served to the same DC finds it drawn already.
    bool draw_cycle_picture(const Control* c, DC& dc, bool second_of_pair);
    // True when the pixels under dc's clip already are c's parent's picture of this paint cycle:
    // the parent painted them in this cycle and no window has painted over them since, so that
    // asking it to paint them again would change nothing. Only for the DC the cycle gave c for
    // its own paint, and only while nothing has been drawn on it yet: the caller vouches for
    // that. False outside a cycle, for a DC that records its calls, and with the caches bypassed.
    bool parent_picture_in_place(Control& c, const DC& dc) const;
    // True while the paint cycle erases c with dc: the first thing done with that DC.
    bool erasing_first(const Control& c, const DC& dc) const {
        return m_painting.erasing && m_painting.control == &c && m_painting.dc == &dc;
    }
    // The surfaces of cycle pictures kept for the next cycles take at most the budget (at the
    // scale windows are drawn at) once a cycle is over.
    static constexpr std::size_t kSparePictureBytes = 512u << 10;
    static std::size_t spare_picture_budget();
    std::size_t spare_picture_bytes() const;
    // The factor every window is drawn at from now on (one of platform::kScales): the backend is
    // told, and every window is painted again into back buffers of the new size. Coordinates
    // stay logical throughout.
    void set_scale(double factor);

    // ---- Native windows ---------------------------------------------------------------------------------
    void native_create(Control* top);
    void native_sync_bounds(Control* top);
    // The frame and size limits from the style bits and WM_GETMINMAXINFO, for the backend.
    NativeWindowFrame native_frame(Control* top);
    void native_sync_frame(Control* top);
    Control* from_native(NativeWindowId id) const;

    // Pressed mouse buttons and modifier keys as last reported.
    unsigned buttons() const { return m_buttons; }
    unsigned modifiers() const { return m_modifiers; }
    Point cursor_pos() const { return m_cursor_pos; }
    WPARAM key_state_word() const; // MK_* bits, MK_ALT while Alt is held

    std::uint64_t next_creation_seq() { return ++m_creation_seq; }
    int dispatch_depth() const { return m_depth; }
    void enter_dispatch() { ++m_depth; }
    void leave_dispatch();

private:
    // The bookkeeping the window manager keeps in every control (see CoreKey).
    static WindowRecord& rec(Control* c) { return c->record(CoreKey{}); }
    static const WindowRecord& rec(const Control* c) { return c->record(CoreKey{}); }
    WindowManager();
    ~WindowManager();
    void register_builtin_classes();
    void handle_event(const BackendEvent& e);
    void handle_mouse(const BackendEvent& e);
    void handle_key(const BackendEvent& e);
    void handle_text(const BackendEvent& e);
    bool click_default_button(Control* target);
    void update_hover(Control* top, Point screen);
    void paint_tree(Control* w, Point origin, const Rect& clip, std::vector<Rect>& painted, Rect& dirty);
    // c or a window inside it has something to paint.
    static bool paint_reaches(const Control* c);
    void paint_window(Control* w, Point origin, const Rect& area, bool erase);
    void paint_frame(Control* w, const Rect& outer, const Rect& area);
    void keep_cycle_picture(Control* w, Point origin, const Rect& area);
    void clear_cycle_pictures();
    Control* hit_test(Control* top, Point client_in_top);
    void deliver_mouse(Control* target, UINT msg, Point screen, WPARAM extra);
    void tell_press_listeners(Control* target, bool down);
    void arm_date_watch();
    void date_may_have_changed();
    void run_due_timers();
    void dispatch_posted();
    void flush_graveyard();
    void forget(Control* c);

    struct Slot {
        std::unique_ptr<Control> control;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free_slots;
    std::vector<std::unique_ptr<Control>> m_graveyard;
    std::vector<Control*> m_tops; // top-level windows, in creation order
    std::uint64_t m_creation_seq = 0;
    int m_depth = 0;

    std::unordered_map<std::string, WindowClass> m_classes;
    std::unordered_map<std::string, UINT> m_registered;
    UINT m_next_registered = kFirstRegisteredMessage;

    std::deque<Message> m_queue;
    bool m_quit = false;
    bool m_quit_refused = false; // a quit request found the main form keeping itself open
    int m_exit_code = 0;

    struct Timer {
        HWND hwnd{};
        std::uintptr_t id = 0;
        int interval = 0;
        std::int64_t due = 0;
        TimerProc proc;
    };
    std::vector<Timer> m_timers;

    struct CyclePicture {
        cairo_surface_t* surface = nullptr; // the back buffer's `area` after the window painted
        Rect area;                          // back-buffer coordinates
        Point origin;                       // the window's client corner in the back buffer
        Rect pixels;                        // the back buffer's pixels the surface holds
    };
    std::unordered_map<const Control*, CyclePicture> m_cycle_pictures;
    int m_windows_walked = 0;
    // Surfaces of pictures of cycles past, for the next cycle's pictures of the same sizes (a
    // month turn keeps the same pictures as the one before it), the most recently used last.
    std::vector<cairo_surface_t*> m_spare_pictures;
    // Whether pictures joined the spares since they were last held to the budget, and that budget.
    bool m_spares_added = false;
    std::size_t m_spare_budget_held = 0;
    cairo_surface_t* spare_picture(int width, int height, double scale); // width × height pixels
    void release_cycle_picture(const Control* w);
    bool take_window_pixels(Control* top, double scale);
    bool window_pixels_unchanged(Control* top); // the lent back buffer is still the window's
    void free_spare_pictures();
    struct ServedErase {
        const Control* control = nullptr;
        const DC* dc = nullptr;
        Point viewport;
    } m_served_erase;
    // What each window painted in this cycle, in the order it painted (back-buffer coordinates),
    // and whether it was erased first (its whole picture, not a paint over what lay there);
    // emptied with the cycle pictures.
    struct CyclePaint {
        const Control* window = nullptr;
        Rect area;
        bool erased = false;
    };
    std::vector<CyclePaint> m_cycle_paints;
    // The window being painted, the DC it paints with, and whether it is being erased.
    struct Painting {
        const Control* control = nullptr;
        const DC* dc = nullptr;
        bool erasing = false;
    } m_painting;
    std::uintptr_t m_next_timer_id = 0x7F00;

    Control* m_focus = nullptr;
    Control* m_capture = nullptr;
    Control* m_hover = nullptr;
    Control* m_active = nullptr;
    Control* m_drag_form = nullptr;
    Point m_drag_start;
    Point m_drag_origin;
    Point m_cursor_pos;
    std::function<void()> m_end_session;
    std::vector<std::pair<int, PressListener>> m_press_listeners;
    int m_next_listener_id = 0;
    std::vector<std::pair<int, DateListener>> m_date_listeners;
    std::uintptr_t m_date_timer = 0; // the watch on the toolkit's timers, where the backend has none
    std::vector<std::pair<int, FocusListener>> m_focus_listeners;
    int m_next_focus_listener = 0;
    KeyFilter m_key_filter;
    bool m_key_consumed = false; // the filter took the last key press: its text goes too
    LoopSource* m_loop_source = nullptr;
    std::vector<WaitDescriptor> m_wait_fds;

    unsigned m_buttons = 0;
    unsigned m_modifiers = 0;
    // The last press, for double clicks.
    Control* m_last_down = nullptr;
    UINT m_last_down_msg = 0;
    std::int64_t m_last_down_time = 0;
    Point m_last_down_pt;
    bool m_last_was_dblclk = false;
};

} // namespace toolkit
