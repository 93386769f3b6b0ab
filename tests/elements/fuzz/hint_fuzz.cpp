// Random hint texts (any bytes, any number of lines, "|" and CR LF mixed), font sizes, icon kinds
// and handles, colours and screen sizes through the hint manager and its tooltip on the headless
// screen. Besides crashes and sanitizer findings it checks that every tooltip fits the screen and
// starts on it.

#include "elements/HintManagerIconData.h"
#include "elements/ryxHintManager.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include "tests/fuzz/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace toolkit;

} // namespace

// fontconfig keeps the patterns of every font it has matched for the life of the process; those
// are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    WindowManager::instance().reset();
    const Size screen_size{in.in_range(200, 2000), in.in_range(150, 1200)};
    install_headless_backend(screen_size);
    InitializeHintManagerIconData();
    {
        TRyxHintManager manager;
        manager.SetDefaults();
        manager.Font.Size = in.integral<std::uint8_t>();
        manager.Font.Style = in.integral<std::uint8_t>();
        manager.IconKind = in.integral<std::uint32_t>();
        manager.TopColor = in.integral<std::uint32_t>();
        manager.BottomColor = in.integral<std::uint32_t>();
        Form* form = new_form(nullptr, "f");
        form->set_bounds(
            Rect::from_xywh(in.in_range(-100, screen_size.cx), in.in_range(-100, screen_size.cy), 300, 200));
        form->set_visible(true);
        Control* panel = new_panel(form);
        panel->set_bounds(Rect::from_xywh(10, 10, in.in_range(1, 400), in.in_range(1, 300)));
        manager.Register(panel, in.string(20000));
        manager.ShowHint(panel);
        if (manager.Tips) {
            manager.Tips->Render();
            manager.Tips->Place();
            fuzz::check(manager.Tips->Width <= screen_size.cx && manager.Tips->Height <= screen_size.cy);
            const Rect tip = TipWindow()->bounds();
            fuzz::check(tip.left >= 0 && tip.top >= 0);
        }
        manager.UpdateHint(panel, in.string(256));
        manager.HideHint();
    }
    FinalizeHintManagerModule();
    FinalizeHintManagerIconData();
    WindowManager::instance().reset();
    return 0;
}
