// gdipsnapshot: the program's window, painted on the headless backend, saved as a PNG.

#include "app/Entry.h"
#include "app/WindowSnapshot.h"

#include <iostream>
#include <string>
#include <vector>

// Hands the command line to the parser and the filled options to the painter, whose result is the
// exit code; a help or version request ends the run first.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    if (const auto answered = app::answer_help_or_version(args, "gdipsnapshot", app::snapshot_usage, std::cout))
        return *answered;
    app::SnapshotOptions options;
    std::string error;
    // A rejected argument prints the reason with the usage text and exits with 2.
    if (!app::parse_snapshot_args(args, options, error)) {
        std::cerr << "gdipsnapshot: " << error << "\n\n" << app::snapshot_usage;
        return 2;
    }
    return app::take_snapshot(options, std::cerr);
}
