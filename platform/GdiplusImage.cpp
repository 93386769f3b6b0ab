// GDI+ bitmaps decoded from picture bytes, image attributes and drawing images.

#include "platform/GdiplusInternal.h"

#include <cmath>

namespace Gdiplus {

GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap) {
    if (!bitmap) return InvalidParameter;
    *bitmap = nullptr;
    if (!stream) return InvalidParameter;
    std::optional<platform::Picture> picture = platform::decode_picture(stream->remaining());
    if (!picture) return UnknownImageFormat;
    auto* b = new GpBitmap;
    b->picture = std::move(*picture);
    *bitmap = b;
    return Ok;
}

GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap) {
    return GdipCreateBitmapFromStream(stream, bitmap);
}

GpStatus GdipDisposeImage(GpImage* image) {
    if (!image) return InvalidParameter;
    delete image;
    return Ok;
}

GpStatus GdipGetImageWidth(GpImage* image, UINT* width) {
    if (!image || !width) return InvalidParameter;
    *width = UINT(image->picture.width);
    return Ok;
}

GpStatus GdipGetImageHeight(GpImage* image, UINT* height) {
    if (!image || !height) return InvalidParameter;
    *height = UINT(image->picture.height);
    return Ok;
}

// Rotations clockwise by 90° steps, then the mirror across the vertical axis (FlipX); type 6
// (180° and FlipX) is therefore the vertical flip.
GpStatus GdipImageRotateFlip(GpImage* image, RotateFlipType type) {
    if (!image || type < RotateNoneFlipNone || type > Rotate270FlipX) return InvalidParameter;
    platform::Picture& src = image->picture;
    int turns = int(type) & 3;
    bool flip_x = (int(type) & 4) != 0;
    int w = src.width, h = src.height;
    int ow = (turns & 1) ? h : w, oh = (turns & 1) ? w : h;
    std::vector<std::uint32_t> out(src.pixels.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int nx = x, ny = y;
            switch (turns) {
            case 1: nx = h - 1 - y, ny = x; break;
            case 2: nx = w - 1 - x, ny = h - 1 - y; break;
            case 3: nx = y, ny = w - 1 - x; break;
            default: break;
            }
            if (flip_x) nx = ow - 1 - nx;
            out[std::size_t(ny) * ow + nx] = src.pixels[std::size_t(y) * w + x];
        }
    }
    src.pixels = std::move(out);
    src.width = ow;
    src.height = oh;
    return Ok;
}

GpStatus GdipCreateImageAttributes(GpImageAttributes** attributes) {
    if (!attributes) return InvalidParameter;
    *attributes = new GpImageAttributes;
    return Ok;
}

GpStatus GdipDisposeImageAttributes(GpImageAttributes* attributes) {
    if (!attributes) return InvalidParameter;
    delete attributes;
    return Ok;
}

GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                           const ColorMatrix* matrix, const ColorMatrix*, ColorMatrixFlags flags) {
    if (!attributes || type < ColorAdjustTypeDefault || type > ColorAdjustTypeText) return InvalidParameter;
    if (flags < ColorMatrixFlagsDefault || flags > ColorMatrixFlagsAltGray) return InvalidParameter;
    if (!enable) {
        attributes->has_matrix = false;
        return Ok;
    }
    if (!matrix) return InvalidParameter;
    // Only pictures are drawn through attributes here, so every adjust type means the bitmap's.
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) attributes->matrix[r][c] = matrix->m[r][c];
    }
    attributes->has_matrix = true;
    return Ok;
}

namespace {

cairo_surface_t* surface_of(const platform::Picture& p) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    if (!data) return s;
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < p.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t px = p.pixels[std::size_t(y) * p.width + x];
            std::uint32_t a = px >> 24;
            auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pm((px >> 16) & 0xFF) << 16) | (pm((px >> 8) & 0xFF) << 8) | pm(px & 0xFF);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

cairo_filter_t filter_of(InterpolationMode mode) {
    switch (mode) {
    case InterpolationModeNearestNeighbor: return CAIRO_FILTER_NEAREST;
    case InterpolationModeHighQualityBilinear:
    case InterpolationModeHighQualityBicubic:
    case InterpolationModeHighQuality: return CAIRO_FILTER_GOOD;
    default: return CAIRO_FILTER_BILINEAR;
    }
}

// The source rectangle of the picture drawn into the destination rectangle. A picture's
// pixel centres, like every other, lie on integer coordinates, so a picture drawn at its
// natural size at integer coordinates covers whole pixels.
GpStatus draw_image(GpGraphics* g, GpImage* image, double dx, double dy, double dw, double dh, double sx, double sy,
                    double sw, double sh, const GpImageAttributes* attributes, const char* name) {
    if (!g || !image) return InvalidParameter;
    for (double v : {dx, dy, dw, dh, sx, sy, sw, sh}) {
        if (!std::isfinite(v)) return InvalidParameter;
    }
    const platform::Picture& pic = image->picture;
    if (platform::DrawRecord* rec = detail::record_of(g)) {
        platform::DrawOp op = detail::make_op(g, name);
        op.args = {dx, dy, dw, dh, sx, sy, sw, sh};
        op.flags = attributes && attributes->has_matrix ? 1 : 0;
        rec->add(std::move(op));
    }
    if (pic.width <= 0 || pic.height <= 0 || dw == 0 || dh == 0 || sw <= 0 || sh <= 0) return Ok;

    cairo_surface_t* s;
    if (attributes && attributes->has_matrix) {
        platform::Picture adjusted = pic;
        platform::apply_color_matrix(adjusted, attributes->matrix);
        s = surface_of(adjusted);
    } else {
        s = surface_of(pic);
    }
    detail::prepare(g);
    cairo_t* cr = g->cr;
    cairo_save(cr);
    cairo_translate(cr, -0.5, -0.5);
    cairo_rectangle(cr, dx, dy, dw, dh);
    cairo_clip(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, dw / sw, dh / sh);
    cairo_set_source_surface(cr, s, -sx, -sy);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    // On a scaled surface even a picture drawn at its own size is magnified: smoothly, unless
    // the caller asked for nearest-neighbour pixels.
    cairo_filter_t filter = filter_of(g->interpolation);
    double sx_dev = 1.0, sy_dev = 1.0;
    cairo_surface_get_device_scale(cairo_get_target(cr), &sx_dev, &sy_dev);
    if (filter == CAIRO_FILTER_BILINEAR && sx_dev != 1.0) filter = CAIRO_FILTER_GOOD;
    cairo_pattern_set_filter(pattern, filter);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
    return Ok;
}

} // namespace

GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y) {
    if (!image) return InvalidParameter;
    double w = image->picture.width, h = image->picture.height;
    return draw_image(graphics, image, x, y, w, h, 0, 0, w, h, nullptr, "GdipDrawImageI");
}

GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height) {
    if (!image) return InvalidParameter;
    double w = image->picture.width, h = image->picture.height;
    return draw_image(graphics, image, x, y, width, height, 0, 0, w, h, nullptr, "GdipDrawImageRectI");
}

GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height) {
    if (!image) return InvalidParameter;
    double w = image->picture.width, h = image->picture.height;
    return draw_image(graphics, image, x, y, width, height, 0, 0, w, h, nullptr, "GdipDrawImageRect");
}

GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dst_x, INT dst_y, INT dst_width,
                                INT dst_height, INT src_x, INT src_y, INT src_width, INT src_height, GpUnit src_unit,
                                const GpImageAttributes* attributes, DrawImageAbort, void*) {
    if (src_unit != UnitPixel) return InvalidParameter;
    return draw_image(graphics, image, dst_x, dst_y, dst_width, dst_height, src_x, src_y, src_width, src_height,
                      attributes, "GdipDrawImageRectRectI");
}

} // namespace Gdiplus
