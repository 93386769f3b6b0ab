#include "platform/PixelRuns.h"

#include "platform/Scale.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

constexpr std::uint32_t kRB = 0x00FF00FF;

// Opaque stretches shorter than this are blended with their neighbours rather than copied
// apart: a copy of its own costs more than the few pixels it saves.
constexpr int kLongRun = 16;
// Transparent gaps up to this wide inside a row's visible pixels are blended with them.
constexpr int kShortGap = 3;

// Two 8-bit channels at once (red and blue, or alpha and green, in the low bytes of each half):
// x · a / 255 rounded, plus y, held at 255. The same rounding as pixman's OVER, so a picture
// drawn here and one cairo paints give the same bytes.
std::uint32_t MulAddChannels(std::uint32_t x, std::uint32_t a, std::uint32_t y) {
    std::uint32_t t = x * a + 0x00800080;
    t = ((t + ((t >> 8) & kRB)) >> 8) & kRB;
    t += y;
    t |= 0x10000100 - ((t >> 8) & kRB);
    return t & kRB;
}

std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t ia = 255 - (src >> 24);
    return MulAddChannels(dst & kRB, ia, src & kRB) | (MulAddChannels((dst >> 8) & kRB, ia, (src >> 8) & kRB) << 8);
}

// src OVER dst for n pixels: four at a time where the processor can, with the same rounding.
void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80), k0101 = _mm_set1_epi16(0x0101);
    const __m128i k255 = _mm_set1_epi16(255);
    // One half of the four pixels as 16-bit channels: dst · (255 − src alpha) / 255, rounded.
    auto scale = [&](__m128i d, __m128i s) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i t = _mm_adds_epu16(_mm_mullo_epi16(d, _mm_sub_epi16(k255, alpha)), half);
        return _mm_mulhi_epu16(t, k0101);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = scale(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        const __m128i hi = scale(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(_mm_packus_epi16(lo, hi), s));
    }
#endif
    for (; i < n; ++i) dst[i] = src[i] >> 24 == 255 ? src[i] : Over(src[i], dst[i]);
}

bool IsArgbImage(cairo_surface_t* s) {
    return s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
}

} // namespace

PixelRuns PixelRuns::from_surface(cairo_surface_t* surface, Point at) {
    PixelRuns out;
    if (!IsArgbImage(surface)) return out;
    out.m_scale = surface_scale(surface);
    at = {to_device(at.x, out.m_scale), to_device(at.y, out.m_scale)};
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!data) return out;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        auto add = [&](int from, int to, bool opaque) {
            if (from >= to) return;
            out.m_runs.push_back({from + at.x, y + at.y, to - from, opaque, out.m_pixels.size()});
            out.m_pixels.insert(out.m_pixels.end(), row + from, row + to);
            out.m_bounds = out.m_bounds.unite(Rect{from + at.x, y + at.y, to + at.x, y + at.y + 1});
        };
        for (int x = 0; x < w;) {
            // Transparent pixels leave what is under them as it is; a pixel with colour but no
            // alpha (not made by drawing, but possible) still adds its colour, as OVER does.
            if (row[x] == 0) {
                ++x;
                continue;
            }
            // A stretch of visible pixels, short gaps of transparent ones bridged (blending one
            // changes nothing): its long opaque parts are runs of their own, to be copied; the
            // rest is blended, four pixels at a time where it can.
            int mixed = x, end = x;
            for (;;) {
                int solid = end;
                while (solid < w && row[solid] >> 24 == 255) ++solid;
                if (solid - end >= kLongRun) {
                    add(mixed, end, false);
                    add(end, solid, true);
                    mixed = solid;
                }
                end = std::max(solid, end + 1);
                while (end < w && row[end] != 0 && row[end] >> 24 != 255) ++end;
                if (end < w && row[end] != 0) continue;
                int gap = end;
                while (gap < w && row[gap] == 0) ++gap;
                if (gap == w || gap - end > kShortGap) break;
                end = gap;
            }
            add(mixed, end, false);
            x = end;
        }
    }
    return out;
}

Rect PixelRuns::bounds() const { return covering_logical(m_bounds, m_scale); }

void PixelRuns::draw(DC& dc) const {
    cairo_surface_t* surface = dc.surface();
    if (m_runs.empty() || !IsArgbImage(surface)) return;
    if (dc.scale() != m_scale) {
        draw_scaled(dc);
        return;
    }
    // Logical to surface pixels, and the clip in surface pixels.
    const Point origin = dc.logical_to_device({0, 0}) + dc.surface_offset();
    const Point shift{to_device(origin.x, m_scale), to_device(origin.y, m_scale)};
    std::vector<Rect> parts;
    const Region logical_clip = dc.effective_clip().offset(dc.surface_offset().x, dc.surface_offset().y);
    for (const Rect& c : logical_clip.rects()) parts.push_back(to_device(c, m_scale));
    const Region clip(std::move(parts));
    const Rect reach = m_bounds.offset(shift.x, shift.y);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!data) return;
    Rect touched;
    for (const Rect& c : clip.rects()) {
        const Rect area = c.intersect(reach);
        if (area.is_empty()) continue;
        touched = touched.unite(area);
        for (const Run& r : m_runs) {
            const int y = r.y + shift.y;
            if (y < area.top) continue;
            if (y >= area.bottom) break;
            const int x0 = std::max(r.x + shift.x, area.left), x1 = std::min(r.x + shift.x + r.length, area.right);
            if (x0 >= x1) continue;
            const std::uint32_t* src = m_pixels.data() + r.first + (x0 - r.x - shift.x);
            auto* dst = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride) + x0;
            if (r.opaque) {
                std::memcpy(dst, src, std::size_t(x1 - x0) * 4);
                continue;
            }
            BlendRow(dst, src, x1 - x0);
        }
    }
    if (!touched.is_empty())
        cairo_surface_mark_dirty_rectangle(surface, touched.left, touched.top, touched.width(), touched.height());
}

// Another scale's surface: the pixels painted as a picture of their own scale, through cairo.
void PixelRuns::draw_scaled(DC& dc) const {
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_bounds.width(), m_bounds.height());
    unsigned char* data = cairo_image_surface_get_data(img);
    if (data) {
        const int stride = cairo_image_surface_get_stride(img);
        for (const Run& r : m_runs)
            std::memcpy(data + std::size_t(r.y - m_bounds.top) * stride + std::size_t(r.x - m_bounds.left) * 4,
                        m_pixels.data() + r.first, std::size_t(r.length) * 4);
        cairo_surface_mark_dirty(img);
        cairo_surface_set_device_scale(img, m_scale, m_scale);
        cairo_t* cr = dc.create_cairo();
        cairo_set_source_surface(cr, img, m_bounds.left / m_scale, m_bounds.top / m_scale);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(img);
}

Region PixelRuns::uncovered(const Rect& logical_area) const {
    // Found in pixels; each gap then grows to the logical pixels it touches, within the area.
    const Rect area = to_device(logical_area, m_scale);
    std::vector<Rect> out;
    std::vector<Rect> band; // the rows so far whose gaps match in number, their union gap by gap
    std::vector<Rect> gaps;
    auto run = m_runs.begin();
    for (int y = area.top; y < area.bottom; ++y) {
        gaps.clear();
        while (run != m_runs.end() && run->y < y) ++run;
        int from = area.left;
        for (auto r = run; r != m_runs.end() && r->y == y; ++r) {
            if (!r->opaque) continue;
            const int l = std::max(r->x, area.left), e = std::min(r->x + r->length, area.right);
            if (l >= e) continue;
            if (l > from) gaps.push_back({from, y, l, y + 1});
            from = std::max(from, e);
        }
        if (from < area.right) gaps.push_back({from, y, area.right, y + 1});
        if (gaps.size() == band.size() && !band.empty()) {
            for (std::size_t i = 0; i < gaps.size(); ++i) band[i] = band[i].unite(gaps[i]);
            continue;
        }
        out.insert(out.end(), band.begin(), band.end());
        band = gaps;
    }
    out.insert(out.end(), band.begin(), band.end());
    if (m_scale != 1.0)
        for (Rect& r : out) r = covering_logical(r, m_scale).intersect(logical_area);
    return Region(std::move(out));
}

} // namespace platform
