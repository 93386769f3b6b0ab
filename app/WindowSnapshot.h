#pragma once
// The program's normal window photographed on the headless backend: `gdipsnapshot` runs the same
// entry as the program, lets the window paint (and, when asked, live through some virtual time),
// and saves what a user would see as a PNG.

#include "platform/Geometry.h"
#include "platform/LocalTime.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace app {

// What `gdipsnapshot --help` prints (and a bad command line, on standard error).
extern const std::string_view snapshot_usage;

struct SnapshotOptions {
    std::string path;                  // where the PNG goes
    platform::Size screen{1920, 1080}; // the virtual screen, logical pixels
    double scale = 0;                  // the screen scale; 0: RYX_SCALE's, else 1
    std::int64_t advance_ms = 0;       // virtual time the window lives through before the shot
    bool whole_screen = false;         // the whole virtual screen, not only the main form's client area
    // The local time when the window starts; the system clock's when not fixed. Either way it
    // then moves with the virtual clock.
    bool fixed_time = false;
    platform::SystemTime time;
};

// Reads "gdipsnapshot [--screen WxH] [--scale F] [--advance MS] [--time YYYY-MM-DDTHH:MM:SS]
// [--whole-screen] OUT.png". On a bad command line returns false and says why in error.
bool parse_snapshot_args(std::span<const std::string> args, SnapshotOptions& out, std::string& error);

// Installs a headless backend, runs the entry until its window is up, takes the shot and closes
// the window. Returns 0 when the PNG was written; otherwise says why on err and returns 1.
int take_snapshot(const SnapshotOptions& options, std::ostream& err);

} // namespace app
