#pragma once
// The screen scale: how many device pixels a logical pixel takes. Everything above the backends
// (layout, hit tests, the drawing record) works in logical pixels; the back buffers and the
// pictures drawn into them hold F times as many pixels each way, and the code that writes pixels
// itself (plain fills, pixel runs, kept pictures, the paint cycle's copies) goes through these
// helpers so that every edge lands on the same device pixel whoever draws it.
//
// An image surface carries its scale as its cairo device scale, so cairo drawing in logical
// coordinates reaches the right pixels by itself, and a scaled surface used as a source paints at
// its logical size.

#include "platform/Geometry.h"

#include <array>
#include <optional>
#include <string_view>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class DC;

// The factors the program draws at.
inline constexpr std::array<double, 7> kScales = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

// The factor of kScales nearest to f (1 for anything not a positive number).
double nearest_scale(double f);
// The factor RYX_SCALE asks for: nullopt when unset or empty. A value that is not one of kScales
// gets a one-line warning on stderr and the nearest of them; a value that is no number at all,
// the warning and 1. The environment is read (and warned about) once.
std::optional<double> scale_from_text(std::string_view text, bool warn);
std::optional<double> scale_from_environment();

// The value of the resource "Xft.dpi" in the text of an X resource database (the root window's
// RESOURCE_MANAGER property: lines "name:\tvalue"; the last line naming it wins, as in xrdb's
// merge); 0 when it is not there or not a positive number below 10000.
double xft_dpi_of(std::string_view resources);

// The factor new back buffers and memory DCs are made at (1 until set).
double draw_scale();
void set_draw_scale(double f);

// A logical edge's device pixel: v·F rounded half up. Edges, not lengths, are converted, so that
// rectangles that meet at 1x still meet at any scale.
int to_device(int v, double f);
Rect to_device(const Rect& r, double f);
// The logical length a device length of a surface made by to_device stands for.
int to_logical(int device, double f);
// The smallest logical rectangle that covers a device one.
Rect covering_logical(const Rect& device, double f);
// A one-pixel line's thickness in device pixels: ⌈F⌉.
int line_device_width(double f);

// An ARGB32 image surface of a logical size at scale f: to_device(w) × to_device(h) pixels with
// its device scale set to f. Cleared to transparent black.
cairo_surface_t* create_scaled_image(int width, int height, double f);
// An ARGB32 image surface of width × height device pixels at scale f (its logical size is theirs
// divided by f).
cairo_surface_t* create_pixel_image(int width, int height, double f);
// Puts image into dc with its pixel (0, 0) at logical (x, y), which a scaled image may have
// between whole logical pixels: within dc's clip the image's pixels replace what was there.
void put_scaled_image(DC& dc, cairo_surface_t* image, double x, double y);
// The scale an image surface was made at (1 for anything else).
double surface_scale(cairo_surface_t* s);
// Its size in logical pixels.
Size logical_size(cairo_surface_t* s);

} // namespace platform
