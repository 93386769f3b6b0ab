// The demo window's clock alone in a real window on the SDL backend, 100 × 100 like the xclock it
// is measured beside (bench/clock_cpu.sh). It prints one line per paint ("paint HH:MM:SS.mmm",
// the local time the paint read) when started with --log, so a script can see that it ticks; the
// lines are kept and written at the end, so that logging adds no write to the ticks measured;
// --face N, --hands N and --no-numerals change the demo's FaceStyle, HandStyle and Numerals, to
// see what each part of the face costs (--face 2 sets no pictures: a tick without any face).
//   clock_window [--log] [--face N] [--hands N] [--no-numerals]

#include "clock/ryxGDIPClock.h"
#include "platform/LocalTime.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/backends/sdl/SdlBackend.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    bool log = false;
    int face = 1;
    int hands = 1;
    bool numerals = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--log")
            log = true;
        else if (a == "--face" && i + 1 < argc)
            face = std::atoi(argv[++i]);
        else if (a == "--hands" && i + 1 < argc)
            hands = std::atoi(argv[++i]);
        else if (a == "--no-numerals")
            numerals = false;
    }
    std::string error;
    auto backend = toolkit::create_sdl_backend(error);
    if (!backend) {
        std::fprintf(stderr, "clock_window: %s\n", error.c_str());
        return 2;
    }
    toolkit::install_backend(std::move(backend));
    static char kept_lines[1 << 16];
    std::setvbuf(stdout, kept_lines, _IOFBF, sizeof kept_lines);

    toolkit::Application* application = toolkit::Application::create();
    toolkit::Form* form = toolkit::new_form(application, "clock");
    form->set_client_size(100, 100);
    form->set_color(platform::kSysBtnFace);

    auto clock = std::make_unique<TRyxGDIPClock>(form);
    TRyxGDIPClock& c = *clock;
    c.Width = c.Height = 100;
    c.Ctl3D = 1;
    c.Color = 0xFF00000F;
    c.Running = true;
    c.TopColor = 0xFFFFFF;
    c.BottomColor = 0xF0CAA6;
    c.TopAlpha = c.BottomAlpha = 255;
    c.RoundSize = 15;
    c.Border = true;
    c.HandStyle = std::uint8_t(hands);
    c.FaceStyle = std::uint8_t(face);
    c.Numerals = numerals;
    c.Init();
    if (log && c.Control) {
        auto paint = c.Control->on_paint;
        c.Control->on_paint = [paint](toolkit::Control& control, platform::DC& dc) {
            const platform::SystemTime t = platform::local_time();
            std::printf("paint %02u:%02u:%02u.%03u\n", t.hour, t.minute, t.second, t.milliseconds);
            paint(control, dc);
        };
    }

    form->set_visible(true);
    const int code = application->run();
    clock.reset();
    return code;
}
