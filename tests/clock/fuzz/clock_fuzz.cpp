// Random properties, sizes, local times (fields far out of range included) and picture layers
// (random bytes, or small pictures of random sizes) through one clock on the headless screen:
// Init, a few ticks, resizes and recorded paints. Besides crashes and sanitizer findings it
// checks that the control stays square.

#include "clock/ryxGDIPClock.h"
#include "platform/DrawRecord.h"
#include "platform/LocalTime.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <cairo.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A picture layer: nothing, random bytes, or a PNG of a random size and colour.
std::unique_ptr<platform::MemoryStream> Layer(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: return nullptr;
    case 1: {
        const std::string bytes = in.ConsumeRandomLengthString(256);
        return std::make_unique<platform::MemoryStream>(bytes.data(), bytes.size());
    }
    default: {
        const int w = in.ConsumeIntegralInRange(1, 160), h = in.ConsumeIntegralInRange(1, 160);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgba(cr, in.ConsumeProbability<double>(), 0.5, 0.2, in.ConsumeProbability<double>());
        cairo_paint(cr);
        cairo_destroy(cr);
        std::vector<std::uint8_t> png;
        cairo_surface_write_to_png_stream(s, append, &png);
        cairo_surface_destroy(s);
        return std::make_unique<platform::MemoryStream>(png.data(), png.size());
    }
    }
}

platform::SystemTime Time(FuzzedDataProvider& in) {
    platform::SystemTime t;
    t.hour = in.ConsumeIntegral<std::uint16_t>();
    t.minute = in.ConsumeIntegral<std::uint16_t>();
    t.second = in.ConsumeIntegral<std::uint16_t>();
    t.milliseconds = in.ConsumeIntegral<std::uint16_t>();
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    toolkit::WindowManager::instance().reset();
    toolkit::HeadlessBackend& screen = toolkit::install_headless_backend({800, 600});
    platform::SystemTime now = Time(in);
    auto previous = platform::set_local_time_source([&now] { return now; });
    toolkit::Application::create();
    toolkit::Form* form = toolkit::new_form(nullptr, "fuzz");
    form->set_bounds(platform::Rect::from_xywh(0, 0, 600, 500));
    form->set_visible(true);

    std::vector<std::unique_ptr<platform::MemoryStream>> layers;
    for (int i = 0; i < 5; ++i) layers.push_back(Layer(in));
    {
        TRyxGDIPClock clock(form);
        clock.Left = in.ConsumeIntegralInRange(-50, 500);
        clock.Top = in.ConsumeIntegralInRange(-50, 400);
        clock.Width = in.ConsumeIntegralInRange(-10, 260);
        clock.Height = in.ConsumeIntegralInRange(-10, 260);
        clock.MarginLeft = in.ConsumeIntegralInRange(-50, 50);
        clock.MarginRight = in.ConsumeIntegralInRange(-50, 50);
        clock.Ctl3D = in.ConsumeIntegralInRange<std::uint8_t>(0, 2);
        clock.Enabled = in.ConsumeBool();
        clock.Running = in.ConsumeBool();
        clock.TopColor = in.ConsumeIntegral<std::uint32_t>();
        clock.BottomColor = in.ConsumeIntegral<std::uint32_t>();
        clock.TopAlpha = in.ConsumeIntegral<std::int32_t>();
        clock.BottomAlpha = in.ConsumeIntegral<std::int32_t>();
        // Far beyond the control, but not so far that the corner arcs alone take seconds to draw.
        clock.RoundSize = in.ConsumeIntegralInRange(-100, 100000);
        clock.Border = in.ConsumeBool();
        clock.HandStyle = in.ConsumeIntegral<std::uint8_t>();
        clock.FaceStyle = in.ConsumeIntegralInRange<std::uint8_t>(0, 3);
        clock.Numerals = in.ConsumeBool();
        clock.FacePicture = layers[0].get();
        clock.HourPicture = layers[1].get();
        clock.MinutePicture = layers[2].get();
        clock.SecondPicture = layers[3].get();
        clock.CapPicture = layers[4].get();
        clock.Init();
        for (int i = 0; i < 6 && in.remaining_bytes() > 0 && clock.Control; ++i) {
            switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0: now = Time(in); break;
            case 1: clock.Control->set_size(in.ConsumeIntegralInRange(-10, 260), in.ConsumeIntegralInRange(-10, 260)); break;
            case 2: screen.advance_clock(in.ConsumeIntegralInRange(0, 3000)); break;
            default: {
                platform::DrawRecord record;
                auto dc = platform::DC::create_memory(in.ConsumeIntegralInRange(1, 300), in.ConsumeIntegralInRange(1, 300));
                dc->set_record(&record);
                clock.Control->send(toolkit::WM_PRINTCLIENT, toolkit::to_wparam(dc.get()), toolkit::PRF_CLIENT);
                break;
            }
            }
            toolkit::WindowManager::instance().process_pending();
            check(!clock.Control || clock.Control->height() == clock.Control->width() ||
                  clock.Control->max_height() != 0 || clock.Control->min_height() != 0);
        }
    }
    toolkit::WindowManager::instance().reset();
    platform::set_local_time_source(std::move(previous));
    return 0;
}
