#include "platform/Scale.h"

#include "platform/DC.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

double g_scale = 1.0;

} // namespace

double nearest_scale(double f) {
    if (!(f > 0) || !std::isfinite(f)) return 1.0;
    double best = kScales.front();
    for (double s : kScales)
        if (std::fabs(s - f) < std::fabs(best - f)) best = s;
    return best;
}

std::optional<double> scale_from_text(std::string_view text, bool warn) {
    if (text.empty()) return std::nullopt;
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    const bool number = end && end != s.c_str() && *end == '\0' && std::isfinite(v);
    const double f = number ? nearest_scale(v) : 1.0;
    if (!number || f != v) {
        if (warn)
            std::fprintf(stderr, "gdipcalendar: RYX_SCALE=%s is not one of 1, 1.25, 1.5, 1.75, 2, 2.5, 3; using %g\n",
                         s.c_str(), f);
    }
    return f;
}

std::optional<double> scale_from_environment() {
    static const std::optional<double> f = [] {
        const char* v = std::getenv("RYX_SCALE");
        return scale_from_text(v ? v : "", true);
    }();
    return f;
}

double xft_dpi_of(std::string_view db) {
    double dpi = 0;
    constexpr std::string_view kName = "Xft.dpi";
    auto skip_blanks = [](std::string_view& v) {
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    };
    while (!db.empty()) {
        const std::size_t end = std::min(db.find('\n'), db.size());
        std::string_view line = db.substr(0, end);
        db.remove_prefix(std::min(end + 1, db.size()));
        skip_blanks(line);
        if (!line.starts_with(kName)) continue;
        line.remove_prefix(kName.size());
        skip_blanks(line);
        if (line.empty() || line.front() != ':') continue;
        line.remove_prefix(1);
        skip_blanks(line);
        const std::string value(line);
        char* stop = nullptr;
        const double v = std::strtod(value.c_str(), &stop);
        if (stop != value.c_str() && std::isfinite(v) && v > 0 && v < 10000) dpi = v;
    }
    return dpi;
}

double draw_scale() { return g_scale; }

void set_draw_scale(double f) { g_scale = nearest_scale(f); }

int to_device(int v, double f) {
    if (f == 1.0) return v;
    return saturate(std::int64_t(std::floor(double(v) * f + 0.5)));
}

Rect to_device(const Rect& r, double f) {
    if (f == 1.0) return r;
    return {to_device(r.left, f), to_device(r.top, f), to_device(r.right, f), to_device(r.bottom, f)};
}

int to_logical(int device, double f) {
    if (f == 1.0) return device;
    return saturate(std::int64_t(std::floor(double(device) / f + 0.5)));
}

Rect covering_logical(const Rect& d, double f) {
    if (f == 1.0) return d;
    auto down = [f](int v) { return saturate(std::int64_t(std::floor(double(v) / f))); };
    auto up = [f](int v) { return saturate(std::int64_t(std::ceil(double(v) / f))); };
    return {down(d.left), down(d.top), up(d.right), up(d.bottom)};
}

int line_device_width(double f) { return std::max(1, int(std::ceil(f - 1e-9))); }

cairo_surface_t* create_scaled_image(int width, int height, double f) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, to_device(width, f)),
                                                    std::max(0, to_device(height, f)));
    if (f != 1.0) cairo_surface_set_device_scale(s, f, f);
    return s;
}

cairo_surface_t* create_pixel_image(int width, int height, double f) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, width), std::max(0, height));
    if (f != 1.0) cairo_surface_set_device_scale(s, f, f);
    return s;
}

void put_scaled_image(DC& dc, cairo_surface_t* image, double x, double y) {
    cairo_t* cr = dc.create_cairo();
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image, x, y);
    cairo_paint(cr);
    cairo_destroy(cr);
}

double surface_scale(cairo_surface_t* s) {
    if (!s) return 1.0;
    double x = 1.0, y = 1.0;
    cairo_surface_get_device_scale(s, &x, &y);
    return x > 0 ? x : 1.0;
}

Size logical_size(cairo_surface_t* s) {
    if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return {};
    const double f = surface_scale(s);
    return {to_logical(cairo_image_surface_get_width(s), f), to_logical(cairo_image_surface_get_height(s), f)};
}

} // namespace platform
