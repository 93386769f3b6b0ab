// gdipsnapshot: the program's window, painted on the headless backend, saved as a PNG.

#include "app/WindowSnapshot.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    app::SnapshotOptions options;
    std::string error;
    if (!app::parse_snapshot_args(args, options, error)) {
        std::cerr << "gdipsnapshot: " << error << '\n'
                  << "usage: gdipsnapshot [--screen WxH] [--advance MS] [--time YYYY-MM-DDTHH:MM:SS] [--whole-screen] OUT.png\n";
        return 2;
    }
    return app::take_snapshot(options, std::cerr);
}
