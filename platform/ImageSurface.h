#pragma once
// ARGB32 image surfaces as the layers above handle them without drawing on them: back buffers,
// pictures kept between paints, screenshots. Their pixels are premultiplied 32-bit words, one row
// every `stride` bytes; whoever writes them directly must then say so (mark_written), or cairo
// may draw over them from what it held before.

#include "platform/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class DC;

// A new ARGB32 image surface, transparent black; for a size cairo cannot make, one in an error
// state that has no pixels (size {0, 0}), never null.
cairo_surface_t* create_image(int width, int height);
void destroy_image(cairo_surface_t* image); // null does nothing
bool is_argb32_image(cairo_surface_t* surface);
// {0, 0} for null and for a surface that is not an image.
Size image_size(cairo_surface_t* image);
// The bytes its pixels take (stride times height).
std::size_t image_bytes(cairo_surface_t* image);

// Lets every drawing on the surface land in its pixels, before they are read or handed on.
void finish_drawing(cairo_surface_t* surface);

// Direct access to an image's pixels.
struct ImagePixels {
    unsigned char* data = nullptr; // null: the surface has no pixels to reach
    int stride = 0;
    Size size;
    std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride); }
};
// The pixels of an ARGB32 image surface with all drawing on it finished; none for anything else.
ImagePixels image_pixels(cairo_surface_t* surface);
// Tells cairo that r's pixels were written behind its back.
void mark_written(cairo_surface_t* surface, const Rect& r);

// Copies a block of pixels between ARGB32 image surfaces as they are (no blending).
void copy_image_pixels(cairo_surface_t* from, Point from_at, cairo_surface_t* to, Point to_at, Size size);
// Puts image into dc with its corner at logical `at`: within dc's clip the image's pixels
// replace what was there, transparent ones included.
void put_image(DC& dc, cairo_surface_t* image, Point at);
// A new image of `area` of image (image coordinates), black where it lies outside image.
cairo_surface_t* image_part(cairo_surface_t* image, const Rect& area);
// False when the file cannot be written.
bool write_png(cairo_surface_t* image, const std::string& path);

} // namespace platform
