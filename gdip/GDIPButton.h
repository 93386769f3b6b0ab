#pragma once
// TRyxGDIPButton: a window element drawn entirely with GDI+ — a rounded rectangle with a
// vertical two-colour gradient, an optional outline, picture and centred caption — working as a
// push button, a toggle button or one of a group of radio-like buttons. A pressed or checked
// button shows its gradient upside down.
//
// Group mode: the window property "LOCK" on the button's own window is the one authority on
// whether it is checked; every paint reads it, and any code that holds the window may check or
// uncheck the button by writing it and invalidating. The group is every GDI+ button on the same
// parent control (recognised by the control name "TRyxGDIPButton"); the button that becomes
// checked tells the others with WM_USER + 150.

#include "gdip/KeptLook.h"
#include "gdip/ryxGDIPPanel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The control name that marks a GDI+ button among its parent's children.
inline constexpr const char* kGDIPButtonName = "TRyxGDIPButton";
// The window property that holds a group-mode button's checked state.
inline constexpr const char* kLockProperty = "LOCK";
// The bodies of buttons (gradient and outline over a background) kept for any button that
// looks alike, with the captions drawn over each of them, take at most this many bytes.
inline constexpr std::size_t kKeptBodyBytes = 2u << 20;
// Forgets the kept bodies, so that the next button paints draw theirs (the GDI+ module's end;
// tests).
void ForgetKeptButtonBodies();
// The bytes the kept bodies and the captions kept over them take now (at most kKeptBodyBytes).
std::size_t KeptButtonBodyBytes();
// Sent to the other buttons of the group when one becomes checked; wParam is its window.
inline constexpr toolkit::UINT kGroupNotifyMessage = toolkit::WM_USER + 150;

class TRyxGDIPButton : public TRyxWin {
public:
    using TRyxWin::TRyxWin;
    ~TRyxGDIPButton() override;

    bool HandleMessage(toolkit::Message& msg, toolkit::LRESULT& result) override; // 9
    void Init() override;                                                         // 15

    // Places the picture against the edge PicturePosition names (or centred).
    void Layout();

    // ---- Fields, in their order ---------------------------------------------------------------------
    platform::MemoryStream* Picture = nullptr; // not owned
    bool Pressed = false;
    std::int32_t PictureX = 0;
    std::int32_t PictureY = 0;
    std::uint32_t CurrentTopColor = 0;
    std::uint32_t CurrentBottomColor = 0;
    std::int32_t PictureMarginInUse = 0;
    std::int32_t PictureWidth = 0;
    std::int32_t PictureHeight = 0;
    bool PictureSizeKnown = false;
    bool CheckedState = false;
    TCornerSizes CornerSizes;
    std::int32_t PressOffset = 0;
    std::int32_t ScreenDPI = 0;
    std::uint32_t TextBaseColor = 0;
    bool Highlight = false;
    std::string Caption;
    TData ClickData;
    std::uint8_t PicturePosition = 0; // 0 left, 1 top, 2 right, 3 bottom, 4 centre
    std::uint32_t TopColor = 0;
    std::uint32_t BottomColor = 0;
    std::uint32_t HotColor = 0;
    std::uint32_t HighlightColor = 0;
    bool ShowPicture = false;
    std::int32_t PictureMargin = 0;
    std::uint8_t ButtonMode = 0; // 0 push, 1 toggle, 2 group
    bool Checked = false;
    std::int32_t TopAlpha = 0;    // low byte used; also the outline's
    std::int32_t BottomAlpha = 0; // low byte used
    std::int32_t RoundSize = 0;
    bool Border = false;
    bool TextFromColor = false;
    std::uint32_t HighlightTextColor = 0;
    bool RoundTopLeft = false;
    bool RoundTopRight = false;
    bool RoundBottomRight = false;
    bool RoundBottomLeft = false;
    TEventLink OnClick;
    TEventLink OnStateChange;
    TEventLink OnMouseEnter;
    TEventLink OnMouseLeave;

    enum : std::uint8_t { ModePush = 0, ModeToggle = 1, ModeGroup = 2 };
    enum : std::uint8_t { PictureLeft = 0, PictureTop = 1, PictureRight = 2, PictureBottom = 3, PictureCentre = 4 };

private:
    void Paint();
    void PaintBackground();
    void PaintCaption();
    void PaintFocus();
    void PaintPicture();
    void SizeChanged();
    void MouseEntered();
    void MouseLeft();
    void Press();
    void Release();
    void FocusGained();
    void FocusLost();
    void SetState(bool value);
    void NotifyGroup();
    void LearnPictureSize(int width, int height);
    std::uint32_t CaptionColor() const;
    // Everything but the background under it that decides how the button looks now; of its
    // body alone (gradient and outline, without picture, caption and focus).
    static TLookKey LookKey(const TLookKey& body, const TLookKey& over);
    TLookKey BodyKey() const;
    TLookKey OverKey() const; // what decides the caption and focus drawn over the body
    // Toggle and group buttons: the checked state decides the look.
    bool KeepsState() const { return ButtonMode == ModeToggle || ButtonMode == ModeGroup; }
    // The last paint's picture: a window repaints its forty-two day cells per calendar far more
    // often than any of them changes.
    TKeptLook m_Look;
};
