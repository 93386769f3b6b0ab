// The toolkit's paint cycle on the headless screen: a full repaint of a form with about sixty
// children that each paint their parent's background under themselves (as the calendar's parts
// do), and the repaint of one small child alone (as a clock tick), beside one or seven such
// calendars: what the tick costs should not grow with the windows that need no paint.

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

    explicit Scene(int calendars = 1) {
        WindowManager::instance().reset();
        install_headless_backend();
        Application::create();
        form = new_form(nullptr, "bench");
        form->set_bounds(Rect::from_xywh(0, 0, 740, 629));
        form->set_visible(true);
        for (int i = 0; i < calendars; ++i) add_calendar(Point{i % 2 ? 520 : 10, 10 + 190 * (i / 2)});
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

    // Off the tick's child, at `at`.
    void add_calendar(Point at) {
        Control* cal = new_panel(form);
        cal->set_bounds(Rect::from_xywh(at.x, at.y, 198, 178));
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
    }
};

void BM_FullRepaint(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        // Painting uses up the invalid state, so every pass has to mark the whole tree again.
        scene.form->invalidate_all(true);
        WindowManager::instance().paint_all();
    }
    state.counters["controls"] = scene.controls;
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_OneSmallChild(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state) {
        scene.tick->invalidate(true);
        WindowManager::instance().paint_all();
    }
    state.counters["controls"] = scene.controls;
    state.counters["windows_walked"] = WindowManager::instance().windows_walked();
}
BENCHMARK(BM_OneSmallChild)->Arg(1)->Arg(7)->Unit(benchmark::kMicrosecond);

// The floor: one fill of a back buffer of the form's client size, what any full repaint costs
// at least.
void BM_FloorFillClient(benchmark::State& state) {
    auto dc = platform::DC::create_memory(724, 590);
    for (auto _ : state) {
        dc->fill_rect({0, 0, 724, 590}, platform::Brush::solid(0xC08040));
        // Reading a pixel back gives the fill a result that is used.
        benchmark::DoNotOptimize(dc->pixel(0, 0));
    }
}
BENCHMARK(BM_FloorFillClient)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
