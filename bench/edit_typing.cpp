// One typed character in a focused edit, with the repaint it causes, as the text grows to the
// single-line edit's limit: the edit measures its text to keep the caret in view and draws it
// whole, so the cost grows with the text. Also one paste of a megabyte cut at the limit.

#include "toolkit/Api.h"
#include "toolkit/Edit.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace toolkit;

namespace {

struct Scene {
    HeadlessBackend* screen = nullptr;
    Edit* edit = nullptr;

    explicit Scene(std::size_t length) {
        WindowManager::instance().reset();
        screen = &install_headless_backend();
        Application::create();
        Form* form = new_form(nullptr, "bench");
        form->set_bounds(Rect::from_xywh(0, 0, 400, 120));
        form->set_visible(true);
        edit = new_edit(form, std::string(length, 'w'));
        edit->set_bounds({10, 10, 260, 31});
        edit->set_focus();
        edit->set_selection(int(length), int(length));
        WindowManager::instance().process_pending();
    }
    ~Scene() { WindowManager::instance().reset(); }
};

void BM_TypeOneCharacter(benchmark::State& state) {
    Scene scene(std::size_t(state.range(0)));
    for (auto _ : state) {
        // Type a letter and take it back, so the text stays as long.
        scene.screen->type_text("a");
        scene.screen->key_press(VK_BACK);
        WindowManager::instance().process_pending();
    }
    state.SetLabel("type + Backspace + repaint");
}
BENCHMARK(BM_TypeOneCharacter)->Arg(10)->Arg(1000)->Arg(32766)->Unit(benchmark::kMillisecond);

void BM_PasteAMegabyte(benchmark::State& state) {
    Scene scene(0);
    scene.screen->clipboard = std::string(1 << 20, 'p');
    for (auto _ : state) {
        scene.edit->set_text_quiet({});
        scene.screen->set_modifiers(kModCtrl);
        scene.screen->key_press('V');
        scene.screen->set_modifiers(0);
        WindowManager::instance().process_pending();
    }
}
BENCHMARK(BM_PasteAMegabyte)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
