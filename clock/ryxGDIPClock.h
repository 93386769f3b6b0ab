#pragma once
// TRyxGDIPClock: an analog clock. Every paint reads the local time and draws the whole face
// anew with GDI+ over the parent's background: either from vectors (the rounded gradient of a
// GDI+ panel, tick lines or dots, three hands, a centre cap and the numerals) or from pictures
// (a face and hand layers rotated about the centre). A one-second timer only invalidates the
// control; it is re-aimed at every tick at the next whole second of the local time, so the
// second hand neither lags nor skips however long the program runs.
//
// The control is kept square: its height follows its width, and the face scales with it.

#include "clock/ClockFace.h"
#include "elements/Win.h"
#include "gdip/ryxGDIPPanel.h"
#include "platform/DrawRecord.h"
#include "platform/MemoryStream.h"
#include "platform/PixelRuns.h"
#include "toolkit/Timer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TRyxGDIPClock : public TRyxWin {
public:
    explicit TRyxGDIPClock(toolkit::Control* parent);
    ~TRyxGDIPClock() override;

    void Init() override; // 15

    // The two paint handlers; Init installs one of them by FaceStyle.
    void PaintVectorFace(toolkit::Control& control, platform::DC& dc);
    void PaintPictureFace(toolkit::Control& control, platform::DC& dc);

    // ---- Fields, in their order ---------------------------------------------------------------------
    TCornerSizes CornerSizes;
    // Picture file bytes, owned by whoever set them.
    platform::MemoryStream* FacePicture = nullptr;
    platform::MemoryStream* HourPicture = nullptr;
    platform::MemoryStream* MinutePicture = nullptr;
    platform::MemoryStream* SecondPicture = nullptr;
    platform::MemoryStream* CapPicture = nullptr;
    // The hour, minute, second and cap layers, decoded once by Init in picture mode.
    std::array<TGdipPtr<Gdiplus::GpBitmap>, 4> HandBitmaps;
    std::uint32_t ResolvedTopColor = 0;
    std::uint32_t ResolvedBottomColor = 0;
    std::unique_ptr<toolkit::Timer> Timer;
    TNumeralPositions NumeralPositions{};
    std::int32_t ScreenDPI = 0;
    bool PositionsValid = false;
    bool Running = false;
    std::uint32_t TopColor = 0;
    std::uint32_t BottomColor = 0;
    std::int32_t TopAlpha = 0;    // low byte used; also the outline's and the cap rim's opacity
    std::int32_t BottomAlpha = 0; // low byte used
    std::int32_t RoundSize = 0;
    bool Border = false;
    std::uint8_t HandStyle = 0; // a TClockHandStyle
    std::uint8_t FaceStyle = 0; // a TClockFaceStyle
    bool Numerals = false;

private:
    void Tick();
    // Sets the timer's next wait to end just past the next whole second of the local time.
    void AimTimer();
    void ControlResized();
    // The ink of ticks, dots, hands, cap and numerals: the bottom colour 48 darker, opaque.
    Gdiplus::ARGB Ink() const;
    void PaintBackground(Gdiplus::GpGraphics* g, int w, int h);
    // The marks as one path per size; a record that asks for them one by one gets a line per
    // tick or an ellipse per dot, hour marks first, each size counter-clockwise from 3 o'clock.
    void PaintTicks(Gdiplus::GpGraphics* g, const TClockFace& face, platform::MarkRecording marks);
    void PaintDots(Gdiplus::GpGraphics* g, const TClockFace& face, platform::MarkRecording marks);
    // The hands' pen: ink, and the caps of the hand style.
    TGdipPtr<Gdiplus::GpPen> HandPen(double width) const;
    void PaintHands(Gdiplus::GpGraphics* g, const TClockFace& face, const TClockTime& time);
    void PaintCap(Gdiplus::GpGraphics* g, const TClockFace& face);
    void PaintNumerals(Gdiplus::GpGraphics* g, const TClockFace& face);
    void PaintHandLayers(Gdiplus::GpGraphics* g, const TClockTime& time);

    // What the still part of the vector face depends on: a layer drawn for other values is stale.
    struct TFaceKey {
        std::int32_t ClientWidth = 0, ClientHeight = 0, Width = 0, W = 0, H = 0, ScreenDPI = 0;
        std::uint32_t Top = 0, Bottom = 0, Outline = 0, Ink = 0;
        TCornerSizes Corners;
        bool Border = false, Numerals = false;
        std::uint8_t HandStyle = 0, FaceStyle = 0;
        double Scale = 1.0; // the layers' pixels are device pixels
        friend bool operator==(const TFaceKey&, const TFaceKey&) = default;
    };
    TFaceKey FaceKeyOf(const toolkit::Control& control) const;
    // Draws the still part of the face (the gradient and the ticks or dots under the hands, the
    // cap and the numerals over them) into transparent layers, once per size and set of
    // properties, and forgets the hands drawn for the old ones.
    void BuildFaceLayers(const TFaceKey& key, const TClockFace& face);
    bool KeptFaceFits(const toolkit::Control& control) const;
    void PaintKeptVectorFace(toolkit::Control& control, platform::DC& canvas);
    // The erase, only where the kept face leaves the background showing.
    void EraseUncovered(toolkit::Control& control, platform::DC& dc);
    // The part of the control the kept face does not cover opaquely, in dc's device coordinates.
    platform::Region Uncovered(const platform::DC& dc) const;
    void PaintKeptHands(platform::DC& canvas, const TClockFace& face, const TClockTime& time);
    // One hand at one angle, drawn alone into a layer just large enough for it.
    platform::PixelRuns HandLayer(const TClockFace& face, double inset, double angle, double width) const;

    bool m_Resizing = false;
    TFaceKey m_FaceKey;
    bool m_HasFaceLayers = false;
    platform::PixelRuns m_UnderHands;
    platform::Region m_Gaps; // of the client area, where the layer under the hands lets the background show
    platform::PixelRuns m_OverHands;
    // Hands as drawn at one angle. The second hand takes its sixty places over and over, so all
    // of them are kept: the first paint of a face makes the one it shows, the next paint the
    // rest, so that the window's first frame waits for one and every tick after finds its own.
    // The others move on rarely, and only their latest place is.
    struct TKeptHand {
        double Angle = -1;
        platform::PixelRuns Layer;
    };
    std::vector<platform::PixelRuns> m_SecondHands; // by second; empty until first needed
    std::vector<bool> m_SecondHandMade;             // which of them are made
    bool m_SecondHandsComplete = false;
    TKeptHand m_MinuteHand;
    TKeptHand m_HourHand;
};

// The clock's picture drawing: kind 0 draws the picture at (x, y) as every GDI+ element does;
// kinds 1 to 4 draw nothing and keep the decoded picture as the clock's hour, minute, second or
// cap layer. No picture leaves everything as it was.
void DrawPicture(TRyxGDIPClock* clock, platform::MemoryStream* picture, std::int32_t x, std::int32_t y,
                 std::int32_t kind, bool enabled);
