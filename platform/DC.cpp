#include "platform/DC.h"

#include "platform/Caches.h"
#include "platform/CodePage.h"
#include "platform/DrawRecord.h"
#include "platform/FontData.h"
#include "platform/ImageSurface.h"
#include "platform/Scale.h"
#include "platform/TextCache.h"
#include "platform/TextPictures.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

void set_source(cairo_t* cr, ColorRef color) {
    ColorRef c = resolve_color(color);
    cairo_set_source_rgb(cr, red_of(c) / 255.0, green_of(c) / 255.0, blue_of(c) / 255.0);
}

// Clips cr to the rectangles of clip moved by off, with their edges on whole device pixels
// whatever the scale (a clip edge across a pixel would leave a seam between two paints that
// meet there), and leaves cr translated by off.
void clip_to(cairo_t* cr, const Region& clip, Point off, double scale) {
    if (scale == 1.0) {
        cairo_translate(cr, off.x, off.y);
        for (const Rect& r : clip.rects()) cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
        cairo_clip(cr);
        return;
    }
    cairo_scale(cr, 1 / scale, 1 / scale);
    for (const Rect& r : clip.rects()) {
        const Rect d = to_device(r.offset(off), scale);
        cairo_rectangle(cr, d.left, d.top, d.width(), d.height());
    }
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    cairo_translate(cr, off.x, off.y);
}

// A cairo context in device coordinates of the DC, clipped to its effective clip and to the
// device rectangle `bound` when one is given; null when nothing may be drawn. GDI draws without
// anti-aliasing.
cairo_t* gdi_cairo(const DC& dc, std::optional<Rect> bound = {}) {
    Region clip = bound ? dc.effective_clip().intersect(*bound) : dc.effective_clip();
    if (clip.is_empty() || !dc.surface() || cairo_surface_status(dc.surface()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_t* cr = cairo_create(dc.surface());
    clip_to(cr, clip, dc.surface_offset(), dc.scale());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    return cr;
}

// A rectangle (DC device coordinates) added to the path of a gdi_cairo context with its edges on
// whole device pixels, the ones a plain fill of it writes.
void pixel_rectangle(cairo_t* cr, const DC& dc, const Rect& r) {
    const double f = dc.scale();
    if (f == 1.0) {
        cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
        return;
    }
    const Point off = dc.surface_offset();
    const Rect d = to_device(r.offset(off), f);
    cairo_rectangle(cr, d.left / f - off.x, d.top / f - off.y, d.width() / f, d.height() / f);
}

struct CairoCloser {
    void operator()(cairo_t* cr) const {
        if (cr) cairo_destroy(cr);
    }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoCloser>;

const FontData& font_of(const DC& dc) {
    const Font& f = dc.font().is_null() ? Font::default_gui() : dc.font();
    return *f.data();
}

// One line of text with its cell's top-left corner at device (x, y).
void show_text(cairo_t* cr, const DC& dc, const FontData& font, const ShapedText& shaped, int x, int y) {
    const TextMetrics& tm = font.metrics();
    if (dc.bk_mode() == OPAQUE) {
        set_source(cr, dc.bk_color());
        pixel_rectangle(cr, dc, Rect::from_xywh(x, y, shaped.width, tm.height));
        cairo_fill(cr);
    }
    set_source(cr, dc.text_color());
    // Glyphs are not cut at the cell: GDI draws the whole glyph, and the stand-in faces reach a
    // little further below the baseline than the Windows faces whose cells they take (an
    // underscore would vanish).
    cairo_move_to(cr, x, double(y) + tm.ascent - shaped.baseline);
    pango_cairo_show_layout(cr, shaped.layout);
}

// The logical width of text shaped for a surface of scale f (in its device pixels): rounded up,
// so that a box made to measure holds the text as it is drawn.
int logical_width(int device_width, double f) {
    return f == 1.0 ? device_width : int(std::ceil(device_width / f - 1e-9));
}

// One line of text shaped for the device pixels of dc's surface (of scale F), starting at its
// device column `left`, its cell's top at DC device y: the baseline on the device row where the
// line laid out at 1x has it, the glyphs at the advances of the font at F times its size.
void show_device_text(cairo_t* cr, const DC& dc, const FontData& font, const ShapedText& shaped, int left, int x,
                      int y) {
    const double f = dc.scale();
    const TextMetrics& tm = font.metrics();
    if (dc.bk_mode() == OPAQUE) {
        set_source(cr, dc.bk_color());
        pixel_rectangle(cr, dc, Rect::from_xywh(x, y, logical_width(shaped.width, f), tm.height));
        cairo_fill(cr);
    }
    set_source(cr, dc.text_color());
    const int baseline = to_device(y + dc.surface_offset().y + tm.ascent, f);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_scale(cr, 1 / f, 1 / f); // the surface's device pixels, which the layout is in
    cairo_move_to(cr, left, baseline - shaped.baseline);
    pango_cairo_show_layout(cr, shaped.layout);
    cairo_restore(cr);
}

// DrawText's '&' prefixes: "&x" shows x, "&&" shows '&'.
std::string strip_prefixes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size()) out.push_back(text[++i]);
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

std::vector<std::string> split_paragraphs(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            continue;
        }
        cur.push_back(c);
    }
    out.push_back(cur);
    return out;
}

int width_of(const FontData& font, std::string_view ansi) { return shape_text(font, ansi_to_utf8(ansi)).width; }

// The width a DC of scale f measures: the text as it is drawn there.
int width_at(const FontData& font, std::string_view ansi, double f) {
    if (f == 1.0) return width_of(font, ansi);
    return logical_width(shape_text(font, ansi_to_utf8(ansi), f).width, f);
}

// Breaks a paragraph between words so that each line fits max_width; a word wider than the
// line stays whole on a line of its own, as GDI leaves it.
void break_words(const FontData& font, const std::string& para, int max_width, std::vector<std::string>& lines) {
    std::size_t pos = 0;
    std::string line;
    bool any = false;
    while (pos < para.size()) {
        std::size_t word_start = pos;
        while (pos < para.size() && para[pos] == ' ') ++pos;
        while (pos < para.size() && para[pos] != ' ') ++pos;
        std::string candidate = line + para.substr(word_start, pos - word_start);
        if (!line.empty() && width_of(font, candidate) > max_width) {
            lines.push_back(line);
            std::size_t s = word_start;
            while (s < pos && para[s] == ' ') ++s;
            line = para.substr(s, pos - s);
        } else {
            line = std::move(candidate);
        }
        any = true;
    }
    if (any || para.empty()) lines.push_back(line);
}

} // namespace

// ---- Construction --------------------------------------------------------------------------

std::unique_ptr<DC> DC::create_memory(int width, int height) {
    cairo_surface_t* s = create_scaled_image(width, height, draw_scale());
    auto dc = std::make_unique<DC>(s);
    cairo_surface_destroy(s);
    return dc;
}

DC::DC(cairo_surface_t* surface, Point surface_offset, std::optional<Rect> system_clip)
    : m_surface(surface ? cairo_surface_reference(surface) : nullptr), m_surface_offset(surface_offset),
      m_system_clip(system_clip), m_scale(surface_scale(surface)) {}

DC::~DC() {
    if (m_surface) cairo_surface_destroy(m_surface);
}

Size DC::surface_size() const { return logical_size(m_surface); }

Rect DC::system_clip() const {
    Size s = surface_size();
    Rect surface_rect = Rect{0, 0, s.cx, s.cy}.offset(-m_surface_offset.x, -m_surface_offset.y);
    return m_system_clip ? m_system_clip->intersect(surface_rect) : surface_rect;
}

cairo_t* DC::create_cairo() const {
    cairo_t* cr = cairo_create(m_surface ? m_surface : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
    if (!m_surface) cairo_surface_destroy(cairo_get_target(cr));
    clip_to(cr, effective_clip(), m_surface_offset, m_scale); // an empty clip leaves nothing drawable
    Point d = m_viewport_origin - m_window_origin;
    cairo_translate(cr, d.x, d.y);
    return cr;
}

// ---- Origins and clipping --------------------------------------------------------------------

Point DC::set_viewport_origin(Point p) {
    Point old = m_viewport_origin;
    m_viewport_origin = p;
    return old;
}

Point DC::offset_viewport_origin(int dx, int dy) {
    Point old = m_viewport_origin;
    m_viewport_origin = old + Point{dx, dy};
    return old;
}

Point DC::set_window_origin(Point p) {
    Point old = m_window_origin;
    m_window_origin = p;
    return old;
}

void DC::select_clip_region(std::optional<Region> region) { m_clip = std::move(region); }

void DC::intersect_clip_rect(const Rect& logical) {
    Point d = m_viewport_origin - m_window_origin;
    Rect r = logical.offset(d);
    m_clip = m_clip ? m_clip->intersect(r) : Region(r.intersect(system_clip()));
}

Region DC::effective_clip() const {
    Region sys(system_clip());
    return m_clip ? sys.intersect(*m_clip) : sys;
}

// ---- Selected objects ------------------------------------------------------------------------

Font DC::select_font(const Font& f) {
    Font old = m_font;
    m_font = f;
    return old;
}

Brush DC::select_brush(const Brush& b) {
    Brush old = m_brush;
    m_brush = b;
    return old;
}

Pen DC::select_pen(const Pen& p) {
    Pen old = m_pen;
    m_pen = p;
    return old;
}

ColorRef DC::set_text_color(ColorRef c) {
    ColorRef old = m_text_color;
    m_text_color = c;
    return old;
}

int DC::set_bk_mode(int mode) {
    int old = m_bk_mode;
    if (mode == TRANSPARENT || mode == OPAQUE) m_bk_mode = mode;
    return old;
}

ColorRef DC::set_bk_color(ColorRef c) {
    ColorRef old = m_bk_color;
    m_bk_color = c;
    return old;
}

// ---- Text --------------------------------------------------------------------------------------

bool DC::text_out(int x, int y, std::string_view ansi) {
    const FontData& font = font_of(*this);
    std::string utf8 = ansi_to_utf8(ansi);
    if (m_record) {
        DrawOp op;
        op.op = "TextOut";
        op.args = {double(x), double(y)};
        op.origin = m_viewport_origin - m_window_origin;
        op.color = argb_of(m_text_color);
        op.text = utf8;
        m_record->add(std::move(op));
    }
    if (ansi.empty()) return true;
    CairoPtr cr(gdi_cairo(*this));
    if (!cr) return true;
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_DEFAULT);
    Point d = logical_to_device({x, y});
    if (m_scale == 1.0)
        show_text(cr.get(), *this, font, shape_text(font, utf8), d.x, d.y);
    else
        show_device_text(cr.get(), *this, font, shape_text(font, utf8, m_scale),
                         to_device(d.x + m_surface_offset.x, m_scale), d.x, d.y);
    return true;
}

Size DC::text_extent(std::string_view ansi) const {
    const FontData& font = font_of(*this);
    int w = ansi.empty() ? 0 : width_at(font, ansi, m_scale);
    return {w, font.metrics().height};
}

int DC::break_width(std::string_view ansi) const {
    if (ansi.empty()) return 0;
    const FontData& font = font_of(*this);
    if (m_scale == 1.0) return width_of(font, ansi);
    int width = 0;
    shape_text(font, ansi_to_utf8(ansi), m_scale, &width);
    return width;
}

TextMetrics DC::text_metrics() const { return font_of(*this).metrics(); }

namespace {

// The lines of a DrawText and their widths as a DC of scale f draws them, laid out for a
// rectangle of the given width.
struct TextLines {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int max_width = 0;
};

// One line for DT_SINGLELINE; else one per paragraph, broken at words to the width with
// DT_WORDBREAK (at the widths of 1x, whatever the scale f of the DC).
TextLines lay_out_lines(const FontData& font, const std::string& text, int width, unsigned format, double f) {
    TextLines t;
    if (format & DT_SINGLELINE) {
        t.lines.push_back(text);
    } else {
        for (const std::string& para : split_paragraphs(text)) {
            if (format & DT_WORDBREAK)
                break_words(font, para, width, t.lines);
            else
                t.lines.push_back(para);
        }
    }
    for (const std::string& l : t.lines) {
        t.widths.push_back(l.empty() ? 0 : width_at(font, l, f));
        t.max_width = std::max(t.max_width, t.widths.back());
    }
    return t;
}

void record_draw_text(const DC& dc, const std::string& text, const Rect& rect, unsigned format) {
    DrawOp op;
    op.op = "DrawText";
    op.args = {double(rect.left), double(rect.top), double(rect.right), double(rect.bottom)};
    op.origin = dc.viewport_origin() - dc.window_origin();
    op.color = argb_of(dc.text_color());
    op.text = ansi_to_utf8(text);
    op.flags = format;
    dc.record()->add(std::move(op));
}

// The top of the first line: a single line may sit in the middle or at the bottom.
int first_line_top(const Rect& rect, unsigned format, int line_height) {
    if (!(format & DT_SINGLELINE)) return rect.top;
    if (format & DT_VCENTER) return rect.top + (rect.height() - line_height) / 2;
    if (format & DT_BOTTOM) return rect.bottom - line_height;
    return rect.top;
}

int line_left(const Rect& rect, unsigned format, int width) {
    if (format & DT_CENTER) return rect.left + (rect.width() - width) / 2;
    if (format & DT_RIGHT) return rect.right - width;
    return rect.left;
}

// Where a DrawText's drawing may land, when that is one rectangle of pixels that can be read
// back and the text's picture may be kept.
bool text_picture_place(const DC& dc, const std::optional<Rect>& bound, TextPicturePlace& place) {
    if (dc.record() || !caches_enabled() || !is_argb32_image(dc.surface())) return false;
    const Region clip = bound ? dc.effective_clip().intersect(*bound) : dc.effective_clip();
    if (clip.rects().size() != 1) return false;
    place.surface = dc.surface();
    place.pixels = to_device(clip.rects().front().offset(dc.surface_offset()), dc.scale());
    return !place.pixels.is_empty();
}

// Everything that decides the pixels of the lines at place besides the pixels under them: the
// font, the colours and, for each line, its text and where it lands.
std::string text_picture_key(const DC& dc, const FontData& font, const TextLines& t, const Rect& rect, unsigned format,
                             const TextPicturePlace& place) {
    std::string key;
    auto add = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(font.serial()), add(dc.scale()), add(dc.text_color()), add(dc.bk_mode());
    if (dc.bk_mode() == OPAQUE) add(dc.bk_color());
    add(place.pixels.width()), add(place.pixels.height());
    // The lines are drawn from the rectangle, the format, the lines and the scale alone: where
    // the rectangle lies on the pixels stands for where each line lands.
    const Rect box = rect.offset(dc.viewport_origin() - dc.window_origin() + dc.surface_offset());
    add(format), add(rect.width()), add(rect.height());
    add(box.left * dc.scale() - place.pixels.left), add(box.top * dc.scale() - place.pixels.top);
    add(font.metrics().height);
    for (const std::string& line : t.lines) {
        add(line.size());
        key += line;
    }
    return key;
}

void show_lines(const DC& dc, const FontData& font, const TextLines& t, const Rect& rect, unsigned format) {
    const int line_height = font.metrics().height;
    std::optional<Rect> bound;
    if (!(format & DT_NOCLIP)) bound = rect.offset(dc.viewport_origin() - dc.window_origin());
    TextPicturePlace place;
    std::string key;
    std::vector<std::uint32_t> under;
    if (text_picture_place(dc, bound, place)) {
        key = text_picture_key(dc, font, t, rect, format, place);
        if (put_text_picture(key, place)) return;
        under = text_picture_under(place);
    }
    {
        CairoPtr cr(gdi_cairo(dc, bound));
        if (!cr) return;
        cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_DEFAULT);
        const double f = dc.scale();
        // At a scale the lines are those of 1x, each laid out for the device pixels and placed in
        // them: centred or right-aligned on the rectangle's device edges.
        const Rect box = rect.offset(dc.viewport_origin() - dc.window_origin() + dc.surface_offset());
        const int box_left = to_device(box.left, f), box_right = to_device(box.right, f);
        int y = first_line_top(rect, format, line_height);
        for (std::size_t i = 0; i < t.lines.size(); ++i, y += line_height) {
            if (t.lines[i].empty()) continue;
            const std::string utf8 = ansi_to_utf8(t.lines[i]);
            int width_at_one = 0;
            if (f != 1.0) {
                const ShapedText& device = shape_text(font, utf8, f, &width_at_one);
                const int w = device.width;
                // A line that fits its rectangle at 1x and would not in the device pixels keeps the
                // 1x layout, rather than be cut where it is not at 1x.
                if ((format & DT_NOCLIP) || w <= box_right - box_left || width_at_one > rect.width()) {
                    const int left = (format & DT_CENTER)  ? box_left + (box_right - box_left - w) / 2
                                     : (format & DT_RIGHT) ? box_right - w
                                                           : box_left;
                    const Point d = dc.logical_to_device({line_left(rect, format, t.widths[i]), y});
                    show_device_text(cr.get(), dc, font, device, left, d.x, d.y);
                    continue;
                }
            }
            const int width = f == 1.0 ? t.widths[i] : width_at_one;
            const Point d = dc.logical_to_device({line_left(rect, format, width), y});
            show_text(cr.get(), dc, font, shape_text(font, utf8), d.x, d.y);
        }
    }
    if (!key.empty()) keep_text_picture(key, place, std::move(under));
}

} // namespace

int DC::draw_text(std::string_view ansi, Rect& rect, unsigned format) {
    const FontData& font = font_of(*this);
    const std::string text = (format & DT_NOPREFIX) ? std::string(ansi) : strip_prefixes(ansi);
    // The lines break where they do at 1x, whatever the scale: a scale never rearranges them.
    const TextLines t = lay_out_lines(font, text, rect.width(), format, m_scale);
    const int total = font.metrics().height * int(t.lines.size());
    if (format & DT_CALCRECT) {
        // Wide enough for the lines as they break and as they are drawn.
        int width = t.max_width;
        if (m_scale != 1.0)
            for (const std::string& l : t.lines)
                if (!l.empty()) {
                    int at_one = 0;
                    shape_text(font, ansi_to_utf8(l), m_scale, &at_one);
                    width = std::max(width, at_one);
                }
        rect.right = rect.left + width;
        rect.bottom = rect.top + total;
        return total;
    }
    if (m_record) record_draw_text(*this, text, rect, format);
    show_lines(*this, font, t, rect, format);
    return total;
}

// ---- Shapes and pictures ---------------------------------------------------------------------------

void DC::record_fill(const Rect& r, const Brush& b) {
    if (!m_record) return;
    DrawOp op;
    op.op = "FillRect";
    op.args = {double(r.left), double(r.top), double(r.right), double(r.bottom)};
    op.origin = m_viewport_origin - m_window_origin;
    op.color = b.style == BrushStyle::Null ? 0 : argb_of(b.color);
    m_record->add(std::move(op));
}

void DC::fill_rect(const Rect& r, const Brush& b) {
    record_fill(r, b);
    if (b.style == BrushStyle::Null || r.is_empty()) return;
    // cairo's fixed-point coordinates cannot hold far-off edges: hand it only the visible part.
    Rect d = r.offset(m_viewport_origin - m_window_origin).intersect(system_clip());
    if (d.is_empty()) return;
    if (fill_pixels(d, b.color)) return;
    CairoPtr cr(gdi_cairo(*this));
    if (!cr) return;
    set_source(cr.get(), b.color);
    pixel_rectangle(cr.get(), *this, d);
    cairo_fill(cr.get());
}

// An opaque colour on whole pixels, the commonest GDI call of all (every erase): the pixels are
// written straight into an image surface, the bytes cairo's fill would give, without the cost of
// a cairo context.
bool DC::fill_pixels(const Rect& device, ColorRef color) {
    std::vector<Rect> pixels;
    const Region parts = effective_clip().intersect(device);
    for (const Rect& part : parts.rects())
        pixels.push_back(to_device(part.offset(m_surface_offset.x, m_surface_offset.y), m_scale));
    return write_pixels(pixels, color);
}

Rect DC::device_pixels(const Rect& logical) const {
    return to_device(logical.offset(m_viewport_origin - m_window_origin + m_surface_offset), m_scale);
}

void DC::fill_device_pixels(const Rect& pixels, ColorRef color) {
    if (pixels.is_empty()) return;
    std::vector<Rect> parts;
    const Region clip = effective_clip();
    for (const Rect& c : clip.rects()) {
        const Rect q = to_device(c.offset(m_surface_offset.x, m_surface_offset.y), m_scale).intersect(pixels);
        if (!q.is_empty()) parts.push_back(q);
    }
    if (parts.empty() || write_pixels(parts, color)) return;
    if (!m_surface || cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) return;
    CairoPtr cr(cairo_create(m_surface));
    cairo_scale(cr.get(), 1 / m_scale, 1 / m_scale);
    set_source(cr.get(), color);
    for (const Rect& q : parts) cairo_rectangle(cr.get(), q.left, q.top, q.width(), q.height());
    cairo_fill(cr.get());
}

bool DC::write_pixels(const std::vector<Rect>& pixels, ColorRef color) {
    cairo_surface_t* s = m_surface;
    if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(s);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    if (!data) return false;
    const ColorRef c = resolve_color(color);
    const std::uint32_t px =
        0xFF000000u | std::uint32_t(red_of(c)) << 16 | std::uint32_t(green_of(c)) << 8 | blue_of(c);
    const int stride = cairo_image_surface_get_stride(s);
    const Rect whole{0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    Rect touched;
    for (const Rect& part : pixels) {
        const Rect q = part.intersect(whole);
        if (q.is_empty()) continue;
        // One row filled, the others copied from it: the copy runs at the memory's speed.
        auto* first = reinterpret_cast<std::uint32_t*>(data + std::size_t(q.top) * stride) + q.left;
        std::fill_n(first, q.width(), px);
        for (int y = q.top + 1; y < q.bottom; ++y)
            std::memcpy(reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride) + q.left, first,
                        std::size_t(q.width()) * 4);
        touched = touched.unite(q);
    }
    // cairo takes the rectangle in the surface's pixels, whatever its device scale.
    if (!touched.is_empty())
        cairo_surface_mark_dirty_rectangle(s, touched.left, touched.top, touched.width(), touched.height());
    return true;
}

void DC::frame_rect(const Rect& r, const Brush& b) {
    if (r.is_empty()) return;
    if (m_scale != 1.0) {
        // A one-pixel line stays one logical pixel wide, whole device pixels inside the edge.
        record_fill({r.left, r.top, r.right, r.top + 1}, b);
        record_fill({r.left, r.bottom - 1, r.right, r.bottom}, b);
        record_fill({r.left, r.top + 1, r.left + 1, r.bottom - 1}, b);
        record_fill({r.right - 1, r.top + 1, r.right, r.bottom - 1}, b);
        if (b.style == BrushStyle::Null) return;
        const Rect d = device_pixels(r);
        const int t = line_device_width(m_scale);
        fill_device_pixels({d.left, d.top, d.right, d.top + t}, b.color);
        fill_device_pixels({d.left, d.bottom - t, d.right, d.bottom}, b.color);
        fill_device_pixels({d.left, d.top + t, d.left + t, d.bottom - t}, b.color);
        fill_device_pixels({d.right - t, d.top + t, d.right, d.bottom - t}, b.color);
        return;
    }
    fill_rect({r.left, r.top, r.right, r.top + 1}, b);
    fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, b);
    fill_rect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, b);
    fill_rect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, b);
}

void DC::draw_focus_rect(const Rect& r, ColorRef c) {
    if (r.is_empty()) return;
    const Brush b = Brush::solid(c);
    if (m_scale != 1.0) {
        // The dots keep their logical spacing; each is a square of whole device pixels as thick
        // as a one-pixel line, inside the edge.
        const Rect d = device_pixels(r);
        const Point o = m_viewport_origin - m_window_origin + m_surface_offset;
        const int t = line_device_width(m_scale);
        for (int x = r.left; x < r.right; x += 2) {
            record_fill({x, r.top, x + 1, r.top + 1}, b);
            record_fill({x, r.bottom - 1, x + 1, r.bottom}, b);
            const int px = std::min(to_device(add_sat(x, o.x), m_scale), d.right - t);
            fill_device_pixels({px, d.top, px + t, d.top + t}, c);
            fill_device_pixels({px, d.bottom - t, px + t, d.bottom}, c);
        }
        for (int y = r.top; y < r.bottom; y += 2) {
            record_fill({r.left, y, r.left + 1, y + 1}, b);
            record_fill({r.right - 1, y, r.right, y + 1}, b);
            const int py = std::min(to_device(add_sat(y, o.y), m_scale), d.bottom - t);
            fill_device_pixels({d.left, py, d.left + t, py + t}, c);
            fill_device_pixels({d.right - t, py, d.right, py + t}, c);
        }
        return;
    }
    for (int x = r.left; x < r.right; x += 2) {
        fill_rect({x, r.top, x + 1, r.top + 1}, b);
        fill_rect({x, r.bottom - 1, x + 1, r.bottom}, b);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        fill_rect({r.left, y, r.left + 1, y + 1}, b);
        fill_rect({r.right - 1, y, r.right, y + 1}, b);
    }
}

void DC::rectangle(const Rect& r) {
    if (m_record) {
        DrawOp op;
        op.op = "Rectangle";
        op.args = {double(r.left), double(r.top), double(r.right), double(r.bottom)};
        op.origin = m_viewport_origin - m_window_origin;
        op.color = m_pen.style == PenStyle::Null ? 0 : argb_of(m_pen.color);
        op.colors = {m_brush.style == BrushStyle::Null ? 0u : argb_of(m_brush.color)};
        op.width = m_pen.style == PenStyle::Null ? 0 : m_pen.width;
        m_record->add(std::move(op));
    }
    CairoPtr cr(gdi_cairo(*this));
    if (!cr) return;
    Rect d = r.offset(m_viewport_origin - m_window_origin);
    // Edges beyond the surface (with room for the pen) are invisible; cut them off so that cairo's
    // fixed-point coordinates can hold what is left.
    const Rect reach = system_clip().inflate(m_pen.width + 2, m_pen.width + 2);
    d = {std::max(d.left, reach.left), std::max(d.top, reach.top), std::min(d.right, reach.right),
         std::min(d.bottom, reach.bottom)};
    if (m_scale != 1.0) {
        rectangle_pixels(cr.get(), d);
        return;
    }
    if (m_pen.style == PenStyle::Null) {
        // Without a pen GDI fills one pixel less to the right and below.
        d.right -= 1;
        d.bottom -= 1;
        if (m_brush.style != BrushStyle::Null && !d.is_empty()) {
            set_source(cr.get(), m_brush.color);
            cairo_rectangle(cr.get(), d.left, d.top, d.width(), d.height());
            cairo_fill(cr.get());
        }
        return;
    }
    int w = std::max(1, m_pen.width);
    Rect inner = d.inflate(-w, -w);
    if (m_brush.style != BrushStyle::Null && !inner.is_empty()) {
        set_source(cr.get(), m_brush.color);
        cairo_rectangle(cr.get(), inner.left, inner.top, inner.width(), inner.height());
        cairo_fill(cr.get());
    }
    if (d.is_empty()) return;
    set_source(cr.get(), m_pen.color);
    cairo_rectangle(cr.get(), d.left, d.top, d.width(), d.height());
    if (!inner.is_empty()) cairo_rectangle(cr.get(), inner.left, inner.top, inner.width(), inner.height());
    cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr.get());
}

// Rectangle at a scale, in the surface's pixels: the edges where fills put them, a pen of one
// pixel one logical pixel wide (⌈F⌉ device pixels), a wider one its width times F.
void DC::rectangle_pixels(cairo_t* cr, Rect d) const {
    const Point off = m_surface_offset;
    cairo_identity_matrix(cr);
    cairo_scale(cr, 1 / m_scale, 1 / m_scale);
    auto add = [cr](const Rect& q) { cairo_rectangle(cr, q.left, q.top, q.width(), q.height()); };
    if (m_pen.style == PenStyle::Null) {
        d.right -= 1;
        d.bottom -= 1;
        if (m_brush.style != BrushStyle::Null && !d.is_empty()) {
            set_source(cr, m_brush.color);
            add(to_device(d.offset(off), m_scale));
            cairo_fill(cr);
        }
        return;
    }
    if (d.is_empty()) return;
    const int w = std::max(1, m_pen.width);
    const int t = w == 1 ? line_device_width(m_scale) : int(std::lround(w * m_scale));
    const Rect outer = to_device(d.offset(off), m_scale);
    const Rect inner = outer.inflate(-t, -t);
    if (m_brush.style != BrushStyle::Null && !inner.is_empty()) {
        set_source(cr, m_brush.color);
        add(inner);
        cairo_fill(cr);
    }
    set_source(cr, m_pen.color);
    add(outer);
    if (!inner.is_empty()) add(inner);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

bool DC::bit_blt(int x, int y, int w, int h, const DC& src, int sx, int sy, std::uint32_t rop) {
    if (m_record) {
        DrawOp op;
        op.op = "BitBlt";
        op.args = {double(x), double(y), double(w), double(h), double(sx), double(sy)};
        op.origin = m_viewport_origin - m_window_origin;
        m_record->add(std::move(op));
    }
    if (rop != SRCCOPY || w <= 0 || h <= 0 || !src.surface()) return false;
    CairoPtr cr(gdi_cairo(*this));
    if (!cr) return true;
    Point d = logical_to_device({x, y});
    Point s = src.logical_to_device({sx, sy}) + src.surface_offset();
    cairo_surface_t* source = src.surface();
    cairo_surface_t* copy = nullptr;
    if (source == m_surface) {
        // Copying within one surface: take the source pixels first.
        copy = create_scaled_image(w, h, surface_scale(source));
        cairo_t* c = cairo_create(copy);
        cairo_set_source_surface(c, source, -s.x, -s.y);
        cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
        cairo_paint(c);
        cairo_destroy(c);
        source = copy;
        s = {0, 0};
    }
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), source, d.x - s.x, d.y - s.y);
    // Pixels of one scale copied as they are, even where the scale puts them off the grid by a
    // fraction of a pixel.
    if (surface_scale(source) == m_scale) cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
    pixel_rectangle(cr.get(), *this, Rect::from_xywh(d.x, d.y, w, h));
    cairo_fill(cr.get());
    if (copy) cairo_surface_destroy(copy);
    return true;
}

bool DC::draw_icon_ex(int x, int y, const Icon& icon, int w, int h, unsigned flags) {
    if (w <= 0) w = icon.width;
    if (h <= 0) h = icon.height;
    if (m_record) {
        DrawOp op;
        op.op = "DrawIconEx";
        op.args = {double(x), double(y), double(w), double(h)};
        op.origin = m_viewport_origin - m_window_origin;
        op.flags = flags;
        m_record->add(std::move(op));
    }
    if (icon.is_null() || icon.pixels.size() < std::size_t(icon.width) * std::size_t(icon.height)) return false;
    CairoPtr cr(gdi_cairo(*this));
    if (!cr) return true;
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon.width, icon.height);
    unsigned char* data = cairo_image_surface_get_data(img);
    int stride = cairo_image_surface_get_stride(img);
    if (!data) {
        cairo_surface_destroy(img);
        return false;
    }
    for (int row = 0; row < icon.height; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(row) * stride);
        for (int col = 0; col < icon.width; ++col) {
            std::uint32_t p = icon.pixels[std::size_t(row) * icon.width + col];
            std::uint32_t a = p >> 24;
            if ((flags & DI_IMAGE) && !(flags & DI_MASK)) a = 255; // the image without its mask
            auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            out[col] = (a << 24) | (pm((p >> 16) & 0xFF) << 16) | (pm((p >> 8) & 0xFF) << 8) | pm(p & 0xFF);
        }
    }
    cairo_surface_mark_dirty(img);
    Point d = logical_to_device({x, y});
    cairo_translate(cr.get(), d.x, d.y);
    cairo_scale(cr.get(), double(w) / icon.width, double(h) / icon.height);
    cairo_set_source_surface(cr.get(), img, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr.get(), 0, 0, icon.width, icon.height);
    cairo_fill(cr.get());
    cairo_surface_destroy(img);
    return true;
}

std::uint32_t DC::pixel(int x, int y) const {
    Size s = surface_size();
    int px = add_sat(x, m_surface_offset.x);
    int py = add_sat(y, m_surface_offset.y);
    if (px < 0 || py < 0 || px >= s.cx || py >= s.cy) return 0;
    if (m_scale != 1.0) {
        // The device pixel under the logical pixel's centre.
        px = std::min(int(std::floor((px + 0.5) * m_scale)), cairo_image_surface_get_width(m_surface) - 1);
        py = std::min(int(std::floor((py + 0.5) * m_scale)), cairo_image_surface_get_height(m_surface) - 1);
    }
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    if (!data) return 0;
    std::uint32_t p;
    std::memcpy(&p, data + std::ptrdiff_t(py) * cairo_image_surface_get_stride(m_surface) + std::ptrdiff_t(px) * 4, 4);
    std::uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

DpiSetting dpi_setting(const char* value) {
    DpiSetting setting;
    if (!value || !*value) return setting;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(value, &end, 10);
    const std::string shown = std::string("RYX_DPI=") + value;
    if (end == value || *end != '\0' || errno == ERANGE)
        setting.warning = shown + " is not a whole number; using " + std::to_string(default_dpi);
    else if (n < min_dpi || n > max_dpi)
        setting.warning = shown + " is outside " + std::to_string(min_dpi) + " to " + std::to_string(max_dpi) +
                          "; using " + std::to_string(default_dpi);
    else
        setting.dpi = int(n);
    return setting;
}

int screen_dpi() {
    static const int dpi = [] {
        const DpiSetting setting = dpi_setting(std::getenv("RYX_DPI"));
        if (!setting.warning.empty()) std::fprintf(stderr, "gdipcalendar: %s\n", setting.warning.c_str());
        return setting.dpi;
    }();
    return dpi;
}

} // namespace platform
