#include "app/MainWindow.h"

#include "toolkit/Backend.h"
#include "toolkit/Forms.h"
#include "toolkit/Resources.h"

namespace app {

namespace {

// Said in the window itself until the demo schema builds the calendars, edit box and clock.
constexpr std::string_view k_not_built_text = "The calendar window is not built yet: this build has no demo schema.";

toolkit::Rect centred_on_primary_screen(int width, int height)
{
    const std::vector<toolkit::Rect> screens = toolkit::backend().screen_rects();
    const toolkit::Rect screen = screens.empty() ? toolkit::Rect{0, 0, 1024, 768} : screens.front();
    const int x = screen.left + std::max(0, (screen.width() - width) / 2);
    const int y = screen.top + std::max(0, (screen.height() - height) / 2);
    return toolkit::Rect::from_xywh(x, y, width, height);
}

} // namespace

int run_main_window(const EntryOptions& options)
{
    toolkit::Application* application = toolkit::Application::create();
    toolkit::Form* form = toolkit::new_form(application, main_caption);
    form->set_bounds(centred_on_primary_screen(main_width, main_height));
    form->set_icon(toolkit::load_icon("RYXA"));

    toolkit::Label* note = toolkit::new_label(form, k_not_built_text);
    note->set_align(toolkit::Align::Client);
    note->set_text_format(platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX);

    form->set_visible(true);
    if (options.started)
        options.started();
    application->run();
    return exit_ok;
}

} // namespace app
