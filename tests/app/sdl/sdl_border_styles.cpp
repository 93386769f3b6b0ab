// The program xvfb_border_styles_test.sh drives: main forms on the SDL backend, one for each border
// style set before the forms are shown ("border before N") and one for each set after ("border
// after N"), and an owning form that loads its placement from an INI file beside this program,
// when one is given. It reports each form's client rectangle on standard output, then "ready".
//   sdl_border_styles [placement key]

#include "elements/ryxMainForm.h"
#include "runtime/Share.h"
#include "toolkit/Api.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/sdl/SdlBackend.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<TRyxMainForm> make_form(const std::string& caption, int index, const std::string& placement = {}) {
    auto form = std::make_unique<TRyxMainForm>(nullptr);
    form->Left = 10 + (index % 10) * 100;
    form->Top = 10 + (index / 10) * 250;
    form->Width = 300;
    form->Height = 200;
    form->AlphaBlend = 255;
    form->Color = 0x8000000F; // the button face, so that screenshots show the client areas
    form->PlacementKey = placement;
    form->Init();
    form->SetCaption(caption);
    return form;
}

void report(const TRyxMainForm& form) {
    const toolkit::Point origin = form.Control->client_to_screen({0, 0});
    const toolkit::Size client = form.Control->client_size();
    std::printf("form %s client %d %d %d %d\n", form.Control->text().c_str(), origin.x, origin.y, client.cx, client.cy);
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto backend = toolkit::create_sdl_backend(error);
    if (!backend) {
        std::fprintf(stderr, "sdl_border_styles: %s\n", error.c_str());
        return 2;
    }
    toolkit::install_backend(std::move(backend));
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    InitializeMainFormModule();

    std::vector<std::unique_ptr<TRyxMainForm>> forms;
    forms.push_back(make_form("border owner", 0, argc > 1 ? argv[1] : ""));
    for (int style = 0; style < 10; ++style) {
        forms.push_back(make_form("border before " + std::to_string(style), 10 + style));
        forms.back()->SetBorderStyle(static_cast<std::uint8_t>(style));
    }
    for (int style = 0; style < 10; ++style)
        forms.push_back(make_form("border after " + std::to_string(style), 20 + style));
    forms.front()->Start();
    toolkit::WindowManager::instance().process_pending();
    for (int style = 0; style < 10; ++style) forms[11 + style]->SetBorderStyle(static_cast<std::uint8_t>(style));
    toolkit::WindowManager::instance().process_pending();
    for (const auto& form : forms) report(*form);
    std::printf("ready\n");

    const int code = toolkit::Application::instance()->run();
    std::printf("loop ended\n");
    while (!forms.empty()) forms.pop_back();
    FinalizeShare();
    FinalizeMainFormModule();
    return code;
}
