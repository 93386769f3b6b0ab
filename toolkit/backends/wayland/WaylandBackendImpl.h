#pragma once
// The Wayland backend's class. Only the files of this folder see it (and Wayland).

#include "toolkit/Backend.h"
#include "toolkit/backends/WallClockAlarm.h"
#include "toolkit/backends/wayland/WaylandText.h"

#include <libdecor.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon-compose.h>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace toolkit::wayland {

// One shared-memory picture of a window. A window has a few: the compositor reads one while the
// next is written.
struct ShmBuffer {
    wl_buffer* buffer = nullptr;
    unsigned char* data = nullptr;
    std::size_t bytes = 0;
    int width = 0, height = 0, stride = 0;
    bool opaque = true;
    bool busy = false; // attached and not yet released by the compositor
    Rect stale;        // where it holds an older picture than the back buffer's last present
};

struct Window {
    NativeWindowId id = 0;
    NativeWindowKind kind = NativeWindowKind::Normal;
    Rect client; // where the toolkit has the client area: screen coordinates of its own
    std::string caption;
    NativeWindowFrame frame;
    std::uint8_t alpha = 255;
    NativeWindowState state = NativeWindowState::Normal;
    bool visible = false; // as the toolkit asked

    // While shown: the surface and its role.
    wl_surface* surface = nullptr;
    libdecor_frame* decor = nullptr; // a form
    xdg_surface* xdg = nullptr;      // a popup
    xdg_popup* popup = nullptr;
    wp_viewport* viewport = nullptr;
    wp_fractional_scale_v1* fractional = nullptr;
    NativeWindowId parent = 0; // a popup's
    bool grabbed = false;      // a popup holding the seat's grab
    bool uncommitted = false;  // a popup's first commit waits, so that it may still take the grab
    bool configured = false;   // the compositor has said how it wants the surface
    bool mapped = false;       // a picture has been committed
    wl_callback* frame_callback = nullptr;
    Size size; // the surface's size, as last configured or set

    std::array<ShmBuffer, 3> buffers{};
    int pending = -1;    // the buffer holding a picture not committed yet
    Rect pending_damage; // buffer pixels
    double preferred_scale = 1.0;
};

class WaylandBackend final : public Backend {
public:
    WaylandBackend() = default;
    ~WaylandBackend() override;
    WaylandBackend(const WaylandBackend&) = delete;
    WaylandBackend& operator=(const WaylandBackend&) = delete;

    // Connects and learns the compositor's globals, outputs and seat; false (error set) when it
    // lacks the shell or shared memory.
    bool connect(std::string& error);

    const char* name() const override { return "wayland"; }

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
    bool wait_event_or_ready(BackendEvent& out, int timeout_ms, std::vector<WaitDescriptor>& fds) override;
    std::int64_t now_ms() const override;
    bool set_wall_clock_alarm(std::int64_t delay_ms) override { return m_wall_clock.arm(delay_ms); }

    void capture_mouse(NativeWindowId id, bool on) override;
    void set_cursor(CursorShape shape) override;
    Point cursor_position() const override;

    void set_text_input(bool on) override { m_text_input = on; }
    void set_text_input_rect(NativeWindowId, const Rect&) override {}

    std::string clipboard_text() const override;
    void set_clipboard_text(std::string_view utf8) override;
    bool has_message_box() const override { return false; }
    int message_box(NativeWindowId, std::string_view, std::string_view, unsigned) override { return 0; }
    std::vector<Rect> screen_rects() const override;
    int screen_dpi() const override;

    double preferred_scale() const override;
    void set_scale(double factor) override;

    // ---- For the listeners (WaylandBackend.cpp, WaylandInput.cpp) ----------------------------------
    struct Output {
        wl_output* output = nullptr;
        std::uint32_t name = 0;
        Point origin;
        Size mode;
        int scale = 1;
    };
    struct Offer {
        wl_data_offer* offer = nullptr;
        std::vector<std::string> mime_types;
    };

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_compositor* m_compositor = nullptr;
    wl_shm* m_shm = nullptr;
    xdg_wm_base* m_wm_base = nullptr;
    wl_seat* m_seat = nullptr;
    std::string m_seat_name;
    wl_pointer* m_pointer = nullptr;
    wl_keyboard* m_keyboard = nullptr;
    wl_data_device_manager* m_data_manager = nullptr;
    wl_data_device* m_data_device = nullptr;
    wp_viewporter* m_viewporter = nullptr;
    wp_fractional_scale_manager_v1* m_fractional_manager = nullptr;
    libdecor* m_decor = nullptr;
    std::vector<Output> m_outputs;

    std::map<NativeWindowId, std::unique_ptr<Window>> m_windows;
    // The listeners' data of each window: the backend and the id, which outlive a hidden
    // surface's late events (an id that is gone finds no window).
    struct ListenerContext {
        virtual ~ListenerContext() = default;
    };
    std::map<NativeWindowId, std::unique_ptr<ListenerContext>> m_contexts;
    NativeWindowId m_next_id = 1;
    std::deque<BackendEvent> m_events;
    bool m_lost = false;
    double m_scale = 1.0;

    // Pointer.
    NativeWindowId m_pointer_window = 0;
    Point m_pointer_local;
    unsigned m_buttons = 0;
    std::uint32_t m_enter_serial = 0;
    std::uint32_t m_input_serial = 0; // the last button or key event: what the clipboard needs
    std::uint32_t m_press_serial = 0; // the last press of a button or key: what a grab needs
    int m_axis_discrete = 0;
    double m_axis_rest = 0;
    CursorShape m_cursor = CursorShape::Arrow;
    wl_cursor_theme* m_cursor_theme = nullptr;
    wl_surface* m_cursor_surface = nullptr;

    // Keyboard.
    XkbContextPtr m_xkb;
    XkbKeymapPtr m_keymap;
    XkbStatePtr m_xkb_state;
    xkb_compose_table* m_compose_table = nullptr;
    xkb_compose_state* m_compose = nullptr;
    NativeWindowId m_key_surface_window = 0; // the surface with the keyboard focus
    NativeWindowId m_focus = 0;              // the form last reported as focused
    NativeWindowId m_focus_lent = 0;         // a form whose focus went to one of its popups, unreported
    NativeWindowId m_focus_leaving = 0;      // a form that lost the focus, reported unless a popup took it
    bool m_text_input = true;
    int m_repeat_rate = 25, m_repeat_delay = 600;
    std::uint32_t m_repeat_key = 0;
    std::int64_t m_repeat_due = 0;

    // Clipboard.
    std::map<wl_data_offer*, Offer> m_offers;
    wl_data_offer* m_selection = nullptr;
    wl_data_source* m_source = nullptr;
    std::string m_source_text;

    Window* find(NativeWindowId id) const;
    Window* window_of(wl_surface* surface) const;
    void connection_lost();
    bool check(int result); // false (and the program ends) when a call on the display failed
    void push(const BackendEvent& e) { m_events.push_back(e); }

    void show(Window& w);
    void hide(Window& w);
    void show_form(Window& w);
    void show_popup(Window& w);
    void reposition_popup(Window& w);
    void commit_new_popups();
    void dismiss_popup(Window& w);
    void apply_frame(Window& w);
    void commit_form_size(Window& w, libdecor_configuration* configuration);
    Point popup_anchor(const Window& w, const Window& parent) const;
    Point frame_offset(const Window& form) const;
    NativeWindowId popup_parent() const;
    void configured(Window& w);
    void try_commit(Window& w);
    bool ensure_buffer(Window& w, ShmBuffer& b, int width, int height);
    void free_buffers(Window& w);
    void scale_changed(Window& w, double scale);

    // Input (WaylandInput.cpp).
    void bind_seat_devices(std::uint32_t capabilities);
    void release_seat_devices();
    void fill_mouse(BackendEvent& e) const;
    void apply_cursor();
    void key_event(std::uint32_t key, bool down, bool repeat);
    NativeWindowId key_window() const;
    void keyboard_enter(NativeWindowId id);
    void keyboard_leave(NativeWindowId id);
    void settle_focus();
    void deliver_repeats();
    unsigned modifiers() const;
    bool load_keymap(int fd, std::uint32_t size);
    void offer_selection(wl_data_offer* offer);
    void forget_offer(wl_data_offer* offer);
    bool read_offer(wl_data_offer* offer, const std::string& mime, std::string& out) const;
    void send_source(int fd) const;

private:
    int m_signal_pipe[2] = {-1, -1};
    WallClockAlarm m_wall_clock;
    // The loop's other descriptors during wait_event_or_ready (null otherwise), and whether the
    // last sleep found one of them ready.
    std::vector<WaitDescriptor>* m_loop_fds = nullptr;
    bool m_loop_fd_ready = false;
    bool pump(int timeout_ms);
};

} // namespace toolkit::wayland
