// Random clipboard contents, typed text (UTF-8 from the windowing system), program texts, keys,
// limits, selections and clicks through one edit control on the headless screen. Besides crashes
// and sanitizer findings it checks that the caret and the selection stay inside the text and that
// the user never takes the text past the limit (only the program and undo may).

#include "toolkit/Api.h"
#include "toolkit/Edit.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace toolkit;

void check(bool ok, int line) {
    if (ok) return;
    std::fprintf(stderr, "edit_fuzz: check on line %d failed\n", line);
    std::abort();
}

constexpr unsigned kKeys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE, VK_BACK, VK_INSERT, VK_RETURN,
                              'A', 'C', 'V', 'X', 'Z'};

void step(FuzzedDataProvider& in, HeadlessBackend& screen, Edit& e, std::size_t& allowed) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: screen.clipboard = in.ConsumeRandomLengthString(4096); break;
    case 1: screen.type_text(in.ConsumeRandomLengthString(64)); break;
    case 2: {
        const unsigned mods = in.ConsumeIntegralInRange(0u, 3u); // Shift 1, Ctrl 2 as kMod* bits
        screen.set_modifiers((mods & 1 ? kModShift : 0) | (mods & 2 ? kModCtrl : 0));
        screen.key_press(in.PickValueInArray(kKeys));
        screen.set_modifiers(0);
        break;
    }
    case 3: {
        // The program may set any text, past the limit too.
        const std::string text = in.ConsumeRandomLengthString(512);
        e.set_text(text);
        allowed = std::max<std::size_t>(allowed, e.text().size());
        break;
    }
    case 4: e.send(EM_LIMITTEXT, in.ConsumeIntegralInRange<WPARAM>(0, 80)); break;
    case 5: e.set_selection(in.ConsumeIntegralInRange(-2, 600), in.ConsumeIntegralInRange(-2, 600)); break;
    case 6: screen.click(e.client_to_screen({in.ConsumeIntegralInRange(-20, 220), 8})); break;
    default: e.send(EM_SETPASSWORDCHAR, in.ConsumeBool() ? '*' : 0); break;
    }
    WindowManager::instance().process_pending();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    WindowManager::instance().reset();
    HeadlessBackend& screen = install_headless_backend();
    Application::create();
    Form* form = new_form(nullptr, "fuzz");
    form->set_bounds(Rect::from_xywh(0, 0, 300, 100));
    form->set_visible(true);
    Edit* e = new_edit(form, {}, in.ConsumeBool() ? ES_LEFT | ES_AUTOHSCROLL : ES_CENTER);
    e->set_bounds({10, 10, 210, 31});
    e->set_focus();
    std::size_t allowed = 0;
    for (int i = 0; i < 24 && in.remaining_bytes() > 0; ++i) {
        const std::size_t before = e->text().size();
        step(in, screen, *e, allowed);
        const int n = int(e->text().size());
        check(e->caret() >= 0 && e->caret() <= n, __LINE__);
        check(e->selection_start() >= 0 && e->selection_start() <= e->selection_end() && e->selection_end() <= n, __LINE__);
        // The user only grows the text up to the limit; a longer one came from the program, or is
        // one that undo brings back.
        if (e->text().size() > before) check(e->text().size() <= std::max<std::size_t>(allowed, std::size_t(e->limit())), __LINE__);
        allowed = std::max(allowed, e->text().size());
        check(e->text().find('\0') == std::string::npos, __LINE__);
    }
    WindowManager::instance().reset();
    return 0;
}
