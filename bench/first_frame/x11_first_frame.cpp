// Start to first frame of a program under X11, seen from outside: starts the program and
// watches the screen until the top-level window with the given title shows the given colour at
// the given point of its client area (a pixel that only the program's first paint puts there).
//   x11_first_frame <title> <x> <y> <r,g,b> <program> [arguments...]
// Prints "pid <pid> first_frame_ms <ms>" and leaves the program running, for the caller to
// measure it further and end it. Exits 1 when the frame does not come within 20 s.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// The root's child with this name, or 0.
Window FindWindow(Display* display, const char* title) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

// The colour on the screen at the window's client point, as 0xRRGGBB; -1 while it cannot be read.
long PixelAt(Display* display, Window window, int x, int y) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return -1;
    Window child = 0;
    int rx = 0, ry = 0;
    XTranslateCoordinates(display, window, a.root, x, y, &rx, &ry, &child);
    XImage* image = XGetImage(display, a.root, rx, ry, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
    const long pixel = long(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: x11_first_frame <title> <x> <y> <r,g,b> <program> [arguments...]\n");
        return 2;
    }
    unsigned r = 0, g = 0, b = 0;
    if (std::sscanf(argv[4], "%u,%u,%u", &r, &g, &b) != 3) {
        std::fprintf(stderr, "x11_first_frame: the colour is r,g,b\n");
        return 2;
    }
    const long want = long(r << 16 | g << 8 | b);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_first_frame: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors); // the window may go away between the calls
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The caller reads this program's line, not the started one's output.
        if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDOUT_FILENO);
        execv(argv[5], argv + 5);
        _exit(127);
    }
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        if (const Window w = FindWindow(display, argv[1]);
            w && PixelAt(display, w, std::atoi(argv[2]), std::atoi(argv[3])) == want) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("pid %d first_frame_ms %.1f\n", int(pid), ms);
            XCloseDisplay(display);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::printf("pid %d first_frame_ms none\n", int(pid));
    XCloseDisplay(display);
    return 1;
}
