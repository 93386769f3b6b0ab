#pragma once
// The program's own executable, as GetModuleFileNameA reports it for the main module.

#include <optional>
#include <string>

namespace platform {

// The absolute path of the running executable (/proc/self/exe), or the override when one is
// set. Empty when neither is available.
std::string program_path();

// The folder of program_path() with a trailing '/', or empty when the path has no folder.
std::string program_folder();

// The executable's file name without its folder.
std::string program_name();

// Tests set a path here to place the program elsewhere; nullopt restores the real one.
void set_program_path_override(std::optional<std::string> path);

} // namespace platform
