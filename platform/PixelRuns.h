#pragma once
// A premultiplied ARGB picture kept as its rows' runs of visible pixels, for pictures that are
// drawn again and again over changing backgrounds: a face under moving hands, a hand at one
// angle. Drawing it is what cairo's OVER operator gives, but it copies the runs of opaque pixels
// as they are and blends only the others, and never looks at the transparent ones. A run is a
// row's stretch of visible pixels; one that is opaque throughout is copied whole.
//
// The runs are the surface's own pixels: a picture taken from a surface at scale F draws those
// pixels, unscaled, on surfaces of the same scale; on one of another scale it is painted scaled.

#include "platform/DC.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class PixelRuns {
public:
    PixelRuns() = default;
    // The visible pixels of an ARGB32 image surface (anything else gives none); the surface's
    // logical (0, 0) stays at logical `at`.
    static PixelRuns from_surface(cairo_surface_t* surface, Point at = {});

    bool empty() const { return m_runs.empty(); }
    // The smallest logical rectangle holding every visible pixel.
    Rect bounds() const;

    // Over what dc shows, at logical (0, 0), within dc's clip.
    void draw(DC& dc) const;

    // The parts of `area` the picture does not cover opaquely, as a few rectangles that may
    // reach a little beyond them (never into nothing: they stay inside `area`).
    Region uncovered(const Rect& area) const;

private:
    void draw_scaled(DC& dc) const;

    struct Run {
        int x = 0, y = 0, length = 0;
        bool opaque = false;
        std::size_t first = 0; // index of its first pixel in m_pixels
    };
    std::vector<Run> m_runs; // by row, then from left to right
    std::vector<std::uint32_t> m_pixels;
    Rect m_bounds;        // device pixels, as the runs' places (logical (0, 0) is pixel (0, 0))
    double m_scale = 1.0; // device pixels per logical pixel of the surface taken
};

} // namespace platform
