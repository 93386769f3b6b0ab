/* The SDL2 + cairo floor with text: the bare SDL2 floor, drawing through cairo and pango into the
 * window's surface. The first frame lays out seven months of day numbers (7 x 42 short texts, as
 * the demo's calendars show); each tick draws the time as text in the clock's square. */
#include "floor_common.h"

#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <stdio.h>

static cairo_surface_t* wrap(SDL_Surface* s) {
    return cairo_image_surface_create_for_data(s->pixels, CAIRO_FORMAT_RGB24, s->w, s->h, s->pitch);
}

static void text(cairo_t* cr, PangoLayout* layout, double x, double y, const char* s) {
    pango_layout_set_text(layout, s, -1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
}

static void whole_frame(SDL_Window* window, PangoFontDescription* font) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    cairo_surface_t* target = wrap(s);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 240 / 255.0);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, font);
    cairo_set_source_rgb(cr, 0, 0, 0);
    char number[4];
    for (int month = 0; month < 7; ++month)
        for (int cell = 0; cell < 42; ++cell) {
            snprintf(number, sizeof number, "%d", cell % 31 + 1);
            // Whole cells of a grid: the divisions are meant to drop the remainder.
            const int x = 10 + month % 3 * 200 + cell % 7 * 26, y = 130 + month / 3 * 150 + cell / 7 * 20;
            text(cr, layout, x, y, number);
        }
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    SDL_UpdateWindowSurface(window);
}

static void tick(SDL_Window* window, PangoFontDescription* font) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    cairo_surface_t* target = wrap(s);
    cairo_t* cr = cairo_create(target);
    const uint32_t c = floor_tick_colour();
    cairo_rectangle(cr, TICK_X, TICK_Y, TICK_SIZE, TICK_SIZE);
    cairo_set_source_rgb(cr, (c >> 16 & 255) / 255.0, (c >> 8 & 255) / 255.0, (c & 255) / 255.0);
    cairo_fill(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, font);
    cairo_set_source_rgb(cr, 1, 1, 1);
    char now[16];
    const time_t t = time(NULL);
    strftime(now, sizeof now, "%H:%M:%S", localtime(&t));
    text(cr, layout, TICK_X + 20, TICK_Y + 40, now);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    const SDL_Rect r = {TICK_X, TICK_Y, TICK_SIZE, TICK_SIZE};
    SDL_UpdateWindowSurfaceRects(window, &r, 1);
}

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    // The window's surface in plain memory, sent with X11's own image calls: no renderer, no GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "sdl2_cairo_text: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor sdl2_cairo_text", 0, 0, FLOOR_W, FLOOR_H, SDL_WINDOW_SHOWN);
    if (!window) return 1;
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 8");
    whole_frame(window, font);
    for (;;) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, floor_ms_to_next_second())) {
            if (e.type == SDL_QUIT) break;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) whole_frame(window, font);
            continue;
        }
        tick(window, font);
    }
    pango_font_description_free(font);
    SDL_Quit();
    return 0;
}
