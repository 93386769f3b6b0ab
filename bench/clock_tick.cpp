// One tick of the demo clock on the headless screen: the timer fires, the clock invalidates
// itself, and the paint cycle repaints the clock's rectangle (the form painting its background
// into the clock included) and presents it. Beside it, the clock's paint alone into a memory DC,
// and the same for the dotted and the picture faces.

#include "bench/VirtualTime.h"
#include "clock/ryxGDIPClock.h"
#include "platform/LocalTime.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <memory>
#include <vector>

namespace {

// The demo window's form (740 × 629, the face colour) with its clock at (540, 440), on a local
// time that runs on the virtual clock from 10:10:30.
struct Scene {
    toolkit::HeadlessBackend* screen = nullptr;
    toolkit::Form* form = nullptr;
    std::unique_ptr<TRyxGDIPClock> clock;
    platform::LocalTimeSource previous;

    explicit Scene(std::uint8_t face_style, platform::MemoryStream* layer = nullptr) {
        toolkit::WindowManager::instance().reset();
        screen = &toolkit::install_headless_backend();
        previous = platform::set_local_time_source(bench::virtual_time_from_ten_past_ten(*screen));
        toolkit::Application::create();
        form = toolkit::new_form(nullptr, "GDIPCalendar v.0 test");
        form->set_bounds(platform::Rect::from_xywh(0, 0, 740, 629));
        form->set_color(platform::kSysBtnFace);
        form->set_visible(true);
        clock = std::make_unique<TRyxGDIPClock>(form);
        TRyxGDIPClock& c = *clock;
        c.Left = 540, c.Top = 440, c.Width = 100, c.Height = 100;
        c.Ctl3D = 1;
        c.Color = 0xFF00000F;
        c.Running = true;
        c.TopColor = 0xFFFFFF;
        c.BottomColor = 0xF0CAA6;
        c.TopAlpha = c.BottomAlpha = 255;
        c.RoundSize = 15;
        c.Border = true;
        c.HandStyle = 1;
        c.FaceStyle = face_style;
        c.Numerals = true;
        c.FacePicture = c.HourPicture = c.MinutePicture = c.SecondPicture = c.CapPicture = layer;
        c.Init();
        toolkit::WindowManager::instance().process_pending();
    }
    ~Scene() {
        clock.reset();
        toolkit::WindowManager::instance().reset();
        platform::set_local_time_source(std::move(previous));
    }
};

void BM_ClockTick(benchmark::State& state) {
    Scene scene(1);
    auto& wm = toolkit::WindowManager::instance();
    for (auto _ : state) {
        scene.screen->advance_clock(std::max(wm.next_timer_delay(), 0));
        wm.step(false);
    }
    const auto* window = scene.screen->window(scene.form->native_window());
    state.counters["dirty_px"] = window ? double(window->last_dirty.width() * window->last_dirty.height()) : 0;
}
BENCHMARK(BM_ClockTick)->Unit(benchmark::kMicrosecond);

// The clock's paint alone, into a DC of its size: the parent's background, the face and the text.
void PaintOnce(benchmark::State& state, std::uint8_t face_style, platform::MemoryStream* layer = nullptr) {
    Scene scene(face_style, layer);
    auto dc = platform::DC::create_memory(98, 98);
    toolkit::Control* c = scene.clock->Control;
    for (auto _ : state) {
        c->send(toolkit::WM_PRINTCLIENT, toolkit::to_wparam(dc.get()), toolkit::PRF_CLIENT);
        benchmark::DoNotOptimize(dc->pixel(49, 49));
    }
}

void BM_ClockPaintTicks(benchmark::State& state) { PaintOnce(state, 1); }
BENCHMARK(BM_ClockPaintTicks)->Unit(benchmark::kMicrosecond);

void BM_ClockPaintDots(benchmark::State& state) { PaintOnce(state, 0); }
BENCHMARK(BM_ClockPaintDots)->Unit(benchmark::kMicrosecond);

// A 100 × 100 face picture and four 13 × 129 layers (one picture serves for all five here).
void BM_ClockPaintPictures(benchmark::State& state) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 129);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, 0.8);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<std::uint8_t> png;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(s);
    platform::MemoryStream layer(png.data(), png.size());
    PaintOnce(state, 2, &layer);
}
BENCHMARK(BM_ClockPaintPictures)->Unit(benchmark::kMicrosecond);

// The picture face with no pictures: the parent's background and the paint's own overhead.
void BM_ClockPaintBackgroundOnly(benchmark::State& state) { PaintOnce(state, 2); }
BENCHMARK(BM_ClockPaintBackgroundOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
