#pragma once
// TRyxWin: the base of every visible element. It owns one toolkit control, applies the common
// properties the schema sets, turns the control's notifications into the element's events,
// keeps the control anchored to its parent's edges, and lets two data pulls adjust or veto a
// size change.
//
// Life: constructed with the parent control, properties set, Init called once (a derived
// element creates its control first), links filled, freed by its creator. When the toolkit
// destroys the control first (at the end of the message loop), the element only forgets it.

#include "runtime/Share.h"
#include "toolkit/Control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// A procedure of an object that answers a toolkit control; an element hands out the address of
// its own so that others can follow its control without knowing the element's class.
struct TControlProvider {
    toolkit::Control* (*Proc)(void* object) = nullptr;
    void* Object = nullptr;

    toolkit::Control* operator()() const { return Proc ? Proc(Object) : nullptr; }
};

// The hint manager's interface (the manager itself lives in its own module). Register answers
// the handle to unregister with later, or null when it did not register the control.
struct THintApi {
    std::function<void*(toolkit::Control* control, const std::string& hint)> Register;
    std::function<void(void* handle)> Unregister;
    std::function<void(toolkit::Control* control, const std::string& hint)> UpdateHint;
    std::function<void(toolkit::Control* control)> ShowHint;
    std::function<void()> HideHint;
};

// The interface of the program-wide hint manager, installed by the hint manager's module at
// start-up; null while there is none.
THintApi* GlobalHintApi();
void SetGlobalHintApi(THintApi* api);

// A layout manager record. A record with a Register procedure is the manager's own; one
// without is shared by reference count and freed (delete) by the last element that drops it.
struct TLayoutManager {
    std::int32_t RefCount = 0;
    std::function<void(toolkit::Control* control, std::int32_t param1, std::int32_t param2)> Register;
    std::function<void(toolkit::Control* control)> Unregister;
};

// A rebar band's description, stored on the window for a rebar host to find.
struct TRbCtrl {
    std::int32_t Flag = 0;
    std::string BandText;
    toolkit::Control* Control = nullptr;
};

// What the splitter beside an aligned element is made with.
struct TSplitterSettings {
    std::uint8_t Align = 0;
    std::uint8_t Style = 0;
    std::int32_t Size = 0;
    std::uint32_t CenterColor = 0;
    std::uint32_t EdgeColor = 0;
    std::uint32_t GripColor = 0;
    std::int32_t MinPrev = 0;
    std::int32_t MinNext = 0;

    friend bool operator==(const TSplitterSettings&, const TSplitterSettings&) = default;
};

// The splitter is a drawn control of the GDI+ layer, which sits above this one; that layer
// installs the factory, and without it no splitter is made.
class TRyxSplitterObject {
public:
    virtual ~TRyxSplitterObject() = default;
};
using TSplitterFactory = std::unique_ptr<TRyxSplitterObject> (*)(toolkit::Control* parent,
                                                                 const TSplitterSettings& settings);
void SetSplitterFactory(TSplitterFactory factory);

// The module's end: forgets the hint interface and the splitter factory, whoever installed them.
void FinalizeWinModule();

// The private message a parent's Resized sends to its children: re-apply the anchors.
inline constexpr toolkit::UINT kReanchorMessage = 0xA000;

class TRyxWin {
public:
    // The last mouse notification.
    struct TLastMouse {
        std::uint8_t Button = 0; // 0 none, 1 left, 2 right, 3 middle
        std::uint32_t Keys = 0;  // the message's wParam (MK_* bits, MK_ALT 0x20; wheel delta in the high word)
        std::int16_t X = 0;
        std::int16_t Y = 0;
    };

    explicit TRyxWin(toolkit::Control* parent);
    TRyxWin(const TRyxWin&) = delete;
    TRyxWin& operator=(const TRyxWin&) = delete;
    virtual ~TRyxWin();

    // ---- Virtual operations, in their fixed slot order ---------------------------------------------
    virtual void KeyDown(int& key);                                              // 0
    virtual void KeyUp(int& key);                                                // 1
    virtual void KeyChar(char& ch);                                              // 2
    virtual void MouseDown(toolkit::MouseData& mouse);                           // 3
    virtual void MouseUp(toolkit::MouseData& mouse);                             // 4
    virtual void MouseMove(toolkit::MouseData& mouse);                           // 5
    virtual void NotifySpareA();                                                 // 6
    virtual void NotifySpareB();                                                 // 7
    virtual void MouseWheel(toolkit::MouseData& mouse);                          // 8
    virtual bool HandleMessage(toolkit::Message& msg, toolkit::LRESULT& result); // 9
    virtual void MouseDblClick(toolkit::MouseData& mouse);                       // 10
    virtual void ControlGone();                                                  // 11
    virtual void Resized();                                                      // 12
    virtual void Shown();                                                        // 13
    virtual void Hidden();                                                       // 14
    virtual void Init();                                                         // 15
    virtual TControlProvider* GetControlProvider();                              // 16

    void SetHintManager(THintApi* manager);
    void SetLayoutManager(TLayoutManager* manager);

    // ---- Inputs ----------------------------------------------------------------------------------------
    void GetControl(TData& data, std::uint16_t index); // answers the control as an object handle
    void SetLeft(TData& data, std::uint16_t index);
    void SetTop(TData& data, std::uint16_t index);

    // ---- Internal state --------------------------------------------------------------------------------
    // Public like the properties: derived elements and the schema's checks read them.
    TControlProvider ControlProvider;
    bool ControlDestroyed = false;
    toolkit::Control* Parent = nullptr;
    toolkit::Control* Companion = nullptr;
    toolkit::MessageHandler PrevMessageHandler;
    TLastMouse LastMouse;
    std::int32_t KeyOverride = -1;
    void* HintHandle = nullptr;
    THintApi* HintManager = nullptr;
    TLayoutManager* LayoutManager = nullptr;
    TEventLink OnSpareA;
    TEventLink OnSpareB;
    std::int32_t SavedWidth = 0;
    std::int32_t SavedHeight = 0;
    std::int32_t TopDist = 0;
    std::int32_t LeftDist = 0;
    std::int32_t RightDist = 0;
    std::int32_t BottomDist = 0;
    TRbCtrl RebarInfo;
    std::unique_ptr<TRyxSplitterObject> Splitter;
    // Null once the toolkit has destroyed it.
    toolkit::Control* Control = nullptr;

    // ---- The properties' codes ------------------------------------------------------------------------
    // Align: the toolkit's alignments, by number.
    enum : std::uint8_t {
        AlignNone = std::uint8_t(toolkit::Align::None),
        AlignLeft = std::uint8_t(toolkit::Align::Left),
        AlignTop = std::uint8_t(toolkit::Align::Top),
        AlignRight = std::uint8_t(toolkit::Align::Right),
        AlignBottom = std::uint8_t(toolkit::Align::Bottom),
        AlignClient = std::uint8_t(toolkit::Align::Client),
    };
    enum : std::uint8_t { Ctl3DSunken = 0, Ctl3DFlat = 1, Ctl3DAsCreated = 2 };
    // BorderStyle, applied with Ctl3DSunken only; BorderKeep leaves the extended style alone.
    enum : std::uint8_t {
        BorderKeep = 0,
        BorderNone = 1,
        BorderStaticEdge = 2,
        BorderDialogFrame = 3,
        BorderDialogFrameClientEdge = 4,
    };
    // HostMode: a band of a rebar host; every other value is a plain window.
    static constexpr std::int32_t HostModePlain = 0, HostModeRebarBand = 2;

    // ---- Properties (set before Init) ------------------------------------------------------------------
    std::int32_t HostMode = 0;
    std::string BroadcastTag;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool AnchorLeft = false;
    bool AnchorTop = false;
    bool AnchorRight = false;
    bool AnchorBottom = false;
    std::int32_t MarginLeft = 0;
    std::int32_t MarginTop = 0;
    std::int32_t MarginRight = 0;
    std::int32_t MarginBottom = 0;
    std::int32_t Spacing = 0;
    std::int32_t MaxHeight = 0;
    std::int32_t MaxWidth = 0;
    std::int32_t MinHeight = 0;
    std::int32_t MinWidth = 0;
    std::uint8_t Align = 0; // 0 none, 1 left, 2 top, 3 right, 4 bottom, 5 client
    std::int32_t TabOrder = 0;
    std::uint32_t Color = 0;
    std::uint8_t Ctl3D = 2; // 0 sunken edge, 1 flat border, 2 as created
    std::string Hint;
    TFontRec Font;
    bool ParentFont = false;
    bool Transparent = false;
    bool Visible = true;
    bool Enabled = true;
    std::int32_t Cursor = 0;
    bool CaptureMouse = false;
    bool Flat = false;
    bool ParentKeyPreview = true;
    TCompanionFactory CompanionFactory = nullptr;
    std::int32_t CompanionSize = 0;
    std::uint32_t CompanionColor = 0;
    std::int32_t CompanionParam1 = 0;
    std::int32_t CompanionParam2 = 0;
    std::uint8_t BorderStyle = 0; // with Ctl3D 0: 1 none, 2 static edge, 3 dialog frame, 4 dialog frame + client edge
    bool SplitterEnabled = false;
    std::uint8_t SplitterStyle = 0;
    std::int32_t SplitterSize = 0;
    std::uint32_t SplitterCenterColor = 0;
    std::uint32_t SplitterEdgeColor = 0;
    std::uint32_t SplitterGripColor = 0;
    std::int32_t SplitterMinPrev = 0;
    std::int32_t SplitterMinNext = 0;
    std::string BandText;
    std::int32_t LayoutParam1 = 0;
    std::int32_t LayoutParam2 = 0;

    // ---- Events ------------------------------------------------------------------------------------------
    TEventLink OnKeyDown;
    TEventLink OnKeyUp;
    TEventLink OnChar;
    TEventLink OnMouseDown;
    TEventLink OnMouseMove;
    TEventLink OnMouseUp;
    TEventLink OnMouseWheel;
    TEventLink OnSetFocus;
    TEventLink OnKillFocus;
    TEventLink OnDblClick;
    TEventLink OnResize;
    TEventLink OnShow;
    TEventLink OnHide;
    TEventLink OnMove;

    // ---- Data pulls ----------------------------------------------------------------------------------------
    TEventLink WidthDelta;
    TEventLink HeightDelta;

protected:
    // The control's key notifications: parent preview, then the element's own operation.
    void ControlKeyDown(int& key, unsigned shift);
    void ControlKeyUp(int& key, unsigned shift);
    void ControlChar(char& ch, unsigned shift);
    void Reanchor();
    void StoreMouse(const toolkit::MouseData& mouse);
    // The toolkit calls made through the message handler and notifications once Init has run.
    void ConnectControl();
    void DisconnectControl();

private:
    // The steps of Init, in its order.
    void ApplyLayoutSettings();
    void RememberAnchors();
    void PlaceControl();
    void ApplyEdge();
    void ApplyState();
    void ApplyFont();
    void ApplyTabOrder();
    bool ShowAsVisible();
    void JoinRebar();
    void MakeCompanion();
    void MakeSplitter();
    void ApplyBorderStyle();

    bool m_EraseFilter = false; // HostMode 2: WM_ERASEBKGND is answered before anything else
    toolkit::HWND m_CompanionHandle{};
};
