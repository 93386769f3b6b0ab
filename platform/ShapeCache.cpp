#include "platform/ShapeCache.h"

#include "platform/Caches.h"
#include "platform/GdiplusInternal.h"
#include "platform/Scale.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace Gdiplus::detail {

namespace {

constexpr int kMaxSide = 512; // larger shapes are drawn directly

struct Key {
    std::vector<float> words;
    friend bool operator==(const Key&, const Key&) = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::size_t h = 1469598103934665603ull;
        for (float f : k.words) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            h = (h ^ bits) * 1099511628211ull;
        }
        return h;
    }
};

struct Mask {
    cairo_surface_t* surface = nullptr; // A8 coverage; null when the shape covers nothing
    int x = 0;                          // its top-left corner, relative to the whole-pixel translation
    int y = 0;
};

class Cache {
public:
    ~Cache() { clear(); }
    Mask* find(const Key& k) {
        auto it = m_masks.find(k);
        return it == m_masks.end() ? nullptr : &it->second;
    }
    // A full cache starts afresh: the shapes of one repaint are few and come back at once.
    Mask* add(Key k, Mask m) {
        std::size_t cost = cost_of(k, m);
        const double scale = platform::draw_scale(); // masks of a denser screen take the scale squared
        if (double(m_bytes + cost) > double(kShapeCacheBudget) * scale * scale) clear();
        m_bytes += cost;
        return &m_masks.emplace(std::move(k), m).first->second;
    }
    void clear() {
        for (auto& [k, m] : m_masks) {
            if (m.surface) cairo_surface_destroy(m.surface);
        }
        m_masks.clear();
        m_bytes = 0;
    }
    std::size_t bytes() const { return m_bytes; }

private:
    static std::size_t cost_of(const Key& k, const Mask& m) {
        std::size_t pixels = m.surface ? std::size_t(cairo_image_surface_get_stride(m.surface)) *
                                             std::size_t(cairo_image_surface_get_height(m.surface))
                                       : 0;
        return pixels + k.words.size() * sizeof(float) + 128; // the entry's own bookkeeping
    }

    std::unordered_map<Key, Mask, KeyHash> m_masks;
    std::size_t m_bytes = 0;
};

Cache& cache() {
    // Never destroyed, as every cache the modules' end may reach: an exit() from outside the program
    // runs that end after the destructors of statics made since start-up.
    static Cache& c = *new Cache;
    return c;
}

void shape(cairo_t* cr, const GpPath& path, const GpPen* pen) {
    build_path(cr, path);
    if (pen) {
        set_pen(cr, pen);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
    } else {
        cairo_set_fill_rule(cr, path.fill_mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    }
}

Key key_of(const cairo_matrix_t& m, double fx, double fy, const GpPath& path, const GpPen* pen, cairo_antialias_t aa) {
    Key k;
    k.words.reserve(16 + path.figures.size() * 16);
    k.words.insert(k.words.end(), {float(m.xx), float(m.yx), float(m.xy), float(m.yy), float(fx), float(fy), float(aa),
                                   float(path.fill_mode)});
    if (pen) {
        k.words.insert(k.words.end(), {1.0f, pen->width, float(pen->start_cap), float(pen->end_cap)});
    } else {
        k.words.push_back(0.0f);
    }
    for (const GpFigure& fig : path.figures) {
        k.words.push_back(fig.closed ? -2.0f : -1.0f);
        for (const GpPathItem& item : fig.items) {
            k.words.push_back(float(item.kind));
            k.words.insert(k.words.end(), item.a, item.a + 6);
        }
    }
    return k;
}

// The device rectangle the shape touches under m, or false when it is too large to keep.
bool device_extents(const cairo_matrix_t& m, const GpPath& path, const GpPen* pen, int& x0, int& y0, int& x1, int& y1) {
    static cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    cairo_set_matrix(cr, &m);
    shape(cr, path, pen);
    double ax, ay, bx, by;
    if (pen)
        cairo_stroke_extents(cr, &ax, &ay, &bx, &by);
    else
        cairo_fill_extents(cr, &ax, &ay, &bx, &by);
    // Extents are in user space; the bounding box of the four corners in device space.
    double xs[4] = {ax, bx, ax, bx}, ys[4] = {ay, ay, by, by};
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double lx = kInf, ly = kInf, hx = -kInf, hy = -kInf;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        lx = std::min(lx, xs[i]), ly = std::min(ly, ys[i]);
        hx = std::max(hx, xs[i]), hy = std::max(hy, ys[i]);
    }
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS && std::isfinite(lx) && std::isfinite(hx) && std::isfinite(ly) &&
              std::isfinite(hy);
    cairo_destroy(cr);
    if (!ok) return false;
    x0 = int(std::floor(lx)) - 1;
    y0 = int(std::floor(ly)) - 1;
    x1 = int(std::ceil(hx)) + 1;
    y1 = int(std::ceil(hy)) + 1;
    return x1 - x0 <= kMaxSide && y1 - y0 <= kMaxSide;
}

Mask make_mask(const cairo_matrix_t& m, const GpPath& path, const GpPen* pen, cairo_antialias_t aa, int x0, int y0,
               int x1, int y1) {
    Mask mask;
    mask.x = x0;
    mask.y = y0;
    if (x1 <= x0 || y1 <= y0) return mask;
    mask.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, x1 - x0, y1 - y0);
    cairo_t* cr = cairo_create(mask.surface);
    cairo_translate(cr, -x0, -y0);
    cairo_transform(cr, &m);
    cairo_set_antialias(cr, aa);
    shape(cr, path, pen);
    if (pen)
        cairo_stroke(cr);
    else
        cairo_fill(cr);
    cairo_destroy(cr);
    return mask;
}

} // namespace

void paint_path(GpGraphics* g, const GpPath& path, const GpPen* pen) {
    cairo_t* cr = g->cr;
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    // Masks are made and kept in the surface's own pixels, whatever its scale: the key holds the
    // whole transform to them.
    double scale = 1.0, unused = 1.0;
    cairo_surface_get_device_scale(cairo_get_target(cr), &scale, &unused);
    cairo_matrix_t m = user;
    if (scale != 1.0) {
        cairo_matrix_t to_pixels;
        cairo_matrix_init_scale(&to_pixels, scale, scale);
        cairo_matrix_multiply(&m, &user, &to_pixels);
    }
    cairo_antialias_t aa = cairo_get_antialias(cr);
    double ix = std::floor(m.x0), iy = std::floor(m.y0);
    cairo_matrix_t local = m; // the transform with only the fraction of its translation
    local.x0 -= ix;
    local.y0 -= iy;

    Key key = key_of(m, local.x0, local.y0, path, pen, aa);
    Mask* mask = platform::caches_enabled() ? cache().find(key) : nullptr;
    Mask fresh; // without the caches: made for this drawing alone, as the cache would have made it
    if (!mask) {
        int x0, y0, x1, y1;
        if (!device_extents(local, path, pen, x0, y0, x1, y1)) {
            // Too large to keep: draw it directly, with the source the caller set.
            cairo_pattern_t* source = cairo_pattern_reference(cairo_get_source(cr));
            shape(cr, path, pen);
            cairo_set_source(cr, source);
            cairo_pattern_destroy(source);
            if (pen)
                cairo_stroke(cr);
            else
                cairo_fill(cr);
            return;
        }
        if (platform::caches_enabled()) {
            mask = cache().add(std::move(key), make_mask(local, path, pen, aa, x0, y0, x1, y1));
        } else {
            fresh = make_mask(local, path, pen, aa, x0, y0, x1, y1);
            mask = &fresh;
        }
    }
    if (!mask->surface) return;
    // The source stays locked to the drawing's user space; the mask goes on in device space.
    cairo_identity_matrix(cr);
    if (scale != 1.0) cairo_scale(cr, 1 / scale, 1 / scale);
    cairo_mask_surface(cr, mask->surface, ix + mask->x, iy + mask->y);
    cairo_set_matrix(cr, &user);
    if (fresh.surface) cairo_surface_destroy(fresh.surface);
}

std::size_t shape_cache_bytes() { return cache().bytes(); }

} // namespace Gdiplus::detail
