// The program xvfb_panel_test.sh drives: a form with one coloured panel on the SDL backend. It
// reports on standard output what reached it, one line per fact, for the script to check.
//   sdl_panel_window [--tick]
// --tick repaints the panel from a 1 s timer, as the clock does (bench/idle_cpu.sh measures the
// CPU such a window takes between ticks).

#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/Menu.h"
#include "toolkit/backends/sdl/SdlBackend.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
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
        if (painted) return;
        painted = true;
        const toolkit::Point origin = c.client_to_screen({0, 0});
        std::printf("panel at %d %d size %d %d\n", origin.x, origin.y, c.client_size().cx, c.client_size().cy);
        // The script waits a moment before its screenshot: the back buffer is presented right
        // after this paint, in the same round of the loop.
        std::printf("painted\n");
    };
    // A right click on the panel opens a popup menu there; the script clicks its items (it is
    // told where they are on the screen) or closes it with Escape. The menu's opening and closing
    // are polled: a menu that closes by itself at once shows as "menu closed" right after "menu open".
    // The idle measurement (--tick) goes without the poll, which would wake the loop 50 times a second.
    toolkit::PopupMenu* menu = toolkit::new_popup_menu(form);
    menu->append(101, "&First");
    menu->append(102, "&Second");
    menu->on_item = [](toolkit::PopupMenu& m, int pos) { std::printf("menu item %u\n", m.item_id(pos)); };
    bool menu_was_open = false;
    if (!tick)
        toolkit::set_timer(form->handle(), 2, 20, [&] {
            if (menu->is_open() == menu_was_open) return;
            menu_was_open = menu->is_open();
            if (!menu_was_open) {
                std::printf("menu closed\n");
                return;
            }
            const toolkit::Point origin = menu->client_to_screen({0, 0});
            std::printf("menu open at %d %d size %d %d\n", origin.x, origin.y, menu->client_size().cx,
                        menu->client_size().cy);
            for (int pos = 0; pos < menu->item_count(); ++pos) {
                const toolkit::Rect r = menu->item_rect(pos);
                std::printf("menu item %u at %d %d size %d %d\n", menu->item_id(pos), origin.x + r.left,
                            origin.y + r.top, r.width(), r.height());
            }
        });
    const toolkit::MessageHandler form_handler = form->message_handler();
    form->set_message_handler([form_handler](toolkit::Message& m, toolkit::LRESULT& result) {
        if (m.msg == toolkit::WM_COMMAND && m.lparam == 0) std::printf("command %d\n", toolkit::loword(m.wparam));
        return form_handler ? form_handler(m, result) : false;
    });

    toolkit::Point last_up;
    panel->on_mouse_down = [](toolkit::Control&, toolkit::MouseData& m) {
        std::printf("panel down %d %d\n", m.x, m.y);
    };
    panel->on_mouse_up = [&](toolkit::Control& c, toolkit::MouseData& m) {
        std::printf("panel up %d %d\n", m.x, m.y);
        last_up = {m.x, m.y};
        if (m.button == 2) std::printf("menu track %d\n", menu->track(c.client_to_screen({m.x, m.y})) ? 1 : 0);
    };
    panel->on_click = [&](toolkit::Control&) { std::printf("panel click %d %d\n", last_up.x, last_up.y); };
    // Windows sends the wheel to the focus, a toolkit may route it by the pointer: either will do.
    auto wheel = [](toolkit::Control&, toolkit::MouseData& m) {
        std::printf("wheel %d\n", toolkit::get_wheel_delta(m.keys));
    };
    panel->on_mouse_wheel = wheel;
    form->on_mouse_wheel = wheel;
    // F6 puts text on the clipboard, F7 reads it back, F8 shows a popup (as a menu or tooltip is)
    // beside the form.
    toolkit::Control* popup = nullptr;
    form->on_key_down = [&](toolkit::Control&, int& key, unsigned) {
        std::printf("key %x\n", key);
        if (key == 0x75) toolkit::set_clipboard_text("Ryx clipboard");
        if (key == 0x76) std::printf("clipboard %s\n", toolkit::get_clipboard_text().c_str());
        if (key == 0x77 && !popup) {
            const toolkit::Rect b = form->bounds();
            popup = toolkit::new_popup(form, toolkit::Rect::from_xywh(b.right + 20, b.top, 120, 80));
            popup->set_color(0x0028B428); // RGB(40, 180, 40)
            popup->set_visible(true);
            std::printf("popup at %d %d size 120 80\n", b.right + 20, b.top);
        }
    };
    form->on_char = [](toolkit::Control&, char& ch, unsigned) {
        std::printf("char %x\n", static_cast<unsigned>(static_cast<unsigned char>(ch)));
    };

    // Moves and resizes the user (or a script) makes, once the form is up.
    bool shown = false;
    form->on_resize = [&](toolkit::Control& c) {
        if (shown) std::printf("form client %d %d\n", c.client_size().cx, c.client_size().cy);
    };
    form->on_move = [&](toolkit::Control& c) {
        if (shown) {
            const toolkit::Point origin = c.client_to_screen({0, 0});
            std::printf("form client at %d %d\n", origin.x, origin.y);
        }
    };

    if (tick)
        toolkit::set_timer(panel->handle(), 1, 1000, [panel] {
            panel->invalidate();
            std::printf("tick\n");
        });

    form->set_visible(true);
    form->set_focus();
    shown = true;
    application->run();
    std::printf("loop ended\n");
    return 0;
}
