// The X11 selections another program offers: CLIPBOARD (Ctrl+V) and PRIMARY (the middle button),
// read on SDL's own connection. SDL reads a selection in one piece only, so a large text, which
// its owner sends in parts (the INCR transfer), would come out empty.

#include "toolkit/backends/sdl/SdlBackendImpl.h"

#if RYX_SDL_HAS_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#endif

#include <array>
#include <chrono>

namespace toolkit::sdl {

namespace {

#if RYX_SDL_HAS_X11

// Past this a peer that keeps sending is cut off; the edit box keeps 32,767 characters anyway.
constexpr std::size_t k_max_selection_bytes = 16u << 20;
// How long the owner may stay silent before it counts as gone.
constexpr std::chrono::milliseconds k_selection_patience{1000};

struct SelectionData {
    Display* display = nullptr;
    Window requestor = 0; // an unmapped window of ours that the owners write into
    // The window SDL owns each selection with (CLIPBOARD, PRIMARY), once this program set it.
    std::array<Window, 2> own{};
};

SelectionData g_selection;

Display* display_of(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (display_lost() || !w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
#else
    (void)w;
    return nullptr;
#endif
}

Atom selection_atom(Display* d, bool primary) { return primary ? XA_PRIMARY : XInternAtom(d, "CLIPBOARD", False); }

struct Wanted {
    Window window;
    Atom property;
};

Bool is_notify(Display*, XEvent* e, XPointer arg) {
    const auto* w = reinterpret_cast<const Wanted*>(arg);
    return e->type == SelectionNotify && e->xselection.requestor == w->window;
}

Bool is_new_part(Display*, XEvent* e, XPointer arg) {
    const auto* w = reinterpret_cast<const Wanted*>(arg);
    return e->type == PropertyNotify && e->xproperty.window == w->window && e->xproperty.atom == w->property &&
           e->xproperty.state == PropertyNewValue;
}

// Takes the first event the predicate wants out of Xlib's queue, waiting for the server at most
// the patience; every other event stays queued for SDL.
bool next_event(Display* d, Bool (*wanted)(Display*, XEvent*, XPointer), Wanted& what, XEvent& out) {
    const auto until = std::chrono::steady_clock::now() + k_selection_patience;
    for (;;) {
        if (XCheckIfEvent(d, &out, wanted, reinterpret_cast<XPointer>(&what))) return true;
        if (display_lost()) return false;
        XFlush(d);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        if (poll(&p, 1, int(left.count())) > 0) XEventsQueued(d, QueuedAfterReading);
    }
}

// The property's value, deleted as it is read (which asks an INCR owner for the next part).
struct Property {
    Atom type = None;
    int format = 0;
    std::string bytes;
};
Property take_property(Display* d, Window w, Atom property) {
    Property p;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, long(k_max_selection_bytes / 4), True, AnyPropertyType, &p.type,
                           &p.format, &items, &after, &data) == Success &&
        data) {
        if (p.format == 8) p.bytes.assign(reinterpret_cast<const char*>(data), items);
        XFree(data);
    }
    return p;
}

// Latin-1 (the STRING target) as UTF-8.
std::string latin1_to_utf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// One conversion of the selection to target; nullopt when the owner refused it or went quiet.
std::optional<std::string> convert(Display* d, Atom selection, Atom target) {
    SelectionData& s = g_selection;
    const Atom property = XInternAtom(d, "RYX_SELECTION", False);
    Wanted what{s.requestor, property};
    XEvent e;
    // What a conversion that was given up on sent late is no answer to this one.
    while (XCheckIfEvent(d, &e, is_notify, reinterpret_cast<XPointer>(&what)) ||
           XCheckIfEvent(d, &e, is_new_part, reinterpret_cast<XPointer>(&what))) {}
    XDeleteProperty(d, s.requestor, property);
    XConvertSelection(d, selection, target, property, s.requestor, CurrentTime);
    if (!next_event(d, is_notify, what, e) || e.xselection.property == None) return std::nullopt;
    Property first = take_property(d, s.requestor, property);
    if (first.type != XInternAtom(d, "INCR", False)) {
        if (first.type == None) return std::nullopt;
        return first.bytes;
    }
    // The owner now sends the text in parts, each after we took the one before; an empty part ends it.
    std::string text;
    for (;;) {
        if (!next_event(d, is_new_part, what, e)) return std::nullopt;
        Property part = take_property(d, s.requestor, property);
        // The owner's writing of INCR itself was a new value too; a property no longer there is
        // no part. The last part is an empty value of the text's type.
        if (part.type == None) continue;
        if (part.bytes.empty()) return text;
        if (text.size() + part.bytes.size() > k_max_selection_bytes) {
            // Too much: the rest is left to the owner, who stops when nobody takes its parts.
            return text;
        }
        text += part.bytes;
    }
}

#endif

} // namespace

std::optional<std::string> x11_selection_text(SDL_Window* w, bool primary) {
#if RYX_SDL_HAS_X11
    Display* d = display_of(w);
    if (!d) return std::nullopt;
    SelectionData& s = g_selection;
    if (s.display != d) {
        s = {};
        s.display = d;
        s.requestor = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
        XSelectInput(d, s.requestor, PropertyChangeMask);
    }
    const Atom selection = selection_atom(d, primary);
    const Window owner = XGetSelectionOwner(d, selection);
    if (owner == None) return std::string();
    // SDL answers for a selection of this program's own without a round trip.
    if (owner == s.own[primary ? 1 : 0]) return std::nullopt;
    if (auto utf8 = convert(d, selection, XInternAtom(d, "UTF8_STRING", False))) return utf8;
    if (auto latin1 = convert(d, selection, XA_STRING)) return latin1_to_utf8(*latin1);
    return std::string();
#else
    (void)w;
    (void)primary;
    return std::nullopt;
#endif
}

void x11_note_selection_owner(SDL_Window* w, bool primary) {
#if RYX_SDL_HAS_X11
    if (Display* d = display_of(w))
        g_selection.own[primary ? 1 : 0] = XGetSelectionOwner(d, selection_atom(d, primary));
#else
    (void)w;
    (void)primary;
#endif
}

void x11_end_selections() {
#if RYX_SDL_HAS_X11
    if (g_selection.display && g_selection.requestor && !display_lost())
        XDestroyWindow(g_selection.display, g_selection.requestor);
    g_selection = {};
#endif
}

SDL_Window* SdlBackend::any_window() const {
    if (display_lost() || m_windows.empty()) return nullptr;
    return m_windows.begin()->second.sdl.get();
}

namespace {

std::string taken(char* text) {
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

} // namespace

std::string SdlBackend::clipboard_text() const {
    if (display_lost()) return {};
    if (auto text = x11_selection_text(any_window(), false)) return *text;
    return SDL_HasClipboardText() ? taken(SDL_GetClipboardText()) : std::string();
}

void SdlBackend::set_clipboard_text(std::string_view utf8) {
    if (display_lost()) return;
    SDL_SetClipboardText(std::string(utf8).c_str());
    x11_note_selection_owner(any_window(), false);
}

std::string SdlBackend::primary_selection_text() const {
    if (display_lost()) return {};
    if (auto text = x11_selection_text(any_window(), true)) return *text;
    return SDL_HasPrimarySelectionText() ? taken(SDL_GetPrimarySelectionText()) : std::string();
}

void SdlBackend::set_primary_selection_text(std::string_view utf8) {
    if (display_lost()) return;
    SDL_SetPrimarySelectionText(std::string(utf8).c_str());
    x11_note_selection_owner(any_window(), true);
}

} // namespace toolkit::sdl
