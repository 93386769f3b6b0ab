#pragma once
// A premultiplied ARGB picture kept as its rows' runs of visible pixels, for pictures that are
// drawn again and again over changing backgrounds: a face under moving hands, a hand at one
// angle. Drawing it is what cairo's OVER operator gives, but it copies the runs of opaque pixels
// as they are and blends only the others, and never looks at the transparent ones. A run is a
// row's stretch of visible pixels; one that is opaque throughout is copied whole.

#include "platform/DC.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class PixelRuns {
public:
    PixelRuns() = default;
    // The visible pixels of an ARGB32 image surface (anything else gives none); surface pixel
    // (x, y) stays at (x, y) + at.
    static PixelRuns from_surface(cairo_surface_t* surface, Point at = {});

    bool empty() const { return m_runs.empty(); }
    // The smallest rectangle holding every visible pixel.
    Rect bounds() const { return m_bounds; }

    // Over what dc shows, at logical (0, 0), within dc's clip.
    void draw(DC& dc) const;

    // The parts of `area` the picture does not cover opaquely, as a few rectangles that may
    // reach a little beyond them (never into nothing: they stay inside `area`).
    Region uncovered(const Rect& area) const;

private:
    struct Run {
        int x = 0, y = 0, length = 0;
        bool opaque = false;
        std::size_t first = 0; // index of its first pixel in m_pixels
    };
    std::vector<Run> m_runs; // by row, then from left to right
    std::vector<std::uint32_t> m_pixels;
    Rect m_bounds;
};

} // namespace platform
