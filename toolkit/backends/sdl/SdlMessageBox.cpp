// MessageBox through SDL's own message box window.

#include "toolkit/backends/sdl/SdlBackendImpl.h"

#include "platform/FontData.h"

#include <string>
#include <vector>

namespace toolkit::sdl {

namespace {

constexpr unsigned k_mb_type_mask = 0x0F;
constexpr unsigned k_mb_icon_mask = 0xF0;
constexpr unsigned k_mb_default_mask = 0xF00; // MB_DEFBUTTON1 0, MB_DEFBUTTON2 0x100, MB_DEFBUTTON3 0x200

constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;

struct Choice {
    int id;
    const char* label;
};

std::vector<Choice> choices_for(unsigned type) {
    switch (type & k_mb_type_mask) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case 0x2: return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}}; // MB_ABORTRETRYIGNORE
    case MB_YESNOCANCEL: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
    case 0x5: return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}; // MB_RETRYCANCEL
    default: return {{IDOK, "OK"}};
    }
}

Uint32 icon_flags(unsigned type) {
    switch (type & k_mb_icon_mask) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    case MB_ICONINFORMATION:
    case MB_ICONQUESTION: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
    }
}

} // namespace

int SdlBackend::message_box(NativeWindowId owner, std::string_view caption_utf8, std::string_view text_utf8,
                            unsigned type) {
    const std::vector<Choice> choices = choices_for(type);
    const std::size_t default_index = std::min<std::size_t>((type & k_mb_default_mask) >> 8, choices.size() - 1);

    // Escape (and the box's own close button) answer as Windows does: Cancel where there is
    // one, OK when OK is the only button.
    int escape_id = 0;
    for (const Choice& c : choices)
        if (c.id == IDCANCEL) escape_id = IDCANCEL;
    if (choices.size() == 1) escape_id = choices.front().id;

    std::vector<SDL_MessageBoxButtonData> buttons;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        Uint32 flags = 0;
        if (i == default_index) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (choices[i].id == escape_id) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({flags, choices[i].id, choices[i].label});
    }

    const std::string caption(caption_utf8);
    const std::string text(text_utf8);
    SDL_MessageBoxData data{};
    data.flags = icon_flags(type) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = find(owner);
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();

    // The box holds the program until it is answered: what the windows last drew is shown first.
    if (!m_windows.empty()) x11_flush(m_windows.begin()->second.sdl.get());
    // SDL shows the box from a forked copy of the process, and a fork copies only this thread:
    // the thread making text ready must be done, or a lock it holds stays held in the copy.
    platform::wait_for_text();
    int pressed = -1;
    const MessageBoxSignalScope signals;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return signals.interrupted() ? escape_id : 0;
    if (pressed < 0 || signals.interrupted()) return escape_id;
    return pressed;
}

} // namespace toolkit::sdl
