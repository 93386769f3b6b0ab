// Keeping the native focus with the form while its popups (menus, tooltips) are up. A popup takes
// the toolkit's focus when it needs the keys, never the window system's: a form that lost the
// native focus is deactivated by the toolkit, and an open menu closes when its form is.

#include "toolkit/backends/sdl/SdlBackendImpl.h"

namespace toolkit::sdl {

bool SdlBackend::is_popup(NativeWindowId id) const {
    auto it = m_windows.find(id);
    return it != m_windows.end() && it->second.kind == NativeWindowKind::Popup;
}

void SdlBackend::show_popup(SDL_Window* popup) {
    // SDL 2.26 ignores SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN on X11 and, with no window
    // manager to hand out the focus, sets it on every window it maps. The window that had the
    // focus gets it back at once; the focus events of this round trip are queued by then, in
    // order, and translate_focus_event keeps them from the toolkit.
    const unsigned long before = x11_input_focus(popup);
    SDL_ShowWindow(popup);
    const unsigned long popup_xwindow = x11_window(popup);
    if (before && before != popup_xwindow && popup_xwindow && x11_input_focus(popup) == popup_xwindow)
        x11_set_input_focus(popup, before);
}

NativeWindowId SdlBackend::next_focus_gain() {
    // The gain that answers a loss comes from the same X request, so it is read in the same go.
    SDL_PumpEvents();
    SDL_Event queued[64];
    const int n = SDL_PeepEvents(queued, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i)
        if (queued[i].window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return id_of(queued[i].window.windowID);
    return 0;
}

bool SdlBackend::translate_focus_event(NativeWindowId id, bool gained, BackendEvent& out) {
    if (is_popup(id)) {
        if (gained) {
            // The focus reached a popup some other way than show_popup: back to its form.
            SDL_Window* popup = find(id);
            SDL_Window* form = find(m_focus_lent ? m_focus_lent : m_focus);
            const unsigned long popup_xwindow = x11_window(popup);
            if (form && (SDL_GetWindowFlags(form) & SDL_WINDOW_SHOWN) && popup_xwindow &&
                x11_input_focus(popup) == popup_xwindow)
                x11_set_input_focus(popup, x11_window(form));
        } else if (m_focus_lent) {
            // From the popup on to a window of another program: the form's loss was real after all.
            // A gain of one of ours queued after this loss settles it when it comes.
            if (!next_focus_gain()) {
                out.window = m_focus_lent;
                out.type = BackendEventType::FocusOut;
                m_focus_lent = 0;
                m_focus = 0;
                return true;
            }
        }
        return false;
    }
    if (gained) {
        const bool came_back = id == m_focus_lent;
        m_focus_lent = 0;
        m_focus = id;
        if (came_back) return false;
        out.type = BackendEventType::FocusIn;
        return true;
    }
    const NativeWindowId next = next_focus_gain();
    if (next && is_popup(next)) {
        m_focus_lent = id;
        return false;
    }
    if (m_focus == id) m_focus = 0;
    out.type = BackendEventType::FocusOut;
    return true;
}

NativeWindowId SdlBackend::key_window(Uint32 sdl_window_id) const {
    const NativeWindowId id = id_of(sdl_window_id);
    if (!is_popup(id)) return id;
    if (m_focus_lent) return m_focus_lent;
    return m_focus ? m_focus : id;
}

} // namespace toolkit::sdl
