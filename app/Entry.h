#pragma once
// The program's entry logic, apart from main() so that tests run it on the headless backend.

#include "app/ModuleTable.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

// The information box (its text is in the ANSI code page, CP1251 here: "Сделано в Ryx.").
inline constexpr std::string_view info_text = "\xD1\xE4\xE5\xEB\xE0\xED\xEE \xE2 Ryx.";
inline constexpr std::string_view info_caption = "Ryx Info";

// Exit codes: 0 on every path the program completes; no_display when it could not show itself.
inline constexpr int exit_ok = 0;
inline constexpr int exit_no_display = 1;

// The first argument after the program path, without enclosing double quotes; "" when absent.
std::string first_argument(std::span<const std::string> args);

// The one switch: "/ih" exactly (byte comparison, case-sensitive).
bool is_info_switch(std::string_view argument);

// What `gdipcalendar --help` prints.
extern const std::string_view program_usage;
// The version of the program and its tools, "0.1.0".
std::string_view program_version();

// An exact first argument "--help" or "--version" belongs to the program, not to the schema:
// the usage or "<name> <version>" goes to out, before anything starts, and the exit code is
// returned. Every other command line gets nothing back and runs as it would without this.
std::optional<int> answer_help_or_version(std::span<const std::string> args, std::string_view name,
                                          std::string_view usage, std::ostream& out);

struct EntryOptions {
    // False when no display could be opened (display_error says why). The program then says so
    // and ends with exit_no_display; "/ih" prints its text on standard output instead of a box.
    bool display = true;
    std::string display_error;
    ModuleObserver* observer = nullptr;
    std::ostream* out = nullptr; // standard output unless set
    std::ostream* err = nullptr; // standard error unless set
    // Called once the main window is shown, before the message loop runs (a test ends it here).
    std::function<void()> started;
};

// Runs the program on the installed toolkit backend: module initialisation, the switch or the
// window and its loop, module finalisation. args are the arguments after the program path.
// Returns the process exit code.
int run_entry(std::span<const std::string> args, const EntryOptions& options);

} // namespace app
