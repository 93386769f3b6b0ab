#include "gdip/ryxWinGDIPSplitter.h"

#include "gdip/ryxGDIPPanel.h"
#include "toolkit/Api.h"

#include <cmath>

using namespace Gdiplus;
using toolkit::Rect;

namespace {

// The most dots a grip gets beside its middle one: a bar as long as any screen needs fewer.
constexpr std::int32_t kMostDots = 10000;

} // namespace

TRyxGDIPSplitter::TRyxGDIPSplitter(toolkit::Control* parent) : ParentControl(parent) {}

TRyxGDIPSplitter::~TRyxGDIPSplitter() {
    if (toolkit::Control* c = toolkit::control_from(m_Handle)) {
        c->on_paint = nullptr;
        c->on_resize = nullptr;
        c->on_destroy = nullptr;
        c->destroy();
    }
}

void TRyxGDIPSplitter::Setup() {
    if (!ParentControl || SplitterControl) return;
    SplitterControl = toolkit::new_splitter(ParentControl, SplitterMinPrev, SplitterMinNext);
    m_Handle = SplitterControl->handle();
    if (SplitterStyle == StyleLineAndDots)
        SpacingFactor = 1.5f;
    else
        DotCount = 5;
    // A thickness of 0 or less would leave no bar to take hold of: the toolkit's own stays.
    const bool sized = SplitterSize > 0;
    if (Align == TRyxWin::AlignTop || Align == TRyxWin::AlignBottom) {
        if (sized) SplitterControl->set_height(SplitterSize);
        SplitterControl->set_align(static_cast<toolkit::Align>(Align));
        SplitterControl->set_cursor(toolkit::IDC_SIZENS);
    } else if (Align == TRyxWin::AlignLeft || Align == TRyxWin::AlignRight) {
        if (sized) SplitterControl->set_width(SplitterSize);
        SplitterControl->set_align(static_cast<toolkit::Align>(Align));
        SplitterControl->set_cursor(toolkit::IDC_SIZEWE);
    }
    SplitterControl->on_paint = [this](toolkit::Control& c, platform::DC& dc) { Paint(c, dc); };
    SplitterControl->on_resize = [](toolkit::Control& c) { c.invalidate(true); };
    SplitterControl->on_destroy = [this](toolkit::Control&) { SplitterControl = nullptr; };
}

void TRyxGDIPSplitter::Paint(toolkit::Control& control, platform::DC& dc) {
    const Rect client = control.client_rect(), m = control.margins();
    const GpRect r{client.left + m.left, client.top + m.top, client.width() - m.left - m.right,
                   client.height() - m.top - m.bottom};
    const float tw = float(r.Width), th = float(r.Height);
    GpGraphics* raw = nullptr;
    GdipCreateFromHDC(&dc, &raw);
    TGdipPtr<GpGraphics> graphics(raw);
    const ARGB a = ToARGB(SplitterCenterColor, 255), b = ToARGB(SplitterEdgeColor, 255);
    if (Align < TRyxWin::AlignLeft || Align > TRyxWin::AlignBottom) return;
    // Across the bar: left to right over a vertical one, top to bottom over a horizontal one.
    const REAL angle = Vertical() ? 0.0f : 90.0f;
    GpLineGradient* shading = nullptr;
    GdipCreateLineBrushFromRectWithAngleI(&r, a, b, angle, 0, WrapModeTile, &shading);
    TGdipPtr<GpBrush> brush(shading);
    const ARGB blend[3] = {b, a, b};
    const REAL positions[3] = {0.0f, 0.5f, 1.0f};
    GdipSetLinePresetBlend(shading, blend, positions, 3);
    GdipFillRectangleI(graphics.get(), shading, r.X, r.Y, r.Width, r.Height);
    switch (SplitterStyle) {
    case StyleLine: PaintLine(graphics.get(), tw, th); break;
    case StyleDots: PaintDots(graphics.get(), tw, th); break;
    case StyleLineAndDots:
        PaintLine(graphics.get(), tw, th);
        PaintDots(graphics.get(), tw, th);
        break;
    default: break;
    }
}

void TRyxGDIPSplitter::PaintLine(GpGraphics* graphics, float tw, float th) {
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    // Along the bar over its middle quarter, a little before its centre line.
    const float width = (Vertical() ? tw : th) / 2.2f;
    const float length = (Vertical() ? th : tw) / 4.0f;
    GpPen* raw = nullptr;
    GdipCreatePen1(ToARGB(SplitterGripColor, 255), width, UnitWorld, &raw);
    TGdipPtr<GpPen> pen(raw);
    GdipSetPenStartCap(raw, LineCapRound);
    GdipSetPenEndCap(raw, LineCapRound);
    if (Vertical()) {
        const float y = (th - length) / 2.0f;
        GdipDrawLine(graphics, raw, width, y, width, y + length);
    } else {
        const float x = (tw - length) / 2.0f;
        GdipDrawLine(graphics, raw, x, width, x + length, width);
    }
    LineLength = length;
}

void TRyxGDIPSplitter::PaintDots(GpGraphics* graphics, float tw, float th) {
    const float across = Vertical() ? tw : th;
    if (SplitterStyle == StyleLineAndDots) {
        // As many dots as fit along the line drawn just before, less two; a bar too thin to
        // measure by gets only its middle dot.
        const float fit = LineLength / (across * SpacingFactor);
        DotCount = std::isfinite(fit) ? std::int32_t(std::min(std::trunc(fit), float(kMostDots))) - 2 : -1;
    }
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GpSolidFill* raw = nullptr;
    GdipCreateSolidFill(ToARGB(SplitterStyle == StyleDots ? SplitterGripColor : SplitterCenterColor, 255), &raw);
    TGdipPtr<GpBrush> brush(raw);
    const float d = across / 2.0f;
    const float x = Vertical() ? (tw - d) / 2.5f : (tw - d) / 2.0f;
    const float y = Vertical() ? (th - d) / 2.0f : (th - d) / 2.5f;
    GdipFillEllipse(graphics, raw, x, y, d, d);
    for (std::int32_t k = 1; k <= std::min(DotCount, kMostDots) + 1 && DotCount >= 0; ++k) {
        const float step = 1.5f * d * float(k);
        if (Vertical()) {
            GdipFillEllipse(graphics, raw, x, y - step, d, d);
            GdipFillEllipse(graphics, raw, x, y + step, d, d);
        } else {
            GdipFillEllipse(graphics, raw, x - step, y, d, d);
            GdipFillEllipse(graphics, raw, x + step, y, d, d);
        }
    }
}

std::unique_ptr<TRyxSplitterObject> MakeGDIPSplitter(toolkit::Control* parent, const TSplitterSettings& settings) {
    auto splitter = std::make_unique<TRyxGDIPSplitter>(parent);
    splitter->Align = settings.Align;
    splitter->SplitterStyle = settings.Style;
    splitter->SplitterSize = settings.Size;
    splitter->SplitterCenterColor = settings.CenterColor;
    splitter->SplitterEdgeColor = settings.EdgeColor;
    splitter->SplitterGripColor = settings.GripColor;
    splitter->SplitterMinPrev = settings.MinPrev;
    splitter->SplitterMinNext = settings.MinNext;
    splitter->Setup();
    return splitter;
}

void InitializeGDIPSplitterModule() { SetSplitterFactory(&MakeGDIPSplitter); }
void FinalizeGDIPSplitterModule() { SetSplitterFactory(nullptr); }
