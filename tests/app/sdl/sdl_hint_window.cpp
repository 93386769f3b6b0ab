// The program xvfb_hint_test.sh drives: a form with two window elements on the SDL backend, one
// with a hint text registered with the program-wide hint manager as the real program does it.
// It says where the hinted element is, and one line each time the tooltip window is shown (with
// its place and size) or hidden.

#include "elements/HintManagerIconData.h"
#include "elements/Win.h"
#include "elements/ryxHintManager.h"
#include "runtime/Share.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/Timer.h"
#include "toolkit/backends/sdl/SdlBackend.h"

#include <cstdio>
#include <string>

namespace {

class TPlainElement : public TRyxWin {
public:
    using TRyxWin::TRyxWin;
    void Init() override {
        Control = toolkit::new_panel(Parent);
        TRyxWin::Init();
    }
};

// The window and its loop; the elements end here, before the hint manager does.
void Run() {
    toolkit::Application* application = toolkit::Application::create();
    toolkit::Form* form = toolkit::new_form(application, "SDL hint test");
    form->set_bounds(toolkit::Rect::from_xywh(60, 40, 400, 260));

    TPlainElement hinted(form), plain(form);
    hinted.Left = 20, hinted.Top = 20, hinted.Width = 160, hinted.Height = 40;
    hinted.Color = 0x00C08040;
    hinted.Hint = "Information\r\nThe tooltip of the hinted panel";
    hinted.Init();
    plain.Left = 220, plain.Top = 20, plain.Width = 160, plain.Height = 40;
    plain.Color = 0x004080C0;
    plain.Init();
    hinted.SetHintManager(nullptr);
    plain.SetHintManager(nullptr); // no hint text: not registered

    // Watches the tooltip window, as a user's eye would.
    bool shown = false;
    toolkit::Timer watch(50);
    watch.set_on_tick([&shown] {
        toolkit::Control* tip = TipWindow();
        if (tip->visible() == shown) return;
        shown = tip->visible();
        const toolkit::Rect b = tip->bounds();
        if (shown)
            std::printf("tip shown at %d %d size %d %d\n", b.left, b.top, b.width(), b.height());
        else
            std::printf("tip hidden\n");
    });
    watch.set_enabled(true);

    EnableDispatch();
    form->set_visible(true);
    const toolkit::Point h = hinted.Control->client_to_screen({0, 0});
    const toolkit::Point p = plain.Control->client_to_screen({0, 0});
    std::printf("hinted at %d %d size %d %d\n", h.x, h.y, hinted.Control->width(), hinted.Control->height());
    std::printf("plain at %d %d\n", p.x, p.y);
    std::printf("ready\n");
    application->run();
    DisableDispatch();
}

} // namespace

int main() {
    std::string error;
    auto backend = toolkit::create_sdl_backend(error);
    if (!backend) {
        std::fprintf(stderr, "sdl_hint_window: %s\n", error.c_str());
        return 2;
    }
    toolkit::install_backend(std::move(backend));
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    InitializeHintManagerIconData();
    InitializeGlobalHintManager();
    GlobalHintManager()->IconKind = 4;
    Run();
    FinalizeHintManagerModule();
    FinalizeGlobalHintManager();
    FinalizeHintManagerIconData();
    std::printf("loop ended\n");
    return 0;
}
