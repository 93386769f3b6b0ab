/* What the floors share: the window they open and what they put in it. Each floor opens one
 * window of the demo's client size (724 x 590) captioned with its own name, puts one whole frame
 * of the form's face colour (240, 240, 240) in it, and then, once a second on the second, puts a
 * 100 x 100 square where the demo's clock is: the least a program doing our job can do with that
 * software. A measuring script sees the first frame from outside and counts the ticks' CPU. */
#ifndef FLOOR_COMMON_H
#define FLOOR_COMMON_H

#include <stdint.h>
#include <time.h>

enum { FLOOR_W = 724, FLOOR_H = 590, TICK_X = 612, TICK_Y = 8, TICK_SIZE = 100 };

#define FLOOR_FACE 0xFFF0F0F0u /* ARGB of the form's face colour */

/* Milliseconds to the next whole second of the wall clock, as a clock ticking on the second waits. */
static inline int floor_ms_to_next_second(void) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (int)(1000 - now.tv_nsec / 1000000);
}

/* The tick's square: a colour that changes every second, so every put is a real change. */
static inline uint32_t floor_tick_colour(void) {
    return 0xFF000000u | (uint32_t)(time(NULL) % 2 ? 0x3060A0 : 0xA06030);
}

#endif
