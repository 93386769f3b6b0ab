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

#include "tests/fuzz/FuzzInput.h"

#include <cairo.h>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A picture layer: nothing, random bytes, or a PNG of a random size and colour.
std::unique_ptr<platform::MemoryStream> Layer(fuzz::Input& in) {
    switch (in.in_range(0, 2)) {
    case 0: return nullptr;
    case 1: {
        const std::string bytes = in.string(256);
        return std::make_unique<platform::MemoryStream>(bytes.data(), bytes.size());
    }
    default: {
        const int w = in.in_range(1, 160), h = in.in_range(1, 160);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgba(cr, in.integral<std::uint16_t>() / 65535.0, 0.5, 0.2,
                              in.integral<std::uint16_t>() / 65535.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        std::vector<std::uint8_t> png;
        cairo_surface_write_to_png_stream(s, append, &png);
        cairo_surface_destroy(s);
        return std::make_unique<platform::MemoryStream>(png.data(), png.size());
    }
    }
}

platform::SystemTime Time(fuzz::Input& in) {
    platform::SystemTime t;
    t.hour = in.integral<std::uint16_t>();
    t.minute = in.integral<std::uint16_t>();
    t.second = in.integral<std::uint16_t>();
    t.milliseconds = in.integral<std::uint16_t>();
    return t;
}

} // namespace

// fontconfig keeps the patterns of every font it has matched for the life of the process; those
// are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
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
        clock.Left = in.in_range(-50, 500);
        clock.Top = in.in_range(-50, 400);
        clock.Width = in.in_range(-10, 260);
        clock.Height = in.in_range(-10, 260);
        clock.MarginLeft = in.in_range(-50, 50);
        clock.MarginRight = in.in_range(-50, 50);
        clock.Ctl3D = in.in_range<std::uint8_t>(0, 2);
        clock.Enabled = in.flag();
        clock.Running = in.flag();
        clock.TopColor = in.integral<std::uint32_t>();
        clock.BottomColor = in.integral<std::uint32_t>();
        clock.TopAlpha = in.integral<std::int32_t>();
        clock.BottomAlpha = in.integral<std::int32_t>();
        // Far beyond the control, but not so far that the corner arcs alone take seconds to draw.
        clock.RoundSize = in.in_range(-100, 100000);
        clock.Border = in.flag();
        clock.HandStyle = in.integral<std::uint8_t>();
        clock.FaceStyle = in.in_range<std::uint8_t>(0, 3);
        clock.Numerals = in.flag();
        clock.FacePicture = layers[0].get();
        clock.HourPicture = layers[1].get();
        clock.MinutePicture = layers[2].get();
        clock.SecondPicture = layers[3].get();
        clock.CapPicture = layers[4].get();
        clock.Init();
        for (int i = 0; i < 6 && in.remaining() > 0 && clock.Control; ++i) {
            switch (in.in_range(0, 3)) {
            case 0: now = Time(in); break;
            case 1: clock.Control->set_size(in.in_range(-10, 260), in.in_range(-10, 260)); break;
            case 2: screen.advance_clock(in.in_range(0, 3000)); break;
            default: {
                platform::DrawRecord record;
                auto dc = platform::DC::create_memory(in.in_range(1, 300), in.in_range(1, 300));
                dc->set_record(&record);
                clock.Control->send(toolkit::WM_PRINTCLIENT, toolkit::to_wparam(dc.get()), toolkit::PRF_CLIENT);
                break;
            }
            }
            toolkit::WindowManager::instance().process_pending();
            fuzz::check(!clock.Control || clock.Control->height() == clock.Control->width() ||
                        clock.Control->max_height() != 0 || clock.Control->min_height() != 0);
        }
    }
    toolkit::WindowManager::instance().reset();
    platform::set_local_time_source(std::move(previous));
    return 0;
}
