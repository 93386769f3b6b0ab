#pragma once
// The backend users run: real top-level windows through SDL2 on X11 or Wayland. This header
// does not include SDL, so the program's entry can choose the backend without seeing it.

#include "toolkit/Backend.h"

#include <memory>
#include <string>

namespace toolkit {

// SDL's core, started before the program has threads of its own (see the definition).
void start_sdl_core();

// Opens the display. Returns null when there is none (no X11 or Wayland server, or SDL cannot
// start its video subsystem); error then says why, in words for a person.
std::unique_ptr<Backend> create_sdl_backend(std::string& error);

} // namespace toolkit
