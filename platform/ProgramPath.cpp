#include "platform/ProgramPath.h"

#include <climits>
#include <unistd.h>

namespace platform {

namespace {

std::optional<std::string>& path_override() {
    static std::optional<std::string> value;
    return value;
}

std::string executable_path() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // A result that fills the buffer may have been cut short.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

} // namespace

std::string program_path() {
    if (path_override()) return *path_override();
    // Never destroyed, as every cache the modules' end may reach: an exit() from outside the program
    // runs that end after the destructors of statics made since start-up.
    static const std::string& path = *new std::string(executable_path());
    return path;
}

std::string program_folder() {
    const std::string path = program_path();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string program_name() {
    const std::string path = program_path();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void set_program_path_override(std::optional<std::string> path) { path_override() = std::move(path); }

} // namespace platform
