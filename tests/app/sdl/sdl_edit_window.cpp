// The program xvfb_edit_test.sh drives: the edit box and push button elements on a form, on the
// SDL backend, as the real program makes them. It reports on standard output, one line per
// fact, what the elements fired: every OnChange with the text (UTF-8), OnEnter, OnClick.

#include "elements/ryxButton.h"
#include "elements/ryxEdit.h"
#include "platform/CodePage.h"
#include "runtime/Share.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/backends/sdl/SdlBackend.h"

#include <cstdio>
#include <string>

namespace {

void Report(void* what, TData& data, std::uint16_t) {
    std::printf("%s %s\n", static_cast<const char*>(what), platform::ansi_to_utf8(ToString(data)).c_str());
}

} // namespace

int main() {
    std::string error;
    auto backend = toolkit::create_sdl_backend(error);
    if (!backend) {
        std::fprintf(stderr, "sdl_edit_window: %s\n", error.c_str());
        return 2;
    }
    toolkit::install_backend(std::move(backend));
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    toolkit::Application* application = toolkit::Application::create();
    toolkit::Form* form = toolkit::new_form(application, "SDL edit test");
    form->set_bounds(toolkit::Rect::from_xywh(60, 40, 400, 200));

    static char change[] = "change", enter[] = "enter", click[] = "click";
    TRyxEdit edit(form);
    edit.Left = 20;
    edit.Top = 20;
    edit.Width = 250;
    edit.Height = 21;
    edit.Text = "initial";
    edit.ValueProvider = {&TextValue, &edit};
    edit.OnChange = MakeLink(0, &Report, change);
    edit.OnEnter = MakeLink(0, &Report, enter);
    edit.Init();

    TRyxButton button(form);
    button.Left = 280;
    button.Top = 19;
    button.Width = 75;
    button.Height = 23;
    button.Caption = "Cal";
    button.StockIcon = -1;
    SetString(button.ClickData, "Cal");
    button.OnClick = MakeLink(0, &Report, click);
    button.Init();

    EnableDispatch();
    form->set_visible(true);
    edit.Control->set_focus();
    const toolkit::Point e = edit.Control->client_to_screen({0, 0});
    const toolkit::Point b = button.Control->client_to_screen({0, 0});
    std::printf("edit at %d %d size %d %d\n", e.x, e.y, edit.Control->client_size().cx, edit.Control->client_size().cy);
    std::printf("button at %d %d size %d %d\n", b.x, b.y, button.Control->width(), button.Control->height());
    std::printf("ready\n");
    application->run();
    DisableDispatch();
    std::printf("loop ended\n");
    return 0;
}
