// The program users run: the entry on real windows.

#include "app/Entry.h"
#include "app/ryxMainForm_3CBCAD0.h"
#include "platform/FontData.h"
#include "toolkit/Backend.h"
#include "toolkit/accessibility/Accessibility.h"
#include "toolkit/backends/NativeBackend.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool display_named() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    // Answered before any display is opened.
    if (const auto answered = app::answer_help_or_version(args, "gdipcalendar", app::program_usage, std::cout))
        return *answered;
    app::EntryOptions options;
    std::string error;
    toolkit::prepare_native_backend();
    // Fonts are made ready while the display opens; without one named the program ends at once.
    if (display_named()) platform::prepare_text_beside(SchemaTextFaces());
    if (auto backend = toolkit::create_native_backend(error)) {
        toolkit::install_backend(std::move(backend));
        toolkit::accessibility::start("gdipcalendar");
    } else {
        options.display = false;
        options.display_error = error;
    }
    const int code = app::run_entry(args, options);
    platform::wait_for_text();
    toolkit::accessibility::stop();
    return code;
}
