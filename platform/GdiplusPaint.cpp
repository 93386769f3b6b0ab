// GDI+ pens, brushes, paths and shapes.

#include "platform/GdiplusInternal.h"
#include "platform/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Gdiplus {

namespace {

bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

void set_argb(cairo_t* cr, ARGB c) {
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          (c >> 24) / 255.0);
}

bool valid_cap(LineCap cap) {
    return (cap >= LineCapFlat && cap <= LineCapTriangle) || (cap >= LineCapNoAnchor && cap <= LineCapArrowAnchor);
}

double pen_width(const GpPen* pen) { return pen->width > 0 ? pen->width : 1.0; }

// One end's cap at p, the line arriving from the direction d (unit vector pointing outwards).
void draw_cap(cairo_t* cr, LineCap cap, double px, double py, double dx, double dy, double w) {
    double nx = -dy, ny = dx; // normal
    double h = w / 2;
    switch (cap) {
    case LineCapRound: cairo_arc(cr, px, py, h, 0, 2 * M_PI); break;
    case LineCapSquare:
        cairo_move_to(cr, px + nx * h, py + ny * h);
        cairo_line_to(cr, px + nx * h + dx * h, py + ny * h + dy * h);
        cairo_line_to(cr, px - nx * h + dx * h, py - ny * h + dy * h);
        cairo_line_to(cr, px - nx * h, py - ny * h);
        break;
    case LineCapTriangle:
        cairo_move_to(cr, px + nx * h, py + ny * h);
        cairo_line_to(cr, px + dx * h, py + dy * h);
        cairo_line_to(cr, px - nx * h, py - ny * h);
        break;
    // Anchors are wider than the pen: twice its width across.
    case LineCapRoundAnchor: cairo_arc(cr, px, py, w, 0, 2 * M_PI); break;
    case LineCapSquareAnchor: cairo_rectangle(cr, px - w, py - w, 2 * w, 2 * w); break;
    case LineCapDiamondAnchor:
        cairo_move_to(cr, px + dx * w, py + dy * w);
        cairo_line_to(cr, px + nx * w, py + ny * w);
        cairo_line_to(cr, px - dx * w, py - dy * w);
        cairo_line_to(cr, px - nx * w, py - ny * w);
        break;
    case LineCapArrowAnchor: // the tip on the end point, the head reaching back along the line
        cairo_move_to(cr, px, py);
        cairo_line_to(cr, px - dx * 2 * w + nx * w, py - dy * 2 * w + ny * w);
        cairo_line_to(cr, px - dx * 2 * w - nx * w, py - dy * 2 * w - ny * w);
        break;
    default: return;
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

cairo_line_cap_t cairo_cap(LineCap cap) {
    switch (cap) {
    case LineCapRound: return CAIRO_LINE_CAP_ROUND;
    case LineCapSquare: return CAIRO_LINE_CAP_SQUARE;
    default: return CAIRO_LINE_CAP_BUTT;
    }
}

bool plain_cap(LineCap cap) { return cap == LineCapFlat || cap == LineCapRound || cap == LineCapSquare; }

void record_pen(platform::DrawOp& op, const GpPen* pen) {
    op.color = pen->color;
    op.width = pen->width;
    op.start_cap = pen->start_cap;
    op.end_cap = pen->end_cap;
}

GpStatus new_figure_item(GpPath* path, const GpPathItem& item) {
    if (path->figures.empty() || path->figures.back().closed) path->figures.emplace_back();
    path->figures.back().items.push_back(item);
    return Ok;
}

// Fills (with the brush) or strokes (with the pen) a path on the graphics, recording the call
// under its name with its arguments (and the path's figures when the call took a path).
GpStatus paint_shape(GpGraphics* g, const GpBrush* brush, const GpPen* pen, const char* name,
                     std::initializer_list<double> args, const GpPath& path, bool describe_path) {
    if (!g || (!brush && !pen) || !finite(args)) return InvalidParameter;
    if (platform::DrawRecord* rec = detail::record_of(g)) {
        platform::DrawOp op = detail::make_op(g, name);
        op.args = args;
        if (describe_path) op.shape = detail::describe(path);
        if (pen)
            record_pen(op, pen);
        else
            detail::describe_brush(brush, op);
        rec->add(std::move(op));
    }
    detail::prepare(g);
    if (pen)
        detail::set_pen(g->cr, pen);
    else if (!detail::set_brush_source(g->cr, brush))
        return InvalidParameter;
    detail::paint_path(g, path, pen);
    return Ok;
}

GpStatus fill_shape(GpGraphics* g, const GpBrush* brush, const char* name, std::initializer_list<double> args,
                    const GpPath& path, bool describe_path) {
    if (!brush) return InvalidParameter;
    return paint_shape(g, brush, nullptr, name, args, path, describe_path);
}

GpStatus stroke_shape(GpGraphics* g, const GpPen* pen, const char* name, std::initializer_list<double> args,
                      const GpPath& path, bool describe_path) {
    if (!pen) return InvalidParameter;
    return paint_shape(g, nullptr, pen, name, args, path, describe_path);
}

GpPath arc_path(double x, double y, double w, double h, double start, double sweep, bool closed) {
    GpPath p;
    GpFigure fig;
    GpPathItem item;
    item.kind = GpPathItem::Kind::Arc;
    REAL a[6] = {REAL(x), REAL(y), REAL(w), REAL(h), REAL(start), REAL(sweep)};
    std::copy(a, a + 6, item.a);
    fig.items.push_back(item);
    fig.closed = closed;
    p.figures.push_back(fig);
    return p;
}

GpPath rect_path(double x, double y, double w, double h) {
    GpPath p;
    GdipAddPathRectangle(&p, REAL(x), REAL(y), REAL(w), REAL(h));
    return p;
}

} // namespace

// ---- Pens ------------------------------------------------------------------------------------

GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) {
    if (!pen) return InvalidParameter;
    *pen = nullptr;
    if (!std::isfinite(width) || width < 0 || (unit != UnitWorld && unit != UnitPixel)) return InvalidParameter;
    *pen = new GpPen{color, width, LineCapFlat, LineCapFlat};
    return Ok;
}

GpStatus GdipDeletePen(GpPen* pen) {
    if (!pen) return InvalidParameter;
    delete pen;
    return Ok;
}

GpStatus GdipSetPenWidth(GpPen* pen, REAL width) {
    if (!pen || !std::isfinite(width) || width < 0) return InvalidParameter;
    pen->width = width;
    return Ok;
}

GpStatus GdipSetPenColor(GpPen* pen, ARGB color) {
    if (!pen) return InvalidParameter;
    pen->color = color;
    return Ok;
}

GpStatus GdipSetPenStartCap(GpPen* pen, LineCap cap) {
    if (!pen || !valid_cap(cap)) return InvalidParameter;
    pen->start_cap = cap;
    return Ok;
}

GpStatus GdipSetPenEndCap(GpPen* pen, LineCap cap) {
    if (!pen || !valid_cap(cap)) return InvalidParameter;
    pen->end_cap = cap;
    return Ok;
}

// ---- Brushes ---------------------------------------------------------------------------------

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
    if (!brush) return InvalidParameter;
    auto* b = new GpSolidFill;
    b->color = color;
    *brush = b;
    return Ok;
}

namespace {

// The gradient line of a rectangle at an angle: through the centre, from the side where the
// first colour lies to the opposite one, long enough that both corners at its ends get the
// pure colours.
GpStatus make_gradient(double x, double y, double w, double h, ARGB c1, ARGB c2, double angle, GpWrapMode wrap,
                       GpLineGradient** brush) {
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    if (!finite({x, y, w, h, angle}) || w <= 0 || h <= 0 || wrap < WrapModeTile || wrap > WrapModeClamp)
        return InvalidParameter;
    double a = angle * M_PI / 180.0;
    double dx = std::cos(a), dy = std::sin(a);
    if (std::fabs(dx) < 1e-12) dx = 0;
    if (std::fabs(dy) < 1e-12) dy = 0;
    double half = (std::fabs(w * dx) + std::fabs(h * dy)) / 2;
    double cx = x + w / 2, cy = y + h / 2;
    auto* b = new GpLineGradient;
    b->start = {REAL(cx - dx * half), REAL(cy - dy * half)};
    b->end = {REAL(cx + dx * half), REAL(cy + dy * half)};
    b->colors = {c1, c2};
    b->positions = {0.0f, 1.0f};
    b->wrap = wrap;
    *brush = b;
    return Ok;
}

double mode_angle(LinearGradientMode mode) {
    switch (mode) {
    case LinearGradientModeVertical: return 90;
    case LinearGradientModeForwardDiagonal: return 45;
    case LinearGradientModeBackwardDiagonal: return 135;
    default: return 0;
    }
}

} // namespace

GpStatus GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                     GpWrapMode wrap, GpLineGradient** brush) {
    if (!rect || mode < LinearGradientModeHorizontal || mode > LinearGradientModeBackwardDiagonal) {
        if (brush) *brush = nullptr;
        return InvalidParameter;
    }
    return make_gradient(rect->X, rect->Y, rect->Width, rect->Height, color1, color2, mode_angle(mode), wrap, brush);
}

GpStatus GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                      GpWrapMode wrap, GpLineGradient** brush) {
    if (!rect) {
        if (brush) *brush = nullptr;
        return InvalidParameter;
    }
    GpRectF r{REAL(rect->X), REAL(rect->Y), REAL(rect->Width), REAL(rect->Height)};
    return GdipCreateLineBrushFromRect(&r, color1, color2, mode, wrap, brush);
}

GpStatus GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB color1, ARGB color2, REAL angle, BOOL,
                                               GpWrapMode wrap, GpLineGradient** brush) {
    if (!rect) {
        if (brush) *brush = nullptr;
        return InvalidParameter;
    }
    return make_gradient(rect->X, rect->Y, rect->Width, rect->Height, color1, color2, angle, wrap, brush);
}

GpStatus GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colors, const REAL* positions, INT count) {
    if (!brush || !colors || !positions || count < 2) return InvalidParameter;
    // Positions run from 0 to 1 and never go back.
    if (positions[0] != 0.0f || positions[count - 1] != 1.0f) return InvalidParameter;
    for (INT i = 1; i < count; ++i) {
        if (!(positions[i] >= positions[i - 1])) return InvalidParameter;
    }
    brush->colors.assign(colors, colors + count);
    brush->positions.assign(positions, positions + count);
    return Ok;
}

GpStatus GdipDeleteBrush(GpBrush* brush) {
    if (!brush) return InvalidParameter;
    delete brush;
    return Ok;
}

// ---- Paths -----------------------------------------------------------------------------------

GpStatus GdipCreatePath(GpFillMode fill_mode, GpPath** path) {
    if (!path) return InvalidParameter;
    *path = nullptr;
    if (fill_mode != FillModeAlternate && fill_mode != FillModeWinding) return InvalidParameter;
    auto* p = new GpPath;
    p->fill_mode = fill_mode;
    *path = p;
    return Ok;
}

GpStatus GdipDeletePath(GpPath* path) {
    if (!path) return InvalidParameter;
    delete path;
    return Ok;
}

GpStatus GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep) {
    if (!path || !finite({x, y, width, height, start, sweep}) || width <= 0 || height <= 0) return InvalidParameter;
    GpPathItem item;
    item.kind = GpPathItem::Kind::Arc;
    REAL a[6] = {x, y, width, height, start, sweep};
    std::copy(a, a + 6, item.a);
    return new_figure_item(path, item);
}

GpStatus GdipAddPathArcI(GpPath* path, INT x, INT y, INT width, INT height, REAL start, REAL sweep) {
    return GdipAddPathArc(path, REAL(x), REAL(y), REAL(width), REAL(height), start, sweep);
}

GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
    if (!path || !finite({x1, y1, x2, y2})) return InvalidParameter;
    GpPathItem item;
    item.kind = GpPathItem::Kind::Line;
    REAL a[4] = {x1, y1, x2, y2};
    std::copy(a, a + 4, item.a);
    return new_figure_item(path, item);
}

GpStatus GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2) {
    return GdipAddPathLine(path, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
    if (!path || !finite({x, y, width, height}) || width <= 0 || height <= 0) return InvalidParameter;
    GdipStartPathFigure(path);
    GdipAddPathArc(path, x, y, width, height, 0, 360);
    return GdipClosePathFigure(path);
}

GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
    if (!path || !finite({x, y, width, height}) || width <= 0 || height <= 0) return InvalidParameter;
    GdipStartPathFigure(path);
    GdipAddPathLine(path, x, y, x + width, y);
    GdipAddPathLine(path, x + width, y + height, x, y + height);
    return GdipClosePathFigure(path);
}

GpStatus GdipStartPathFigure(GpPath* path) {
    if (!path) return InvalidParameter;
    if (!path->figures.empty() && !path->figures.back().items.empty() && !path->figures.back().closed)
        path->figures.emplace_back();
    return Ok;
}

GpStatus GdipClosePathFigure(GpPath* path) {
    if (!path) return InvalidParameter;
    if (!path->figures.empty() && !path->figures.back().items.empty()) path->figures.back().closed = true;
    return Ok;
}

GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
    if (!path) return InvalidParameter;
    return fill_shape(graphics, brush, "GdipFillPath", {}, *path, true);
}

GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
    if (!path) return InvalidParameter;
    return stroke_shape(graphics, pen, "GdipDrawPath", {}, *path, true);
}

// ---- Shapes ----------------------------------------------------------------------------------

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    if (!graphics || !pen || !finite({x1, y1, x2, y2})) return InvalidParameter;
    if (platform::DrawRecord* rec = detail::record_of(graphics)) {
        platform::DrawOp op = detail::make_op(graphics, "GdipDrawLine");
        op.args = {x1, y1, x2, y2};
        record_pen(op, pen);
        rec->add(std::move(op));
    }
    detail::stroke_line(graphics, pen, x1, y1, x2, y2);
    return Ok;
}

GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
    return GdipDrawLine(graphics, pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

GpStatus GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start,
                     REAL sweep) {
    if (!(width > 0) || !(height > 0)) return InvalidParameter;
    return stroke_shape(graphics, pen, "GdipDrawArc", {x, y, width, height, start, sweep},
                        arc_path(x, y, width, height, start, sweep, false), false);
}

GpStatus GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL start, REAL sweep) {
    return GdipDrawArc(graphics, pen, REAL(x), REAL(y), REAL(width), REAL(height), start, sweep);
}

GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
    if (width < 0 || height < 0) return InvalidParameter;
    if (width == 0 || height == 0) return Ok;
    return stroke_shape(graphics, pen, "GdipDrawRectangle", {x, y, width, height}, rect_path(x, y, width, height),
                        false);
}

GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
    return GdipDrawRectangle(graphics, pen, REAL(x), REAL(y), REAL(width), REAL(height));
}

GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
    if (width < 0 || height < 0) return InvalidParameter;
    if (width == 0 || height == 0) return Ok;
    return fill_shape(graphics, brush, "GdipFillRectangle", {x, y, width, height}, rect_path(x, y, width, height),
                      false);
}

GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
    return GdipFillRectangle(graphics, brush, REAL(x), REAL(y), REAL(width), REAL(height));
}

GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
    if (!(width > 0) || !(height > 0)) return InvalidParameter;
    return stroke_shape(graphics, pen, "GdipDrawEllipse", {x, y, width, height},
                        arc_path(x, y, width, height, 0, 360, true), false);
}

GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
    return GdipDrawEllipse(graphics, pen, REAL(x), REAL(y), REAL(width), REAL(height));
}

GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
    if (!(width > 0) || !(height > 0)) return InvalidParameter;
    return fill_shape(graphics, brush, "GdipFillEllipse", {x, y, width, height},
                      arc_path(x, y, width, height, 0, 360, true), false);
}

GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
    return GdipFillEllipse(graphics, brush, REAL(x), REAL(y), REAL(width), REAL(height));
}

// ---- Shared with the other services ------------------------------------------------------------

namespace detail {

bool set_brush_source(cairo_t* cr, const GpBrush* brush) {
    if (auto* solid = dynamic_cast<const GpSolidFill*>(brush)) {
        set_argb(cr, solid->color);
        return true;
    }
    auto* grad = dynamic_cast<const GpLineGradient*>(brush);
    if (!grad) return false;
    cairo_pattern_t* p = cairo_pattern_create_linear(grad->start.X, grad->start.Y, grad->end.X, grad->end.Y);
    for (std::size_t i = 0; i < grad->colors.size() && i < grad->positions.size(); ++i) {
        ARGB c = grad->colors[i];
        cairo_pattern_add_color_stop_rgba(p, grad->positions[i], ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                          (c & 0xFF) / 255.0, (c >> 24) / 255.0);
    }
    cairo_extend_t extend = CAIRO_EXTEND_REPEAT;
    if (grad->wrap == WrapModeClamp)
        extend = CAIRO_EXTEND_PAD;
    else if (grad->wrap != WrapModeTile)
        extend = CAIRO_EXTEND_REFLECT;
    cairo_pattern_set_extend(p, extend);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    return true;
}

ARGB brush_color(const GpBrush* brush) {
    if (auto* solid = dynamic_cast<const GpSolidFill*>(brush)) return solid->color;
    if (auto* grad = dynamic_cast<const GpLineGradient*>(brush)) return grad->colors.empty() ? 0 : grad->colors[0];
    return 0;
}

void describe_brush(const GpBrush* brush, platform::DrawOp& op) {
    op.color = brush_color(brush);
    if (auto* grad = dynamic_cast<const GpLineGradient*>(brush)) {
        op.colors = grad->colors;
        char buf[96];
        std::snprintf(buf, sizeof buf, "gradient %g %g %g %g", grad->start.X, grad->start.Y, grad->end.X, grad->end.Y);
        if (!op.shape.empty()) op.shape += " | ";
        op.shape += buf;
    }
}

void set_pen(cairo_t* cr, const GpPen* pen) {
    set_argb(cr, pen->color);
    cairo_set_line_width(cr, pen_width(pen));
    cairo_set_line_cap(cr, pen->start_cap == pen->end_cap ? cairo_cap(pen->start_cap) : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void stroke_line(GpGraphics* g, const GpPen* pen, double x1, double y1, double x2, double y2) {
    prepare(g);
    cairo_t* cr = g->cr;
    set_pen(cr, pen);
    bool custom = !(pen->start_cap == pen->end_cap && plain_cap(pen->start_cap));
    if (custom) cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    double len = std::hypot(x2 - x1, y2 - y1);
    double dx = len > 0 ? (x2 - x1) / len : 0, dy = len > 0 ? (y2 - y1) / len : 0;
    double w = pen_width(pen);
    // Under an arrow head the shaft stops where the head has grown as wide as the pen, so the
    // head's point stays sharp instead of being buried in a blunt shaft end.
    double cut1 = pen->start_cap == LineCapArrowAnchor ? w : 0;
    double cut2 = pen->end_cap == LineCapArrowAnchor ? w : 0;
    if (len == 0 || cut1 + cut2 < len) {
        cairo_move_to(cr, x1 + dx * cut1, y1 + dy * cut1);
        cairo_line_to(cr, x2 - dx * cut2, y2 - dy * cut2);
        cairo_stroke(cr);
    }
    if (!custom || len == 0) return;
    draw_cap(cr, pen->start_cap, x1, y1, -dx, -dy, w);
    draw_cap(cr, pen->end_cap, x2, y2, dx, dy, w);
}

// GDI+ measures an arc's angles to the points on the ellipse; cairo draws a unit circle
// scaled to the ellipse, where the angle is the parameter. They agree on circles.
void add_arc(cairo_t* cr, double x, double y, double w, double h, double start, double sweep) {
    if (!(w > 0) || !(h > 0)) return;
    double a = w / 2, b = h / 2;
    auto param = [a, b](double deg) {
        double t = deg * M_PI / 180.0;
        return std::atan2(a * std::sin(t), b * std::cos(t));
    };
    double t0 = param(start);
    double t1;
    if (std::fabs(sweep) >= 360) {
        t1 = t0 + (sweep > 0 ? 2 * M_PI : -2 * M_PI);
    } else {
        t1 = param(start + sweep);
        if (sweep > 0) {
            while (t1 < t0) t1 += 2 * M_PI;
        } else {
            while (t1 > t0) t1 -= 2 * M_PI;
        }
    }
    cairo_save(cr);
    cairo_translate(cr, x + a, y + b);
    cairo_scale(cr, a, b);
    if (sweep >= 0)
        cairo_arc(cr, 0, 0, 1, t0, t1);
    else
        cairo_arc_negative(cr, 0, 0, 1, t0, t1);
    cairo_restore(cr);
}

void build_path(cairo_t* cr, const GpPath& path) {
    for (const GpFigure& fig : path.figures) {
        if (fig.items.empty()) continue;
        cairo_new_sub_path(cr);
        for (const GpPathItem& item : fig.items) {
            const REAL* a = item.a;
            if (item.kind == GpPathItem::Kind::Arc) {
                add_arc(cr, a[0], a[1], a[2], a[3], a[4], a[5]);
            } else {
                if (cairo_has_current_point(cr))
                    cairo_line_to(cr, a[0], a[1]);
                else
                    cairo_move_to(cr, a[0], a[1]);
                cairo_line_to(cr, a[2], a[3]);
            }
        }
        if (fig.closed) cairo_close_path(cr);
    }
}

std::string describe(const GpPath& path) {
    std::string out;
    char buf[128];
    for (const GpFigure& fig : path.figures) {
        if (!out.empty()) out += " | ";
        bool first = true;
        for (const GpPathItem& item : fig.items) {
            if (!first) out += "; ";
            first = false;
            const REAL* a = item.a;
            if (item.kind == GpPathItem::Kind::Arc)
                std::snprintf(buf, sizeof buf, "arc %g %g %g %g %g %g", a[0], a[1], a[2], a[3], a[4], a[5]);
            else
                std::snprintf(buf, sizeof buf, "line %g %g %g %g", a[0], a[1], a[2], a[3]);
            out += buf;
        }
        if (fig.closed) out += "; close";
    }
    return out;
}

} // namespace detail

} // namespace Gdiplus
