// The program xvfb_panel_test.sh drives: a form with one coloured panel on the SDL backend. It
// reports on standard output what reached it, one line per fact, for the script to check.
//   sdl_panel_window [--tick]
// --tick repaints the panel from a 1 s timer, as the clock does (bench/idle_cpu.sh measures the
// CPU such a window takes between ticks).

#include "toolkit/Api.h"
#include "toolkit/Controls.h"
#include "toolkit/backends/sdl/SdlBackend.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const bool tick = argc > 1 && std::string(argv[1]) == "--tick";
    std::string error;
    auto backend = toolkit::create_sdl_backend(error);
    if (!backend) {
        std::fprintf(stderr, "sdl_panel_window: %s\n", error.c_str());
        return 2;
    }
    toolkit::install_backend(std::move(backend));
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    toolkit::Application* application = toolkit::Application::create();
    toolkit::Form* form = toolkit::new_form(application, "SDL panel test");
    form->set_bounds(toolkit::Rect::from_xywh(60, 40, 400, 300));

    toolkit::Control* panel = toolkit::new_panel(form);
    panel->set_bounds(toolkit::Rect::from_xywh(40, 30, 200, 120));
    panel->set_color(0x002828C8); // RGB(200, 40, 40)

    bool painted = false;
    panel->on_paint = [&](toolkit::Control& c, platform::DC&) {
        if (painted)
            return;
        painted = true;
        const toolkit::Point origin = c.client_to_screen({0, 0});
        std::printf("panel at %d %d size %d %d\n", origin.x, origin.y, c.client_size().cx, c.client_size().cy);
        // The script waits a moment before its screenshot: the back buffer is presented right
        // after this paint, in the same round of the loop.
        std::printf("painted\n");
    };
    toolkit::Point last_up;
    panel->on_mouse_down = [](toolkit::Control&, toolkit::MouseData& m) { std::printf("panel down %d %d\n", m.x, m.y); };
    panel->on_mouse_up = [&](toolkit::Control&, toolkit::MouseData& m) {
        std::printf("panel up %d %d\n", m.x, m.y);
        last_up = {m.x, m.y};
    };
    panel->on_click = [&](toolkit::Control&) { std::printf("panel click %d %d\n", last_up.x, last_up.y); };
    form->on_key_down = [](toolkit::Control&, int& key, unsigned) { std::printf("key %x\n", key); };
    form->on_char = [](toolkit::Control&, char& ch, unsigned) {
        std::printf("char %x\n", static_cast<unsigned>(static_cast<unsigned char>(ch)));
    };

    if (tick)
        toolkit::set_timer(panel->handle(), 1, 1000, [panel] {
            panel->invalidate();
            std::printf("tick\n");
        });

    form->set_visible(true);
    form->set_focus();
    application->run();
    std::printf("loop ended\n");
    return 0;
}
