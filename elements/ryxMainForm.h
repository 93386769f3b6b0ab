#pragma once
// TRyxMainForm: the element of a top-level form. The first main form of the program creates
// the toolkit's application object and owns it: closing it ends the program. A main form sets
// its caption, icon, border style and opacity, can keep its placement between runs
// (elements/FormPlacement.h), asks a data pull before the user may close it, and fires start,
// activation and close events. A form that does not own the application object (a secondary
// form) hides instead of closing, can follow another element's control, and hears about the
// owning form's moves through the registered window message "inner message".

#include "elements/FormPlacement.h"
#include "elements/Win.h"
#include "platform/DC.h"
#include "toolkit/Forms.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// The form manager's interface: two procedures that attach a form control.
struct TFormManager {
    std::function<void(toolkit::Control* form)> AttachA;
    std::function<void(toolkit::Control* form)> AttachB;
};

// ---- Module state -------------------------------------------------------------------------------------
// Module initialisation: registers "inner message" and starts the empty list of secondary form
// windows; finalisation forgets the list.
void InitializeMainFormModule();
void FinalizeMainFormModule();
// The number of "inner message" (registered on first use if the module was not initialised).
toolkit::UINT InnerMessage();
const std::vector<toolkit::HWND>& SecondaryFormWindows();

class TRyxMainForm : public TRyxWin {
public:
    explicit TRyxMainForm(toolkit::Control* parent);
    ~TRyxMainForm() override;

    // Overridden slots.
    void MouseDown(toolkit::MouseData& mouse) override;                           // 3
    bool HandleMessage(toolkit::Message& msg, toolkit::LRESULT& result) override; // 9
    void Shown() override;                                                        // 13
    void Init() override;                                                         // 15

    void SetCaption(std::string_view text);
    // 0..9, see the border-style table; larger values change nothing.
    void SetBorderStyle(std::uint8_t style);
    void SetIcon(const platform::Icon& icon);
    void HideFromTaskbar(std::uint8_t flag);
    void SetFormManager(TFormManager* manager);
    // Called once by the program's entry: dispatch on, start callbacks, form shown.
    void Start();

    // ---- Fields -------------------------------------------------------------------------------------------
    bool OwnsApplication = false;
    bool FirstShowDone = false;
    TFormManager* FormManager = nullptr;
    platform::Icon Background; // painted as the form's background while not empty
    TControlProvider* FollowProvider = nullptr;
    std::int32_t FollowX = 0;
    std::int32_t FollowY = 0;
    bool DragByClient = false;
    std::uint8_t AlphaBlend = 0;
    std::uint8_t WindowState = 0; // at the first show: 1 minimised, 2 maximised
    enum : std::uint8_t { WindowStateNormal = 0, WindowStateMinimized = 1, WindowStateMaximized = 2 };
    std::function<void(bool save)> PlacementProc;
    std::string PlacementKey;
    bool ClientSizing = false;
    std::function<void()> AfterInit;
    TEventLink CanClose; // data pull: a non-zero answer keeps the form open
    TEventLink OnActivate;
    TEventLink OnDeactivate;
    TEventLink OnStart;
    TEventLink OnClose;

private:
    static void StartCallback(void* object);
    // Answers whether the close is handled here (the window then stays).
    bool CloseQuery(bool user_close);
    void PostInnerMessageToSecondaryForms();
    void LoadPlacement(const TPlacementTarget& target);
    void SavePlacement(const TPlacementTarget& target);

    toolkit::HWND m_ListedHandle{}; // the handle put in the list of secondary form windows
};
