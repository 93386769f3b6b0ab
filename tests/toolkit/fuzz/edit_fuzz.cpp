// Random clipboard contents, typed text (UTF-8 from the windowing system), program texts, keys,
// limits, selections and clicks through one edit control on the headless screen. Besides crashes
// and sanitizer findings it checks that the caret and the selection stay inside the text and that
// the user never takes the text past the limit: at each change of the text, a text longer than
// the one before and than the limit comes from the program, or from undo, which brings back the
// text the change before replaced (one step of typed text can grow it and take it back, so the
// text undo restores may never have been seen between steps).

#include "toolkit/Api.h"
#include "toolkit/Edit.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

using namespace toolkit;

constexpr unsigned kKeys[] = {VK_LEFT,   VK_RIGHT, VK_HOME, VK_END, VK_DELETE, VK_BACK, VK_INSERT,
                              VK_RETURN, 'A',      'C',     'V',    'X',       'Z'};

// What the edit's text was at its last two changes, and whether the program is setting it.
struct TextModel {
    std::string last;
    std::string before_last;
    bool program = false;

    void changed(const Edit& e) {
        const std::string& now = e.text();
        if (!program && now.size() > last.size() && now.size() > std::size_t(e.limit()))
            fuzz::check(now == before_last);
        before_last = std::move(last);
        last = now;
    }
};

void step(fuzz::Input& in, HeadlessBackend& screen, Edit& e, TextModel& model) {
    switch (in.in_range(0, 7)) {
    case 0: screen.clipboard = in.string(4096); break;
    case 1: screen.type_text(in.string(64)); break;
    case 2: {
        const unsigned mods = in.in_range(0u, 3u); // Shift 1, Ctrl 2 as kMod* bits
        screen.set_modifiers((mods & 1 ? kModShift : 0) | (mods & 2 ? kModCtrl : 0));
        screen.key_press(kKeys[in.in_range<std::size_t>(0, std::size(kKeys) - 1)]);
        screen.set_modifiers(0);
        break;
    }
    case 3: {
        // The program may set any text, past the limit too.
        const std::string text = in.string(512);
        model.program = true;
        e.set_text(text);
        model.program = false;
        break;
    }
    case 4: e.send(EM_LIMITTEXT, in.in_range<WPARAM>(0, 80)); break;
    case 5: e.set_selection(in.in_range(-2, 600), in.in_range(-2, 600)); break;
    case 6: screen.click(e.client_to_screen({in.in_range(-20, 220), 8})); break;
    default: e.send(EM_SETPASSWORDCHAR, in.flag() ? '*' : 0); break;
    }
    WindowManager::instance().process_pending();
}

} // namespace

// fontconfig keeps the patterns of every font it has matched for the life of the process; those
// are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    WindowManager::instance().reset();
    HeadlessBackend& screen = install_headless_backend();
    Application::create();
    Form* form = new_form(nullptr, "fuzz");
    form->set_bounds(Rect::from_xywh(0, 0, 300, 100));
    form->set_visible(true);
    Edit* e = new_edit(form, {}, in.flag() ? ES_LEFT | ES_AUTOHSCROLL : ES_CENTER);
    e->set_bounds({10, 10, 210, 31});
    e->set_focus();
    TextModel model;
    e->on_change = [&model](Edit& edit) { model.changed(edit); };
    for (int i = 0; i < 24 && in.remaining() > 0; ++i) {
        step(in, screen, *e, model);
        const int n = int(e->text().size());
        fuzz::check(e->caret() >= 0 && e->caret() <= n);
        fuzz::check(e->selection_start() >= 0 && e->selection_start() <= e->selection_end() && e->selection_end() <= n);
        fuzz::check(e->text() == model.last); // every change was seen
        fuzz::check(e->text().find('\0') == std::string::npos);
    }
    WindowManager::instance().reset();
    return 0;
}
