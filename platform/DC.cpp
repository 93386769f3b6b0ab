#include "platform/DC.h"

#include "platform/CodePage.h"
#include "platform/DrawRecord.h"
#include "platform/FontData.h"
#include "platform/TextCache.h"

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

// A cairo context in device coordinates of the DC, clipped to its effective clip and to the
// device rectangle `bound` when one is given; null when nothing may be drawn. GDI draws without
// anti-aliasing.
cairo_t* gdi_cairo(const DC& dc, std::optional<Rect> bound = {}) {
    Region clip = bound ? dc.effective_clip().intersect(*bound) : dc.effective_clip();
    if (clip.is_empty() || !dc.surface() || cairo_surface_status(dc.surface()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_t* cr = cairo_create(dc.surface());
    Point off = dc.surface_offset();
    cairo_translate(cr, off.x, off.y);
    for (const Rect& r : clip.rects()) cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    return cr;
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
        cairo_rectangle(cr, x, y, shaped.width, tm.height);
        cairo_fill(cr);
    }
    set_source(cr, dc.text_color());
    // Glyphs are not cut at the cell: GDI draws the whole glyph, and the stand-in faces reach a
    // little further below the baseline than the Windows faces whose cells they take (an
    // underscore would vanish).
    cairo_move_to(cr, x, double(y) + tm.ascent - shaped.baseline);
    pango_cairo_show_layout(cr, shaped.layout);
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
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, width), std::max(0, height));
    auto dc = std::make_unique<DC>(s);
    cairo_surface_destroy(s);
    return dc;
}

DC::DC(cairo_surface_t* surface, Point surface_offset, std::optional<Rect> system_clip)
    : m_surface(surface ? cairo_surface_reference(surface) : nullptr), m_surface_offset(surface_offset),
      m_system_clip(system_clip) {}

DC::~DC() {
    if (m_surface) cairo_surface_destroy(m_surface);
}

Size DC::surface_size() const {
    if (!m_surface || cairo_surface_get_type(m_surface) != CAIRO_SURFACE_TYPE_IMAGE) return {};
    return {cairo_image_surface_get_width(m_surface), cairo_image_surface_get_height(m_surface)};
}

Rect DC::system_clip() const {
    Size s = surface_size();
    Rect surface_rect = Rect{0, 0, s.cx, s.cy}.offset(-m_surface_offset.x, -m_surface_offset.y);
    return m_system_clip ? m_system_clip->intersect(surface_rect) : surface_rect;
}

cairo_t* DC::create_cairo() const {
    cairo_t* cr = cairo_create(m_surface ? m_surface : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
    if (!m_surface) cairo_surface_destroy(cairo_get_target(cr));
    Region clip = effective_clip();
    cairo_translate(cr, m_surface_offset.x, m_surface_offset.y);
    for (const Rect& r : clip.rects()) cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr); // an empty clip region leaves nothing drawable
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
    show_text(cr.get(), *this, font, shape_text(font, utf8), d.x, d.y);
    return true;
}

Size DC::text_extent(std::string_view ansi) const {
    const FontData& font = font_of(*this);
    int w = ansi.empty() ? 0 : width_of(font, ansi);
    return {w, font.metrics().height};
}

TextMetrics DC::text_metrics() const { return font_of(*this).metrics(); }

namespace {

// The lines of a DrawText and their widths, laid out for a rectangle of the given width.
struct TextLines {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int max_width = 0;
};

// One line for DT_SINGLELINE; else one per paragraph, broken at words to the width with
// DT_WORDBREAK.
TextLines lay_out_lines(const FontData& font, const std::string& text, int width, unsigned format) {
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
        t.widths.push_back(l.empty() ? 0 : width_of(font, l));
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

void show_lines(const DC& dc, const FontData& font, const TextLines& t, const Rect& rect, unsigned format) {
    const int line_height = font.metrics().height;
    std::optional<Rect> bound;
    if (!(format & DT_NOCLIP)) bound = rect.offset(dc.viewport_origin() - dc.window_origin());
    CairoPtr cr(gdi_cairo(dc, bound));
    if (!cr) return;
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_DEFAULT);
    int y = first_line_top(rect, format, line_height);
    for (std::size_t i = 0; i < t.lines.size(); ++i, y += line_height) {
        if (t.lines[i].empty()) continue;
        const Point d = dc.logical_to_device({line_left(rect, format, t.widths[i]), y});
        show_text(cr.get(), dc, font, shape_text(font, ansi_to_utf8(t.lines[i])), d.x, d.y);
    }
}

} // namespace

int DC::draw_text(std::string_view ansi, Rect& rect, unsigned format) {
    const FontData& font = font_of(*this);
    const std::string text = (format & DT_NOPREFIX) ? std::string(ansi) : strip_prefixes(ansi);
    const TextLines t = lay_out_lines(font, text, rect.width(), format);
    const int total = font.metrics().height * int(t.lines.size());
    if (format & DT_CALCRECT) {
        rect.right = rect.left + t.max_width;
        rect.bottom = rect.top + total;
        return total;
    }
    if (m_record) record_draw_text(*this, text, rect, format);
    show_lines(*this, font, t, rect, format);
    return total;
}

// ---- Shapes and pictures ---------------------------------------------------------------------------

void DC::fill_rect(const Rect& r, const Brush& b) {
    if (m_record) {
        DrawOp op;
        op.op = "FillRect";
        op.args = {double(r.left), double(r.top), double(r.right), double(r.bottom)};
        op.origin = m_viewport_origin - m_window_origin;
        op.color = b.style == BrushStyle::Null ? 0 : argb_of(b.color);
        m_record->add(std::move(op));
    }
    if (b.style == BrushStyle::Null || r.is_empty()) return;
    // cairo's fixed-point coordinates cannot hold far-off edges: hand it only the visible part.
    Rect d = r.offset(m_viewport_origin - m_window_origin).intersect(system_clip());
    if (d.is_empty()) return;
    if (fill_pixels(d, b.color)) return;
    CairoPtr cr(gdi_cairo(*this));
    if (!cr) return;
    set_source(cr.get(), b.color);
    cairo_rectangle(cr.get(), d.left, d.top, d.width(), d.height());
    cairo_fill(cr.get());
}

// An opaque colour on whole pixels, the commonest GDI call of all (every erase): the pixels are
// written straight into an image surface, the bytes cairo's fill would give, without the cost of
// a cairo context.
bool DC::fill_pixels(const Rect& device, ColorRef color) {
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
    Rect touched;
    const Region parts = effective_clip().intersect(device);
    for (const Rect& part : parts.rects()) {
        const Rect q = part.offset(m_surface_offset.x, m_surface_offset.y);
        // One row filled, the others copied from it: the copy runs at the memory's speed.
        auto* first = reinterpret_cast<std::uint32_t*>(data + std::size_t(q.top) * stride) + q.left;
        std::fill_n(first, q.width(), px);
        for (int y = q.top + 1; y < q.bottom; ++y)
            std::memcpy(reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride) + q.left, first,
                        std::size_t(q.width()) * 4);
        touched = touched.unite(q);
    }
    if (!touched.is_empty())
        cairo_surface_mark_dirty_rectangle(s, touched.left, touched.top, touched.width(), touched.height());
    return true;
}

void DC::frame_rect(const Rect& r, const Brush& b) {
    if (r.is_empty()) return;
    fill_rect({r.left, r.top, r.right, r.top + 1}, b);
    fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, b);
    fill_rect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, b);
    fill_rect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, b);
}

void DC::draw_focus_rect(const Rect& r, ColorRef c) {
    if (r.is_empty()) return;
    const Brush b = Brush::solid(c);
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
        copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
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
    cairo_rectangle(cr.get(), d.x, d.y, w, h);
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
