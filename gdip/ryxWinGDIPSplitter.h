#pragma once
// TRyxGDIPSplitter: the splitter bar beside a docked window element. It puts a toolkit splitter
// control next to the element's control on the same parent (the toolkit does the dragging) and
// paints it with GDI+: shaded across its thickness from the edge colour to the centre colour and
// back, with a grip in its middle (a short rounded line, a row of dots, or both).
//
// The element base makes one in its Init when the element asks for it, through the factory that
// this module installs at start-up, and frees it with the element.

#include "elements/Win.h"
#include "platform/Gdiplus.h"
#include "toolkit/Splitter.h"

#include <cstdint>
#include <memory>

class TRyxGDIPSplitter : public TRyxSplitterObject {
public:
    explicit TRyxGDIPSplitter(toolkit::Control* parent);
    // The bar goes with the element: a bar beside nothing would stay on the parent otherwise.
    ~TRyxGDIPSplitter() override;
    TRyxGDIPSplitter(const TRyxGDIPSplitter&) = delete;
    TRyxGDIPSplitter& operator=(const TRyxGDIPSplitter&) = delete;

    // Creates the splitter control, sizes, docks and gives it its cursor by Align, and installs
    // the paint and resize handlers. Called once, after the fields below are set.
    void Setup();
    // The paint handler: the shaded bar and the grip of SplitterStyle. Nothing for an Align
    // outside 1 to 4.
    void Paint(toolkit::Control& control, platform::DC& dc);

    // ---- Fields, in their order ---------------------------------------------------------------------
    toolkit::Control* ParentControl = nullptr;
    toolkit::Splitter* SplitterControl = nullptr; // null once the toolkit has ended it
    std::int32_t DotCount = 0;
    float SpacingFactor = 0;
    float LineLength = 0;
    std::uint8_t Align = 0;         // 1 left, 2 top, 3 right, 4 bottom
    std::uint8_t SplitterStyle = 0; // 0 a line, 1 dots, 2 a line and dots
    enum : std::uint8_t { StyleLine = 0, StyleDots = 1, StyleLineAndDots = 2 };
    std::int32_t SplitterSize = 0;
    std::uint32_t SplitterCenterColor = 0;
    std::uint32_t SplitterEdgeColor = 0;
    std::uint32_t SplitterGripColor = 0;
    std::int32_t SplitterMinPrev = 0;
    std::int32_t SplitterMinNext = 0;

private:
    bool Vertical() const { return Align == TRyxWin::AlignLeft || Align == TRyxWin::AlignRight; }
    void PaintLine(Gdiplus::GpGraphics* graphics, float tw, float th);
    void PaintDots(Gdiplus::GpGraphics* graphics, float tw, float th);

    toolkit::HWND m_Handle{};
};

// The element base's factory: a splitter with the element's settings, set up.
std::unique_ptr<TRyxSplitterObject> MakeGDIPSplitter(toolkit::Control* parent, const TSplitterSettings& settings);

// The module's start and end: installs the factory with the element base, and takes it back.
void InitializeGDIPSplitterModule();
void FinalizeGDIPSplitterModule();
