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
#include "platform/MemoryStream.h"
#include "toolkit/Timer.h"

#include <array>
#include <cstdint>
#include <memory>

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
    std::uint8_t HandStyle = 0; // 0 flat ends, 1 round ends, 2 arrow tip and round tail
    std::uint8_t FaceStyle = 0; // 0 dots, 1 tick lines, 2 pictures
    bool Numerals = false;

private:
    void Tick();
    // Sets the timer's next wait to end just past the next whole second of the local time.
    void AimTimer();
    void ControlResized();
    // The ink of ticks, dots, hands, cap and numerals: the bottom colour 48 darker, opaque.
    Gdiplus::ARGB Ink() const;
    void PaintBackground(Gdiplus::GpGraphics* g, int w, int h);
    void PaintTicks(Gdiplus::GpGraphics* g, const TClockFace& face);
    void PaintDots(Gdiplus::GpGraphics* g, const TClockFace& face);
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
        friend bool operator==(const TFaceKey&, const TFaceKey&) = default;
    };
    TFaceKey FaceKeyOf(const toolkit::Control& control, int w, int h) const;
    // Draws the still part of the face (the gradient and the ticks or dots under the hands, the
    // numerals over them) into transparent layers, once per size and set of properties.
    void BuildFaceLayers(const TFaceKey& key, const TClockFace& face);
    void PaintCachedVectorFace(platform::DC& canvas, Gdiplus::GpGraphics* g, const TClockFace& face, int w, int h);

    bool m_Resizing = false;
    TFaceKey m_FaceKey;
    std::unique_ptr<platform::DC> m_UnderHands; // null until the first cached paint
    std::unique_ptr<platform::DC> m_OverHands;  // null without numerals
};

// The clock's picture drawing: kind 0 draws the picture at (x, y) as every GDI+ element does;
// kinds 1 to 4 draw nothing and keep the decoded picture as the clock's hour, minute, second or
// cap layer. No picture leaves everything as it was.
void DrawPicture(TRyxGDIPClock* clock, platform::MemoryStream* picture, std::int32_t x, std::int32_t y,
                 std::int32_t kind, bool enabled);
