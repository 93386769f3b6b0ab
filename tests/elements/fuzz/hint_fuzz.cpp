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

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace toolkit;

void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    WindowManager::instance().reset();
    const Size screen_size{in.ConsumeIntegralInRange(200, 2000), in.ConsumeIntegralInRange(150, 1200)};
    install_headless_backend(screen_size);
    InitializeHintManagerIconData();
    {
        TRyxHintManager manager;
        manager.SetDefaults();
        manager.Font.Size = in.ConsumeIntegral<std::uint8_t>();
        manager.Font.Style = in.ConsumeIntegral<std::uint8_t>();
        manager.IconKind = in.ConsumeIntegral<std::uint32_t>();
        manager.TopColor = in.ConsumeIntegral<std::uint32_t>();
        manager.BottomColor = in.ConsumeIntegral<std::uint32_t>();
        Form* form = new_form(nullptr, "f");
        form->set_bounds(Rect::from_xywh(in.ConsumeIntegralInRange(-100, screen_size.cx),
                                         in.ConsumeIntegralInRange(-100, screen_size.cy), 300, 200));
        form->set_visible(true);
        Control* panel = new_panel(form);
        panel->set_bounds(
            Rect::from_xywh(10, 10, in.ConsumeIntegralInRange(1, 400), in.ConsumeIntegralInRange(1, 300)));
        manager.Register(panel, in.ConsumeRandomLengthString(20000));
        manager.ShowHint(panel);
        if (manager.Tips) {
            manager.Tips->Render();
            manager.Tips->Place();
            check(manager.Tips->Width <= screen_size.cx && manager.Tips->Height <= screen_size.cy);
            const Rect tip = TipWindow()->bounds();
            check(tip.left >= 0 && tip.top >= 0);
        }
        manager.UpdateHint(panel, in.ConsumeRandomLengthString(256));
        manager.HideHint();
    }
    FinalizeHintManagerModule();
    FinalizeHintManagerIconData();
    WindowManager::instance().reset();
    return 0;
}
