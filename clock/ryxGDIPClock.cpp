#include "clock/ryxGDIPClock.h"

#include "platform/Caches.h"
#include "platform/DCState.h"
#include "platform/LocalTime.h"
#include "platform/Locale.h"
#include "platform/Scale.h"
#include "platform/SystemColors.h"
#include "toolkit/Accessible.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/ParentPicture.h"
#include "toolkit/Tracker.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

using namespace Gdiplus;

namespace {

// How far past the whole second a tick is aimed. The toolkit's clock and the local time are
// read a little apart and each in whole milliseconds; a tick that still came a hair early would
// paint the old second once more and aim again at once, so nothing is lost either way.
constexpr int kTickLag = 2;

// The hand bitmaps are shown in this box, whatever the clock's size: a hand pointing at 12
// o'clock whose pivot is 6 pixels from the box's left and 64 from its top.
constexpr GpRectF kHandBox{-6, -64, 13, 129};

TGdipPtr<GpPen> MakePen(ARGB color, double width) {
    GpPen* pen = nullptr;
    GdipCreatePen1(color, REAL(width), UnitWorld, &pen);
    return TGdipPtr<GpPen>(pen);
}

TGdipPtr<GpBrush> MakeSolidBrush(ARGB color) {
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(color, &brush);
    return TGdipPtr<GpBrush>(brush);
}

void SetCaps(GpPen* pen, LineCap start, LineCap end) {
    GdipSetPenStartCap(pen, start);
    GdipSetPenEndCap(pen, end);
}

void DrawFaceLine(GpGraphics* g, GpPen* pen, const TFaceLine& line) {
    GdipDrawLine(g, pen, REAL(line.From.X), REAL(line.From.Y), REAL(line.To.X), REAL(line.To.Y));
}

// The ticks of one size as one path of separate lines, stroked at once: the same marks as a
// line each, at a fraction of the cost, and the same shape every second.
template <std::size_t N> void StrokeLines(GpGraphics* g, GpPen* pen, const std::array<TFaceLine, N>& lines) {
    GpPath* raw = nullptr;
    GdipCreatePath(FillModeAlternate, &raw);
    TGdipPtr<GpPath> path(raw);
    for (const TFaceLine& l : lines) {
        GdipStartPathFigure(raw);
        GdipAddPathLine(raw, REAL(l.From.X), REAL(l.From.Y), REAL(l.To.X), REAL(l.To.Y));
    }
    GdipDrawPath(g, pen, raw);
}

template <std::size_t N>
void DrawEachLine(GpGraphics* g, GpPen* pen, const std::array<TFaceLine, N>& lines, platform::MarkRecording marks) {
    if (marks == platform::MarkRecording::AsDrawn) {
        StrokeLines(g, pen, lines);
        return;
    }
    for (const TFaceLine& l : lines) DrawFaceLine(g, pen, l);
}

template <std::size_t N>
void FillDots(GpGraphics* g, GpBrush* brush, const std::array<TFacePoint, N>& centres, double diameter,
              platform::MarkRecording marks) {
    const double r = diameter / 2;
    if (marks == platform::MarkRecording::EachMark) {
        for (const TFacePoint& c : centres)
            GdipFillEllipse(g, brush, REAL(c.X - r), REAL(c.Y - r), REAL(diameter), REAL(diameter));
        return;
    }
    GpPath* raw = nullptr;
    GdipCreatePath(FillModeWinding, &raw);
    TGdipPtr<GpPath> path(raw);
    for (const TFacePoint& c : centres)
        GdipAddPathEllipse(raw, REAL(c.X - r), REAL(c.Y - r), REAL(diameter), REAL(diameter));
    GdipFillPath(g, brush, raw);
}

// The clock to a screen reader: named with the time it shows.
class ClockAccessible final : public toolkit::ControlAccessible {
public:
    using ControlAccessible::ControlAccessible;
    toolkit::AccessibleRole role() const override { return toolkit::AccessibleRole::Clock; }
    std::string name() const override { return platform::format_date_for_reading("Hms", platform::local_time()); }
};

} // namespace

TRyxGDIPClock::TRyxGDIPClock(toolkit::Control* parent) : TRyxWin(parent), Timer(new toolkit::Timer(1000)) {
    Timer->set_on_tick([this] { Tick(); });
}

TRyxGDIPClock::~TRyxGDIPClock() {
    // No tick may reach the clock once it starts going, nor a paint a freed layer.
    Timer.reset();
    if (Control) Control->set_accessible(nullptr);
    for (auto& bitmap : HandBitmaps) bitmap.reset();
}

void TRyxGDIPClock::Init() {
    Control = toolkit::new_label(Parent, "");
    TRyxWin::Init();
    if (!Control) return;
    ScreenDPI = toolkit::screen_dpi();
    Control->set_accessible(std::make_unique<ClockAccessible>(*Control));
    Control->set_double_buffered(true);
    Control->set_height(Control->width());
    if (!Control) return;
    CornerSizes = MakeCornerSizes(RoundSize, true, true, true, true);
    ResolvedTopColor = platform::resolve_color(TopColor);
    ResolvedBottomColor = platform::resolve_color(BottomColor);
    if (Running) {
        AimTimer();
        Timer->set_enabled(true);
    }
    if (FaceStyle == FacePictures) {
        DrawPicture(this, HourPicture, 0, 0, 1, true);
        DrawPicture(this, MinutePicture, 0, 0, 2, true);
        DrawPicture(this, SecondPicture, 0, 0, 3, true);
        DrawPicture(this, CapPicture, 0, 0, 4, true);
        Control->on_paint = [this](toolkit::Control& c, platform::DC& dc) { PaintPictureFace(c, dc); };
    } else {
        Control->on_paint = [this](toolkit::Control& c, platform::DC& dc) { PaintVectorFace(c, dc); };
        Control->on_erase_background = [this](toolkit::Control& c, platform::DC& dc) { EraseUncovered(c, dc); };
    }
    Control->on_resize = [this](toolkit::Control&) { ControlResized(); };
    Control->invalidate(true);
}

void DrawPicture(TRyxGDIPClock* clock, platform::MemoryStream* picture, std::int32_t x, std::int32_t y,
                 std::int32_t kind, bool enabled) {
    if (!clock || !picture) return;
    if (kind == 0) {
        DrawPicture(clock, picture, x, y, enabled);
        return;
    }
    if (kind < 1 || kind > 4) return;
    clock->HandBitmaps[kind - 1].reset(DecodePicture(picture));
}

// ---- Timer and size ---------------------------------------------------------------------------------

void TRyxGDIPClock::Tick() {
    if (!Control) {
        Timer->set_enabled(false); // the toolkit has ended the control: nothing left to show
        return;
    }
    Control->invalidate(true);
    // Each tick shows a new second: its name changes with it, told only while a screen reader may listen.
    if (toolkit::accessibility_on()) toolkit::accessible_changed(Control, toolkit::AccessibleChange::Name);
    AimTimer();
}

void TRyxGDIPClock::AimTimer() { Timer->set_interval(MsToNextSecond(platform::local_time()) + kTickLag); }

void TRyxGDIPClock::ControlResized() {
    PositionsValid = false;
    // Holding the height may resize again; that round finds the control square already.
    if (m_Resizing || !Control) return;
    m_Resizing = true;
    if (Control->height() != Control->width()) Control->set_height(Control->width());
    m_Resizing = false;
}

// ---- Vector face ------------------------------------------------------------------------------------

ARGB TRyxGDIPClock::Ink() const { return ToARGB(ShiftColor(BottomColor, 48, false), 255); }

void TRyxGDIPClock::PaintVectorFace(toolkit::Control& control, platform::DC&) {
    // A canvas that records its calls gets every call of the face; a real one gets the still
    // part as layers drawn once, around the hands kept as drawn: a tick draws nothing anew.
    platform::DC* canvas = control.canvas().dc();
    if (canvas && !canvas->record()) {
        PaintKeptVectorFace(control, *canvas);
        return;
    }
    PaintParentBackground(&control);
    if (!Control) return;
    const platform::Rect client = control.client_rect();
    const int w = client.width() - MarginLeft - MarginRight;
    const int h = client.height() - MarginTop - MarginBottom;
    auto g = CanvasGraphics(&control);
    if (!g) return;
    const TClockFace face(control.width());
    const platform::MarkRecording marks =
        canvas && canvas->record() ? canvas->record()->marks() : platform::MarkRecording::AsDrawn;
    PaintBackground(g.get(), w, h);
    if (FaceStyle == FaceTicks)
        PaintTicks(g.get(), face, marks);
    else if (FaceStyle == FaceDots)
        PaintDots(g.get(), face, marks);
    PaintHands(g.get(), face, ClockTimeOf(platform::local_time()));
    PaintCap(g.get(), face);
    if (Numerals) PaintNumerals(g.get(), face);
}

TRyxGDIPClock::TFaceKey TRyxGDIPClock::FaceKeyOf(const toolkit::Control& control) const {
    TFaceKey k;
    const platform::Size client = control.client_size();
    k.ClientWidth = client.cx, k.ClientHeight = client.cy, k.Width = control.width();
    k.W = client.cx - MarginLeft - MarginRight, k.H = client.cy - MarginTop - MarginBottom;
    k.ScreenDPI = ScreenDPI;
    k.Top = ToARGB(ResolvedTopColor, std::uint8_t(TopAlpha));
    k.Bottom = ToARGB(ResolvedBottomColor, std::uint8_t(BottomAlpha));
    k.Outline = ToARGB(ShiftColor(BottomColor, 48, false), std::uint8_t(TopAlpha));
    k.Ink = Ink();
    k.Corners = CornerSizes;
    k.Border = Border, k.Numerals = Numerals, k.HandStyle = HandStyle, k.FaceStyle = FaceStyle;
    k.Scale = platform::draw_scale();
    return k;
}

bool TRyxGDIPClock::KeptFaceFits(const toolkit::Control& control) const {
    // A resize clears PositionsValid, so the numerals (and the layers) are made anew. Without
    // the caches every paint makes them anew.
    return platform::caches_enabled() && m_HasFaceLayers && FaceKeyOf(control) == m_FaceKey &&
           (!Numerals || PositionsValid);
}

void TRyxGDIPClock::BuildFaceLayers(const TFaceKey& key, const TClockFace& face) {
    const int cw = std::max(key.ClientWidth, 1), ch = std::max(key.ClientHeight, 1);
    auto under = platform::DC::create_memory(cw, ch);
    if (auto g = AntiAliasedGraphics(*under)) {
        PaintBackground(g.get(), key.W, key.H);
        if (FaceStyle == FaceTicks)
            PaintTicks(g.get(), face, platform::MarkRecording::AsDrawn);
        else if (FaceStyle == FaceDots)
            PaintDots(g.get(), face, platform::MarkRecording::AsDrawn);
    }
    m_UnderHands = platform::PixelRuns::from_surface(under->surface());
    m_Gaps = m_UnderHands.uncovered({0, 0, key.ClientWidth, key.ClientHeight});
    // The cap and then the numerals lie over the hands; nothing moves between them.
    auto over = platform::DC::create_memory(cw, ch);
    if (auto g = AntiAliasedGraphics(*over)) {
        PaintCap(g.get(), face);
        if (Numerals) PaintNumerals(g.get(), face);
    }
    m_OverHands = platform::PixelRuns::from_surface(over->surface());
    m_SecondHands.clear();
    m_SecondHandMade.clear();
    m_SecondHandsComplete = false;
    m_MinuteHand = {};
    m_HourHand = {};
    m_FaceKey = key;
    m_HasFaceLayers = true;
}

platform::Region TRyxGDIPClock::Uncovered(const platform::DC& dc) const {
    const platform::Point d = dc.logical_to_device({0, 0});
    return m_Gaps.offset(d.x, d.y);
}

void TRyxGDIPClock::EraseUncovered(toolkit::Control& control, platform::DC& dc) {
    const platform::DCStateSaver saved(dc); // the clip is narrowed to the gaps for a while
    const std::optional<platform::Region>& clip = saved.saved_clip();
    if (!dc.record() && KeptFaceFits(control)) {
        const platform::Region gaps = Uncovered(dc);
        dc.select_clip_region(clip ? clip->intersect(gaps) : gaps);
    }
    // What the toolkit's erase does: the parent's picture under a transparent control, else
    // the control's colour.
    if (control.transparent() && control.parent())
        toolkit::paint_parent_under(control, dc);
    else if (control.color() != platform::kNoColor)
        dc.fill_rect(control.client_rect(), platform::Brush::solid(control.color()));
}

void TRyxGDIPClock::PaintKeptVectorFace(toolkit::Control& control, platform::DC& canvas) {
    const TClockFace face(control.width());
    if (!KeptFaceFits(control)) {
        // The numerals' positions are computed by this paint, so the key is taken before.
        const TFaceKey key = FaceKeyOf(control);
        BuildFaceLayers(key, face);
    }
    // The parent's background shows only where the face does not cover it.
    const std::optional<platform::Region> clip = canvas.clip_region();
    const platform::Region gaps = Uncovered(canvas);
    canvas.select_clip_region(clip ? clip->intersect(gaps) : gaps);
    PaintParentBackground(&control);
    canvas.select_clip_region(clip);
    if (!Control) return;
    m_UnderHands.draw(canvas);
    PaintKeptHands(canvas, face, ClockTimeOf(platform::local_time()));
    m_OverHands.draw(canvas);
}

platform::PixelRuns TRyxGDIPClock::HandLayer(const TClockFace& face, double inset, double angle, double width) const {
    const TFaceLine line = face.Hand(inset, angle);
    // Room for the widest cap: an anchor reaches twice the pen's width from its end.
    const double reach = 2 * width + 2;
    const platform::Rect box{int(std::floor(std::min(line.From.X, line.To.X) - reach)),
                             int(std::floor(std::min(line.From.Y, line.To.Y) - reach)),
                             int(std::ceil(std::max(line.From.X, line.To.X) + reach)),
                             int(std::ceil(std::max(line.From.Y, line.To.Y) + reach))};
    auto layer = platform::DC::create_memory(std::max(box.width(), 1), std::max(box.height(), 1));
    // Moved by whole pixels only, the hand falls on the pixels' grid as it does on the face.
    layer->set_viewport_origin({-box.left, -box.top});
    if (auto g = AntiAliasedGraphics(*layer)) {
        auto pen = HandPen(width);
        DrawFaceLine(g.get(), pen.get(), line);
    }
    return platform::PixelRuns::from_surface(layer->surface(), {box.left, box.top});
}

void TRyxGDIPClock::PaintKeptHands(platform::DC& canvas, const TClockFace& face, const TClockTime& time) {
    const THandInsets insets = HandInsets(face.Width(), HandStyle, FaceStyle);
    const THandAngles angles = VectorHandAngles(time);
    if (!platform::caches_enabled()) {
        // The same layers, made for this paint alone.
        HandLayer(face, insets.Second, angles.Second, face.SecondHandWidth()).draw(canvas);
        HandLayer(face, insets.Minute, angles.Minute, face.MinuteHandWidth()).draw(canvas);
        HandLayer(face, insets.Hour, angles.Hour, face.HourHandWidth()).draw(canvas);
        return;
    }
    const auto second = std::size_t(std::clamp(time.Second, 0, 59));
    const auto make_second_hand = [&](std::size_t s) {
        m_SecondHands[s] = HandLayer(face, insets.Second, 6.0 * double(s), face.SecondHandWidth());
        m_SecondHandMade[s] = true;
    };
    if (m_SecondHands.empty()) {
        // The first paint of this face makes only the hand it shows.
        m_SecondHands.resize(60);
        m_SecondHandMade.assign(60, false);
        make_second_hand(second);
    } else if (!m_SecondHandsComplete) {
        // The next one makes the rest at once, so that the first minute's ticks are as light as
        // all the others.
        for (std::size_t s = 0; s < 60; ++s)
            if (!m_SecondHandMade[s]) make_second_hand(s);
        m_SecondHandsComplete = true;
    }
    m_SecondHands[second].draw(canvas);
    for (auto [hand, angle, inset, width] :
         {std::tuple{&m_MinuteHand, angles.Minute, insets.Minute, face.MinuteHandWidth()},
          std::tuple{&m_HourHand, angles.Hour, insets.Hour, face.HourHandWidth()}}) {
        if (hand->Angle != angle) *hand = {angle, HandLayer(face, inset, angle, width)};
        hand->Layer.draw(canvas);
    }
}

void TRyxGDIPClock::PaintBackground(GpGraphics* g, int w, int h) {
    TGdipPtr<GpPath> path(RoundRectPath(0, 0, w, h, CornerSizes));
    const auto top_alpha = std::uint8_t(TopAlpha), bottom_alpha = std::uint8_t(BottomAlpha);
    FillGradientPath(g, path.get(), w, h, ToARGB(ResolvedTopColor, top_alpha),
                     ToARGB(ResolvedBottomColor, bottom_alpha), Border,
                     ToARGB(ShiftColor(BottomColor, 48, false), top_alpha));
}

void TRyxGDIPClock::PaintTicks(GpGraphics* g, const TClockFace& face, platform::MarkRecording marks) {
    auto pen = MakePen(Ink(), face.HourTickWidth());
    if (HandStyle == HandsFlat)
        SetCaps(pen.get(), LineCapFlat, LineCapFlat);
    else if (HandStyle == HandsRound)
        SetCaps(pen.get(), LineCapRound, LineCapRound);
    DrawEachLine(g, pen.get(), face.HourTicks(), marks);
    GdipSetPenWidth(pen.get(), REAL(face.MinuteTickWidth()));
    DrawEachLine(g, pen.get(), face.MinuteTicks(), marks);
}

void TRyxGDIPClock::PaintDots(GpGraphics* g, const TClockFace& face, platform::MarkRecording marks) {
    auto brush = MakeSolidBrush(Ink());
    FillDots(g, brush.get(), face.HourDots(), face.HourTickWidth(), marks);
    FillDots(g, brush.get(), face.MinuteDots(), face.MinuteTickWidth(), marks);
}

TGdipPtr<GpPen> TRyxGDIPClock::HandPen(double width) const {
    auto pen = MakePen(Ink(), width);
    switch (HandStyle) {
    case HandsFlat: SetCaps(pen.get(), LineCapFlat, LineCapFlat); break;
    case HandsRound: SetCaps(pen.get(), LineCapRound, LineCapRound); break;
    case HandsArrow: SetCaps(pen.get(), LineCapArrowAnchor, LineCapRoundAnchor); break;
    default: break;
    }
    return pen;
}

void TRyxGDIPClock::PaintHands(GpGraphics* g, const TClockFace& face, const TClockTime& time) {
    const THandInsets insets = HandInsets(face.Width(), HandStyle, FaceStyle);
    const THandAngles angles = VectorHandAngles(time);
    auto pen = HandPen(face.MinuteHandWidth());
    // Drawn from the tip inwards, so the start cap is the tip; the hour hand lies on top.
    GdipSetPenWidth(pen.get(), REAL(face.SecondHandWidth()));
    DrawFaceLine(g, pen.get(), face.Hand(insets.Second, angles.Second));
    GdipSetPenWidth(pen.get(), REAL(face.MinuteHandWidth()));
    DrawFaceLine(g, pen.get(), face.Hand(insets.Minute, angles.Minute));
    GdipSetPenWidth(pen.get(), REAL(face.HourHandWidth()));
    DrawFaceLine(g, pen.get(), face.Hand(insets.Hour, angles.Hour));
}

void TRyxGDIPClock::PaintCap(GpGraphics* g, const TClockFace& face) {
    const TCapBox box = face.CapBox();
    auto brush = MakeSolidBrush(Ink());
    GdipFillEllipseI(g, brush.get(), box.X, box.Y, box.Size, box.Size);
    auto rim = MakePen(ToARGB(ShiftColor(BottomColor, 48, false), std::uint8_t(TopAlpha)), 1.0);
    GdipDrawArcI(g, rim.get(), box.X, box.Y, box.Size, box.Size, 0, 360);
}

void TRyxGDIPClock::PaintNumerals(GpGraphics* g, const TClockFace& face) {
    if (!PositionsValid) {
        NumeralPositions = face.NumeralPositions(FaceStyle);
        PositionsValid = true;
    }
    GdipSetTextRenderingHint(g, TextRenderingHintAntiAlias);
    const REAL size = REAL(face.NumeralSize(ScreenDPI));
    for (int i = 1; i <= 12; ++i) {
        GpFontFamily* family_raw = nullptr;
        GdipCreateFontFamilyFromName(u"Arial", nullptr, &family_raw);
        TGdipPtr<GpFontFamily> family(family_raw);
        GpFont* font_raw = nullptr;
        GdipCreateFont(family.get(), size, FontStyleBold, UnitPixel, &font_raw);
        TGdipPtr<GpFont> font(font_raw);
        auto brush = MakeSolidBrush(Ink());
        const std::u16string text =
            i < 10 ? std::u16string(1, char16_t(u'0' + i)) : std::u16string{u'1', char16_t(u'0' + i - 10)};
        const platform::Point at = NumeralPositions[i - 1];
        const GpRectF layout{REAL(at.x), REAL(at.y), 0, 0};
        GdipDrawString(g, text.c_str(), INT(text.size()), font.get(), &layout, nullptr, brush.get());
    }
}

// ---- Picture face -----------------------------------------------------------------------------------

void TRyxGDIPClock::PaintPictureFace(toolkit::Control& control, platform::DC&) {
    auto g = CanvasGraphics(&control);
    const toolkit::Tracker alive(Control);
    PaintParentBackground(&control);
    if (alive.deleted()) return;
    DrawPicture(this, FacePicture, 0, 0, 0, control.enabled());
    if (alive.deleted() || !g) return;
    GraphicsState state = 0;
    GdipSaveGraphics(g.get(), &state);
    GdipTranslateWorldTransform(g.get(), REAL(control.width() / 2.0 - 1), REAL(control.height() / 2.0 - 1),
                                MatrixOrderPrepend);
    PaintHandLayers(g.get(), ClockTimeOf(platform::local_time()));
    GdipRestoreGraphics(g.get(), state);
}

void TRyxGDIPClock::PaintHandLayers(GpGraphics* g, const TClockTime& time) {
    const THandAngles a = PictureHandAngles(time);
    const REAL angles[3] = {REAL(a.Hour), REAL(a.Minute), REAL(a.Second)};
    for (int i = 0; i < 3; ++i) {
        GdipRotateWorldTransform(g, angles[i], MatrixOrderPrepend);
        if (GpBitmap* layer = HandBitmaps[i].get())
            GdipDrawImageRect(g, layer, kHandBox.X, kHandBox.Y, kHandBox.Width, kHandBox.Height);
        GdipRotateWorldTransform(g, -angles[i], MatrixOrderPrepend);
    }
    if (GpBitmap* cap = HandBitmaps[3].get())
        GdipDrawImageRect(g, cap, kHandBox.X, kHandBox.Y, kHandBox.Width, kHandBox.Height);
}
