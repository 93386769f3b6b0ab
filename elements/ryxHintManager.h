#pragma once
// The program-wide hint manager and its tooltips.
//
// A window element with a hint text registers its control here. When the mouse comes onto a
// registered control, the manager counts 100 ms ticks: after ShowDelay it shows the control's
// tooltip just below it, after ShowDelay + ShowTime it hides it again; leaving the control or
// pressing a mouse button on it hides it at once, and only leaving and coming back starts the
// next hover. Each tooltip is drawn into a bitmap by a TToolTipsEx (gradient, border, icon,
// bold title, body) and shown in one shared topmost popup window that never takes the focus.
//
// Hint texts separate lines with CR LF or "|"; with two or more lines the first is the title.

#include "elements/Win.h"
#include "platform/DC.h"
#include "runtime/Share.h"
#include "toolkit/Control.h"
#include "toolkit/Resources.h"
#include "toolkit/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DrawRecord;
}

// One tooltip: what it shows, drawn on demand into the shared tooltip window.
class TToolTipsEx {
public:
    // The colours may be system colour codes (0x80000000 | index); they are resolved here. An
    // icon kind of 1 to 4 is a built-in icon (error, shield, warning, information); 5 or more is
    // an icon handle (toolkit::create_icon_handle) that the tooltip borrows and never frees.
    TToolTipsEx(toolkit::Control* control, const TFontRec& font, std::uint32_t top_color, std::uint32_t bottom_color,
                std::uint32_t border_color, const std::string& text, std::uint32_t icon_kind);

    // Draws the tooltip into a bitmap of its size and hands that to the shared tooltip window.
    void Render();
    // The rectangle (0, 0, width, height) that holds everything Render draws for this text, in
    // the bitmap's font; never larger than the screen.
    void MeasureText(platform::DC& bitmap, platform::Rect& r, const std::string& text);
    // One pen line per row from top_color to bottom_color, rows 0 to the rectangle's height.
    static void FillGradient(platform::DC& canvas, const platform::Rect& r, platform::ColorRef top_color,
                             platform::ColorRef bottom_color);
    // Below the control, or left of the right screen edge and above the control near the edges;
    // shows the tooltip window there, topmost and without activating it.
    void Place();

    toolkit::Control* Control = nullptr;
    toolkit::HWND ControlHandle{};
    platform::ColorRef TopColor = 0;
    platform::ColorRef BottomColor = 0;
    platform::ColorRef BorderColor = 0;
    std::string Text; // lines separated by CR LF
    platform::Rect TextRect;
    platform::Icon IconImage;      // kinds 1 to 4
    toolkit::HICON IconHandle = 0; // kind 5: the handle given
    std::uint8_t IconKind = 0;     // 0 to 5
    TFontRec Font;
    int Width = 0;
    int Height = 0;

    // Tests: every drawing call of Render is appended here.
    platform::DrawRecord* Record = nullptr;

private:
    platform::LogFont MakeLogFont(bool bold) const;
    std::vector<std::string> Lines() const;
    int SizeValue() const { return Font.Size; }
    // Where the title and the body start.
    int TitleLeft() const;
    int BodyTop(platform::DC& dc) const;
    void DrawText(platform::DC& dc, const std::vector<std::string>& lines);
};

class TRyxHintManager {
public:
    // Create: the shared tooltip window exists from the first manager on.
    TRyxHintManager();
    ~TRyxHintManager();
    TRyxHintManager(const TRyxHintManager&) = delete;
    TRyxHintManager& operator=(const TRyxHintManager&) = delete;

    void SetDefaults();
    THintApi* GetApi() { return &Api; }

    // ---- The THintApi entries --------------------------------------------------------------------
    // Answers the handle to unregister with (RegistrationHandle of the control), or null for an
    // empty text.
    void* Register(toolkit::Control* control, const std::string& text);
    static void* RegistrationHandle(const toolkit::Control* control);
    void Unregister(void* handle);
    void UpdateHint(toolkit::Control* control, const std::string& text);
    void ShowHint(toolkit::Control* control);
    void HideHint();

    // ---- What the registered controls and the timer call ----------------------------------------
    bool OnControlMouseOver(toolkit::Control& control);
    void OnControlLeave(toolkit::Control& sender);
    void OnControlMouseDown(toolkit::Control& sender, toolkit::MouseData& mouse);
    void OnTick();

    struct THintItem {
        std::string Text; // lines separated by "|"
        toolkit::Control* Control = nullptr;
        toolkit::HWND Handle{}; // tells a live control from a later one at the same address
    };

    std::unique_ptr<TToolTipsEx> Tips;
    THintApi Api;
    std::vector<THintItem> Hints;
    std::unique_ptr<toolkit::Timer> Timer;
    bool Shown = false;
    std::int32_t Elapsed = 0;
    toolkit::Control* Current = nullptr;
    std::function<void(toolkit::Control&)> SavedMouseLeave;
    std::function<void(toolkit::Control&, toolkit::MouseData&)> SavedMouseDown;
    TFontRec Font;
    std::uint32_t TopColor = 0;
    std::uint32_t BottomColor = 0;
    std::uint32_t BorderColor = 0;
    std::uint32_t IconKind = 0;
    std::int32_t ShowDelay = 0;
    std::int32_t ShowTime = 0;
    bool HintActive = false;

private:
    THintItem* Find(toolkit::Control* control);
    // Drops the entries whose controls are gone.
    void Purge();
    bool IsLive(const toolkit::Control* control, toolkit::HWND handle) const;
    void BeginHover(toolkit::Control& control);
    // Gives the hovered control back the handlers the hover replaced (when it still exists).
    void RestoreHandlers();
    // The hovered control went away: nothing will ever say that the mouse left it.
    void EndHover();
    void OnControlDestroyed(toolkit::Control& control);

    toolkit::Control* m_Hovered = nullptr; // the control whose handlers the hover replaced
    toolkit::HWND m_HoveredHandle{};
    std::function<void(toolkit::Control&)> m_SavedDestroy;
};

// ---- Module state ---------------------------------------------------------------------------------

// The shared tooltip window: made on first use and again when the toolkit has ended it.
toolkit::Control* TipWindow();
// What the tooltip window shows: the last tooltip rendered (null before the first).
const platform::DC* TipPicture();
// The module's start and end. The end frees the shared tooltip window, its picture and a global
// manager still alive.
void InitializeHintManagerModule();
void FinalizeHintManagerModule();

// The global manager: made with its defaults and installed as the global hint interface by the
// element base's module at start-up; freed at that module's end.
TRyxHintManager* GlobalHintManager();
void InitializeGlobalHintManager();
void FinalizeGlobalHintManager();
