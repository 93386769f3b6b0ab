#pragma once
// Vector drawing with the GDI+ flat API, over cairo: the services the elements call, under
// their GDI+ names, with GDI+'s constants and numbers. These are our own declarations and
// types. Every call returns a status and never throws; a call on a null object, with a bad
// argument or on an undecodable picture returns its status and draws nothing.
//
// Coordinates are pixels of the target device context in the world space of the graphics
// (world transforms are applied first). As in GDI+, pixel centres lie on integer coordinates:
// a one-pixel line at x = 0 covers column 0 exactly; a picture drawn at (x, y) at its natural
// size covers its pixels exactly. Angles are degrees, clockwise (y points down). Colours are
// 0xAARRGGBB. Text is UTF-16.
//
// Objects are made by their Create call and freed by their Delete / Dispose call, or by a
// TGdipPtr that owns them.

#include "platform/DC.h"
#include "platform/MemoryStream.h"
#include "platform/Picture.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Gdiplus {

using ARGB = std::uint32_t;
using REAL = float;
using INT = int;
using UINT = unsigned;
using UINT32 = std::uint32_t;
using BOOL = int;
using WCHAR = char16_t;
using LANGID = std::uint16_t;
using ULONG_PTR = std::uintptr_t;
using GraphicsState = UINT;
using HDC = platform::DC*;
using IStream = platform::MemoryStream;

enum GpStatus {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};
using Status = GpStatus;

enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};

enum InterpolationMode {
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};

enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

enum GpUnit {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};

enum LineCap {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
    LineCapNoAnchor = 0x10,
    LineCapSquareAnchor = 0x11,
    LineCapRoundAnchor = 0x12,
    LineCapDiamondAnchor = 0x13,
    LineCapArrowAnchor = 0x14,
};

enum LinearGradientMode {
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
    LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3,
};

enum GpWrapMode {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4,
};

enum GpFillMode { FillModeAlternate = 0, FillModeWinding = 1 };

enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };

enum RotateFlipType {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    Rotate180FlipX = 6,
    Rotate270FlipX = 7,
    RotateNoneFlipY = Rotate180FlipX,
};

enum ColorAdjustType {
    ColorAdjustTypeDefault = 0,
    ColorAdjustTypeBitmap = 1,
    ColorAdjustTypeBrush = 2,
    ColorAdjustTypePen = 3,
    ColorAdjustTypeText = 4,
};

enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };

struct GpPointF {
    REAL X = 0;
    REAL Y = 0;
};
struct GpRectF {
    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
};
struct GpRect {
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
};

// Row-vector convention: m[input][output], inputs and outputs R, G, B, A, 1.
struct ColorMatrix {
    REAL m[5][5] = {};
};

struct GdiplusStartupInput {
    UINT32 GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = 0;
    BOOL SuppressExternalCodecs = 0;
};

// ---- Objects (their insides belong to the drawing layer) ------------------------------------

struct GpSavedState {
    GraphicsState id = 0;
    cairo_matrix_t world;
    SmoothingMode smoothing;
    TextRenderingHint text_hint;
    InterpolationMode interpolation;
};

struct GpGraphics {
    platform::DC* dc = nullptr;
    cairo_t* cr = nullptr; // device transform and the DC's clip applied
    cairo_matrix_t base;   // world to device without the world transform
    cairo_matrix_t world;  // the world transform
    SmoothingMode smoothing = SmoothingModeDefault;
    TextRenderingHint text_hint = TextRenderingHintSystemDefault;
    InterpolationMode interpolation = InterpolationModeDefault;
    std::vector<GpSavedState> saved;
    GraphicsState next_state = 1;
    GpGraphics() = default;
    GpGraphics(const GpGraphics&) = delete;
    GpGraphics& operator=(const GpGraphics&) = delete;
    ~GpGraphics();
};

struct GpPen {
    ARGB color = 0xFF000000;
    REAL width = 1;
    LineCap start_cap = LineCapFlat;
    LineCap end_cap = LineCapFlat;
};

struct GpBrush {
    virtual ~GpBrush() = default;
};

struct GpSolidFill : GpBrush {
    ARGB color = 0;
};

struct GpLineGradient : GpBrush {
    GpPointF start;              // where the first colour lies
    GpPointF end;                // where the last colour lies
    std::vector<ARGB> colors;    // two colours, or the preset blend
    std::vector<REAL> positions; // 0..1, one per colour
    GpWrapMode wrap = WrapModeTile;
};

// A path: figures of arcs and lines; consecutive items of a figure are joined by straight lines.
struct GpPathItem {
    enum class Kind { Arc, Line } kind = Kind::Arc;
    REAL a[6] = {}; // arc: x, y, width, height, start, sweep; line: x1, y1, x2, y2
};
struct GpFigure {
    std::vector<GpPathItem> items;
    bool closed = false;
};
struct GpPath {
    GpFillMode fill_mode = FillModeAlternate;
    std::vector<GpFigure> figures;
};

struct GpFontCollection {};

struct GpFontFamily {
    std::string name;   // as asked for
    std::string family; // the installed family drawn with
};

struct GpFont {
    std::string family;
    REAL size = 0; // em size in pixels
    INT style = FontStyleRegular;
    std::shared_ptr<const platform::FontData> data;
};

struct GpStringFormat {
    INT flags = 0;
    StringAlignment align = StringAlignmentNear;
    StringAlignment line_align = StringAlignmentNear;
};

struct GpImage {
    virtual ~GpImage() = default;
    platform::Picture picture;
};

struct GpBitmap : GpImage {};

struct GpImageAttributes {
    bool has_matrix = false;
    platform::ColorMatrix5 matrix{};
};

// ---- Life ------------------------------------------------------------------------------------

GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(ULONG_PTR token);

// ---- Graphics --------------------------------------------------------------------------------

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode);
GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint);
GpStatus GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, MatrixOrder order);
GpStatus GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, MatrixOrder order);
GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, MatrixOrder order);
GpStatus GdipResetWorldTransform(GpGraphics* graphics);
GpStatus GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state);
GpStatus GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state);

// ---- Pens ------------------------------------------------------------------------------------

GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipDeletePen(GpPen* pen);
GpStatus GdipSetPenWidth(GpPen* pen, REAL width);
GpStatus GdipSetPenColor(GpPen* pen, ARGB color);
GpStatus GdipSetPenStartCap(GpPen* pen, LineCap cap);
GpStatus GdipSetPenEndCap(GpPen* pen, LineCap cap);

// ---- Brushes ---------------------------------------------------------------------------------

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
GpStatus GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                     GpWrapMode wrap, GpLineGradient** brush);
GpStatus GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                      GpWrapMode wrap, GpLineGradient** brush);
GpStatus GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB color1, ARGB color2, REAL angle,
                                               BOOL is_angle_scalable, GpWrapMode wrap, GpLineGradient** brush);
GpStatus GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colors, const REAL* positions, INT count);
GpStatus GdipDeleteBrush(GpBrush* brush);

// ---- Paths -----------------------------------------------------------------------------------

GpStatus GdipCreatePath(GpFillMode fill_mode, GpPath** path);
GpStatus GdipDeletePath(GpPath* path);
GpStatus GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
GpStatus GdipAddPathArcI(GpPath* path, INT x, INT y, INT width, INT height, REAL start, REAL sweep);
GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2);
GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipStartPathFigure(GpPath* path);
GpStatus GdipClosePathFigure(GpPath* path);
GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);

// ---- Shapes ----------------------------------------------------------------------------------

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
GpStatus GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
GpStatus GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL start, REAL sweep);
GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);

// ---- Text ------------------------------------------------------------------------------------

// An unknown family returns FontFamilyNotFound and makes nothing.
GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection, GpFontFamily** family);
GpStatus GdipDeleteFontFamily(GpFontFamily* family);
GpStatus GdipCreateFont(const GpFontFamily* family, REAL size, INT style, GpUnit unit, GpFont** font);
GpStatus GdipDeleteFont(GpFont* font);
GpStatus GdipCreateStringFormat(INT flags, LANGID language, GpStringFormat** format);
GpStatus GdipDeleteStringFormat(GpStringFormat* format);
GpStatus GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align);
// A layout rectangle of zero width does not wrap and aligns the text on its left edge (near:
// starting there, centre: centred on it, far: ending there); one of zero height likewise on its
// top edge. So a zero-size rectangle without a format puts the text's top-left corner on the
// rectangle's. Otherwise the text wraps between words inside the width, is aligned in the
// rectangle by the format (near without one) and clipped to it. As in GDI+, each line has a
// sixth of the em of space before and after it: near-aligned glyphs start that far inside,
// and the measured box includes it.
GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font, const GpRectF* layout,
                        const GpStringFormat* format, const GpBrush* brush);
// The bounding box the text would take (x, y, width, height) without drawing it.
GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                           const GpRectF* layout, const GpStringFormat* format, GpRectF* bounds);

// ---- Pictures --------------------------------------------------------------------------------

// Decodes the stream's bytes from its position to its end.
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap);
GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap);
GpStatus GdipDisposeImage(GpImage* image);
GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
GpStatus GdipImageRotateFlip(GpImage* image, RotateFlipType type);
GpStatus GdipCreateImageAttributes(GpImageAttributes** attributes);
GpStatus GdipDisposeImageAttributes(GpImageAttributes* attributes);
GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                           const ColorMatrix* matrix, const ColorMatrix* gray_matrix,
                                           ColorMatrixFlags flags);
GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y);
GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height);
GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height);
using DrawImageAbort = BOOL (*)(void*);
GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dst_x, INT dst_y, INT dst_width,
                                INT dst_height, INT src_x, INT src_y, INT src_width, INT src_height, GpUnit src_unit,
                                const GpImageAttributes* attributes, DrawImageAbort callback, void* callback_data);

// ---- Owners ----------------------------------------------------------------------------------

// Frees each kind of object with its own Delete / Dispose call, so that one owner type serves
// them all (a solid fill or gradient as a brush, a bitmap as an image).
struct TGdipDelete {
    void operator()(GpGraphics* p) const { GdipDeleteGraphics(p); }
    void operator()(GpPath* p) const { GdipDeletePath(p); }
    void operator()(GpBrush* p) const { GdipDeleteBrush(p); }
    void operator()(GpPen* p) const { GdipDeletePen(p); }
    void operator()(GpFont* p) const { GdipDeleteFont(p); }
    void operator()(GpFontFamily* p) const { GdipDeleteFontFamily(p); }
    void operator()(GpStringFormat* p) const { GdipDeleteStringFormat(p); }
    void operator()(GpImage* p) const { GdipDisposeImage(p); }
    void operator()(GpImageAttributes* p) const { GdipDisposeImageAttributes(p); }
};
template <class T> using TGdipPtr = std::unique_ptr<T, TGdipDelete>;

} // namespace Gdiplus
