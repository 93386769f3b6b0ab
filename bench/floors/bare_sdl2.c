/* The bare SDL2 floor: a window, its surface and SDL_UpdateWindowSurfaceRects (see floor_common.h). */
#include "floor_common.h"

#include <SDL.h>

#include <stdio.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    // The window's surface in plain memory, sent with X11's own image calls: no renderer, no GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bare_sdl2: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor bare_sdl2", 0, 0, FLOOR_W, FLOOR_H, SDL_WINDOW_SHOWN);
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, NULL, FLOOR_FACE);
    SDL_UpdateWindowSurface(window);
    for (;;) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, floor_ms_to_next_second())) {
            if (e.type == SDL_QUIT) break;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                surface = SDL_GetWindowSurface(window);
                SDL_FillRect(surface, NULL, FLOOR_FACE);
                SDL_UpdateWindowSurface(window);
            }
            continue;
        }
        const SDL_Rect tick = {TICK_X, TICK_Y, TICK_SIZE, TICK_SIZE};
        SDL_FillRect(surface, &tick, floor_tick_colour());
        SDL_UpdateWindowSurfaceRects(window, &tick, 1);
    }
    SDL_Quit();
    return 0;
}
