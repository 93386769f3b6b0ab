/*
 * Paints a panel with a vertical gradient, rounded corners and a caption through GDI+, and
 * supplies the picture, path and background helpers that other controls share. Init resolves
 * colours and corner sizes once, and Paint works from those results. A paint runs from back to
 * front: parent background, picture, gradient shape, outline, caption. It stops early when there
 * is nothing of its own to show or when the kept look can be restored. Control is tested again
 * after steps that can run outside handlers, because these may end it.
 */
#include "gdip/ryxGDIPPanel.h"

#include "gdip/TKTextBox.h"
#include "platform/SystemColors.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/ParentPicture.h"

#include <algorithm>

using namespace Gdiplus;

// ---- Drawing helpers ----------------------------------------------------------------------------

TCornerSizes MakeCornerSizes(std::int32_t& roundSize, bool topLeft, bool topRight, bool bottomRight, bool bottomLeft) {
    // Raises the caller's own variable, not a copy. The halved value becomes the width of an arc's
    // bounding box, so a size of 20 gives a box of 10 and a corner radius of 5. A corner that is
    // not rounded gets 1, which keeps its arc from having no size.
    if (roundSize < 2) roundSize = 2;
    const std::int32_t half = roundSize / 2;
    return {topLeft ? half : 1, topRight ? half : 1, bottomRight ? half : 1, bottomLeft ? half : 1};
}

// Swaps the byte order: a ColorRef has red in its lowest byte, an ARGB has blue there. Red
// 0x0000FF with alpha 0x80 becomes 0x80FF0000. System colours must be resolved before the call,
// since the bits are taken as they are.
ARGB ToARGB(std::uint32_t color, std::uint8_t alpha) {
    const std::uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return (ARGB(alpha) << 24) | (r << 16) | (g << 8) | b;
}

// Works on each channel separately and clamps it, so that no borrow or carry reaches its
// neighbour. Darkening 0x203040 by 48 gives 0x000010: red drops from 0x40 to 0x10, and green and
// blue stop at 0. System colours are resolved first, so they can be passed in directly.
std::uint32_t ShiftColor(std::uint32_t color, std::uint8_t delta, bool lighten) {
    const std::uint32_t c = platform::resolve_color(color);
    const int d = lighten ? int(delta) : -int(delta);
    auto shift = [d](std::uint32_t channel) { return std::uint32_t(std::clamp(int(channel & 0xFF) + d, 0, 255)); };
    return shift(c) | (shift(c >> 8) << 8) | (shift(c >> 16) << 16);
}

// Adds the four corner arcs clockwise from the top left; GDI+ joins each arc to the one before it
// with a straight line, which forms the edges. The right and bottom edges lie one pixel inside the
// size, so x 0 and width 100 end at 99 and leave room for a one-pixel outline. The caller owns the
// path.
GpPath* RoundRectPath(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const TCornerSizes& c) {
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    // Far-off coordinates from bad sizes stay within int instead of wrapping.
    const int right = platform::sub_sat(platform::add_sat(x, w), 1),
              bottom = platform::sub_sat(platform::add_sat(y, h), 1);
    GdipAddPathArcI(path, x, y, c.TopLeft, c.TopLeft, 180, 90);
    GdipAddPathArcI(path, platform::sub_sat(right, c.TopRight), y, c.TopRight, c.TopRight, 270, 90);
    GdipAddPathArcI(path, platform::sub_sat(right, c.BottomRight), platform::sub_sat(bottom, c.BottomRight),
                    c.BottomRight, c.BottomRight, 0, 90);
    GdipAddPathArcI(path, x, platform::sub_sat(bottom, c.BottomLeft), c.BottomLeft, c.BottomLeft, 90, 90);
    // Draws the left edge, from the end of the bottom-left arc back up to the first arc.
    GdipClosePathFigure(path);
    return path;
}

// Returns null for a missing picture or one that cannot be decoded. The caller owns the bitmap and
// must keep the stream alive as long as the bitmap, because GDI+ may go on reading from it.
GpBitmap* DecodePicture(platform::MemoryStream* picture) {
    if (!picture) return nullptr;
    // The stream is read from its start; the bytes are decoded where they lie, there is no
    // second copy of them to free.
    picture->seek(0);
    GpBitmap* bitmap = nullptr;
    GdipCreateBitmapFromStream(picture, &bitmap);
    return bitmap;
}

TGdipPtr<GpGraphics> AntiAliasedGraphics(platform::DC& dc) {
    GpGraphics* g = nullptr;
    GdipCreateFromHDC(&dc, &g);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    return TGdipPtr<GpGraphics>(g);
}

// Gives null when there is no control or no DC, so callers test the result before drawing.
TGdipPtr<GpGraphics> CanvasGraphics(toolkit::Control* control) {
    platform::DC* dc = control ? control->canvas().dc() : nullptr;
    if (!dc) return nullptr;
    return AntiAliasedGraphics(*dc);
}

namespace {

// The label's reflection: the colours as they are, a third of the opacity.
constexpr ColorMatrix kReflectionMatrix{
    {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0.3f, 0}, {0, 0, 0, 0, 1}}};

TGdipPtr<GpImageAttributes> AttributesWith(const ColorMatrix& m) {
    GpImageAttributes* a = nullptr;
    GdipCreateImageAttributes(&a);
    GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, 1, &m, nullptr, ColorMatrixFlagsDefault);
    return TGdipPtr<GpImageAttributes>(a);
}

// Must come last on this graphics object and bitmap: the scale stays set and the bitmap itself is
// flipped. The scale also applies to the position, which is why the offset is twice the height:
// with y 0 and height 100 the mirror image runs from 0.47 * 200 = 94 to 0.47 * 300 = 141.
void DrawReflection(GpGraphics* g, GpBitmap* bitmap, int x, int y, int w, int h) {
    auto attributes = AttributesWith(kReflectionMatrix);
    GdipScaleWorldTransform(g, 1.0f, 0.47f, MatrixOrderPrepend);
    GdipImageRotateFlip(bitmap, RotateNoneFlipY);
    GdipDrawImageRectRectI(g, bitmap, x, platform::add_sat(y, platform::add_sat(h, h)), w, h, 0, 0, w, h, UnitPixel,
                           attributes.get(), nullptr, nullptr);
}

} // namespace

// Decodes the stream anew on each call. A disabled element gets the grey version without a
// reflection, at the place GreyPosition names if that is set.
void DrawPicture(TRyxWin* element, platform::MemoryStream* picture, std::int32_t x, std::int32_t y, bool enabled,
                 const TPictureDrawing& how) {
    if (!picture || !element || !element->Control) return;
    TGdipPtr<GpImage> bitmap(DecodePicture(picture));
    UINT w = 0, h = 0;
    GdipGetImageWidth(bitmap.get(), &w);
    GdipGetImageHeight(bitmap.get(), &h);
    // Reported before the DC is tested, so a caller learns the size even when nothing can be
    // drawn. After a failed decode both values are still 0.
    if (how.Learned) how.Learned(int(w), int(h));
    if (!element->Control) return; // the element's own handler may have ended it
    platform::DC* dc = element->Control->canvas().dc();
    if (!dc || !bitmap) return;
    GpGraphics* raw = nullptr;
    GdipCreateFromHDC(dc, &raw);
    TGdipPtr<GpGraphics> g(raw);
    if (how.Interpolation != InterpolationModeDefault) GdipSetInterpolationMode(g.get(), how.Interpolation);
    auto* image = static_cast<GpBitmap*>(bitmap.get());
    if (enabled) {
        GdipDrawImageRectI(g.get(), image, x, y, int(w), int(h));
        if (how.Reflection) DrawReflection(g.get(), image, x, y, int(w), int(h));
        return;
    }
    const platform::Point at = how.GreyPosition ? how.GreyPosition() : platform::Point{x, y};
    auto attributes = AttributesWith(GreyscaleMatrix);
    GdipDrawImageRectRectI(g.get(), image, at.x, at.y, int(w), int(h), 0, 0, int(w), int(h), UnitPixel,
                           attributes.get(), nullptr, nullptr);
}

namespace {

// Does nothing without a live control and a DC; the two public functions below differ only in the
// toolkit routine they pass in.
void PaintParentBackground(toolkit::Control* control, void (*paint)(toolkit::Control&, platform::DC&)) {
    if (!control || control->is_destroyed()) return;
    platform::DC* dc = control->canvas().dc();
    if (!dc) return;
    try {
        paint(*control, *dc);
    } catch (...) {
        // A parent that cannot paint leaves the background as it was; this paint goes on.
    }
}

} // namespace

void PaintParentBackground(toolkit::Control* control) { PaintParentBackground(control, toolkit::paint_parent_under); }

void PaintParentBackgroundFirst(toolkit::Control* control) {
    PaintParentBackground(control, toolkit::paint_parent_under_first);
}

// The empty handler leaves the old pixels alone on an erase request, as the paint handlers lay
// down the parent's background themselves.
void LeaveErasing(toolkit::Control* control) {
    if (control) control->on_erase_background = [](toolkit::Control&, platform::DC&) {};
}

// The gradient runs from y 0 to h, so the path should start at the origin as well. The path stays
// the caller's, while brush and pen are freed here on both ways out. The outline follows the fill,
// which would otherwise cover its inner half.
void FillGradientPath(GpGraphics* graphics, GpPath* path, std::int32_t w, std::int32_t h, ARGB top, ARGB bottom,
                      bool outline, ARGB outlineColor) {
    const GpRect rect{0, 0, w, h};
    GpLineGradient* brush = nullptr;
    GdipCreateLineBrushFromRectI(&rect, top, bottom, LinearGradientModeVertical, WrapModeTile, &brush);
    TGdipPtr<GpBrush> owned_brush(brush);
    GdipFillPath(graphics, brush, path);
    if (!outline) return;
    GpPen* pen = nullptr;
    GdipCreatePen1(outlineColor, 1.0f, UnitWorld, &pen);
    TGdipPtr<GpPen> owned_pen(pen);
    GdipDrawPath(graphics, pen, path);
}

// ---- The panel ------------------------------------------------------------------------------------

void TRyxGDIPPanel::Init() {
    Control = toolkit::new_panel(Parent);
    TRyxWin::Init();
    if (!Control) return;
    if (DoubleBuffered) Control->set_double_buffered(true);
    // Paint reads the results of these three lines, so a later change of RoundSize, a corner flag
    // or TopColor has no effect until they are worked out again.
    CornerSizes = MakeCornerSizes(RoundSize, RoundTopLeft, RoundTopRight, RoundBottomRight, RoundBottomLeft);
    ResolvedTopColor = platform::resolve_color(TopColor);
    ResolvedBottomColor = platform::resolve_color(BottomColor);
    Control->on_paint = [this](toolkit::Control& c, platform::DC& dc) { Paint(c, dc); };
    LeaveErasing(Control);
    Control->invalidate_all(true);
}

void TRyxGDIPPanel::Paint(toolkit::Control&, platform::DC&) {
    PaintParentBackgroundFirst(Control);
    if (!Control) return;
    const platform::Rect client = Control->client_rect();
    // With a client width of 100 and margins of 4 and 6, r runs from 4 to 94 and w is 90.
    const platform::Rect r{client.left + MarginLeft, client.top + MarginTop, client.right - MarginRight,
                           client.bottom - MarginBottom};
    const std::int32_t w = r.width(), h = r.height();
    const auto top_alpha = std::uint8_t(TopAlpha), bottom_alpha = std::uint8_t(BottomAlpha);
    const ARGB top = ToARGB(ResolvedTopColor, top_alpha), bottom = ToARGB(ResolvedBottomColor, bottom_alpha);
    // The outline is the bottom colour darkened by 48 per channel, but it takes the top's alpha,
    // so it fades with the top of the gradient.
    const ARGB outline = ToARGB(ShiftColor(BottomColor, 48, false), top_alpha);
    platform::DC* dc = Control->canvas().dc();
    // Fully transparent and without caption or picture (a calendar's rows) it shows its parent
    // alone, which is in already; a recording canvas still gets every call.
    const bool clear = (top >> 24) == 0 && (bottom >> 24) == 0 && (!Border || (outline >> 24) == 0);
    if (clear && !Picture && Caption.empty() && dc && !dc->record()) return;
    // Without a picture of its own (decoded on every paint) the panel keeps its last picture.
    TLookKey key;
    if (!Picture) {
        // A value that newly affects the shape or the caption has to join this key, or an outdated
        // look could be restored.
        key.Add(client.width()).Add(client.height()).Add(w).Add(h).Add(top).Add(bottom).Add(outline).Add(Border);
        key.Add(CornerSizes.TopLeft).Add(CornerSizes.TopRight).Add(CornerSizes.BottomRight).Add(CornerSizes.BottomLeft);
        key.AddText(Caption).AddFont(Control->font()).Add(Control->font_color()).Add(Control->enabled());
        if (m_Look.Restore(dc, client, key)) return;
    }
    // The gradient is filled over the picture, which therefore shows only as far as the fill's
    // alpha lets it through.
    if (Picture) DrawPicture(this, Picture, 10, 10, Control->enabled());
    if (!Control) return;
    // The graphics object ends with this block, so its output is complete before the canvas writes
    // the caption to the same DC.
    if (auto g = CanvasGraphics(Control)) {
        // The shape starts at the control's origin, whatever the margins.
        TGdipPtr<GpPath> path(RoundRectPath(0, 0, w, h, CornerSizes));
        FillGradientPath(g.get(), path.get(), w, h, top, bottom, Border, outline);
    }
    PaintCaption(r);
    if (!Control) return;
    if (Picture)
        m_Look.Clear();
    else
        m_Look.Keep(dc, client, key);
}

void TRyxGDIPPanel::PaintCaption(const platform::Rect& r) {
    auto box = gdip::TRyxTextBox::Create();
    platform::Canvas& canvas = Control->canvas();
    // Font and colour are set on the canvas before Draw because the text box has no settings of
    // its own for them.
    canvas.set_font(Control->font());
    canvas.set_font_color(Control->enabled() ? Control->font_color() : platform::kSysGrayText);
    box->HorzAlign = gdip::TRyxTextBox::HorzCentre;
    box->VertAlign = gdip::TRyxTextBox::VertCentre;
    box->VertMargin = 5;
    box->Options = gdip::kCaptionOptions;
    box->SetText(Caption);
    try {
        box->Draw(canvas, r);
    } catch (...) {
        // The text box is freed all the same; the rest of the window paints on.
    }
}
