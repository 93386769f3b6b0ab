// GDI+ life, graphics on a device context, world transforms and saved states.

#include "platform/GdiplusInternal.h"

#include <cmath>

namespace Gdiplus {

GpGraphics::~GpGraphics() {
    if (cr) cairo_destroy(cr);
}

GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void*) {
    if (!token || !input) return InvalidParameter;
    if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
    *token = 1; // cairo needs no start-up; the token only pairs the calls
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) {
    if (!graphics) return InvalidParameter;
    *graphics = nullptr;
    if (!hdc) return InvalidParameter;
    auto g = std::make_unique<GpGraphics>();
    g->dc = hdc;
    g->cr = hdc->create_cairo();
    if (cairo_status(g->cr) != CAIRO_STATUS_SUCCESS) return GenericError;
    cairo_get_matrix(g->cr, &g->base);
    // GDI+ puts pixel centres on integer coordinates, cairo on half-integers.
    cairo_matrix_translate(&g->base, 0.5, 0.5);
    cairo_matrix_init_identity(&g->world);
    *graphics = g.release();
    return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
    if (!graphics) return InvalidParameter;
    delete graphics;
    return Ok;
}

GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) {
    if (!graphics || mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias) return InvalidParameter;
    graphics->smoothing = mode;
    return Ok;
}

GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode) {
    if (!graphics || !mode) return InvalidParameter;
    *mode = graphics->smoothing;
    return Ok;
}

GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint) {
    if (!graphics || hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit)
        return InvalidParameter;
    graphics->text_hint = hint;
    return Ok;
}

GpStatus GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode) {
    if (!graphics || mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic)
        return InvalidParameter;
    graphics->interpolation = mode;
    return Ok;
}

namespace {

// Prepend: the new transform acts on points first, then the world transform in force.
GpStatus combine(GpGraphics* g, const cairo_matrix_t& t, MatrixOrder order) {
    if (!g || (order != MatrixOrderPrepend && order != MatrixOrderAppend)) return InvalidParameter;
    cairo_matrix_t result;
    if (order == MatrixOrderPrepend)
        cairo_matrix_multiply(&result, &t, &g->world);
    else
        cairo_matrix_multiply(&result, &g->world, &t);
    g->world = result;
    return Ok;
}

} // namespace

GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, MatrixOrder order) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return InvalidParameter;
    cairo_matrix_t t;
    cairo_matrix_init_translate(&t, dx, dy);
    return combine(graphics, t, order);
}

GpStatus GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, MatrixOrder order) {
    if (!std::isfinite(angle)) return InvalidParameter;
    cairo_matrix_t t;
    // y points down, so a positive cairo angle turns clockwise on the screen, as GDI+'s does.
    cairo_matrix_init_rotate(&t, double(angle) * M_PI / 180.0);
    return combine(graphics, t, order);
}

GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, MatrixOrder order) {
    // A singular world transform would make every later drawing call fail.
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) return InvalidParameter;
    cairo_matrix_t t;
    cairo_matrix_init_scale(&t, sx, sy);
    return combine(graphics, t, order);
}

GpStatus GdipResetWorldTransform(GpGraphics* graphics) {
    if (!graphics) return InvalidParameter;
    cairo_matrix_init_identity(&graphics->world);
    return Ok;
}

GpStatus GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state) {
    if (!graphics || !state) return InvalidParameter;
    GpSavedState s{graphics->next_state++, graphics->world, graphics->smoothing, graphics->text_hint,
                   graphics->interpolation};
    graphics->saved.push_back(s);
    *state = s.id;
    return Ok;
}

// Restoring a state also drops every state saved after it.
GpStatus GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state) {
    if (!graphics) return InvalidParameter;
    for (std::size_t i = graphics->saved.size(); i-- > 0;) {
        if (graphics->saved[i].id != state) continue;
        const GpSavedState& s = graphics->saved[i];
        graphics->world = s.world;
        graphics->smoothing = s.smoothing;
        graphics->text_hint = s.text_hint;
        graphics->interpolation = s.interpolation;
        graphics->saved.resize(i);
        return Ok;
    }
    return InvalidParameter;
}

namespace detail {

void prepare(GpGraphics* g) {
    cairo_matrix_t m;
    cairo_matrix_multiply(&m, &g->world, &g->base);
    cairo_set_matrix(g->cr, &m);
    bool smooth = g->smoothing == SmoothingModeAntiAlias || g->smoothing == SmoothingModeHighQuality;
    cairo_set_antialias(g->cr, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_new_path(g->cr);
}

platform::DrawRecord* record_of(GpGraphics* g) { return g && g->dc ? g->dc->record() : nullptr; }

platform::DrawOp make_op(GpGraphics* g, const char* name) {
    platform::DrawOp op;
    op.op = name;
    const cairo_matrix_t& w = g->world;
    op.transform = {w.xx, w.yx, w.xy, w.yy, w.x0, w.y0};
    return op;
}

std::string utf16_to_utf8(const WCHAR* text, INT length) {
    std::string out;
    if (!text) return out;
    std::size_t n = 0;
    if (length < 0) {
        while (text[n]) ++n;
    } else {
        n = std::size_t(length);
    }
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (std::uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD; // a lone surrogate
        }
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace detail

} // namespace Gdiplus
