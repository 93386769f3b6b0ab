#include "app/Entry.h"

#include "app/MainWindow.h"
#include "app/ProgramResources.h"

#include "platform/CodePage.h"
#include "toolkit/Api.h"

#include <iostream>

namespace app {

std::string first_argument(std::span<const std::string> args) {
    if (args.empty()) return {};
    const std::string& a = args.front();
    if (a.size() >= 2 && a.front() == '"' && a.back() == '"') return a.substr(1, a.size() - 2);
    return a;
}

bool is_info_switch(std::string_view argument) { return argument == "/ih"; }

const std::string_view program_usage = R"(Usage: gdipcalendar [/ih]
       gdipcalendar --help | --version

A desktop calendar and clock: one window, "GDIPCalendar v.0 test", with month calendars, an edit
box that shows the date a calendar gives, a "Cal" button that drops down one more calendar, and
an analog clock. Closing the window, SIGTERM, SIGHUP or SIGINT (Ctrl+C) ends it, with status 0.

  /ih        show the information box "Ryx Info" and end; without a display its text is
             printed on standard output instead
  --help     print this text and end
  --version  print the version and end

Any other first argument runs the window as no argument does; a second one is ignored.

Keys on a calendar's selected day (Tab and Shift+Tab reach it):
  Left, Right                   the day before, the day after
  Up, Down                      the same weekday a week before, a week after
  Page Up, Page Down            the month before, after; the day kept, or the month's last
  Shift+Page Up, Shift+Page Down  the year before, after, the same way
  Home, End                     Monday, Sunday of the week the day is in
  Ctrl+Home                     today
  Space                         the day again
  Enter                         the day picked, as a double click does
  Menu, Shift+F10               the month menu: Up, Down, Enter, Escape
  Alt+Down, F4                  the year list: Up, Down, Page Up, Page Down, Home, End,
                                digits typed, Enter, Escape
  Escape                        in the calendar "Cal" drops down: close it
In the edit box, Alt+Down or F4 drops that calendar down, on the date the box holds when it
is one. The mouse wheel over a calendar goes a month back (up) or on (down).

Environment:
  DISPLAY, WAYLAND_DISPLAY  the X11 or Wayland display the window opens on; without one the
                            program says so on standard error and ends with status 1
  LC_ALL, LC_TIME, LANG     the first one set names the locale whose month and day names dates
                            are written with (en_US when none is set, or for C and POSIX)
  RYX_CODEPAGE              the 8-bit code page of the program's texts, ASCII-compatible
                            (default windows-1251)
  TZ                        the time zone of the clock and of today's date
  RYX_DPI                   the screen resolution text sizes are given for, 48 to 480
                            (default 96)
  RYX_SCALE                 the screen scale the window is drawn at: 1, 1.25, 1.5, 1.75, 2, 2.5
                            or 3 (default: Xft.dpi / 96 on X11, the output's scale on Wayland)
)";

std::string_view program_version() { return RYX_VERSION; }

std::optional<int> answer_help_or_version(std::span<const std::string> args, std::string_view name,
                                          std::string_view usage, std::ostream& out) {
    if (args.empty()) return std::nullopt;
    if (args.front() == "--help")
        out << usage << std::flush;
    else if (args.front() == "--version")
        out << name << ' ' << program_version() << '\n' << std::flush;
    else
        return std::nullopt;
    return exit_ok;
}

namespace {

int show_info(const EntryOptions& options, std::ostream& out) {
    if (options.display && toolkit::message_box(toolkit::kNoWindow, info_text, info_caption, toolkit::MB_OK) != 0)
        return exit_ok;
    // No screen to show the box on: the text still reaches the user.
    out << platform::ansi_to_utf8(info_text) << '\n' << std::flush;
    return exit_ok;
}

} // namespace

int run_entry(std::span<const std::string> args, const EntryOptions& options) {
    std::ostream& out = options.out ? *options.out : std::cout;
    std::ostream& err = options.err ? *options.err : std::cerr;
    if (const auto answered = answer_help_or_version(args, "gdipcalendar", program_usage, out)) return *answered;

    register_program_resources();
    ModuleLifetime modules(options.observer);

    if (is_info_switch(first_argument(args))) return show_info(options, out);

    if (!options.display) {
        err << "gdipcalendar: "
            << (options.display_error.empty() ? std::string_view("cannot open a display") : options.display_error)
            << '\n'
            << std::flush;
        return exit_no_display;
    }
    return run_main_window(options);
}

} // namespace app
