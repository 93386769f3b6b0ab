#pragma once
// The backend for a Wayland session: top-level windows through the compositor's shell, with
// decorations drawn by libdecor where the compositor draws none. This header includes nothing
// of Wayland, so the program's entry can choose the backend without seeing it.

#include "toolkit/Backend.h"

#include <memory>
#include <string>

namespace toolkit {

// Connects to the compositor (WAYLAND_DISPLAY, WAYLAND_SOCKET). Returns null when there is none
// or it lacks what the backend needs; error then says why, in words for a person.
std::unique_ptr<Backend> create_wayland_backend(std::string& error);

} // namespace toolkit
