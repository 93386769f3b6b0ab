#pragma once
// TRyxGDIPPanel, a window element that paints itself with GDI+ (a vertical two-colour gradient
// with its own opacities inside a rectangle whose corners are rounded one by one, an optional
// outline, picture and centred caption) over its parent's background; and the drawing helpers
// that every GDI+ drawn element shares: colour conversion and shading, the rounded path, the
// picture drawing and the parent's background under a control.
//
// The panel, the label, the button, the splitter, the calendar and the clock all draw through
// these helpers; where one of them draws a picture differently it says how with
// TPictureDrawing, so every difference is visible in one place.

#include "elements/Win.h"
#include "gdip/KeptLook.h"
#include "platform/Gdiplus.h"
#include "platform/MemoryStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// ---- Drawing helpers ----------------------------------------------------------------------------

// The boxes (width and height) that hold each corner's quarter-ellipse arc; 1 is a square corner.
struct TCornerSizes {
    std::int32_t TopLeft = 0;
    std::int32_t TopRight = 0;
    std::int32_t BottomRight = 0;
    std::int32_t BottomLeft = 0;
    friend bool operator==(const TCornerSizes&, const TCornerSizes&) = default;
};

// The corner sizes an element's Init makes of its rounding: roundSize is first raised to at
// least 2 (in place, as the element's property is), then each flagged corner gets roundSize div
// 2 and every other corner 1.
TCornerSizes MakeCornerSizes(std::int32_t& roundSize, bool topLeft, bool topRight, bool bottomRight, bool bottomLeft);

// Disabled pictures: each colour channel becomes 0.30 R + 0.59 G + 0.11 B, alpha passes.
inline constexpr Gdiplus::ColorMatrix GreyscaleMatrix{{{0.30f, 0.30f, 0.30f, 0, 0},
                                                       {0.59f, 0.59f, 0.59f, 0, 0},
                                                       {0.11f, 0.11f, 0.11f, 0, 0},
                                                       {0, 0, 0, 1, 0},
                                                       {0, 0, 0, 0, 1}}};

// An element colour (0x00BBGGRR; the top byte is ignored, system colour codes are not resolved)
// with an opacity, as GDI+ takes it: 0xAARRGGBB.
Gdiplus::ARGB ToARGB(std::uint32_t color, std::uint8_t alpha);

// The colour (system colour codes resolved) with delta added to (lighten) or taken from each of
// R, G and B, clamped to 0..255; 0x00BBGGRR.
std::uint32_t ShiftColor(std::uint32_t color, std::uint8_t delta, bool lighten);

// A closed path of four 90-degree arcs, top-left, top-right, bottom-right, bottom-left, whose
// joining lines run along x, y, x + w - 1 and y + h - 1. The caller owns it (GdipDeletePath).
Gdiplus::GpPath* RoundRectPath(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                               const TCornerSizes& corners);

// How one element's picture drawing differs from the plain one.
struct TPictureDrawing {
    // The graphics' interpolation (the label's pictures: high-quality bilinear).
    Gdiplus::InterpolationMode Interpolation = Gdiplus::InterpolationModeDefault;
    // Enabled pictures also get a faded, squashed, upside-down copy below them (the label's).
    bool Reflection = false;
    // Told the picture's natural size after each decoding (the label keeps the width; the
    // button keeps the size and lays itself out again).
    std::function<void(int width, int height)> Learned;
    // Where the greyscale copy of a disabled picture goes, asked after Learned has run (the
    // button's stored picture position); (x, y) when empty.
    std::function<platform::Point()> GreyPosition;
};

// Draws the picture file's bytes (decoded again on every call) at (x, y) at its natural size
// into the canvas of the element's control; in grey when not enabled. Nothing for no picture,
// no control or bytes that do not decode.
void DrawPicture(TRyxWin* element, platform::MemoryStream* picture, std::int32_t x, std::int32_t y, bool enabled,
                 const TPictureDrawing& how = {});

// The decoded picture (stream from its start), or null; the caller disposes of it. For the
// elements that keep a bitmap instead of drawing it.
Gdiplus::GpBitmap* DecodePicture(platform::MemoryStream* picture);

// Fills the control's canvas with what its parent paints there (WM_ERASEBKGND, then
// WM_PRINTCLIENT, into the canvas's DC shifted so that the part under the control lands at its
// origin). A parent that fails leaves the canvas as it was.
void PaintParentBackground(toolkit::Control* control);
// The same at the start of a paint, before anything has been drawn on the canvas: the parent's
// picture that the paint cycle has just put under the control stays as it is.
void PaintParentBackgroundFirst(toolkit::Control* control);

// A drawn element's paint starts with its parent's picture, which covers all of it: erasing the
// control with its colour first would only be painted over.
void LeaveErasing(toolkit::Control* control);

// Owners for the GDI+ objects of one paint.
using Gdiplus::TGdipPtr;

// A graphics on a DC with anti-aliased smoothing.
TGdipPtr<Gdiplus::GpGraphics> AntiAliasedGraphics(platform::DC& dc);
// The same on the canvas of a control; null without a canvas.
TGdipPtr<Gdiplus::GpGraphics> CanvasGraphics(toolkit::Control* control);

// Fills path with a vertical gradient over (0, 0, w, h) from top to bottom and, when outline is
// set, strokes it with a one-pixel pen of that colour: the body of the panel and the button.
void FillGradientPath(Gdiplus::GpGraphics* graphics, Gdiplus::GpPath* path, std::int32_t w, std::int32_t h,
                      Gdiplus::ARGB top, Gdiplus::ARGB bottom, bool outline, Gdiplus::ARGB outlineColor);

// ---- The panel ------------------------------------------------------------------------------------

class TRyxGDIPPanel : public TRyxWin {
public:
    using TRyxWin::TRyxWin;

    void Init() override; // 15

    // The control's paint handler; draws through the control's canvas.
    void Paint(toolkit::Control& control, platform::DC& dc);

    // ---- Fields, in their order ---------------------------------------------------------------------
    platform::MemoryStream* Picture = nullptr; // not owned
    std::uint32_t ResolvedTopColor = 0;
    std::uint32_t ResolvedBottomColor = 0;
    TCornerSizes CornerSizes;
    std::string Caption;
    std::uint32_t TopColor = 0;
    std::uint32_t BottomColor = 0;
    std::int32_t TopAlpha = 0;    // low byte used; also the outline's opacity
    std::int32_t BottomAlpha = 0; // low byte used
    std::int32_t RoundSize = 0;
    bool Border = false;
    bool DoubleBuffered = false;
    bool RoundTopLeft = false;
    bool RoundTopRight = false;
    bool RoundBottomRight = false;
    bool RoundBottomLeft = false;

private:
    void PaintCaption(const platform::Rect& r);

    TKeptLook m_Look; // the last paint's picture, without a picture of the panel's own
};
