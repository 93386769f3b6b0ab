#include "toolkit/MessageBox.h"

#include "toolkit/Api.h"
#include "toolkit/Button.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"

#include <algorithm>
#include <vector>

namespace toolkit {

namespace {

struct Choice {
    int id;
    const char* label;
};

constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;

std::vector<Choice> choices_for(unsigned type) {
    switch (type & 0x0F) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case 0x2: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}; // MB_ABORTRETRYIGNORE
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case 0x5: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}; // MB_RETRYCANCEL
    default: return {{IDOK, "OK"}};
    }
}

// Windows' dialog units for a message box at 96 DPI: the text's margin, the buttons' size and gaps.
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kMaxTextWidth = 480;
constexpr int kMinWidth = 240;

} // namespace

int drawn_message_box(HWND owner, std::string_view text_ansi, std::string_view caption_ansi, unsigned type) {
    const std::vector<Choice> choices = choices_for(type);
    const std::size_t default_index = std::min<std::size_t>((type & 0xF00) >> 8, choices.size() - 1);
    int escape_id = choices.size() == 1 ? choices.front().id : 0;
    for (const Choice& c : choices)
        if (c.id == IDCANCEL) escape_id = IDCANCEL;

    Application* app = Application::create();
    Control* previous_main = app->main_form();
    Control* owner_control = control_from(owner);
    Form* box = new_form(owner_control ? owner_control->top_level() : app, caption_ansi);
    app->set_main_form(previous_main); // the box never ends the program's loop by closing
    box->set_style(WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN);

    // The text's size in the label's font, wrapped at a width a box can take.
    Label* label = new_label(box, text_ansi);
    label->set_text_format(platform::DT_LEFT | platform::DT_WORDBREAK | platform::DT_NOPREFIX);
    const auto dc = platform::DC::create_memory(1, 1);
    dc->select_font(platform::Font(label->font()));
    Rect text{0, 0, kMaxTextWidth, 0};
    dc->draw_text(text_ansi, text,
                  platform::DT_LEFT | platform::DT_WORDBREAK | platform::DT_NOPREFIX | platform::DT_CALCRECT);
    const int buttons_width = int(choices.size()) * kButtonWidth + int(choices.size() - 1) * kButtonGap;
    // Wide enough for the caption beside the close box, as a window's title needs.
    const int caption_width = dc->text_extent(caption_ansi).cx * 2 + 120;
    const int client_w = std::max({text.width() + 2 * kMargin, buttons_width + 2 * kMargin, caption_width, kMinWidth});
    const int client_h = kMargin + std::max(text.height(), 13) + kMargin + kButtonHeight + kMargin;
    label->set_bounds(Rect::from_xywh(kMargin, kMargin, text.width() + 1, text.height()));

    int answer = 0;
    std::vector<Button*> buttons;
    int x = client_w - kMargin - buttons_width;
    for (const Choice& c : choices) {
        Button* b = new_button(box, c.label);
        b->set_bounds(Rect::from_xywh(x, client_h - kMargin - kButtonHeight, kButtonWidth, kButtonHeight));
        b->on_click = [&answer, id = c.id](Control&) { answer = id; };
        b->on_key_down = [&answer, escape_id](Control&, int& key, unsigned) {
            if (key == VK_ESCAPE && escape_id) answer = escape_id;
        };
        buttons.push_back(b);
        x += kButtonWidth + kButtonGap;
    }
    box->set_default_button(buttons[default_index]);
    // The close box, Alt+F4 and the window system's close: as Escape; refused without a way out.
    // Escape reaches the form itself while no button has the focus (before the window system
    // has activated the box).
    box->set_message_handler([&answer, escape_id](Message& m, LRESULT& result) {
        const bool escape = m.msg == WM_KEYDOWN && m.wparam == VK_ESCAPE;
        if (m.msg != WM_CLOSE && !escape) return false;
        if (escape_id) answer = escape_id;
        result = 0;
        return true;
    });

    // The size of the client area; centred on the owner or on the first screen.
    const Rect in = box->nonclient_insets();
    const Size outer{client_w + in.left + in.right, client_h + in.top + in.bottom};
    Rect around =
        owner_control && owner_control->top_level()->visible() ? owner_control->top_level()->bounds() : Rect{};
    if (around.is_empty()) {
        const std::vector<Rect> screens = screen_rects();
        around = screens.empty() ? Rect{0, 0, 1024, 768} : screens.front();
    }
    box->set_bounds(Rect::from_xywh(around.left + (around.width() - outer.cx) / 2,
                                    around.top + (around.height() - outer.cy) / 2, outer.cx, outer.cy));
    box->activate();
    buttons[default_index]->set_focus();

    WindowManager& wm = WindowManager::instance();
    HWND handle = box->handle();
    while (!answer && is_window(handle) && !wm.quit_requested()) wm.step(true);
    // A quit request (SIGTERM, the session's end) answers as the close box; the loop that asked
    // for it still sees it and ends.
    if (!answer) answer = escape_id ? escape_id : choices.front().id;
    if (is_window(handle)) destroy_window(handle);
    return answer;
}

} // namespace toolkit
