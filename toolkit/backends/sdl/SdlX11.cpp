// The X11 connection's end, for the SDL backend on X11.

#include "toolkit/backends/sdl/SdlBackendImpl.h"

#include <cstdio>
#include <cstdlib>

#if RYX_SDL_HAS_X11
#include <X11/Xlib.h>
#endif

namespace toolkit::sdl {

namespace {

bool g_display_lost = false;

#if RYX_SDL_HAS_X11
// A request that fails because another client's window has gone (a clipboard peer that quit
// before we answered it) is that client's business; Xlib's default would end our program.
int on_x11_error(Display*, XErrorEvent*) { return 0; }

int on_x11_io_error(Display*)
{
    if (g_display_lost)
        std::_Exit(1); // the way out itself touched the connection again
    g_display_lost = true;
    std::fputs("gdipcalendar: the connection to the display was lost\n", stderr);
    std::exit(1);
}
#endif

} // namespace

void watch_x11_connection()
{
#if RYX_SDL_HAS_X11
    XSetErrorHandler(on_x11_error);
    XSetIOErrorHandler(on_x11_io_error);
#endif
}

bool display_lost() { return g_display_lost; }

} // namespace toolkit::sdl
