// The X11 connection's end, for the SDL backend on X11.

#include "toolkit/backends/sdl/SdlBackendImpl.h"

#include "platform/Scale.h"
#include "toolkit/ProcessEnd.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#if RYX_SDL_HAS_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace toolkit::sdl {

namespace {

// What the backend knows of its X11 connection. Each connection starts it afresh; it is not
// cleared at the toolkit's end, since the way out after a lost display still reads it.
struct X11ConnectionData {
    bool display_lost = false;
};

X11ConnectionData g_connection;

#if RYX_SDL_HAS_X11
// A request that fails because another client's window has gone (a clipboard peer that quit
// before we answered it) is that client's business; Xlib's default would end our program.
int on_x11_error(Display*, XErrorEvent*) { return 0; }

// Xlib lets no call return once the connection is gone, so the program ends from inside the
// failed call, through end_process: the modules' end first, while everything static still lives.
int on_x11_io_error(Display*) {
    if (g_connection.display_lost) std::_Exit(1); // the way out itself touched the connection again
    g_connection.display_lost = true;
    std::fputs("gdipcalendar: the connection to the display was lost\n", stderr);
    end_process(1);
}

Display* x11_display_of(SDL_Window* w, Window* xwindow) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    if (xwindow) *xwindow = info.info.x11.window;
    return info.info.x11.display;
#else
    (void)w;
    (void)xwindow;
    return nullptr;
#endif
}
#endif

} // namespace

unsigned long x11_window(SDL_Window* w) {
#if RYX_SDL_HAS_X11
    Window xwindow = 0;
    return x11_display_of(w, &xwindow) ? xwindow : 0;
#else
    (void)w;
    return 0;
#endif
}

unsigned long x11_input_focus(SDL_Window* w) {
#if RYX_SDL_HAS_X11
    Display* display = g_connection.display_lost ? nullptr : x11_display_of(w, nullptr);
    if (!display) return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == None || focus == PointerRoot ? 0 : focus;
#else
    (void)w;
    return 0;
#endif
}

unsigned x11_key_code(SDL_Window* w, unsigned keysym) {
#if RYX_SDL_HAS_X11
    Display* display = g_connection.display_lost ? nullptr : x11_display_of(w, nullptr);
    return display ? unsigned(XKeysymToKeycode(display, KeySym(keysym))) : 0u;
#else
    (void)w;
    (void)keysym;
    return 0;
#endif
}

void x11_set_input_focus(SDL_Window* w, unsigned long xwindow) {
#if RYX_SDL_HAS_X11
    Display* display = g_connection.display_lost || !xwindow ? nullptr : x11_display_of(w, nullptr);
    if (!display) return;
    // A window that went away meanwhile fails the request; on_x11_error lets that pass.
    // The round trip puts the focus events this makes in the queue before the caller reads it.
    XSetInputFocus(display, xwindow, RevertToParent, CurrentTime);
    XSync(display, False);
#else
    (void)w;
    (void)xwindow;
#endif
}

bool x11_put_image(SDL_Window* w, const unsigned char* pixels, int width, int height, int stride, int depth,
                   const Rect& area) {
#if RYX_SDL_HAS_X11
    Window xwindow = 0;
    Display* display = g_connection.display_lost ? nullptr : x11_display_of(w, &xwindow);
    if (!display || !xwindow) return false;
    // The screen's own graphics context serves every window of the screen's depth.
    const int screen = DefaultScreen(display);
    if (depth != DefaultDepth(display, screen)) return false;
    XImage image{};
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(const_cast<unsigned char*>(pixels));
    // The words are in this machine's byte order; Xlib swaps them for a server of the other one.
    image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = depth;
    image.bytes_per_line = stride;
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0x00FF00;
    image.blue_mask = 0x0000FF;
    if (!XInitImage(&image)) return false;
    // Sent with the next flush, which comes at the latest before the program next sleeps.
    XPutImage(display, xwindow, DefaultGC(display, screen), &image, area.left, area.top, area.left, area.top,
              area.width(), area.height());
    return true;
#else
    (void)w, (void)pixels, (void)width, (void)height, (void)stride, (void)depth, (void)area;
    return false;
#endif
}

void x11_flush(SDL_Window* w) {
#if RYX_SDL_HAS_X11
    if (Display* display = g_connection.display_lost ? nullptr : x11_display_of(w, nullptr)) XFlush(display);
#else
    (void)w;
#endif
}

void x11_set_frame_hints(SDL_Window* w, bool decorated, bool caption, bool resizable, bool minimize_box,
                         bool maximize_box, bool close_box, bool tool) {
#if RYX_SDL_HAS_X11
    Window xwindow = 0;
    Display* display = g_connection.display_lost ? nullptr : x11_display_of(w, &xwindow);
    if (!display) return;
    // The layout every window manager reads: flags, functions, decorations, input mode, status.
    constexpr unsigned long kFunctions = 1, kDecorations = 2;
    constexpr unsigned long kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
    constexpr unsigned long kDecBorder = 2, kDecResize = 4, kDecTitle = 8, kDecMenu = 16, kDecMinimize = 32,
                            kDecMaximize = 64;
    constexpr unsigned long kNone = 0;
    // Moving and closing stay possible without a caption (Alt+drag, Alt+F4): a window must never be
    // left where the user cannot reach it.
    unsigned long functions = kFuncMove | kFuncClose;
    if (resizable) functions |= kFuncResize;
    if (minimize_box) functions |= kFuncMinimize;
    if (maximize_box) functions |= kFuncMaximize;
    // Without a caption only the border is asked for: window managers that see sizing handles
    // (or anything beyond the border) draw a title bar as well, and a sizing frame without caption
    // is still resizable through the functions above.
    unsigned long decorations = decorated ? kDecBorder : kNone;
    if (decorated && caption) {
        decorations |= kDecTitle | (resizable ? kDecResize : kNone) | (close_box ? kDecMenu : kNone) |
                       (minimize_box ? kDecMinimize : kNone) | (maximize_box ? kDecMaximize : kNone);
    }
    const unsigned long hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, xwindow, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints),
                    5);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom value = XInternAtom(display, tool ? "_NET_WM_WINDOW_TYPE_UTILITY" : "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(display, xwindow, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XFlush(display);
#else
    (void)w, (void)decorated, (void)caption, (void)resizable, (void)minimize_box, (void)maximize_box, (void)close_box,
        (void)tool;
#endif
}

void watch_x11_connection() {
    g_connection = {};
#if RYX_SDL_HAS_X11
    XSetErrorHandler(on_x11_error);
    XSetIOErrorHandler(on_x11_io_error);
#endif
}

bool display_lost() { return g_connection.display_lost; }

int x11_idle_connection(SDL_Window* w) {
#if RYX_SDL_HAS_X11
    Display* display = g_connection.display_lost ? nullptr : x11_display_of(w, nullptr);
    if (!display) return -1;
    // Sends what Xlib still holds (a request must not wait for the sleep's end) and takes in
    // what the server has sent.
    if (XEventsQueued(display, QueuedAfterFlush) > 0) return -1;
    return ConnectionNumber(display);
#else
    (void)w;
    return -1;
#endif
}

#if RYX_SDL_HAS_X11
namespace {

double xft_dpi_on(Display* d) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    double dpi = 0;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING, &type, &format,
                           &count, &left, &data) == Success &&
        data && format == 8) {
        dpi = platform::xft_dpi_of(std::string_view(reinterpret_cast<const char*>(data), count));
    }
    if (data) XFree(data);
    return dpi;
}

} // namespace
#endif

XftDpiWatch::~XftDpiWatch() {
#if RYX_SDL_HAS_X11
    // A lost display is not closed: Xlib would report the loss again from inside the close.
    if (m_display && !g_connection.display_lost) XCloseDisplay(m_display);
#endif
}

double XftDpiWatch::start() {
#if RYX_SDL_HAS_X11
    if (!m_display) m_display = XOpenDisplay(nullptr);
    if (!m_display) return 0;
    // The mask is asked before the value is read, so that no change can fall between the two.
    XSelectInput(m_display, DefaultRootWindow(m_display), PropertyChangeMask);
    return xft_dpi_on(m_display);
#else
    return 0;
#endif
}

int XftDpiWatch::fd() const {
#if RYX_SDL_HAS_X11
    return m_display ? ConnectionNumber(m_display) : -1;
#else
    return -1;
#endif
}

std::optional<double> XftDpiWatch::take_change() {
#if RYX_SDL_HAS_X11
    if (!m_display || g_connection.display_lost) return std::nullopt;
    bool written = false;
    // Reads what the server has sent without waiting; a session writing its settings sends a few
    // changes at once, and only the value after the last one matters.
    while (XEventsQueued(m_display, QueuedAfterReading) > 0) {
        XEvent e;
        XNextEvent(m_display, &e);
        if (e.type == PropertyNotify && e.xproperty.atom == XA_RESOURCE_MANAGER) written = true;
    }
    if (!written) return std::nullopt;
    return xft_dpi_on(m_display);
#else
    return std::nullopt;
#endif
}

} // namespace toolkit::sdl
