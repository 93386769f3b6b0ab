/*
 * Picks the backend from three environment variables and creates it. One function makes the choice
 * from plain values, and both the early preparation and the creation ask it, so they agree as long
 * as the variables stay the same. A failure comes back as null with the reason in error.
 */
#include "toolkit/backends/NativeBackend.h"

#include "toolkit/backends/sdl/SdlBackend.h"
#if RYX_HAS_WAYLAND_BACKEND
#include "toolkit/backends/wayland/WaylandBackend.h"
#endif

#include <cstdlib>
#include <string_view>

namespace toolkit {

NativeBackendKind choose_native_backend(const char* ryx_backend, const char* wayland_display, const char* display) {
    const std::string_view named = ryx_backend ? ryx_backend : "";
    if (named == "sdl") return NativeBackendKind::Sdl;
    if (named == "wayland") return NativeBackendKind::Wayland;
    if (!named.empty()) return NativeBackendKind::Unknown;
    // A variable set to an empty string counts as not set. With both displays present, as under
    // XWayland, the answer is SDL.
    const bool wayland = wayland_display && *wayland_display;
    const bool x11 = display && *display;
    return wayland && !x11 ? NativeBackendKind::Wayland : NativeBackendKind::Sdl;
}

void prepare_native_backend() {
    if (choose_native_backend(std::getenv("RYX_BACKEND"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY")) ==
        NativeBackendKind::Sdl)
        start_sdl_core();
}

std::unique_ptr<Backend> create_native_backend(std::string& error) {
    const char* named = std::getenv("RYX_BACKEND");
    switch (choose_native_backend(named, std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"))) {
    case NativeBackendKind::Sdl: return create_sdl_backend(error);
    case NativeBackendKind::Wayland:
#if RYX_HAS_WAYLAND_BACKEND
        return create_wayland_backend(error);
#else
        error = "cannot open a display (this build has no Wayland backend; RYX_BACKEND=sdl runs SDL's)";
        return nullptr;
#endif
    case NativeBackendKind::Unknown: break;
    }
    error = "cannot open a display (RYX_BACKEND=";
    // Never null here: Unknown is returned only for a non-empty name.
    error += named;
    error += " names no backend: sdl or wayland)";
    return nullptr;
}

} // namespace toolkit
