#pragma once
// TRyxGDIPLabel: a caption over its parent's background, with an optional picture at its
// top-left corner and the caption to the right of it. The picture can be mirrored below itself
// as a faded, squashed reflection and turns grey when the label is disabled; a caption of
// several lines gets a bold first line; the caption can change colour and gain an underline
// while the mouse is over the label; a click fires OnClick.

#include "gdip/KeptLook.h"
#include "gdip/ryxGDIPPanel.h"

#include <cstdint>
#include <string>
#include <vector>

// The control name that marks a GDI+ label among its parent's children.
inline constexpr const char* kGDIPLabelName = "TRyxGDIPLabel";

class TRyxGDIPLabel : public TRyxWin {
public:
    using TRyxWin::TRyxWin;

    void Init() override; // 15

    // ---- Fields, in their order ---------------------------------------------------------------------
    platform::MemoryStream* Picture = nullptr; // not owned
    platform::Rect TextRect;                   // where the caption goes; fixed by Init
    platform::Point PicturePos;                // always (0, 0)
    std::uint8_t LayoutMode = 0;               // always 1: picture left, caption right
    enum : std::uint8_t { LayoutPictureLeft = 1 };
    std::int32_t PictureGap = 0;       // always 5
    std::int32_t PictureWidth = 0;     // of the decoded picture; 0 without one
    std::uint32_t NormalFontColor = 0; // the font's colour at Init, restored on leave
    std::uint8_t HorzAlign = 0;        // one-line caption: 0 left, 1 centre, 2 right
    std::uint8_t VertAlign = 0;        // one-line caption: 0 top, 1 centre, 2 bottom
    bool HoverUnderline = false;
    bool Reflection = false;
    TEventLink OnClick;
    std::int32_t HoverColor = 0; // caption colour under the mouse; 0 switches hovering off
    std::string Caption;         // lines separated by CR LF

    // The caption's lines as the label splits them (at CR LF, CR or LF).
    static std::vector<std::string> SplitLines(const std::string& caption);

private:
    void Paint();
    void PaintCaption();
    void HoverEnter();
    void HoverLeave();
    TPictureDrawing PictureDrawing(bool painting);
    TLookKey LookKey() const;

    TKeptLook m_Look; // the last paint's picture, without a picture of the label's own
};
