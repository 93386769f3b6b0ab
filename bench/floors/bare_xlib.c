/* The bare Xlib floor: a window and XPutImage, nothing else (see floor_common.h). */
#include "floor_common.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>

/* Keeps the whole picture in one pixel array: an exposure resends all of it, while a tick
   recolours its square there and sends only that part, from the same offsets as in the window. */
static void put(Display* d, Window w, GC gc, XImage* image, int x, int y, int width, int height) {
    XPutImage(d, w, gc, image, x, y, x, y, (unsigned)width, (unsigned)height);
    XFlush(d);
}

int main(void) {
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "bare_xlib: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(d);
    Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, FLOOR_W, FLOOR_H, 0, 0, 0);
    XStoreName(d, w, "floor bare_xlib");
    XSelectInput(d, w, ExposureMask);
    XMapWindow(d, w);
    GC gc = DefaultGC(d, screen);
    uint32_t* pixels = malloc(sizeof(uint32_t) * FLOOR_W * FLOOR_H);
    if (!pixels) return 1;
    for (int i = 0; i < FLOOR_W * FLOOR_H; ++i) pixels[i] = FLOOR_FACE;
    /* The image uses the array itself, not a copy, so later writes to it appear in the next put. */
    XImage* image = XCreateImage(d, DefaultVisual(d, screen), 24, ZPixmap, 0, (char*)pixels, FLOOR_W, FLOOR_H, 32,
                                 FLOOR_W * 4);
    struct pollfd pfd = {ConnectionNumber(d), POLLIN, 0};
    for (;;) {
        /* Events Xlib has already read wait in its own queue, unseen by poll, so empty it first. */
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == Expose && e.xexpose.count == 0) put(d, w, gc, image, 0, 0, FLOOR_W, FLOOR_H);
        }
        /* Zero means the timeout ran out: 250 ms into a second, that takes 750 ms. */
        if (poll(&pfd, 1, floor_ms_to_next_second()) == 0) {
            const uint32_t c = floor_tick_colour();
            for (int y = TICK_Y; y < TICK_Y + TICK_SIZE; ++y)
                for (int x = TICK_X; x < TICK_X + TICK_SIZE; ++x) pixels[y * FLOOR_W + x] = c;
            put(d, w, gc, image, TICK_X, TICK_Y, TICK_SIZE, TICK_SIZE);
        }
    }
}
