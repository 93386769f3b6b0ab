#pragma once
// The backend a program on real windows runs on, chosen from the session it was started in.

#include "toolkit/Backend.h"

#include <memory>
#include <string>

namespace toolkit {

// RYX_BACKEND=sdl or =wayland names one; without it a Wayland session without X11 (WAYLAND_DISPLAY
// set, DISPLAY not) gets the Wayland backend and every other the SDL one. Null when the chosen one
// cannot open its display; error then says why, in words for a person.
std::unique_ptr<Backend> create_native_backend(std::string& error);

// What the chosen backend does before the program starts any thread of its own (SDL's core,
// which reads and may change the environment); create_native_backend follows it.
void prepare_native_backend();

// The choice itself, for the given values of the three variables (null: not set).
enum class NativeBackendKind : std::uint8_t { Sdl, Wayland, Unknown };
NativeBackendKind choose_native_backend(const char* ryx_backend, const char* wayland_display, const char* display);

} // namespace toolkit
