#pragma once
// Pixel probes on drawn surfaces, and picture files made in memory.

#include "platform/DC.h"

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform::probe {

inline int alpha(std::uint32_t argb) { return int(argb >> 24); }
inline int red(std::uint32_t argb) { return int((argb >> 16) & 0xFF); }
inline int green(std::uint32_t argb) { return int((argb >> 8) & 0xFF); }
inline int blue(std::uint32_t argb) { return int(argb & 0xFF); }

// Largest channel difference between two colours.
inline int distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16, 24}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

// Bounding box of the pixels whose alpha passes the threshold (or that differ from `background`).
inline Rect ink_bounds(const DC& dc, const Rect& area, int min_alpha = 1) {
    Rect b;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (alpha(dc.pixel(x, y)) >= min_alpha) b = b.unite(Rect{x, y, x + 1, y + 1});
        }
    }
    return b;
}

inline int ink_count(const DC& dc, const Rect& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) n += alpha(dc.pixel(x, y)) > 0;
    }
    return n;
}

// A PNG file of w × h pixels given as 0xAARRGGBB words (not premultiplied), row-major.
inline std::vector<std::uint8_t> png_file(int w, int h, const std::vector<std::uint32_t>& argb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = argb[std::size_t(y) * w + x];
            std::uint32_t a = p >> 24;
            auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pm((p >> 16) & 0xFF) << 16) | (pm((p >> 8) & 0xFF) << 8) | pm(p & 0xFF);
        }
    }
    cairo_surface_mark_dirty(s);
    std::vector<std::uint8_t> out;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* bytes, unsigned int n) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(closure);
            v->insert(v->end(), bytes, bytes + n);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

// A 24-bit BMP file, bottom-up rows, from 0xRRGGBB words.
inline std::vector<std::uint8_t> bmp_file(int w, int h, const std::vector<std::uint32_t>& rgb) {
    std::size_t stride = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
    std::size_t size = 54 + stride * h;
    std::vector<std::uint8_t> b(size, 0);
    auto put32 = [&b](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, std::uint32_t(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(w));
    put32(22, std::uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    put32(34, std::uint32_t(stride * h));
    for (int y = 0; y < h; ++y) {
        std::size_t row = 54 + stride * std::size_t(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = rgb[std::size_t(y) * w + x];
            b[row + x * 3] = std::uint8_t(p);
            b[row + x * 3 + 1] = std::uint8_t(p >> 8);
            b[row + x * 3 + 2] = std::uint8_t(p >> 16);
        }
    }
    return b;
}

} // namespace platform::probe
