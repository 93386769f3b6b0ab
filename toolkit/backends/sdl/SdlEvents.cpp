// Waiting for SDL's events and turning them into the toolkit's.

#include "toolkit/backends/sdl/SdlBackendImpl.h"
#include "toolkit/backends/sdl/SdlKeys.h"

#include "platform/Scale.h"

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace toolkit::sdl {

namespace {

MouseButton button_from_sdl(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_X1: return MouseButton::X1;
    case SDL_BUTTON_X2: return MouseButton::X2;
    default: return MouseButton::None;
    }
}

} // namespace

// A wait that ends on a timer (a clock's tick, a caret's blink) mostly sees nothing come in.
// SDL's own wait reads the connection a dozen times before and after it sleeps; this one sleeps
// on the X11 connection itself and leaves the reading to SDL only once something has come (or
// may have: SDL's queue is not empty, a quit request was posted). SDL's own wait sleeps on the
// same connection; the one event posted from another thread, the signal watcher's quit request,
// also writes to a descriptor of its own, so nothing that would have woken SDL is missed.
bool SdlBackend::sleep_until_input(int timeout_ms, bool& polled) {
    polled = false;
    if (m_windows.empty() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    const int connection = sdl::x11_idle_connection(m_windows.begin()->second.sdl.get());
    if (connection < 0) return true;
    pollfd fds[5] = {{connection, POLLIN, 0},
                     {sdl::signal_wake_fd(), POLLIN, 0},
                     {m_wall_clock.set_fd(), POLLIN, 0},
                     {m_wall_clock.delay_fd(), POLLIN, 0},
                     {m_dpi_watch.fd(), POLLIN, 0}};
    const int ready = poll(fds, 5, timeout_ms); // a descriptor of -1 is left out
    polled = true;
    if (ready == 0) return false;
    if ((fds[2].revents | fds[3].revents) & POLLIN) m_wall_clock_ready = true;
    if (fds[4].revents & POLLIN) m_dpi_ready = true;
    sdl::drain_signal_wake();
    return true;
}

bool SdlBackend::take_wall_clock(BackendEvent& out) {
    m_wall_clock_ready = false;
    if (!m_wall_clock.fired()) return false;
    out = BackendEvent{};
    out.type = BackendEventType::WallClock;
    return true;
}

// SDL's own wait does not see the wall clock's descriptor. Where the wait above cannot sleep on
// the display's connection (off X11, or with SDL's queue not empty) the descriptor is read
// before SDL waits, and a wait longer than a second is cut into seconds. A wait that only looks
// (no timeout) leaves the descriptor to the next one that sleeps.
bool SdlBackend::wait_event(BackendEvent& out, int timeout_ms) {
    constexpr int kWallClockSlice = 1000;
    const Uint64 start = SDL_GetTicks64();
    for (;;) {
        if (m_wall_clock_ready && take_wall_clock(out)) return true;
        if (m_dpi_ready && take_dpi_change(out)) return true;
        const bool watch = m_wall_clock.delay_fd() >= 0 || m_dpi_watch.fd() >= 0;
        SDL_Event e;
        int got = 0;
        if (timeout_ms < 0 && !watch) {
            got = SDL_WaitEvent(&e);
        } else {
            const Uint64 spent = SDL_GetTicks64() - start;
            const int left = timeout_ms < 0                             ? -1
                             : spent >= static_cast<Uint64>(timeout_ms) ? 0
                                                                        : timeout_ms - static_cast<int>(spent);
            bool polled = false;
            if (left != 0 && !sleep_until_input(left, polled)) return false;
            if (m_wall_clock_ready && take_wall_clock(out)) return true;
            if (m_dpi_ready && take_dpi_change(out)) return true;
            int wait = left;
            if (watch && !polled && left != 0) {
                if (take_wall_clock(out)) return true;
                if (take_dpi_change(out)) return true;
                if (wait < 0 || wait > kWallClockSlice) wait = kWallClockSlice;
            }
            // SDL sleeps on the display connection here, so an idle program costs nothing.
            got = wait == 0 ? SDL_PollEvent(&e) : wait < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, wait);
            if (!got && wait != left) continue; // one slice of a longer wait
        }
        if (!got) return false;
        out = BackendEvent{};
        if (translate(e, out)) return true;
    }
}

// The same wait with the loop's other descriptors in the one poll, so that an idle program
// answers them at once and wakes for nothing else.
bool SdlBackend::wait_event_or_ready(BackendEvent& out, int timeout_ms, std::vector<WaitDescriptor>& fds) {
    if (fds.empty()) return wait_event(out, timeout_ms);
    for (WaitDescriptor& f : fds) f.revents = 0;
    const Uint64 start = SDL_GetTicks64();
    std::vector<pollfd> p;
    for (;;) {
        int left = -1;
        if (timeout_ms >= 0) {
            const Uint64 spent = SDL_GetTicks64() - start;
            left = spent >= static_cast<Uint64>(timeout_ms) ? 0 : timeout_ms - static_cast<int>(spent);
        }
        int connection = -1;
        if (!m_windows.empty() && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            connection = sdl::x11_idle_connection(m_windows.begin()->second.sdl.get());
        if (connection < 0) {
            // Something may be waiting for SDL to read it.
            if (wait_event(out, 0)) return true;
            if (!m_windows.empty() && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
                connection = sdl::x11_idle_connection(m_windows.begin()->second.sdl.get());
        }
        p.clear();
        for (const WaitDescriptor& f : fds) p.push_back({f.fd, f.events, 0});
        const std::size_t own = p.size();
        int slice = left;
        std::size_t dpi = 0; // where the Xft.dpi watch's descriptor is in p, 0 when not there
        if (connection >= 0) {
            p.push_back({connection, POLLIN, 0});
            if (sdl::signal_wake_fd() >= 0) p.push_back({sdl::signal_wake_fd(), POLLIN, 0});
            if (m_dpi_watch.fd() >= 0) {
                dpi = p.size();
                p.push_back({m_dpi_watch.fd(), POLLIN, 0});
            }
        } else {
            // No connection to sleep on (no window yet, or not X11): SDL is looked at in slices.
            slice = left < 0 ? 50 : std::min(left, 50);
        }
        const int ready = poll(p.data(), nfds_t(p.size()), slice);
        bool mine = false;
        for (std::size_t i = 0; i < own; ++i) {
            fds[i].revents = ready > 0 ? p[i].revents : short(0);
            if (fds[i].revents) mine = true;
        }
        if (sdl::signal_wake_fd() >= 0 && p.size() > own + 1 && p[own + 1].revents) sdl::drain_signal_wake();
        if (dpi && (p[dpi].revents & POLLIN)) m_dpi_ready = true;
        if (mine) return wait_event(out, 0);
        if (ready > 0 && wait_event(out, 0)) return true;
        if (ready == 0 && slice == left) return false;
    }
}

void SdlBackend::fill_mouse(NativeWindowId id, int client_x, int client_y, BackendEvent& out) const {
    out.window = id;
    out.client_point = {logical(client_x), logical(client_y)};
    int wx = 0, wy = 0;
    if (SDL_Window* w = find(id)) SDL_GetWindowPosition(w, &wx, &wy);
    out.point = {logical(wx + client_x), logical(wy + client_y)};
    out.modifiers = modifiers_from_sdl(static_cast<Uint16>(SDL_GetModState()));
}

bool SdlBackend::translate(const SDL_Event& e, BackendEvent& out) {
    switch (e.type) {
    case SDL_QUIT:
        sdl::note_quit_taken();
        out.type = BackendEventType::Quit;
        return true;
    case SDL_WINDOWEVENT: return translate_window_event(e.window, out);
    case SDL_MOUSEMOTION: {
        const NativeWindowId id = id_of(e.motion.windowID);
        if (!id) return false;
        out.type = BackendEventType::MouseMove;
        fill_mouse(id, e.motion.x, e.motion.y, out);
        out.buttons = buttons_from_sdl(e.motion.state);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const NativeWindowId id = id_of(e.button.windowID);
        const MouseButton button = button_from_sdl(e.button.button);
        if (!id || button == MouseButton::None) return false;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        out.type = down ? BackendEventType::MouseDown : BackendEventType::MouseUp;
        fill_mouse(id, e.button.x, e.button.y, out);
        out.button = button;
        // The state SDL reports now may already include later presses; the event's own
        // button is what changed.
        unsigned held = buttons_from_sdl(SDL_GetMouseState(nullptr, nullptr));
        const unsigned bit = buttons_from_sdl(SDL_BUTTON(e.button.button));
        held = down ? (held | bit) : (held & ~bit);
        out.buttons = held;
        return true;
    }
    case SDL_MOUSEWHEEL: {
        const NativeWindowId id = id_of(e.wheel.windowID);
        if (!id) return false;
        float notches = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        const int delta = static_cast<int>(std::lround(notches * 120.0f));
        if (delta == 0) return false;
        out.type = BackendEventType::MouseWheel;
        fill_mouse(id, e.wheel.mouseX, e.wheel.mouseY, out);
        out.buttons = buttons_from_sdl(SDL_GetMouseState(nullptr, nullptr));
        out.wheel_delta = delta;
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const unsigned vk = vk_from_key(e.key.keysym.scancode, e.key.keysym.sym, e.key.keysym.mod);
        if (!vk) return false;
        out.type = e.type == SDL_KEYDOWN ? BackendEventType::KeyDown : BackendEventType::KeyUp;
        out.window = key_window(e.key.windowID);
        out.vk = vk;
        out.repeat = e.key.repeat != 0;
        out.modifiers = modifiers_from_sdl(e.key.keysym.mod);
        return true;
    }
    case SDL_TEXTINPUT:
        out.type = BackendEventType::Text;
        out.window = key_window(e.text.windowID);
        out.text = e.text.text;
        return !out.text.empty();
    default: return false;
    }
}

bool SdlBackend::translate_window_event(const SDL_WindowEvent& e, BackendEvent& out) {
    const NativeWindowId id = id_of(e.windowID);
    if (!id) return false;
    out.window = id;
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED: {
        m_windows.at(id).screen_known = false;
        int w = 0, h = 0;
        SDL_GetWindowSize(find(id), &w, &h);
        out.type = BackendEventType::Expose;
        out.client_rect = platform::covering_logical(Rect{0, 0, w, h}, m_scale);
        return true;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m_windows.at(id).screen_known = false; // SDL makes a new surface, which may reuse the old one's address
        out.type = BackendEventType::Resized;
        out.size = {platform::to_logical(e.data1, m_scale), platform::to_logical(e.data2, m_scale)};
        m_windows.at(id).client =
            Rect::from_xywh(m_windows.at(id).client.left, m_windows.at(id).client.top, out.size.cx, out.size.cy);
        return true;
    case SDL_WINDOWEVENT_MOVED:
        out.type = BackendEventType::Moved;
        out.point = {platform::to_logical(e.data1, m_scale), platform::to_logical(e.data2, m_scale)};
        m_windows.at(id).client = Rect::from_xywh(out.point.x, out.point.y, m_windows.at(id).client.width(),
                                                  m_windows.at(id).client.height());
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        out.type = BackendEventType::StateChanged;
        out.state = e.event == SDL_WINDOWEVENT_MINIMIZED   ? NativeWindowState::Minimized
                    : e.event == SDL_WINDOWEVENT_MAXIMIZED ? NativeWindowState::Maximized
                                                           : NativeWindowState::Normal;
        return true;
    case SDL_WINDOWEVENT_LEAVE: out.type = BackendEventType::MouseLeave; return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: return translate_focus_event(id, e.event == SDL_WINDOWEVENT_FOCUS_GAINED, out);
    case SDL_WINDOWEVENT_CLOSE: out.type = BackendEventType::CloseRequest; return true;
    default: return false;
    }
}

} // namespace toolkit::sdl
