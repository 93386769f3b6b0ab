// The connection to the compositor, the windows and their pictures.

#include "toolkit/backends/wayland/WaylandBackend.h"

#include "toolkit/backends/wayland/WaylandBackendImpl.h"

#include "platform/DC.h"
#include "toolkit/ProcessEnd.h"

#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace toolkit::wayland {

namespace {

// SIGTERM, SIGINT and SIGHUP end the program as the window's close button would: the handler only
// wakes the loop, which turns the wake-up into a quit request. A program that has not ended 2 s
// after the first takes a later one as the user giving up on it, and ends as the signal would.
int g_signal_write_fd = -1;
volatile sig_atomic_t g_first_signal_s = 0; // monotonic seconds (plus one) of the first request, 0 none

void on_ending_signal(int sig) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto seconds = static_cast<sig_atomic_t>(now.tv_sec + 1);
    if (g_first_signal_s == 0) {
        g_first_signal_s = seconds;
    } else if (seconds - g_first_signal_s >= 2) {
        signal(sig, SIG_DFL);
        raise(sig);
        _exit(128 + sig);
    }
    if (g_signal_write_fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(g_signal_write_fd, &byte, 1);
    }
}

template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface* iface, std::uint32_t offered,
        std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, iface, std::min(offered, wanted)));
}

// ---- Registry, outputs, shell ---------------------------------------------------------------------

void output_geometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t, std::int32_t,
                     const char*, const char*, std::int32_t) {
    static_cast<WaylandBackend::Output*>(data)->origin = {x, y};
}
void output_mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
    if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<WaylandBackend::Output*>(data)->mode = {width, height};
}
void output_done(void*, wl_output*) {}
void output_scale(void* data, wl_output*, std::int32_t factor) {
    static_cast<WaylandBackend::Output*>(data)->scale = std::max(1, factor);
}
void output_name(void*, wl_output*, const char*) {}
void output_description(void*, wl_output*, const char*) {}
const wl_output_listener k_output_listener = {output_geometry, output_mode, output_done,
                                              output_scale,    output_name, output_description};

void wm_base_ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener k_wm_base_listener = {wm_base_ping};

void seat_capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    static_cast<WaylandBackend*>(data)->bind_seat_devices(capabilities);
}
void seat_name(void* data, wl_seat*, const char* name) { static_cast<WaylandBackend*>(data)->m_seat_name = name; }
const wl_seat_listener k_seat_listener = {seat_capabilities, seat_name};

void registry_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    auto* b = static_cast<WaylandBackend*>(data);
    const std::string_view iface(interface);
    if (iface == wl_compositor_interface.name) {
        b->m_compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (iface == wl_shm_interface.name) {
        b->m_shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (iface == xdg_wm_base_interface.name) {
        b->m_wm_base = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 3);
        xdg_wm_base_add_listener(b->m_wm_base, &k_wm_base_listener, b);
    } else if (iface == wl_seat_interface.name && !b->m_seat) {
        b->m_seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
        wl_seat_add_listener(b->m_seat, &k_seat_listener, b);
    } else if (iface == wl_data_device_manager_interface.name) {
        b->m_data_manager = bind<wl_data_device_manager>(registry, name, &wl_data_device_manager_interface, version, 3);
    } else if (iface == wp_viewporter_interface.name) {
        b->m_viewporter = bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (iface == wp_fractional_scale_manager_v1_interface.name) {
        b->m_fractional_manager =
            bind<wp_fractional_scale_manager_v1>(registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (iface == wl_output_interface.name) {
        WaylandBackend::Output o;
        o.name = name;
        o.output = bind<wl_output>(registry, name, &wl_output_interface, version, 2);
        b->m_outputs.push_back(o);
    }
}

void registry_global_remove(void* data, wl_registry*, std::uint32_t name) {
    auto* b = static_cast<WaylandBackend*>(data);
    std::erase_if(b->m_outputs, [&](const WaylandBackend::Output& o) {
        if (o.name != name) return false;
        wl_output_destroy(o.output);
        return true;
    });
}
const wl_registry_listener k_registry_listener = {registry_global, registry_global_remove};

// ---- Surfaces, buffers, frames --------------------------------------------------------------------

void buffer_release(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy = false; }
const wl_buffer_listener k_buffer_listener = {buffer_release};

struct FrameContext : WaylandBackend::ListenerContext {
    FrameContext(WaylandBackend* b, NativeWindowId i) : backend(b), id(i) {}
    WaylandBackend* backend;
    NativeWindowId id;
};

void fractional_preferred(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
    auto* c = static_cast<FrameContext*>(data);
    if (Window* w = c->backend->find(c->id)) c->backend->scale_changed(*w, scale / 120.0);
}
const wp_fractional_scale_v1_listener k_fractional_listener = {fractional_preferred};

void surface_enter(void* data, wl_surface*, wl_output* output) {
    auto* c = static_cast<FrameContext*>(data);
    Window* w = c->backend->find(c->id);
    if (!w || c->backend->m_fractional_manager) return;
    for (const auto& o : c->backend->m_outputs)
        if (o.output == output) c->backend->scale_changed(*w, o.scale);
}
void surface_leave(void*, wl_surface*, wl_output*) {}
const wl_surface_listener k_surface_listener = {surface_enter, surface_leave};

// ---- Forms through libdecor -------------------------------------------------------------------------

Window* form_of(void* data) {
    auto* c = static_cast<FrameContext*>(data);
    return c->backend->find(c->id);
}

void decor_configure(libdecor_frame*, libdecor_configuration* configuration, void* data) {
    auto* c = static_cast<FrameContext*>(data);
    if (Window* w = form_of(data)) c->backend->commit_form_size(*w, configuration);
}
void decor_close(libdecor_frame*, void* data) {
    auto* c = static_cast<FrameContext*>(data);
    BackendEvent e;
    e.type = BackendEventType::CloseRequest;
    e.window = c->id;
    c->backend->push(e);
}
void decor_commit(libdecor_frame*, void* data) {
    if (Window* w = form_of(data); w && w->surface) wl_surface_commit(w->surface);
}
void decor_dismiss_popup(libdecor_frame*, const char*, void* data) {
    auto* c = static_cast<FrameContext*>(data);
    for (auto& [id, w] : c->backend->m_windows)
        if (w->grabbed && w->popup) c->backend->dismiss_popup(*w);
}
libdecor_frame_interface k_frame_interface = {decor_configure, decor_close, decor_commit, decor_dismiss_popup,
                                              nullptr,         nullptr,     nullptr,      nullptr,
                                              nullptr,         nullptr,     nullptr,      nullptr,
                                              nullptr,         nullptr};

void decor_error(libdecor*, libdecor_error, const char* message) {
    std::fprintf(stderr, "gdipcalendar: window decorations: %s\n", message);
}
libdecor_interface k_decor_interface = {decor_error, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr,     nullptr, nullptr, nullptr, nullptr};

// ---- Popups ----------------------------------------------------------------------------------------------

void xdg_surface_configure(void* data, xdg_surface* surface, std::uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    if (Window* w = form_of(data)) static_cast<FrameContext*>(data)->backend->configured(*w);
}
const xdg_surface_listener k_xdg_surface_listener = {xdg_surface_configure};

void popup_configure(void* data, xdg_popup*, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    auto* c = static_cast<FrameContext*>(data);
    Window* w = c->backend->find(c->id);
    Window* parent = w ? c->backend->find(w->parent) : nullptr;
    if (!w || !parent) return;
    // Where the compositor put it, on the toolkit's screen: the parent's client origin plus the
    // place within the parent's frame.
    const Point offset = c->backend->frame_offset(*parent);
    const Point origin{parent->client.left + x - offset.x, parent->client.top + y - offset.y};
    if (width > 0 && height > 0) w->size = {width, height};
    if (origin != Point{w->client.left, w->client.top}) {
        w->client = Rect::from_xywh(origin.x, origin.y, w->client.width(), w->client.height());
        BackendEvent e;
        e.type = BackendEventType::Moved;
        e.window = w->id;
        e.point = origin;
        c->backend->push(e);
    }
}
void popup_done(void* data, xdg_popup*) {
    if (Window* w = form_of(data)) static_cast<FrameContext*>(data)->backend->dismiss_popup(*w);
}
void popup_repositioned(void*, xdg_popup*, std::uint32_t) {}
const xdg_popup_listener k_popup_listener = {popup_configure, popup_done, popup_repositioned};

void frame_done(void* data, wl_callback* callback, std::uint32_t) {
    auto* c = static_cast<FrameContext*>(data);
    wl_callback_destroy(callback);
    Window* w = c->backend->find(c->id);
    if (!w || w->frame_callback != callback) return;
    w->frame_callback = nullptr;
    c->backend->try_commit(*w);
}
const wl_callback_listener k_frame_listener = {frame_done};

FrameContext* context_of(WaylandBackend* b, NativeWindowId id) {
    auto& c = b->m_contexts[id];
    if (!c) c = std::make_unique<FrameContext>(b, id);
    return static_cast<FrameContext*>(c.get());
}

// A picture of premultiplied 0xAARRGGBB words, of which the window's opacity is applied to every
// channel: Wayland has no opacity of a window, only of its pixels.
void copy_rows(const unsigned char* from, int from_stride, ShmBuffer& to, const Rect& r, std::uint8_t alpha) {
    for (int y = r.top; y < r.bottom; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(from + std::size_t(y) * from_stride) + r.left;
        auto* dst = reinterpret_cast<std::uint32_t*>(to.data + std::size_t(y) * to.stride) + r.left;
        if (alpha == 255) {
            std::memcpy(dst, src, std::size_t(r.width()) * 4);
            continue;
        }
        for (int x = 0; x < r.width(); ++x) {
            const std::uint32_t p = src[x];
            const auto scale = [&](int shift) { return (((p >> shift) & 0xFF) * alpha + 127) / 255 << shift; };
            dst[x] = std::uint32_t(alpha) << 24 | scale(16) | scale(8) | scale(0);
        }
    }
}

} // namespace

// ---- Connection ----------------------------------------------------------------------------------------

bool WaylandBackend::connect(std::string& error) {
    m_display = wl_display_connect(nullptr);
    if (!m_display) {
        error = "cannot open a display (no Wayland compositor answers at WAYLAND_DISPLAY)";
        return false;
    }
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &k_registry_listener, this);
    // The globals, then what each of them tells at once (outputs' modes, the seat's devices).
    if (wl_display_roundtrip(m_display) < 0 || wl_display_roundtrip(m_display) < 0) {
        error = "cannot open a display (the Wayland compositor closed the connection)";
        return false;
    }
    if (!m_compositor || !m_shm || !m_wm_base) {
        error = "cannot open a display (the Wayland compositor lacks the xdg-shell or shared-memory protocol)";
        return false;
    }
    for (Output& o : m_outputs) wl_output_add_listener(o.output, &k_output_listener, &o);
    m_xkb.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (m_xkb) {
        const char* locale = std::getenv("LC_ALL");
        if (!locale || !*locale) locale = std::getenv("LC_CTYPE");
        if (!locale || !*locale) locale = std::getenv("LANG");
        if (!locale || !*locale) locale = "C";
        m_compose_table = xkb_compose_table_new_from_locale(m_xkb.get(), locale, XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (m_compose_table) m_compose = xkb_compose_state_new(m_compose_table, XKB_COMPOSE_STATE_NO_FLAGS);
    }
    if (m_data_manager && m_seat) {
        m_data_device = wl_data_device_manager_get_data_device(m_data_manager, m_seat);
        extern const wl_data_device_listener k_data_device_listener;
        wl_data_device_add_listener(m_data_device, &k_data_device_listener, this);
    }
    if (wl_display_roundtrip(m_display) < 0) {
        error = "cannot open a display (the Wayland compositor closed the connection)";
        return false;
    }
    m_decor = libdecor_new(m_display, &k_decor_interface);

    if (pipe2(m_signal_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_signal_write_fd = m_signal_pipe[1];
        struct sigaction sa {};
        sa.sa_handler = on_ending_signal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGHUP, &sa, nullptr);
    }
    // A clipboard reader that goes away before it has the whole text must not end the program.
    signal(SIGPIPE, SIG_IGN);
    return true;
}

WaylandBackend::~WaylandBackend() {
    g_signal_write_fd = -1;
    for (int fd : m_signal_pipe)
        if (fd >= 0) close(fd);
    // With the compositor gone there is nobody to tell; the objects die with the process.
    if (m_lost || !m_display) { return; }
    for (auto& [id, w] : m_windows) hide(*w);
    m_windows.clear();
    for (auto& [offer, o] : m_offers) wl_data_offer_destroy(offer);
    m_offers.clear();
    if (m_source) wl_data_source_destroy(m_source);
    if (m_data_device) wl_data_device_destroy(m_data_device);
    release_seat_devices();
    if (m_cursor_surface) wl_surface_destroy(m_cursor_surface);
    if (m_cursor_theme) wl_cursor_theme_destroy(m_cursor_theme);
    if (m_compose) xkb_compose_state_unref(m_compose);
    if (m_compose_table) xkb_compose_table_unref(m_compose_table);
    m_xkb_state.reset();
    m_keymap.reset();
    m_xkb.reset();
    if (m_decor) libdecor_unref(m_decor);
    for (const Output& o : m_outputs) wl_output_destroy(o.output);
    if (m_fractional_manager) wp_fractional_scale_manager_v1_destroy(m_fractional_manager);
    if (m_viewporter) wp_viewporter_destroy(m_viewporter);
    if (m_data_manager) wl_data_device_manager_destroy(m_data_manager);
    if (m_seat) wl_seat_destroy(m_seat);
    if (m_wm_base) xdg_wm_base_destroy(m_wm_base);
    if (m_shm) wl_shm_destroy(m_shm);
    if (m_compositor) wl_compositor_destroy(m_compositor);
    wl_registry_destroy(m_registry);
    wl_display_flush(m_display);
    wl_display_disconnect(m_display);
}

// The way out is the one a lost X server takes: the message, the modules' end, status 1. Nothing
// on the way out talks to the connection again (every call checks m_lost).
void WaylandBackend::connection_lost() {
    if (m_lost) end_process(1); // the way out failed again
    m_lost = true;
    const wl_interface* iface = nullptr;
    std::uint32_t id = 0;
    const int error = wl_display_get_error(m_display);
    if (error == EPROTO) {
        const std::uint32_t code = wl_display_get_protocol_error(m_display, &iface, &id);
        std::fprintf(stderr, "gdipcalendar: the display refused a request (%s error %u)\n",
                     iface ? iface->name : "unknown", code);
    }
    std::fputs("gdipcalendar: the connection to the display was lost\n", stderr);
    end_process(1);
}

bool WaylandBackend::check(int result) {
    if (result >= 0) return true;
    connection_lost();
    return false;
}

Window* WaylandBackend::find(NativeWindowId id) const {
    if (m_lost) return nullptr;
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.get();
}

Window* WaylandBackend::window_of(wl_surface* surface) const {
    if (!surface) return nullptr;
    for (const auto& [id, w] : m_windows)
        if (w->surface == surface) return w.get();
    return nullptr;
}

// ---- Windows ---------------------------------------------------------------------------------------------

NativeWindowId WaylandBackend::create_window(const NativeWindowDesc& desc) {
    if (m_lost) return 0;
    auto w = std::make_unique<Window>();
    w->id = m_next_id++;
    w->kind = desc.kind;
    w->client = desc.client;
    w->size = {std::max(1, desc.client.width()), std::max(1, desc.client.height())};
    w->caption = desc.caption;
    w->frame = desc.frame;
    w->alpha = desc.alpha;
    w->state = desc.state;
    Window& ref = *w;
    m_windows.emplace(ref.id, std::move(w));
    if (desc.visible) set_window_visible(ref.id, true);
    return ref.id;
}

void WaylandBackend::destroy_window(NativeWindowId id) {
    Window* w = find(id);
    if (!w) {
        m_windows.erase(id);
        return;
    }
    hide(*w);
    free_buffers(*w);
    if (m_pointer_window == id) m_pointer_window = 0;
    if (m_key_surface_window == id) m_key_surface_window = 0;
    if (m_focus == id) m_focus = 0;
    if (m_focus_lent == id) m_focus_lent = 0;
    if (m_focus_leaving == id) m_focus_leaving = 0;
    m_windows.erase(id);
    m_contexts.erase(id);
}

void WaylandBackend::set_window_bounds(NativeWindowId id, const Rect& client, const Rect& /*outer*/) {
    Window* w = find(id);
    if (!w) return;
    const Size size{std::max(1, client.width()), std::max(1, client.height())};
    const bool moved = client.left != w->client.left || client.top != w->client.top;
    const bool resized = size != w->size;
    w->client = client;
    w->size = size;
    if (!w->surface) return;
    if (w->kind == NativeWindowKind::Popup) {
        if (moved || resized) reposition_popup(*w);
    } else if (resized) {
        // A form's place is the compositor's; its size is the toolkit's.
        apply_frame(*w);
        commit_form_size(*w, nullptr);
    }
}

void WaylandBackend::set_window_caption(NativeWindowId id, std::string_view utf8) {
    Window* w = find(id);
    if (!w) return;
    w->caption = std::string(utf8);
    if (w->decor) libdecor_frame_set_title(w->decor, w->caption.c_str());
}

void WaylandBackend::set_window_visible(NativeWindowId id, bool visible) {
    Window* w = find(id);
    if (!w || w->visible == visible) return;
    w->visible = visible;
    if (visible)
        show(*w);
    else
        hide(*w);
}

// The compositor has no protocol here for a window's own icon: it takes the icon of the desktop
// entry that the application id names.
void WaylandBackend::set_window_icon(NativeWindowId, const platform::Icon&) {}

void WaylandBackend::set_window_alpha(NativeWindowId id, std::uint8_t alpha) {
    Window* w = find(id);
    if (!w || w->alpha == alpha) return;
    w->alpha = alpha;
    // The pixels carry the opacity: the whole picture again, in buffers of the matching format.
    for (ShmBuffer& b : w->buffers) b.stale = Rect{0, 0, b.width, b.height};
    BackendEvent e;
    e.type = BackendEventType::Expose;
    e.window = id;
    e.client_rect = Rect{0, 0, w->client.width(), w->client.height()};
    push(e);
}

void WaylandBackend::set_window_state(NativeWindowId id, NativeWindowState state) {
    Window* w = find(id);
    if (!w) return;
    w->state = state;
    if (!w->decor) return;
    switch (state) {
    case NativeWindowState::Minimized: libdecor_frame_set_minimized(w->decor); break;
    case NativeWindowState::Maximized: libdecor_frame_set_maximized(w->decor); break;
    case NativeWindowState::Normal: libdecor_frame_unset_maximized(w->decor); break;
    }
}

void WaylandBackend::set_window_frame(NativeWindowId id, const NativeWindowFrame& frame) {
    Window* w = find(id);
    if (!w || w->frame == frame) return;
    w->frame = frame;
    apply_frame(*w);
}

// A client cannot take the focus on Wayland: the compositor gives it (to a new window, to the
// one the user clicks). Activation would need a token from a window that has it.
void WaylandBackend::activate_window(NativeWindowId) {}

// libdecor takes a frame's settings once the shell's side of it is made, which is by the first
// configure at the latest.
void WaylandBackend::apply_frame(Window& w) {
    if (!w.decor || !w.configured) return;
    const NativeWindowFrame& f = w.frame;
    if (libdecor_frame_is_visible(w.decor) != (f.caption || f.border))
        libdecor_frame_set_visibility(w.decor, f.caption || f.border);
    unsigned caps = LIBDECOR_ACTION_MOVE;
    if (f.resizable) caps |= LIBDECOR_ACTION_RESIZE;
    if (f.minimize_box) caps |= LIBDECOR_ACTION_MINIMIZE;
    if (f.close_box || !f.caption) caps |= LIBDECOR_ACTION_CLOSE;
    libdecor_frame_unset_capabilities(w.decor, libdecor_capabilities(~caps & 0x1F));
    libdecor_frame_set_capabilities(w.decor, libdecor_capabilities(caps));
    if (f.resizable) {
        libdecor_frame_set_min_content_size(w.decor, std::max(1, f.min_client.cx), std::max(1, f.min_client.cy));
        libdecor_frame_set_max_content_size(w.decor, std::max(0, f.max_client.cx), std::max(0, f.max_client.cy));
    } else {
        // The decorations have a least size of their own (room for the caption's buttons): a
        // smaller window is made that wide and told so by a configure.
        libdecor_frame_set_min_content_size(w.decor, w.size.cx, w.size.cy);
        int min_w = 0, min_h = 0;
        libdecor_frame_get_min_content_size(w.decor, &min_w, &min_h);
        libdecor_frame_set_max_content_size(w.decor, std::max(w.size.cx, min_w), std::max(w.size.cy, min_h));
    }
}

void WaylandBackend::show(Window& w) {
    if (w.surface || m_lost) return;
    w.surface = wl_compositor_create_surface(m_compositor);
    wl_surface_add_listener(w.surface, &k_surface_listener, context_of(this, w.id));
    if (m_viewporter) w.viewport = wp_viewporter_get_viewport(m_viewporter, w.surface);
    if (m_fractional_manager) {
        w.fractional = wp_fractional_scale_manager_v1_get_fractional_scale(m_fractional_manager, w.surface);
        wp_fractional_scale_v1_add_listener(w.fractional, &k_fractional_listener, context_of(this, w.id));
    }
    w.configured = false;
    w.mapped = false;
    // What the buffers hold is the picture of a surface that is gone; the first commit sends it whole.
    for (ShmBuffer& b : w.buffers) b.busy = false;
    if (w.kind == NativeWindowKind::Popup)
        show_popup(w);
    else
        show_form(w);
    if (m_lost) return;
    wl_display_flush(m_display);
}

void WaylandBackend::show_form(Window& w) {
    if (!m_decor) return;
    w.decor = libdecor_decorate(m_decor, w.surface, &k_frame_interface, context_of(this, w.id));
    if (!w.decor) return;
    libdecor_frame_set_title(w.decor, w.caption.c_str());
    libdecor_frame_set_app_id(w.decor, "gdipcalendar");
    libdecor_frame_map(w.decor);
    if (w.state == NativeWindowState::Maximized) libdecor_frame_set_maximized(w.decor);
}

// Where the content's corner lies in a form's frame, which is what a popup is placed against:
// the decorations libdecor draws sit outside the content.
Point WaylandBackend::frame_offset(const Window& form) const {
    if (!form.decor) return {};
    int x = 0, y = 0;
    libdecor_frame_translate_coordinate(form.decor, 0, 0, &x, &y);
    return {x, y};
}

Point WaylandBackend::popup_anchor(const Window& w, const Window& parent) const {
    const Point offset = parent.kind == NativeWindowKind::Popup ? Point{} : frame_offset(parent);
    return {w.client.left - parent.client.left + offset.x, w.client.top - parent.client.top + offset.y};
}

// A popup hangs from the open popup that holds the grab (a menu's tooltip, a submenu), else from
// the form the user works in: the one with the keyboard, or under the pointer, or any shown.
NativeWindowId WaylandBackend::popup_parent() const {
    NativeWindowId top = 0;
    for (const auto& [id, w] : m_windows)
        if (w->popup && w->grabbed) top = id; // the latest grab is the topmost: ids only grow
    if (top) return top;
    for (const NativeWindowId id : {m_focus, m_focus_lent, m_pointer_window}) {
        const Window* w = find(id);
        if (w && w->kind == NativeWindowKind::Normal && w->decor) return id;
    }
    for (const auto& [id, w] : m_windows)
        if (w->kind == NativeWindowKind::Normal && w->decor) return id;
    return 0;
}

namespace {

// The place the toolkit asks for, as a point the popup hangs from; where it does not fit, the
// compositor flips it to the other side of that point first, then slides it along the edge.
xdg_positioner* make_positioner(xdg_wm_base* base, Size size, Point anchor) {
    xdg_positioner* p = xdg_wm_base_create_positioner(base);
    xdg_positioner_set_size(p, std::max(1, size.cx), std::max(1, size.cy));
    xdg_positioner_set_anchor_rect(p, anchor.x, anchor.y, 1, 1);
    xdg_positioner_set_anchor(p, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(p, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(
        p, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y |
               XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
    return p;
}

} // namespace

void WaylandBackend::show_popup(Window& w) {
    Window* parent = find(popup_parent());
    xdg_surface* parent_xdg = nullptr;
    if (parent && parent->decor) parent_xdg = libdecor_frame_get_xdg_surface(parent->decor);
    if (parent && parent->popup) parent_xdg = parent->xdg;
    if (!parent_xdg) {
        // Nothing to hang it from yet: a popup of its own has no place on Wayland.
        wl_surface_destroy(w.surface);
        w.surface = nullptr;
        return;
    }
    w.parent = parent->id;
    w.grabbed = false;
    w.xdg = xdg_wm_base_get_xdg_surface(m_wm_base, w.surface);
    xdg_surface_add_listener(w.xdg, &k_xdg_surface_listener, context_of(this, w.id));
    xdg_positioner* p = make_positioner(m_wm_base, w.size, popup_anchor(w, *parent));
    w.popup = xdg_surface_get_popup(w.xdg, parent_xdg, p);
    xdg_positioner_destroy(p);
    xdg_popup_add_listener(w.popup, &k_popup_listener, context_of(this, w.id));
    // The shell takes a grab only before the popup's first commit, and the toolkit asks for the
    // capture right after showing a menu: the commit waits for the loop.
    w.uncommitted = true;
}

void WaylandBackend::commit_new_popups() {
    for (auto& [id, w] : m_windows)
        if (w->uncommitted && w->surface) {
            w->uncommitted = false;
            wl_surface_commit(w->surface);
        }
}

void WaylandBackend::reposition_popup(Window& w) {
    Window* parent = find(w.parent);
    if (!w.popup || !parent) return;
    if (xdg_popup_get_version(w.popup) >= XDG_POPUP_REPOSITION_SINCE_VERSION) {
        xdg_positioner* p = make_positioner(m_wm_base, w.size, popup_anchor(w, *parent));
        static std::uint32_t token = 0;
        xdg_popup_reposition(w.popup, p, ++token);
        xdg_positioner_destroy(p);
        return;
    }
    // An older shell places a popup only once: it is made again where it now goes.
    const bool grabbed = w.grabbed;
    hide(w);
    show(w);
    if (grabbed && w.popup && m_seat) {
        xdg_popup_grab(w.popup, m_seat, m_press_serial);
        w.grabbed = true;
    }
}

// The compositor took the popup away (a click in another program, a key it keeps): the toolkit
// hears of it as of a click outside the popup, which closes a menu as on X11.
void WaylandBackend::dismiss_popup(Window& w) {
    const bool grabbed = w.grabbed;
    hide(w);
    if (!grabbed) return;
    BackendEvent e;
    e.window = w.id;
    e.client_point = {-1, -1};
    e.point = {w.client.left - 1, w.client.top - 1};
    e.button = MouseButton::Left;
    e.type = BackendEventType::MouseDown;
    e.buttons = m_buttons | kButtonLeft;
    e.modifiers = modifiers();
    push(e);
    e.type = BackendEventType::MouseUp;
    e.buttons = m_buttons;
    push(e);
}

void WaylandBackend::hide(Window& w) {
    if (!w.surface) return;
    // Popups go in the reverse order of their making: those hanging from this one first.
    for (auto& [id, other] : m_windows)
        if (other->surface && other->parent == w.id && other->popup) hide(*other);
    if (w.frame_callback) wl_callback_destroy(w.frame_callback);
    w.frame_callback = nullptr;
    if (w.popup) {
        if (w.grabbed)
            if (Window* parent = find(w.parent); parent && parent->decor)
                libdecor_frame_popup_ungrab(parent->decor, m_seat_name.c_str());
        xdg_popup_destroy(w.popup);
    }
    if (w.xdg) xdg_surface_destroy(w.xdg);
    if (w.decor) libdecor_frame_unref(w.decor);
    if (w.viewport) wp_viewport_destroy(w.viewport);
    if (w.fractional) wp_fractional_scale_v1_destroy(w.fractional);
    wl_surface_destroy(w.surface);
    w.popup = nullptr;
    w.xdg = nullptr;
    w.decor = nullptr;
    w.viewport = nullptr;
    w.fractional = nullptr;
    w.surface = nullptr;
    w.grabbed = false;
    w.uncommitted = false;
    w.configured = false;
    w.mapped = false;
    if (m_pointer_window == w.id) m_pointer_window = 0;
    if (!m_lost) wl_display_flush(m_display);
}

void WaylandBackend::commit_form_size(Window& w, libdecor_configuration* configuration) {
    if (!w.decor) return;
    int width = 0, height = 0;
    if (configuration && libdecor_configuration_get_content_size(configuration, w.decor, &width, &height) &&
        width > 0 && height > 0 && Size{width, height} != w.size) {
        w.size = {width, height};
        w.client = Rect::from_xywh(w.client.left, w.client.top, width, height);
        BackendEvent e;
        e.type = BackendEventType::Resized;
        e.window = w.id;
        e.size = w.size;
        push(e);
    }
    libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
    if (configuration && libdecor_configuration_get_window_state(configuration, &state)) {
        const NativeWindowState now =
            (state & LIBDECOR_WINDOW_STATE_MAXIMIZED) ? NativeWindowState::Maximized : NativeWindowState::Normal;
        if (now != w.state && !(now == NativeWindowState::Normal && w.state == NativeWindowState::Minimized)) {
            w.state = now;
            BackendEvent e;
            e.type = BackendEventType::StateChanged;
            e.window = w.id;
            e.state = now;
            push(e);
        }
    }
    const bool first = configuration && !w.configured;
    if (configuration) w.configured = true;
    if (first) apply_frame(w);
    libdecor_state* s = libdecor_state_new(w.size.cx, w.size.cy);
    libdecor_frame_commit(w.decor, s, configuration);
    libdecor_state_free(s);
    if (first) {
        w.configured = false; // configured() below sees the first time
        configured(w);
    } else if (configuration) {
        try_commit(w);
    }
    // The decorations are subsurfaces: what libdecor drew for them shows with the next commit of
    // the window's own surface, which a picture waiting for its frame would hold back.
    if (w.mapped && w.surface && (w.pending < 0 || w.frame_callback)) wl_surface_commit(w.surface);
}

void WaylandBackend::configured(Window& w) {
    const bool first = !w.configured;
    w.configured = true;
    if (w.pending >= 0) {
        try_commit(w);
    } else if (first) {
        // Nothing drawn for this surface yet: the toolkit presents its picture again.
        BackendEvent e;
        e.type = BackendEventType::Expose;
        e.window = w.id;
        e.client_rect = Rect{0, 0, w.client.width(), w.client.height()};
        push(e);
    }
}

void WaylandBackend::scale_changed(Window& w, double scale) {
    if (scale <= 0 || std::abs(scale - w.preferred_scale) < 1e-6) return;
    w.preferred_scale = scale;
    BackendEvent e;
    e.type = BackendEventType::ScaleChanged;
    e.window = w.id;
    e.scale = scale;
    push(e);
}

double WaylandBackend::preferred_scale() const {
    for (const auto& [id, w] : m_windows)
        if (w->kind == NativeWindowKind::Normal && w->surface && w->preferred_scale != 1.0) return w->preferred_scale;
    int scale = 1;
    for (const Output& o : m_outputs) scale = std::max(scale, o.scale);
    return scale;
}

void WaylandBackend::set_scale(double factor) {
    if (factor > 0) m_scale = factor;
}

// ---- Pictures ----------------------------------------------------------------------------------------------

bool WaylandBackend::ensure_buffer(Window& w, ShmBuffer& b, int width, int height) {
    const bool opaque = w.alpha == 255;
    if (b.buffer && b.width == width && b.height == height && b.opaque == opaque) return true;
    if (b.buffer) {
        wl_buffer_destroy(b.buffer);
        munmap(b.data, b.bytes);
        b = ShmBuffer{};
    }
    const int stride = width * 4;
    const std::size_t bytes = std::size_t(stride) * height;
    const int fd = memfd_create("gdipcalendar-window", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, off_t(bytes)) != 0) {
        close(fd);
        return false;
    }
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(m_shm, fd, int(bytes));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride,
                                         opaque ? WL_SHM_FORMAT_XRGB8888 : WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(b.buffer, &k_buffer_listener, &b);
    b.data = static_cast<unsigned char*>(data);
    b.bytes = bytes;
    b.width = width;
    b.height = height;
    b.stride = stride;
    b.opaque = opaque;
    b.stale = Rect{0, 0, width, height};
    return true;
}

void WaylandBackend::free_buffers(Window& w) {
    for (ShmBuffer& b : w.buffers) {
        if (!b.buffer) continue;
        if (!m_lost) wl_buffer_destroy(b.buffer);
        munmap(b.data, b.bytes);
        b = ShmBuffer{};
    }
    w.pending = -1;
}

void WaylandBackend::present(NativeWindowId id, cairo_surface_t* back_buffer, const Rect& dirty) {
    Window* w = find(id);
    if (!w || !back_buffer || cairo_surface_get_type(back_buffer) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(back_buffer) != CAIRO_FORMAT_ARGB32)
        return;
    cairo_surface_flush(back_buffer);
    const int bw = cairo_image_surface_get_width(back_buffer);
    const int bh = cairo_image_surface_get_height(back_buffer);
    const unsigned char* data = cairo_image_surface_get_data(back_buffer);
    const int stride = cairo_image_surface_get_stride(back_buffer);
    if (!data || bw <= 0 || bh <= 0) return;

    // A picture not yet committed takes the new one on top; else a buffer the compositor has
    // given back.
    int index = w->pending;
    if (index < 0)
        for (int i = 0; i < int(w->buffers.size()); ++i)
            if (!w->buffers[std::size_t(i)].busy) {
                index = i;
                break;
            }
    if (index < 0) return; // all three held: the compositor has not shown the last ones yet
    ShmBuffer& b = w->buffers[std::size_t(index)];
    if (!ensure_buffer(*w, b, bw, bh)) return;
    // dirty is in client pixels, the back buffer in device pixels of the toolkit's scale.
    const double f = m_scale;
    const Rect device = Rect{int(std::floor(dirty.left * f)), int(std::floor(dirty.top * f)),
                             int(std::ceil(dirty.right * f)), int(std::ceil(dirty.bottom * f))}
                            .intersect(Rect{0, 0, bw, bh});
    if (device.is_empty() && b.stale.is_empty()) return;
    if (!b.stale.is_empty()) copy_rows(data, stride, b, b.stale, w->alpha);
    if (!device.is_empty()) copy_rows(data, stride, b, device, w->alpha);
    b.stale = {};
    for (ShmBuffer& other : w->buffers)
        if (&other != &b && other.buffer && !device.is_empty())
            other.stale = other.stale.is_empty() ? device : other.stale.unite(device);
    w->pending = index;
    if (!w->mapped)
        w->pending_damage = Rect{0, 0, bw, bh};
    else if (!device.is_empty())
        w->pending_damage = w->pending_damage.is_empty() ? device : w->pending_damage.unite(device);
    try_commit(*w);
}

// A picture goes to the compositor once the surface is configured and the last one has been
// shown (its frame callback came): never faster than the screen takes them.
void WaylandBackend::try_commit(Window& w) {
    if (m_lost || !w.surface || !w.configured || w.frame_callback || w.pending < 0) return;
    ShmBuffer& b = w.buffers[std::size_t(w.pending)];
    wl_surface_attach(w.surface, b.buffer, 0, 0);
    const Rect& d = w.pending_damage;
    if (!d.is_empty()) wl_surface_damage_buffer(w.surface, d.left, d.top, d.width(), d.height());
    if (w.viewport) {
        if (m_scale != 1.0)
            wp_viewport_set_destination(w.viewport, w.client.width(), w.client.height());
        else
            wp_viewport_set_destination(w.viewport, -1, -1);
    }
    if (b.opaque) {
        wl_region* region = wl_compositor_create_region(m_compositor);
        wl_region_add(region, 0, 0, w.client.width(), w.client.height());
        wl_surface_set_opaque_region(w.surface, region);
        wl_region_destroy(region);
    }
    w.frame_callback = wl_surface_frame(w.surface);
    wl_callback_add_listener(w.frame_callback, &k_frame_listener, context_of(this, w.id));
    wl_surface_commit(w.surface);
    b.busy = true;
    w.pending = -1;
    w.pending_damage = {};
    w.mapped = true;
    wl_display_flush(m_display);
}

// ---- The loop ------------------------------------------------------------------------------------------------

std::int64_t WaylandBackend::now_ms() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Reads what the compositor sent, waiting at most timeout_ms for something to come; the
// listeners queue the toolkit's events. The same sleep watches the signal watcher's pipe (a
// Quit), the wall clock's alarm (a WallClock) and, during wait_event_or_ready, the loop's own
// descriptors. False when nothing came.
bool WaylandBackend::pump(int timeout_ms) {
    if (m_lost) return false;
    commit_new_popups();
    if (!check(wl_display_dispatch_pending(m_display))) return false;
    if (!m_events.empty()) return true;
    while (wl_display_prepare_read(m_display) != 0)
        if (!check(wl_display_dispatch_pending(m_display))) return false;
    // A descriptor of -1 is left out of the poll.
    std::vector<pollfd> fds = {{wl_display_get_fd(m_display), POLLIN, 0},
                               {m_signal_pipe[0], POLLIN, 0},
                               {m_wall_clock.set_fd(), POLLIN, 0},
                               {m_wall_clock.delay_fd(), POLLIN, 0}};
    constexpr std::size_t kOwn = 4;
    if (m_loop_fds)
        for (const WaitDescriptor& f : *m_loop_fds) fds.push_back({f.fd, f.events, 0});
    if (wl_display_flush(m_display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(m_display);
            connection_lost();
            return false;
        }
        fds[0].events |= POLLOUT;
    }
    const int ready = poll(fds.data(), nfds_t(fds.size()), timeout_ms);
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP))) {
        if (!check(wl_display_read_events(m_display))) return false;
    } else {
        wl_display_cancel_read(m_display);
    }
    if (!check(wl_display_dispatch_pending(m_display))) return false;
    if (ready > 0 && (fds[1].revents & POLLIN)) {
        char bytes[16];
        while (read(m_signal_pipe[0], bytes, sizeof bytes) > 0) {}
        BackendEvent e;
        e.type = BackendEventType::Quit;
        push(e);
    }
    if (ready > 0 && ((fds[2].revents | fds[3].revents) & POLLIN) && m_wall_clock.fired()) {
        BackendEvent e;
        e.type = BackendEventType::WallClock;
        push(e);
    }
    if (m_loop_fds)
        for (std::size_t i = kOwn; i < fds.size(); ++i) {
            (*m_loop_fds)[i - kOwn].revents = ready > 0 ? fds[i].revents : short(0);
            if (ready > 0 && fds[i].revents) m_loop_fd_ready = true;
        }
    settle_focus();
    return ready > 0;
}

bool WaylandBackend::wait_event(BackendEvent& out, int timeout_ms) {
    const std::int64_t start = now_ms();
    for (;;) {
        deliver_repeats();
        if (!m_events.empty()) {
            out = m_events.front();
            m_events.pop_front();
            return true;
        }
        if (m_lost || m_loop_fd_ready) return false;
        int wait = -1;
        if (timeout_ms >= 0) wait = int(std::max<std::int64_t>(0, timeout_ms - (now_ms() - start)));
        if (m_repeat_key) {
            const int to_repeat = int(std::max<std::int64_t>(0, m_repeat_due - now_ms()));
            wait = wait < 0 ? to_repeat : std::min(wait, to_repeat);
        }
        const bool came = pump(wait);
        deliver_repeats();
        if (!m_events.empty()) continue;
        if (!came && timeout_ms >= 0 && now_ms() - start >= timeout_ms) return false;
    }
}

// The same wait with the loop's descriptors in the one poll, so that an idle program answers
// them (a screen reader's request) at once and wakes for nothing else.
bool WaylandBackend::wait_event_or_ready(BackendEvent& out, int timeout_ms, std::vector<WaitDescriptor>& fds) {
    for (WaitDescriptor& f : fds) f.revents = 0;
    m_loop_fds = &fds;
    m_loop_fd_ready = false;
    const bool got = wait_event(out, timeout_ms);
    m_loop_fds = nullptr;
    m_loop_fd_ready = false;
    return got;
}

// ---- System services ----------------------------------------------------------------------------------------

std::vector<Rect> WaylandBackend::screen_rects() const {
    std::vector<Rect> rects;
    for (const Output& o : m_outputs)
        if (o.mode.cx > 0 && o.mode.cy > 0)
            rects.push_back(Rect::from_xywh(o.origin.x, o.origin.y, o.mode.cx / o.scale, o.mode.cy / o.scale));
    return rects;
}

int WaylandBackend::screen_dpi() const { return platform::screen_dpi(); }

} // namespace toolkit::wayland

namespace toolkit {

std::unique_ptr<Backend> create_wayland_backend(std::string& error) {
    auto b = std::make_unique<wayland::WaylandBackend>();
    if (!b->connect(error)) return nullptr;
    error.clear();
    return b;
}

} // namespace toolkit
