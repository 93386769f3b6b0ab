#include "platform/ImageSurface.h"

#include "platform/DC.h"

#include <cairo.h>

#include <cstring>

namespace platform {

cairo_surface_t* create_image(int width, int height) {
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

void destroy_image(cairo_surface_t* image) {
    if (image) cairo_surface_destroy(image);
}

bool is_argb32_image(cairo_surface_t* surface) {
    return surface && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
}

Size image_size(cairo_surface_t* image) {
    if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return {};
    return {cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
}

std::size_t image_bytes(cairo_surface_t* image) {
    if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return 0;
    return std::size_t(cairo_image_surface_get_stride(image)) * std::size_t(cairo_image_surface_get_height(image));
}

void finish_drawing(cairo_surface_t* surface) {
    if (surface) cairo_surface_flush(surface);
}

ImagePixels image_pixels(cairo_surface_t* surface) {
    if (!is_argb32_image(surface)) return {};
    cairo_surface_flush(surface);
    return {cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), image_size(surface)};
}

void mark_written(cairo_surface_t* surface, const Rect& r) {
    cairo_surface_mark_dirty_rectangle(surface, r.left, r.top, r.width(), r.height());
}

void copy_image_pixels(cairo_surface_t* from, Point from_at, cairo_surface_t* to, Point to_at, Size size) {
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    const unsigned char* src = cairo_image_surface_get_data(from);
    unsigned char* dst = cairo_image_surface_get_data(to);
    if (!src || !dst || size.cx <= 0 || size.cy <= 0) return;
    const int ss = cairo_image_surface_get_stride(from), ds = cairo_image_surface_get_stride(to);
    for (int y = 0; y < size.cy; ++y)
        std::memcpy(dst + std::ptrdiff_t(to_at.y + y) * ds + std::ptrdiff_t(to_at.x) * 4,
                    src + std::ptrdiff_t(from_at.y + y) * ss + std::ptrdiff_t(from_at.x) * 4, std::size_t(size.cx) * 4);
    cairo_surface_mark_dirty_rectangle(to, to_at.x, to_at.y, size.cx, size.cy);
}

void put_image(DC& dc, cairo_surface_t* image, Point at) {
    cairo_t* cr = dc.create_cairo();
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image, at.x, at.y);
    cairo_paint(cr);
    cairo_destroy(cr);
}

cairo_surface_t* image_part(cairo_surface_t* image, const Rect& area) {
    cairo_surface_t* part = create_image(area.width(), area.height());
    cairo_t* cr = cairo_create(part);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_source_surface(cr, image, -area.left, -area.top);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(part);
    return part;
}

bool write_png(cairo_surface_t* image, const std::string& path) {
    return cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace platform
