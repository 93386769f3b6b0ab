#include "toolkit/backends/sdl/SdlBackend.h"

#include "toolkit/backends/sdl/SdlBackendImpl.h"

#include "platform/Caches.h"
#include "platform/DC.h"
#include "platform/Scale.h"

#include <cairo.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace toolkit {

namespace {

// libwayland finds the compositor's socket in XDG_RUNTIME_DIR unless it is given one by path or
// by descriptor, and says so on standard error of its own accord when that folder is not set.
// Where Wayland cannot be reached anyway it is not tried, so that the program's own message on
// a missing display comes alone.
bool wayland_reachable() {
    if (const char* socket = SDL_getenv("WAYLAND_SOCKET"); socket && *socket) return true;
    if (const char* name = SDL_getenv("WAYLAND_DISPLAY"); name && name[0] == '/') return true;
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    return runtime && runtime[0] == '/';
}

// An X server busy with many clients now and then refuses a connection for a moment; a named
// display is asked again twice before it counts as unreachable.
bool init_video() {
    const char* display = SDL_getenv("DISPLAY");
    const int attempts = display && *display ? 3 : 1;
    for (int i = 0; i < attempts; ++i) {
        if (i > 0) SDL_Delay(100);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    }
    return false;
}

// The displays SDL was sent to, in the words of the variables that name them: "DISPLAY=:209",
// "WAYLAND_DISPLAY=wayland-0" (libwayland's default name when only the runtime folder is set);
// empty when neither was there to try.
std::string displays_tried() {
    std::string tried;
    const auto add = [&](std::string_view variable, std::string_view value) {
        if (!tried.empty()) tried += " or ";
        tried += variable;
        tried += '=';
        tried += value;
    };
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const std::string_view driver = requested ? requested : "";
    if (const char* x11 = SDL_getenv("DISPLAY"); x11 && *x11 && driver != "wayland") add("DISPLAY", x11);
    if (wayland_reachable() && driver != "x11") {
        const char* name = SDL_getenv("WAYLAND_DISPLAY");
        add("WAYLAND_DISPLAY", name && *name ? name : "wayland-0");
    }
    return tried;
}

// A bus of the user's own, as libdbus looks for one when no address is given.
bool user_bus_exists() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') return false;
    struct stat st {};
    return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

// SDL's core asks libdbus for the session bus (for input methods and the screen saver). With
// no address and no user bus, libdbus forks dbus-launch to start a bus for this program alone,
// which costs start-up time and leaves nothing the program uses: an input method or a screen
// reader listens on the session's own bus. For that one call the address is one that no
// transport takes, so the lookup fails at once; SDL then goes on without the bus, as it does
// when the launch fails. The environment is changed and put back before any thread exists.
void start_sdl_core() {
    constexpr const char* kAddress = "DBUS_SESSION_BUS_ADDRESS";
    const char* address = std::getenv(kAddress);
    const std::optional<std::string> before = address ? std::optional<std::string>(address) : std::nullopt;
    const bool hold = (!address || !*address) && !user_bus_exists();
    if (hold) setenv(kAddress, "disabled:", 1);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    (void)SDL_Init(0); // its failure shows where the video subsystem starts
    if (hold) {
        if (before)
            setenv(kAddress, before->c_str(), 1);
        else
            unsetenv(kAddress);
    }
}

std::unique_ptr<Backend> create_sdl_backend(std::string& error) {
    // Closing the last window is the toolkit's business (a form may refuse to close), so SDL
    // must not turn it into a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that activates a window is a click like any other, as on Windows.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A calendar is no game: leave the screen saver and the compositor alone.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The environment's SDL_VIDEODRIVER, when set, still wins over this hint.
    if (!wayland_reachable()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl::block_ending_signals();
    // Opening the display reads files (the X input method's compose table, fontconfig's), and a
    // read can hang: the signals must be able to end that too.
    sdl::start_signal_watch();
    sdl::watch_x11_connection();
    if (!init_video()) {
        sdl::unblock_ending_signals();
        const std::string tried = displays_tried();
        if (tried.empty()) {
            error = "cannot open a display (";
            error += SDL_GetError();
            error += "); it needs an X11 or Wayland session (DISPLAY or WAYLAND_DISPLAY)";
        } else {
            error = "cannot open a display: none answers at " + tried + " (";
            error += SDL_GetError();
            error += ')';
        }
        SDL_Quit();
        return nullptr;
    }
    // With no display at all SDL falls back to drawing into memory, where nobody would see the
    // window; that counts as no display unless the user asked for such a driver by name.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
        const std::string tried = displays_tried();
        error = tried.empty() ? "cannot open a display (no X11 or Wayland session: DISPLAY and WAYLAND_DISPLAY are "
                                "not set or not reachable)"
                              : "cannot open a display: none answers at " + tried;
        SDL_Quit();
        sdl::unblock_ending_signals();
        return nullptr;
    }
    // On X11 the window surface is SDL's shared-memory image of the window itself. The
    // accelerated alternative remakes the native window on first use, which forgets where the
    // toolkit had moved it; only drivers without a surface of their own (Wayland) take it.
    if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    error.clear();
    return std::make_unique<sdl::SdlBackend>();
}

} // namespace toolkit

namespace toolkit::sdl {

namespace {

SurfacePtr surface_from_icon(const platform::Icon& icon) {
    if (icon.is_null() || icon.pixels.size() < static_cast<std::size_t>(icon.width) * icon.height) return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    for (int y = 0; y < icon.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch);
        std::copy_n(icon.pixels.data() + static_cast<std::size_t>(y) * icon.width, icon.width, row);
    }
    return s;
}

SDL_SystemCursor system_cursor(CursorShape shape) {
    switch (shape) {
    case CursorShape::Arrow: return SDL_SYSTEM_CURSOR_ARROW;
    case CursorShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorShape::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case CursorShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case CursorShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case CursorShape::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorShape::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorShape::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case CursorShape::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case CursorShape::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorShape::No: return SDL_SYSTEM_CURSOR_NO;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

} // namespace

SdlBackend::SdlBackend() {
    set_signal_queue_open(true);
    // X11 has no scale of its own: desktops say it with the resolution fonts are made for.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // RYX_SCALE holds whatever the desktop says, so then the desktop need not be asked, nor
    // listened to.
    if (driver != "x11" || platform::scale_from_environment()) return;
    if (const double dpi = m_dpi_watch.start(); dpi > 0) m_preferred_scale = platform::nearest_scale(dpi / 96.0);
}

bool SdlBackend::take_dpi_change(BackendEvent& out) {
    m_dpi_ready = false;
    const std::optional<double> dpi = m_dpi_watch.take_change();
    if (!dpi) return false;
    // A database without Xft.dpi says nothing of the scale: that is 1 on X11.
    const double f = *dpi > 0 ? platform::nearest_scale(*dpi / 96.0) : 1.0;
    if (f == m_preferred_scale) return false;
    m_preferred_scale = f;
    out = BackendEvent{};
    out.type = BackendEventType::ScaleChanged;
    out.scale = f;
    return true;
}

int SdlBackend::device(int v) const { return platform::to_device(v, m_scale); }

int SdlBackend::logical(int v) const {
    return m_scale == 1.0 ? v : platform::saturate(std::int64_t(std::floor(v / m_scale)));
}

void SdlBackend::set_scale(double factor) {
    factor = factor > 0 ? factor : 1.0;
    if (factor == m_scale) return;
    m_scale = factor;
    // The windows keep their logical bounds, so their device sizes change.
    for (auto& [id, win] : m_windows) {
        SDL_Window* w = find(id);
        if (!w) continue;
        if (win.kind != NativeWindowKind::Popup) apply_frame(w, win.frame);
        SDL_SetWindowPosition(w, device(win.client.left), device(win.client.top));
        SDL_SetWindowSize(w, std::max(1, device(win.client.width())), std::max(1, device(win.client.height())));
    }
}

SdlBackend::~SdlBackend() {
    set_signal_queue_open(false);
    // With the display gone every X call fails again; the server has dropped our windows anyway.
    if (sdl::display_lost()) {
        for (auto& [id, w] : m_windows) (void)w.sdl.release();
        for (CursorPtr& c : m_cursors) (void)c.release();
        return;
    }
    sdl::x11_end_selections();
    m_windows.clear();
    for (CursorPtr& c : m_cursors) c.reset();
    SDL_Quit();
}

// Once the display is lost no window is reachable: every request on it would fail again or wait
// for an answer that never comes, while the program's way out still shows, hides and ends windows.
SDL_Window* SdlBackend::find(NativeWindowId id) const {
    if (sdl::display_lost()) return nullptr;
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.sdl.get();
}

NativeWindowId SdlBackend::id_of(Uint32 sdl_window_id) const {
    for (const auto& [id, w] : m_windows)
        if (SDL_GetWindowID(w.sdl.get()) == sdl_window_id) return id;
    return 0;
}

NativeWindowId SdlBackend::create_window(const NativeWindowDesc& desc) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (desc.kind == NativeWindowKind::Popup)
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU;
    else if (desc.frame.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (desc.kind == NativeWindowKind::Normal && !desc.frame.caption && !desc.frame.border)
        flags |= SDL_WINDOW_BORDERLESS;
    if (desc.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (desc.state == NativeWindowState::Minimized)
        flags |= SDL_WINDOW_MINIMIZED;
    else if (desc.state == NativeWindowState::Maximized)
        flags |= SDL_WINDOW_MAXIMIZED;

    const int w = std::max(1, device(desc.client.width()));
    const int h = std::max(1, device(desc.client.height()));
    WindowPtr window(
        SDL_CreateWindow(desc.caption.c_str(), device(desc.client.left), device(desc.client.top), w, h, flags));
    if (!window) return 0;
    if (desc.alpha != 255) SDL_SetWindowOpacity(window.get(), float(desc.alpha) / 255.0f);
    SDL_Window* shown = desc.visible ? window.get() : nullptr;
    const NativeWindowId id = m_next_id++;
    Window win;
    win.sdl = std::move(window);
    win.kind = desc.kind;
    win.client = desc.client;
    m_windows.emplace(id, std::move(win));
    set_window_frame(id, desc.frame);
    if (shown && desc.kind == NativeWindowKind::Popup)
        show_popup(shown);
    else if (shown)
        SDL_ShowWindow(shown);
    return id;
}

void SdlBackend::destroy_window(NativeWindowId id) {
    auto it = m_windows.find(id);
    if (it == m_windows.end()) return;
    // The server has dropped the window with the display; SDL's destroy would wait for it forever.
    if (sdl::display_lost()) (void)it->second.sdl.release();
    m_windows.erase(it);
}

void SdlBackend::set_window_bounds(NativeWindowId id, const Rect& client, const Rect& /*outer*/) {
    SDL_Window* w = find(id);
    if (!w) return;
    m_windows.at(id).client = client;
    int x = 0, y = 0, cw = 0, ch = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &cw, &ch);
    if (x != device(client.left) || y != device(client.top))
        SDL_SetWindowPosition(w, device(client.left), device(client.top));
    const int nw = std::max(1, device(client.width()));
    const int nh = std::max(1, device(client.height()));
    if (cw != nw || ch != nh) SDL_SetWindowSize(w, nw, nh);
}

void SdlBackend::set_window_caption(NativeWindowId id, std::string_view utf8) {
    if (SDL_Window* w = find(id)) SDL_SetWindowTitle(w, std::string(utf8).c_str());
}

void SdlBackend::set_window_visible(NativeWindowId id, bool visible) {
    SDL_Window* w = find(id);
    if (!w) return;
    if (visible && is_popup(id))
        show_popup(w);
    else if (visible)
        SDL_ShowWindow(w);
    else
        SDL_HideWindow(w);
}

void SdlBackend::set_window_icon(NativeWindowId id, const platform::Icon& icon) {
    // SDL cannot take an icon away again; a window that loses its icon keeps the last one.
    SDL_Window* w = find(id);
    SurfacePtr s = surface_from_icon(icon);
    if (w && s) SDL_SetWindowIcon(w, s.get());
}

void SdlBackend::set_window_alpha(NativeWindowId id, std::uint8_t alpha) {
    if (SDL_Window* w = find(id)) SDL_SetWindowOpacity(w, float(alpha) / 255.0f);
}

void SdlBackend::set_window_state(NativeWindowId id, NativeWindowState state) {
    SDL_Window* w = find(id);
    if (!w) return;
    switch (state) {
    case NativeWindowState::Minimized: SDL_MinimizeWindow(w); break;
    case NativeWindowState::Maximized: SDL_MaximizeWindow(w); break;
    case NativeWindowState::Normal: SDL_RestoreWindow(w); break;
    }
}

void SdlBackend::set_window_frame(NativeWindowId id, const NativeWindowFrame& frame) {
    auto it = m_windows.find(id);
    if (it == m_windows.end() || it->second.kind == NativeWindowKind::Popup) return;
    // A form says its frame again after each change of its styles, mostly the same one; each
    // application costs round trips to the server.
    if (it->second.frame_applied && it->second.frame == frame) return;
    it->second.frame = frame;
    it->second.frame_applied = true;
    apply_frame(it->second.sdl.get(), frame);
}

void SdlBackend::apply_frame(SDL_Window* w, const NativeWindowFrame& frame) {
    // SDL refuses a minimum above the maximum it holds, and a maximum below its minimum: when
    // the new minimum passes the old maximum, the maximum goes first.
    const int min_w = std::max(1, device(frame.min_client.cx)), min_h = std::max(1, device(frame.min_client.cy));
    const int max_w = frame.max_client.cx > 0 ? std::max(min_w, device(frame.max_client.cx)) : 0;
    const int max_h = frame.max_client.cy > 0 ? std::max(min_h, device(frame.max_client.cy)) : 0;
    int old_max_w = 0, old_max_h = 0;
    SDL_GetWindowMaximumSize(w, &old_max_w, &old_max_h);
    const bool max_first = (old_max_w > 0 && min_w > old_max_w) || (old_max_h > 0 && min_h > old_max_h);
    if (max_first && max_w > 0 && max_h > 0) SDL_SetWindowMaximumSize(w, max_w, max_h);
    SDL_SetWindowMinimumSize(w, min_w, min_h);
    if (!max_first && max_w > 0 && max_h > 0) SDL_SetWindowMaximumSize(w, max_w, max_h);
    // On X11 a window that is not resizable gets minimum = maximum = its size from SDL.
    SDL_SetWindowResizable(w, frame.resizable ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowBordered(w, frame.caption || frame.border ? SDL_TRUE : SDL_FALSE);
    // SDL knows decorations only as all or none; on X11 the window manager can be told more.
    x11_set_frame_hints(w, frame.caption || frame.border, frame.caption, frame.resizable, frame.minimize_box,
                        frame.maximize_box, frame.close_box, frame.tool);
}

void SdlBackend::activate_window(NativeWindowId id) {
    if (SDL_Window* w = find(id)) SDL_RaiseWindow(w);
}

namespace {

// A present of at most this many bytes is a small one (see present).
constexpr long kDirectPutBytes = 64L * 1024;

// The smallest rectangle of area outside which the back buffer's rows (stride bytes apart) hold
// what shown_row(y) holds (the words of row y of what the screen shows, from area.left on);
// empty when nothing differs.
template <class ShownRow>
Rect changed_part(const unsigned char* data, int stride, const ShownRow& shown_row, const Rect& area) {
    const auto back_row = [&](int y) {
        return reinterpret_cast<const Uint32*>(data + std::size_t(y) * stride) + area.left;
    };
    const std::size_t bytes = std::size_t(area.width()) * 4;
    int top = area.top;
    while (top < area.bottom && std::memcmp(back_row(top), shown_row(top), bytes) == 0) ++top;
    if (top == area.bottom) return {};
    int bottom = area.bottom;
    while (std::memcmp(back_row(bottom - 1), shown_row(bottom - 1), bytes) == 0) --bottom;
    int left = area.width(), right = 0;
    for (int y = top; y < bottom; ++y) {
        const Uint32* a = back_row(y);
        const Uint32* b = shown_row(y);
        int l = 0;
        while (l < left && a[l] == b[l]) ++l;
        left = l;
        int r = area.width();
        while (r > right && a[r - 1] == b[r - 1]) --r;
        right = r;
    }
    return Rect{area.left + left, top, area.left + right, bottom};
}

Rect changed_part(const unsigned char* data, int stride, const SDL_Surface& shown, const Rect& area) {
    const auto shown_row = [&](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(shown.pixels) +
                                               std::size_t(y) * shown.pitch) +
               area.left;
    };
    return changed_part(data, stride, shown_row, area);
}

// The pixels of a back buffer: cairo's ARGB32, native-endian 0xAARRGGBB words, which is SDL's ARGB8888.
struct BackBufferImage {
    unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

std::optional<BackBufferImage> image_of(cairo_surface_t* back_buffer) {
    if (!back_buffer || cairo_surface_get_type(back_buffer) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(back_buffer) != CAIRO_FORMAT_ARGB32)
        return std::nullopt;
    cairo_surface_flush(back_buffer);
    BackBufferImage b{cairo_image_surface_get_data(back_buffer), cairo_image_surface_get_width(back_buffer),
                      cairo_image_surface_get_height(back_buffer), cairo_image_surface_get_stride(back_buffer)};
    if (!b.data || b.width <= 0 || b.height <= 0) return std::nullopt;
    return b;
}

// A window surface of the same 32-bit layout (alpha ignored or kept) takes the rows as they
// are: a plain copy instead of a general blit, on every tick of a clock.
bool takes_rows_as_they_are(const SDL_Surface& target) {
    const Uint32 format = target.format ? target.format->format : 0;
    return (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) && !SDL_MUSTLOCK(&target) &&
           target.pixels;
}

void copy_rows(const BackBufferImage& b, SDL_Surface& target, const Rect& part) {
    const std::size_t row = static_cast<std::size_t>(part.width()) * 4;
    for (int y = part.top; y < part.bottom; ++y)
        std::memcpy(static_cast<unsigned char*>(target.pixels) + std::size_t(y) * target.pitch +
                        std::size_t(part.left) * 4,
                    b.data + std::size_t(y) * b.stride + std::size_t(part.left) * 4, row);
}

// A part just copied into the window surface goes to the screen: a small one straight from the
// back buffer through the connection when it can, else through SDL.
void show_rows(SDL_Window* w, const BackBufferImage& b, const SDL_Surface& target, const Rect& part, bool small) {
    const int depth = target.format->format == SDL_PIXELFORMAT_RGB888 ? 24 : 32;
    if (small && sdl::x11_put_image(w, b.data, b.width, b.height, b.stride, depth, part)) return;
    SDL_Rect rect{part.left, part.top, part.width(), part.height()};
    SDL_UpdateWindowSurfaceRects(w, &rect, 1);
}

// Any other window surface: SDL converts the area as it blits it.
void blit_area(SDL_Window* w, const BackBufferImage& b, SDL_Surface& target, const Rect& area) {
    SurfacePtr source(
        SDL_CreateRGBSurfaceWithFormatFrom(b.data, b.width, b.height, 32, b.stride, SDL_PIXELFORMAT_ARGB8888));
    if (!source) return;
    SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
    SDL_Rect rect{area.left, area.top, area.width(), area.height()};
    SDL_Rect to = rect;
    if (SDL_BlitSurface(source.get(), &rect, &target, &to) == 0) SDL_UpdateWindowSurfaceRects(w, &rect, 1);
}

} // namespace

// The window's own pixels as the toolkit's back buffer, where they are 32-bit words of the
// client's size: the toolkit then draws straight into the window surface, and the window's
// picture is held once instead of twice.
cairo_surface_t* SdlBackend::window_pixels(NativeWindowId id, int width, int height, double scale, bool& fresh) {
    fresh = false;
    SDL_Window* w = find(id);
    SDL_Surface* target = w ? SDL_GetWindowSurface(w) : nullptr;
    const auto it = m_windows.find(id);
    if (it == m_windows.end()) return nullptr;
    Window& win = it->second;
    if (!target || !takes_rows_as_they_are(*target) || target->w != width || target->h != height ||
        target->pitch % 4 != 0) {
        win.lent.reset();
        return nullptr;
    }
    if (!win.lent || win.lent_over != target || win.lent_size != Size{target->w, target->h}) {
        win.lent.reset(cairo_image_surface_create_for_data(static_cast<unsigned char*>(target->pixels),
                                                           CAIRO_FORMAT_ARGB32, target->w, target->h, target->pitch));
        if (cairo_surface_status(win.lent.get()) != CAIRO_STATUS_SUCCESS) {
            win.lent.reset();
            return nullptr;
        }
        win.lent_over = target;
        win.lent_size = {target->w, target->h};
        win.lent_fresh = true;
        win.kept_rect = {};
    }
    cairo_surface_set_device_scale(win.lent.get(), scale, scale);
    fresh = std::exchange(win.lent_fresh, false);
    return win.lent.get();
}

void SdlBackend::present(NativeWindowId id, cairo_surface_t* back_buffer, const Rect& dirty) {
    SDL_Window* w = find(id);
    const std::optional<BackBufferImage> b = w ? image_of(back_buffer) : std::nullopt;
    if (!b) return;
    // The window surface follows the window's size (SDL remakes it after a resize), so a back
    // buffer of the old size is simply clipped to it until the toolkit paints the new one.
    SDL_Surface* target = SDL_GetWindowSurface(w);
    if (!target) return;
    // The back buffer is in device pixels; dirty, as everything the toolkit says, is not.
    const Rect dirty_pixels = platform::to_device(dirty, platform::surface_scale(back_buffer));
    const Rect area = dirty_pixels.intersect(Rect{0, 0, std::min(b->width, target->w), std::min(b->height, target->h)});
    if (area.is_empty()) return;
    if (!takes_rows_as_they_are(*target)) {
        blit_area(w, *b, *target, area);
        return;
    }
    Window& win = m_windows.at(id);
    if (back_buffer == win.lent.get()) {
        // Pixels SDL has just given up with its old surface are not read; the toolkit paints
        // the new one whole.
        if (win.lent_over != target || win.lent_size != Size{target->w, target->h}) return;
        // The lent pixels are the window surface: nothing to copy. A small part goes through
        // the connection, only where it differs from what the screen shows as far as the last
        // small part presented tells; that part is what the screen shows from now on.
        win.screen_known = false; // drawn on: the surface no longer tells what the screen shows
        const bool small = long(area.width()) * area.height() * 4 <= kDirectPutBytes;
        const bool known = small && platform::caches_enabled() && win.kept_rect.intersect(area) == area;
        const auto kept_row = [&](int y) {
            return win.kept.data() + std::size_t(y - win.kept_rect.top) * std::size_t(win.kept_rect.width()) +
                   (area.left - win.kept_rect.left);
        };
        const Rect send = known ? changed_part(b->data, b->stride, kept_row, area) : area;
        if (!send.is_empty()) show_rows(w, *b, *target, send, small);
        if (!small) {
            if (!win.kept_rect.intersect(area).is_empty()) win.kept_rect = {};
            return;
        }
        if (win.kept_rect.intersect(area) != area) {
            win.kept_rect = area;
            win.kept.resize(std::size_t(area.width()) * std::size_t(area.height()));
        }
        for (int y = area.top; y < area.bottom; ++y)
            std::memcpy(win.kept.data() + std::size_t(y - win.kept_rect.top) * std::size_t(win.kept_rect.width()) +
                            (area.left - win.kept_rect.left),
                        b->data + std::size_t(y) * b->stride + std::size_t(area.left) * 4,
                        std::size_t(area.width()) * 4);
        return;
    }
    if (win.shown != target || win.shown_size != Size{target->w, target->h}) {
        win.shown = target;
        win.shown_size = {target->w, target->h};
        win.screen_known = false;
    }
    // A small area (a clock's tick, a caret, a hover) sends only the part that differs from
    // what the window shows, straight from the back buffer through the connection: SDL's
    // shared-memory image would need a round trip to the server each time, to know the
    // server has read it before it is written again, and that costs more than the bytes.
    const bool small = long(area.width()) * area.height() * 4 <= kDirectPutBytes;
    const bool diff = small && win.screen_known && platform::caches_enabled();
    const Rect send = diff ? changed_part(b->data, b->stride, *target, area) : area;
    if (send.is_empty()) return;
    copy_rows(*b, *target, send);
    if (send == Rect{0, 0, target->w, target->h}) win.screen_known = true;
    show_rows(w, *b, *target, send, small);
}

std::int64_t SdlBackend::now_ms() const { return static_cast<std::int64_t>(SDL_GetTicks64()); }

void SdlBackend::capture_mouse(NativeWindowId id, bool on) {
    if (sdl::display_lost()) return;
    if (!on || find(id)) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::set_cursor(CursorShape shape) {
    if (sdl::display_lost()) return;
    const auto index = static_cast<std::size_t>(shape);
    if (index >= m_cursors.size()) return;
    if (!m_cursors[index]) m_cursors[index].reset(SDL_CreateSystemCursor(system_cursor(shape)));
    if (m_cursors[index] && (shape != m_cursor || SDL_GetCursor() != m_cursors[index].get()))
        SDL_SetCursor(m_cursors[index].get());
    m_cursor = shape;
}

Point SdlBackend::cursor_position() const {
    int x = 0, y = 0;
    if (!sdl::display_lost()) SDL_GetGlobalMouseState(&x, &y);
    return {logical(x), logical(y)};
}

void SdlBackend::set_text_input(bool on) {
    if (sdl::display_lost()) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlBackend::set_text_input_rect(NativeWindowId id, const Rect& client) {
    // SDL places the input method of the window with the keyboard focus.
    if (!find(id) || SDL_GetKeyboardFocus() != find(id)) return;
    const Rect d = platform::to_device(client, m_scale);
    SDL_Rect r{d.left, d.top, d.width(), d.height()};
    SDL_SetTextInputRect(&r);
}

std::vector<Rect> SdlBackend::screen_rects() const {
    std::vector<Rect> rects;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0)
            rects.push_back({platform::to_logical(r.x, m_scale), platform::to_logical(r.y, m_scale),
                             platform::to_logical(r.x + r.w, m_scale), platform::to_logical(r.y + r.h, m_scale)});
    }
    return rects;
}

int SdlBackend::screen_dpi() const { return platform::screen_dpi(); }

} // namespace toolkit::sdl
