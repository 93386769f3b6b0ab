#include "app/Entry.h"

#include "app/MainWindow.h"
#include "app/ProgramResources.h"

#include "platform/CodePage.h"
#include "toolkit/Api.h"

#include <iostream>

namespace app {

std::string first_argument(std::span<const std::string> args)
{
    if (args.empty())
        return {};
    const std::string& a = args.front();
    if (a.size() >= 2 && a.front() == '"' && a.back() == '"')
        return a.substr(1, a.size() - 2);
    return a;
}

bool is_info_switch(std::string_view argument) { return argument == "/ih"; }

namespace {

int show_info(const EntryOptions& options, std::ostream& out)
{
    if (options.display &&
        toolkit::message_box(toolkit::kNoWindow, info_text, info_caption, toolkit::MB_OK) != 0)
        return exit_ok;
    // No screen to show the box on: the text still reaches the user.
    out << platform::ansi_to_utf8(info_text) << '\n' << std::flush;
    return exit_ok;
}

} // namespace

int run_entry(std::span<const std::string> args, const EntryOptions& options)
{
    std::ostream& out = options.out ? *options.out : std::cout;
    std::ostream& err = options.err ? *options.err : std::cerr;

    register_program_resources();
    ModuleLifetime modules(options.observer);

    if (is_info_switch(first_argument(args)))
        return show_info(options, out);

    if (!options.display) {
        err << "gdipcalendar: "
            << (options.display_error.empty() ? std::string_view("cannot open a display") : options.display_error)
            << '\n' << std::flush;
        return exit_no_display;
    }
    return run_main_window(options);
}

} // namespace app
