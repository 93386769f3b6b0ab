// The whole demo window (724 × 590 client pixels: seven calendars, the edit box, "Cal" and the
// clock) on the headless screen, as the program builds it: a full repaint; one navigation (a
// release on Calendar1's ">", the date text into the edit box, the repaint of what changed);
// one clock tick; and start to first frame (the modules, the schema, the first paint, presented).
// Peak RSS of this process is reported as a counter. The peer is GTK's seven calendars
// (../shared/peers: gtk_full_redraw and gtk_nav_next_month_cal0). The repaint and the navigation
// are also measured on a dense screen (the argument: the scale in hundredths), where the window
// has F² times the pixels.

#include "app/ModuleTable.h"
#include "app/ryxMainForm_3CBCAD0.h"
#include "bench/VirtualTime.h"
#include "platform/LocalTime.h"
#include "platform/Scale.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The median of the frames' wall times, the statistic the GTK peer reports: on a busy machine
// it is what a frame costs when the frame gets the processor.
class FrameTimes {
public:
    void start() { m_start = std::chrono::steady_clock::now(); }
    void stop() {
        m_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count());
    }
    double median() {
        if (m_ms.empty()) return 0;
        std::nth_element(m_ms.begin(), m_ms.begin() + std::ptrdiff_t(m_ms.size() / 2), m_ms.end());
        return m_ms[m_ms.size() / 2];
    }

private:
    std::chrono::steady_clock::time_point m_start;
    std::vector<double> m_ms;
};

double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Wednesday 23 December 2026 from 10:10:30 on, moving with the virtual clock.
struct Scene {
    toolkit::HeadlessBackend* screen = nullptr;
    platform::LocalTimeSource previous;
    std::optional<app::ModuleLifetime> modules;
    std::unique_ptr<TClassMainForm_3CBCAD0> schema;

    explicit Scene(double scale = 1.0) {
        toolkit::WindowManager::instance().reset();
        // A screen of 1920 x 1080 logical pixels.
        screen =
            &toolkit::install_headless_backend({platform::to_device(1920, scale), platform::to_device(1080, scale)});
        toolkit::WindowManager::instance().set_scale(scale);
        screen->auto_advance = false;
        previous = platform::set_local_time_source(bench::virtual_time_from_ten_past_ten(*screen));
        Open();
    }
    ~Scene() {
        Close();
        toolkit::WindowManager::instance().set_scale(1.0);
        platform::set_local_time_source(std::move(previous));
    }
    void Open() {
        modules.emplace();
        schema = std::make_unique<TClassMainForm_3CBCAD0>();
        schema->MainForm->Start();
        process();
    }
    void Close() {
        schema.reset();
        toolkit::WindowManager::instance().reset();
        modules.reset();
    }
    static void process() { toolkit::WindowManager::instance().process_pending(); }
    toolkit::Control* form() const { return schema->MainForm->Control; }
    std::int64_t presented_px() const {
        const auto* w = screen->window(form()->native_window());
        return w ? std::int64_t(w->last_dirty.width()) * w->last_dirty.height() : 0;
    }
};

void FullRepaint(benchmark::State& state, double scale) {
    Scene s(scale);
    FrameTimes frames;
    for (auto _ : state) {
        frames.start();
        s.form()->invalidate_all(true);
        s.process();
        frames.stop();
    }
    state.counters["median_ms"] = frames.median();
    state.counters["presented_px"] = double(s.presented_px());
}
void BM_DemoFullRepaint(benchmark::State& state) { FullRepaint(state, 1.0); }
BENCHMARK(BM_DemoFullRepaint)->Unit(benchmark::kMillisecond);
void BM_DemoFullRepaintScaled(benchmark::State& state) { FullRepaint(state, double(state.range(0)) / 100); }
BENCHMARK(BM_DemoFullRepaintScaled)->Arg(200)->Arg(150)->Unit(benchmark::kMillisecond);

void NextMonth(benchmark::State& state, double scale) {
    Scene s(scale);
    const platform::Point centre = s.schema->Calendar1->NextMonthLabel->client_to_screen(
        {s.schema->Calendar1->NextMonthLabel->width() / 2, s.schema->Calendar1->NextMonthLabel->height() / 2});
    // The screen's pixel there: input comes in device pixels.
    const platform::Point arrow{platform::to_device(centre.x, scale), platform::to_device(centre.y, scale)};
    std::size_t changes = 0;
    std::string last;
    FrameTimes frames;
    for (auto _ : state) {
        // A second between the clicks, so that none is a double click; the clock's tick in that
        // second is not this figure's.
        state.PauseTiming();
        s.screen->advance_clock(1000);
        s.process();
        state.ResumeTiming();
        frames.start();
        s.screen->click(arrow);
        s.process();
        frames.stop();
        const std::string& text = s.schema->Edit->Control->text();
        if (text != last) {
            ++changes;
            last = text;
        }
    }
    state.counters["median_ms"] = frames.median();
    state.counters["edit_changes"] = double(changes) / double(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["presented_px"] = double(s.presented_px());
}
void BM_DemoNextMonth(benchmark::State& state) { NextMonth(state, 1.0); }
BENCHMARK(BM_DemoNextMonth)->Unit(benchmark::kMillisecond);
void BM_DemoNextMonthScaled(benchmark::State& state) { NextMonth(state, double(state.range(0)) / 100); }
BENCHMARK(BM_DemoNextMonthScaled)->Arg(200)->Arg(150)->Unit(benchmark::kMillisecond);

// The next timer of the window fires (the clock's second) and its repaint is presented.
void BM_DemoClockTick(benchmark::State& state) {
    Scene s;
    auto& wm = toolkit::WindowManager::instance();
    for (auto _ : state) {
        s.screen->advance_clock(std::max(wm.next_timer_delay(), 0));
        wm.step(false);
        s.process();
    }
    state.counters["presented_px"] = double(s.presented_px());
    state.counters["windows_walked"] = double(wm.windows_walked());
}
BENCHMARK(BM_DemoClockTick)->Unit(benchmark::kMicrosecond);

// Module initialisation, the twelve objects, Start and the first presented frame; the fonts are
// warm after the first round. Tearing down is not timed.
void BM_DemoStartToFirstFrame(benchmark::State& state) {
    Scene s;
    s.Close();
    for (auto _ : state) {
        s.Open();
        benchmark::DoNotOptimize(s.presented_px());
        state.PauseTiming();
        s.Close();
        state.ResumeTiming();
    }
    s.Open();
    state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_DemoStartToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
