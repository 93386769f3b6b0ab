// The program users run: the entry on real windows.

#include "app/Entry.h"
#include "toolkit/Backend.h"
#include "toolkit/backends/sdl/SdlBackend.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    app::EntryOptions options;
    std::string error;
    if (auto backend = toolkit::create_sdl_backend(error)) {
        toolkit::install_backend(std::move(backend));
    } else {
        options.display = false;
        options.display_error = error;
    }
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return app::run_entry(args, options);
}
