// The toolkit's paint cycle on the headless screen: a full repaint of a form with about sixty
// children that each paint their parent's background under themselves (as the calendar's parts
// do), and the repaint of one small child alone (as a clock tick).

#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/ParentPicture.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

using namespace toolkit;

namespace {

struct Scene {
    Form* form = nullptr;
    Control* tick = nullptr;
    int controls = 0;

    Scene() {
        WindowManager::instance().reset();
        install_headless_backend();
        Application::create();
        form = new_form(nullptr, "bench");
        form->set_bounds(Rect::from_xywh(0, 0, 740, 629));
        form->set_visible(true);
        Control* cal = new_panel(form);
        cal->set_bounds({10, 10, 208, 188});
        cal->on_paint = [](Control& c, DC& dc) { dc.fill_rect(c.client_rect(), platform::Brush::solid(0xC08040)); };
        for (int row = 0; row < 8; ++row) {
            Control* panel = new_panel(cal);
            panel->set_height(row < 2 ? 20 : 23);
            panel->set_spacing(2);
            panel->set_align(Align::Top);
            panel->on_erase_background = [](Control&, DC&) {};
            panel->on_paint = [](Control& c, DC& dc) { paint_parent_under(c, dc); };
            ++controls;
            for (int k = 0; k < (row == 0 ? 0 : 7); ++k) {
                Control* cell = new_panel(panel);
                cell->set_width(26);
                cell->set_align(Align::Left);
                cell->on_erase_background = [](Control&, DC&) {};
                cell->on_paint = [](Control& c, DC& dc) {
                    paint_parent_under(c, dc);
                    dc.fill_rect({2, 2, c.width() - 2, c.height() - 2}, platform::Brush::solid(0xFFFFFF));
                };
                ++controls;
            }
        }
        tick = new_panel(form);
        tick->set_bounds({400, 300, 500, 400});
        tick->on_erase_background = [](Control&, DC&) {};
        tick->on_paint = [](Control& c, DC& dc) {
            paint_parent_under(c, dc);
            dc.fill_rect({40, 40, 60, 60}, platform::Brush::solid(0));
        };
        WindowManager::instance().process_pending();
    }
    ~Scene() { WindowManager::instance().reset(); }
};

void BM_FullRepaint(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.form->invalidate_all(true);
        WindowManager::instance().paint_all();
    }
    state.counters["controls"] = scene.controls;
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_OneSmallChild(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.tick->invalidate(true);
        WindowManager::instance().paint_all();
    }
}
BENCHMARK(BM_OneSmallChild)->Unit(benchmark::kMicrosecond);

// The floor: one fill of a back buffer of the form's client size, what any full repaint costs
// at least.
void BM_FloorFillClient(benchmark::State& state) {
    auto dc = platform::DC::create_memory(724, 590);
    for (auto _ : state) {
        dc->fill_rect({0, 0, 724, 590}, platform::Brush::solid(0xC08040));
        benchmark::DoNotOptimize(dc->pixel(0, 0));
    }
}
BENCHMARK(BM_FloorFillClient)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
