// GDI+ font families, fonts, string formats and strings.

#include "platform/FontData.h"
#include "platform/GdiplusInternal.h"
#include "platform/Scale.h"
#include "platform/TextCache.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace Gdiplus {

GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection*, GpFontFamily** family) {
    if (!family) return InvalidParameter;
    *family = nullptr;
    if (!name) return InvalidParameter;
    std::string utf8 = detail::utf16_to_utf8(name, -1);
    if (!platform::family_known(utf8)) return FontFamilyNotFound;
    *family = new GpFontFamily{utf8, platform::resolve_family(utf8)};
    return Ok;
}

GpStatus GdipDeleteFontFamily(GpFontFamily* family) {
    if (!family) return InvalidParameter;
    delete family;
    return Ok;
}

GpStatus GdipCreateFont(const GpFontFamily* family, REAL size, INT style, GpUnit unit, GpFont** font) {
    if (!font) return InvalidParameter;
    *font = nullptr;
    if (!family || !std::isfinite(size) || size <= 0 || style < 0 || style > 15) return InvalidParameter;
    double dpi = platform::screen_dpi();
    double px = size;
    switch (unit) {
    case UnitWorld:
    case UnitPixel: break;
    case UnitPoint: px = size * dpi / 72.0; break;
    case UnitInch: px = size * dpi; break;
    case UnitDocument: px = size * dpi / 300.0; break;
    case UnitMillimeter: px = size * dpi / 25.4; break;
    default: return InvalidParameter;
    }
    // Far beyond any surface; pango and FreeType cannot size glyphs much larger.
    constexpr double kMaxPixels = 16384;
    if (!(px <= kMaxPixels)) return InvalidParameter;
    auto* f = new GpFont;
    f->family = family->family;
    f->size = REAL(px);
    f->style = style;
    f->data = platform::font_for_em(family->name, px, style); // the asked-for face keeps its cell
    *font = f;
    return Ok;
}

GpStatus GdipDeleteFont(GpFont* font) {
    if (!font) return InvalidParameter;
    delete font;
    return Ok;
}

GpStatus GdipCreateStringFormat(INT flags, LANGID, GpStringFormat** format) {
    if (!format) return InvalidParameter;
    auto* f = new GpStringFormat;
    f->flags = flags;
    *format = f;
    return Ok;
}

GpStatus GdipDeleteStringFormat(GpStringFormat* format) {
    if (!format) return InvalidParameter;
    delete format;
    return Ok;
}

GpStatus GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) {
    if (!format || align < StringAlignmentNear || align > StringAlignmentFar) return InvalidParameter;
    format->align = align;
    return Ok;
}

GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align) {
    if (!format || align < StringAlignmentNear || align > StringAlignmentFar) return InvalidParameter;
    format->line_align = align;
    return Ok;
}

namespace {

double offset_for(StringAlignment align, double room, double size) {
    switch (align) {
    case StringAlignmentCenter: return (room - size) / 2;
    case StringAlignmentFar: return room - size;
    default: return 0;
    }
}

// GDI+ lays a line out with a sixth of the em of space before and after it (room for glyphs
// that overhang their advance), so text placed at a point starts that far to its right, and a
// measured box is that much wider on each side.
constexpr double kLinePaddingEms = 1.0 / 6.0;

// The text laid out for a rectangle: the cached single line when it fits, or a layout of its
// own when it has line breaks or must wrap. Owns that layout when it made one. On a surface of
// screen scale F a single line is laid out for the device pixels (the layout's units are then
// device pixels, scale() is F), unless it would no longer fit the rectangle its 1x layout fits:
// a text does not wrap or get cut at a scale where it does not at 1x. Lines that break or wrap
// keep the 1x layout, which decides where they break.
class PlacedText {
public:
    PlacedText(const GpFont& font, const std::string& utf8, const GpRectF& rect, const GpStringFormat* format,
               double f) {
        StringAlignment align = format ? format->align : StringAlignmentNear;
        StringAlignment line_align = format ? format->line_align : StringAlignmentNear;
        const double pad = font.size * kLinePaddingEms;
        bool breaks = utf8.find_first_of("\r\n") != std::string::npos;
        int width_at_one = 0;
        const platform::ShapedText* shaped = &platform::shape_text(*font.data, utf8, f, &width_at_one);
        bool wraps = rect.Width > 0 && width_at_one + 2 * pad > rect.Width;
        if (f != 1.0) {
            if (!breaks && !wraps && !(rect.Width > 0 && shaped->width / f + 2 * pad > rect.Width))
                m_scale = f;
            else
                shaped = &platform::shape_text(*font.data, utf8); // the 1x layout; the one above may be gone
        }
        m_layout = shaped->layout;
        if (breaks || wraps) {
            m_own = pango_layout_copy(shaped->layout);
            m_layout = m_own;
            pango_layout_set_single_paragraph_mode(m_own, FALSE);
            if (rect.Width > 0) {
                double room = std::max(1.0, rect.Width - 2 * pad);
                pango_layout_set_width(m_own, int(room * PANGO_SCALE));
                pango_layout_set_wrap(m_own, PANGO_WRAP_WORD_CHAR);
            }
            pango_layout_set_alignment(m_own, align == StringAlignmentCenter ? PANGO_ALIGN_CENTER
                                              : align == StringAlignmentFar  ? PANGO_ALIGN_RIGHT
                                                                             : PANGO_ALIGN_LEFT);
        }
        PangoRectangle logical;
        pango_layout_get_extents(m_layout, nullptr, &logical);
        const double unit = PANGO_SCALE * m_scale; // layout units in a logical pixel
        m_width = double(logical.width) / unit + 2 * pad;
        // A face that keeps its Windows cell has its baseline lower than the stand-in puts it.
        m_shift = font.data->baseline_shift();
        m_height = double(logical.height) / unit + m_shift;
        m_baseline = double(pango_layout_get_baseline(m_layout)) / unit;
        double lx = double(logical.x) / unit;
        if (m_own && rect.Width > 0) {
            m_x = rect.X + pad; // pango aligns the lines inside the width
            m_box_x = m_x + lx - pad;
        } else {
            m_box_x = rect.X + offset_for(align, rect.Width, m_width);
            m_x = m_box_x + pad - lx;
        }
        m_y = rect.Y + offset_for(line_align, rect.Height, m_height);
    }
    ~PlacedText() {
        if (m_own) g_object_unref(m_own);
    }
    PlacedText(const PlacedText&) = delete;
    PlacedText& operator=(const PlacedText&) = delete;

    PangoLayout* layout() const { return m_layout; }
    double scale() const { return m_scale; } // device pixels a layout unit's pixel stands for
    double x() const { return m_x; }         // where the layout's origin goes
    double y() const { return m_y + m_shift; }
    double baseline() const { return m_baseline; } // below y(), in logical pixels
    GpRectF box() const { return {REAL(m_box_x), REAL(m_y), REAL(m_width), REAL(m_height)}; }

private:
    PangoLayout* m_layout = nullptr;
    PangoLayout* m_own = nullptr;
    double m_scale = 1.0;
    double m_x = 0, m_y = 0, m_box_x = 0, m_width = 0, m_height = 0, m_shift = 0, m_baseline = 0;
};

// How far to move the text so that, drawn upright, its first baseline lies on a pixel edge.
// Text put at a whole-pixel position would otherwise sit half a pixel below the same text from
// TextOut and have its baseline smeared over two rows; a baseline already on an edge stays.
double baseline_snap(cairo_t* cr, const PlacedText& placed) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || !(m.yy > 0)) return 0;
    double x = placed.x();
    double y = placed.y() + placed.baseline();
    cairo_user_to_device(cr, &x, &y);
    double edge = std::ceil(y - 0.5);
    return (edge - y) / m.yy;
}

// A line laid out for the device pixels of a surface of scale f, its baseline's start put on
// the device pixel nearest to where it falls when drawn upright, as its advances are whole
// device pixels.
void show_device_line(cairo_t* cr, const PlacedText& placed) {
    const double f = placed.scale();
    double x = placed.x(), y = placed.y() + placed.baseline();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double dx = 0, dy = 0;
    if (m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0) {
        double px = x, py = y;
        cairo_user_to_device(cr, &px, &py); // in the surface's logical pixels
        px *= f;
        py *= f;
        dx = (std::round(px) - px) / f / m.xx;
        dy = (std::ceil(py - 0.5) - py) / f / m.yy;
    }
    cairo_translate(cr, x + dx, y + dy);
    cairo_scale(cr, 1 / f, 1 / f);
    cairo_move_to(cr, 0, -double(pango_layout_get_baseline(placed.layout())) / PANGO_SCALE);
    pango_cairo_show_layout(cr, placed.layout());
}

double scale_of(const GpGraphics* g) { return g->cr ? platform::surface_scale(cairo_get_target(g->cr)) : 1.0; }

bool valid_rect(const GpRectF* r) {
    return r && std::isfinite(r->X) && std::isfinite(r->Y) && std::isfinite(r->Width) && std::isfinite(r->Height) &&
           r->Width >= 0 && r->Height >= 0;
}

} // namespace

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font, const GpRectF* layout,
                        const GpStringFormat* format, const GpBrush* brush) {
    if (!graphics || !text || !font || !font->data || !valid_rect(layout) || !brush) return InvalidParameter;
    std::string utf8 = detail::utf16_to_utf8(text, length);
    if (utf8.empty()) return Ok;
    PlacedText placed(*font, utf8, *layout, format, scale_of(graphics));
    if (platform::DrawRecord* rec = detail::record_of(graphics)) {
        platform::DrawOp op = detail::make_op(graphics, "GdipDrawString");
        GpRectF b = placed.box();
        op.args = {layout->X, layout->Y, layout->Width, layout->Height, b.X, b.Y, b.Width, b.Height};
        op.text = utf8;
        op.font = font->family;
        op.font_size = font->size;
        op.flags = format ? unsigned(format->align) | (unsigned(format->line_align) << 8) : 0;
        detail::describe_brush(brush, op);
        rec->add(std::move(op));
    }
    detail::prepare(graphics);
    cairo_t* cr = graphics->cr;
    cairo_save(cr);
    if (layout->Width > 0 && layout->Height > 0) {
        cairo_rectangle(cr, layout->X, layout->Y, layout->Width, layout->Height);
        cairo_clip(cr);
    }
    if (detail::set_brush_source(cr, brush)) {
        if (placed.scale() != 1.0) {
            show_device_line(cr, placed);
        } else {
            cairo_move_to(cr, placed.x(), placed.y() + baseline_snap(cr, placed));
            pango_cairo_show_layout(cr, placed.layout());
        }
    }
    cairo_restore(cr);
    return Ok;
}

GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                           const GpRectF* layout, const GpStringFormat* format, GpRectF* bounds) {
    if (!graphics || !text || !font || !font->data || !valid_rect(layout) || !bounds) return InvalidParameter;
    std::string utf8 = detail::utf16_to_utf8(text, length);
    if (utf8.empty()) {
        *bounds = {layout->X, layout->Y, 0, 0};
        return Ok;
    }
    PlacedText placed(*font, utf8, *layout, format, scale_of(graphics));
    *bounds = placed.box();
    return Ok;
}

} // namespace Gdiplus
