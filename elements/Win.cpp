/*
 * Ties an element object to one toolkit control: settings held in the element's fields are applied
 * to the window, and the window's notifications come back as element events. Init applies the
 * settings in a fixed order, connecting the callbacks only after the first placement, and stops
 * early if showing the control ended it. From then on input passes through the virtual operations,
 * which record state and fire events. Event code may destroy the control, so steps that touch it
 * afterwards check a tracker or test Control again. When the window dies first, ControlGone clears
 * the pointer; when the element dies first, its destructor disconnects the callbacks before ending
 * the window.
 */
#include "elements/Win.h"

#include "toolkit/Api.h"
#include "toolkit/Tracker.h"

#include <vector>

using namespace toolkit;

namespace {

// What the modules above the element base plug into it: the hint manager's interface and the
// maker of splitter bars. The module's end clears both, so that a later run of the modules
// registers no hint with an ended manager and makes no splitter bar through an ended factory.
struct WinModuleData {
    // The fallback for SetHintManager when an element has a hint text but was given no manager;
    // null means there is none to fall back on.
    THintApi* hint_api = nullptr;
    // While this is null, MakeSplitter makes nothing, whatever the element's splitter settings
    // say.
    TSplitterFactory splitter_factory = nullptr;
};

WinModuleData g_win;

// The object must have been stored as a TRyxWin pointer, as Init does, because the cast from void*
// adjusts nothing. Control is read at each call, so the answer is null once ControlGone has run.
toolkit::Control* ProvideControl(void* object) { return static_cast<TRyxWin*>(object)->Control; }

// The 8-bit button of a notification as an event value: left 0, right 1, middle 2.
std::int32_t ButtonValue(const MouseData& mouse) { return mouse.button - 1; }

} // namespace

THintApi* GlobalHintApi() { return g_win.hint_api; }
void SetGlobalHintApi(THintApi* api) { g_win.hint_api = api; }
void SetSplitterFactory(TSplitterFactory factory) { g_win.splitter_factory = factory; }
void FinalizeWinModule() { g_win = {}; }

TRyxWin::TRyxWin(toolkit::Control* parent) : Parent(parent) {
    // Only a starting value: a Color assigned before Init replaces it, and ApplyLayoutSettings
    // hands whichever is current to the control.
    if (Parent) Color = Parent->color();
}

TRyxWin::~TRyxWin() {
    // A manager with a Register function is told to drop the control and is not deleted here. One
    // without it is shared by count, and the element that brings RefCount to zero deletes it. This
    // comes before the window is ended because Unregister needs the live control; if the control
    // has already gone, that call is skipped.
    if (LayoutManager) {
        if (LayoutManager->Register) {
            if (LayoutManager->Unregister && Control) LayoutManager->Unregister(Control);
        } else if (--LayoutManager->RefCount == 0) {
            delete LayoutManager;
        }
        LayoutManager = nullptr;
    }
    if (!ControlDestroyed && Control) {
        // The control must not call back into an element that is going away.
        DisconnectControl();
        // By handle: the toolkit may have ended the companion on its own, and its object with it.
        if (Companion) destroy_window(m_CompanionHandle);
        Control->set_visible(false);
        Control->destroy();
        Control = nullptr;
    }
    // Works by handle, so the hint is withdrawn even when the control went first. The handle is
    // set only by a registration in SetHintManager.
    if (HintHandle && HintManager && HintManager->Unregister) HintManager->Unregister(HintHandle);
    Splitter.reset();
}

// ---- Virtual operations ---------------------------------------------------------------------------

void TRyxWin::KeyDown(int& key) { FireEvent(OnKeyDown, std::int32_t(key)); }

// The event gets a copy of the key code, so it cannot change the key through its argument. An
// answer travels through KeyOverride, which ControlKeyUp reads when this returns.
void TRyxWin::KeyUp(int& key) { FireEvent(OnKeyUp, std::int32_t(key)); }

// The view covers the single byte of ch without a terminating zero, and is valid only as long as
// the caller's character.
void TRyxWin::KeyChar(char& ch) { FireEvent(OnChar, std::string_view(&ch, 1)); }

void TRyxWin::StoreMouse(const MouseData& mouse) {
    LastMouse.Button = static_cast<std::uint8_t>(mouse.button);
    LastMouse.Keys = static_cast<std::uint32_t>(mouse.keys);
    // Coordinates are kept as signed 16-bit values, so a captured mouse left of the client area
    // stays negative: -5 is stored as -5.
    LastMouse.X = static_cast<std::int16_t>(mouse.x);
    LastMouse.Y = static_cast<std::int16_t>(mouse.y);
}

void TRyxWin::MouseDown(MouseData& mouse) {
    StoreMouse(mouse);
    const toolkit::Tracker alive(Control);
    FireEvent(OnMouseDown, ButtonValue(mouse));
    // The input may have destroyed the control.
    if (CaptureMouse && alive.exists()) {
        // Taken after the event, so this capture replaces one that the event's code may have set
        // for another window.
        release_capture();
        set_capture(Control->handle());
    }
}

void TRyxWin::MouseUp(MouseData& mouse) {
    StoreMouse(mouse);
    FireEvent(OnMouseUp, ButtonValue(mouse));
    if (CaptureMouse) release_capture();
}

void TRyxWin::MouseMove(MouseData& mouse) {
    // Which single button was held is judged by the notification before this one.
    std::int32_t value = -1;
    // Must run before StoreMouse overwrites the old keys. The match is exact: the left button
    // alone gives 0, but left together with Shift or a second button matches no case and leaves
    // -1.
    switch (LastMouse.Keys) {
    case MK_LBUTTON: value = 0; break;
    case MK_RBUTTON: value = 1; break;
    case MK_MBUTTON: value = 2; break;
    default: break;
    }
    StoreMouse(mouse);
    FireEvent(OnMouseMove, value);
}

void TRyxWin::NotifySpareA() { FireEvent(OnSpareA); }

void TRyxWin::NotifySpareB() { FireEvent(OnSpareB); }

void TRyxWin::MouseWheel(MouseData& mouse) {
    StoreMouse(mouse);
    // The keys value carries the wheel movement as well as the key flags; one notch of an ordinary
    // wheel is 120, with the sign giving the direction.
    FireEvent(OnMouseWheel, std::int32_t(get_wheel_delta(mouse.keys)));
}

bool TRyxWin::HandleMessage(Message& msg, LRESULT& result) {
    switch (msg.msg) {
    case WM_MOVE: FireEvent(OnMove); break;
    case WM_SETFOCUS: FireEvent(OnSetFocus); break;
    case WM_KILLFOCUS: FireEvent(OnKillFocus); break;
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WindowPos*>(msg.lparam);
        // With SWP_NOSIZE the cx and cy members carry no meaning, so they must be neither read nor
        // changed.
        if (!pos || (pos->flags & SWP_NOSIZE) || !Control) break;
        const toolkit::Tracker alive(Control);
        const int height = Control->height();
        if (pos->cy != height) {
            TData delta;
            // The event code receives the proposed change and may answer with another. At a height
            // of 100 and a proposed 130 it gets 30; an answer of 10 makes the new height 110. An
            // answer that is not an integer leaves the proposal as it is.
            SetInteger(delta, pos->cy - height);
            ReadData(HeightDelta, delta);
            if (IsInteger(delta)) pos->cy = height + delta.IntData;
        }
        // Reading HeightDelta can run code that ends the control, and the width is about to be
        // read from it.
        if (alive.deleted()) break;
        const int width = Control->width();
        if (pos->cx != width) {
            TData delta;
            SetInteger(delta, pos->cx - width);
            ReadData(WidthDelta, delta);
            if (IsInteger(delta)) pos->cx = width + delta.IntData;
        }
        break;
    }
    case kReanchorMessage: Reanchor(); break;
    default: break;
    }
    // Runs for every message that gets here, handled above or not, so the handler found by
    // ConnectControl sees sizes already adjusted and decides the result.
    return CallMessageHandler(PrevMessageHandler, msg, result);
}

void TRyxWin::MouseDblClick(MouseData& mouse) { FireEvent(OnDblClick, ButtonValue(mouse)); }

// Called from the control's on_destroy. Clearing the pointer lets later calls test Control, and
// makes the destructor skip ending a window that no longer exists.
void TRyxWin::ControlGone() {
    ControlDestroyed = true;
    Control = nullptr;
}

void TRyxWin::Resized() {
    if (Control) {
        // Handles, not pointers: a child may go away while an earlier one re-anchors.
        std::vector<HWND> children;
        for (toolkit::Control* child : Control->children()) children.push_back(child->handle());
        const toolkit::Tracker alive(Control);
        for (HWND child : children) send_message(child, kReanchorMessage, 0, 0);
        if (alive.exists() && Control->is_form()) Control->invalidate_all(true);
    }
    // Fires after the children have re-anchored, so event code finds them in their new places.
    FireEvent(OnResize);
}

void TRyxWin::Shown() { FireEvent(OnShow); }

void TRyxWin::Hidden() { FireEvent(OnHide); }

void TRyxWin::Init() {
    if (!Control) return;
    ControlProvider = {&ProvideControl, this};
    ApplyLayoutSettings();
    RememberAnchors();
    PlaceControl();
    ApplyEdge();
    ApplyState();
    ApplyFont();
    ApplyTabOrder();
    ConnectControl();
    // An Align value beyond AlignClient is treated as no alignment. The callbacks are already
    // connected here, so a resize caused by aligning reaches Resized.
    Control->set_align(static_cast<toolkit::Align>(Align <= AlignClient ? Align : std::uint8_t(AlignNone)));
    if (!ShowAsVisible()) return;
    JoinRebar();
    MakeCompanion();
    MakeSplitter();
    ApplyBorderStyle();
    // Code that has only the window finds its element through this.
    Control->set_prop("WINCTRL_", reinterpret_cast<std::uintptr_t>(this));
}

// ---- The steps of Init ----------------------------------------------------------------------------

void TRyxWin::ApplyLayoutSettings() {
    // The limits are handed over before PlaceControl sets the first size. A limit of 0 is also
    // what Reanchor takes as no limit.
    Control->set_color(Color);
    Control->set_margins(MarginLeft, MarginTop, MarginRight, MarginBottom);
    Control->set_spacing(Spacing);
    Control->set_max_height(MaxHeight);
    Control->set_max_width(MaxWidth);
    Control->set_min_height(MinHeight);
    Control->set_min_width(MinWidth);
}

// The distances to the parent's edges as they are now; re-anchoring keeps them.
void TRyxWin::RememberAnchors() {
    const toolkit::Control* parent = Control->parent();
    const int parent_width = parent ? parent->width() : 0;
    const int parent_height = parent ? parent->height() : 0;
    TopDist = Top;
    // For example, in a parent 400 wide, a Left of 10 and a Width of 100 give a RightDist of 400 -
    // 110 = 290.
    LeftDist = Left;
    RightDist = parent_width - (Left + Width);
    BottomDist = parent_height - (Top + Height);
    SavedWidth = Width;
    SavedHeight = Height;
}

void TRyxWin::PlaceControl() {
    Control->set_position({Left, Top});
    // A zero Width or Height means the size the control was created with.
    Control->set_size(Width != 0 ? Width : Control->width(), Height != 0 ? Height : Control->height());
}

void TRyxWin::ApplyEdge() {
    // Values from Ctl3DAsCreated upwards leave the window's own edge alone. Below that, exactly
    // one of the flat border and the sunken client edge is set and the other removed, so the two
    // never add up.
    if (Ctl3D >= Ctl3DAsCreated) return;
    if (Ctl3D == Ctl3DSunken) {
        Control->set_style(Control->style() & ~WS_BORDER);
        Control->set_ex_style(Control->ex_style() | WS_EX_CLIENTEDGE);
    } else {
        Control->set_style(Control->style() | WS_BORDER);
        Control->set_ex_style(Control->ex_style() & ~WS_EX_CLIENTEDGE);
    }
}

void TRyxWin::ApplyState() {
    Control->set_transparent(Transparent);
    Control->set_enabled(Enabled);
    Control->set_cursor(Cursor); // LoadCursor(no module, id) is the id itself
    if (Flat) Control->set_style(Control->style() | BS_FLAT);
}

void TRyxWin::ApplyFont() {
    // Three cases: the parent's font and colour are copied, or the element's own are built, or,
    // when the parent's font is wanted but there is no parent, the control keeps what it has.
    if (ParentFont && Parent) {
        Control->set_font(Parent->font());
        Control->set_font_color(Parent->font_color());
    } else if (!ParentFont) {
        // Starts from the control's current font so that members not set below keep their values.
        platform::LogFont lf = Control->font();
        Control->set_font_color(Font.Color);
        ApplyFontStyle(lf, Font.Style);
        lf.face = Font.Name;
        lf.height = PointsToPixels(Font.Size);
        lf.char_set = Font.CharSet;
        lf.quality = 4; // ANTIALIASED_QUALITY
        Control->set_font(lf);
        platform::LogFont canvas_font = Control->canvas().font();
        canvas_font.quality = 4;
        Control->canvas().set_font(canvas_font);
    }
}

void TRyxWin::ApplyTabOrder() {
    // Zero changes nothing: the control keeps the tab behaviour it was made with. A negative value
    // takes it out of the tab sequence.
    if (TabOrder > 0) {
        Control->set_tab_stop(true);
        Control->set_tab_leaves(true);
        Control->set_tab_order(TabOrder);
    } else if (TabOrder < 0) {
        Control->set_tab_stop(false);
    }
}

// The window exists hidden first, whatever its class made it, then takes Visible; false when
// that ended the control.
bool TRyxWin::ShowAsVisible() {
    const toolkit::Tracker alive(Control);
    set_window_pos(Control->handle(), HWND_TOP, 0, 0, 0, 0, kSwpHideOnly);
    if (alive.deleted()) return false;
    Control->set_visible(Visible);
    return alive.exists();
}

void TRyxWin::JoinRebar() {
    if (HostMode == HostModeRebarBand) {
        RebarInfo.Flag = 1;
        RebarInfo.BandText = BandText;
        RebarInfo.Control = Control;
        // The window holds the address of this element's RebarInfo member, not a copy, so the
        // element must outlive any reader of it.
        Control->set_user_data(reinterpret_cast<std::intptr_t>(&RebarInfo));
        Control->set_prop("REBAR_", reinterpret_cast<std::uintptr_t>(&RebarInfo));
        // From now on the handler installed by ConnectControl reports WM_ERASEBKGND as done,
        // before HandleMessage or the earlier handler sees it, so the background is not erased.
        m_EraseFilter = true;
    }
}

void TRyxWin::MakeCompanion() {
    if (CompanionFactory) {
        Companion = static_cast<toolkit::Control*>(
            CompanionFactory(Parent, CompanionParam1, CompanionParam2, CompanionColor, CompanionSize));
        if (Companion) {
            // Kept apart from the pointer because the destructor ends the companion by handle,
            // which needs no live object.
            m_CompanionHandle = Companion->handle();
            set_window_pos(m_CompanionHandle, HWND_TOP, 0, 0, 0, 0, kSwpHideOnly);
            // Room for the companion is cut from the control along its aligned direction. With a
            // parent spacing of 3 and a CompanionSize of 20, a left-aligned control 200 wide
            // becomes 177. With no alignment, or client alignment, nothing is cut and the
            // companion stays hidden.
            const int gap = (Parent ? Parent->spacing() : 0) + CompanionSize;
            if (Align == AlignLeft || Align == AlignRight) {
                Control->set_width(Control->width() - gap);
                Companion->set_visible(Visible);
            } else if (Align == AlignTop || Align == AlignBottom) {
                Control->set_height(Control->height() - gap);
                Companion->set_visible(Visible);
            } else {
                Companion->set_visible(false);
            }
        }
    }
}

void TRyxWin::MakeSplitter() {
    // A splitter bar needs an aligned control to resize and a parent to sit in; without either, or
    // without a registered factory, Splitter stays as it was.
    if (SplitterEnabled && Align != AlignNone && g_win.splitter_factory && Parent) {
        const TSplitterSettings settings{
            Align,           SplitterStyle,  SplitterSize, SplitterCenterColor, SplitterEdgeColor, SplitterGripColor,
            SplitterMinPrev, SplitterMinNext};
        Splitter = g_win.splitter_factory(Parent, settings);
    }
}

void TRyxWin::ApplyBorderStyle() {
    // Each case replaces the whole extended style, including the client edge ApplyEdge set, so
    // this must come after it. A BorderStyle outside the cases keeps that edge.
    if (Ctl3D == Ctl3DSunken) {
        switch (BorderStyle) {
        case BorderNone: Control->set_ex_style(0); break;
        case BorderStaticEdge: Control->set_ex_style(WS_EX_STATICEDGE); break;
        case BorderDialogFrame: Control->set_ex_style(WS_EX_DLGMODALFRAME); break;
        case BorderDialogFrameClientEdge: Control->set_ex_style(WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE); break;
        default: break;
        }
    }
}

TControlProvider* TRyxWin::GetControlProvider() { return &ControlProvider; }

// ---- Hint and layout managers ----------------------------------------------------------------------

void TRyxWin::SetHintManager(THintApi* manager) {
    // A null manager falls back to the global one, but only for an element with a hint text;
    // otherwise the call changes nothing.
    if (!manager) {
        if (Hint.empty()) return;
        manager = GlobalHintApi();
        if (!manager) return;
    }
    if (manager->Register && Control) HintHandle = manager->Register(Control, Hint);
    HintManager = manager;
}

void TRyxWin::SetLayoutManager(TLayoutManager* manager) {
    // Registration needs the control, so a manager set before the control exists is stored but not
    // told about it.
    if (manager && manager->Register && Control) manager->Register(Control, LayoutParam1, LayoutParam2);
    LayoutManager = manager;
}

// ---- Inputs -----------------------------------------------------------------------------------------

void TRyxWin::GetControl(TData& data, std::uint16_t) { SetObject(data, Control); }

void TRyxWin::SetLeft(TData& data, std::uint16_t) {
    if (Control) Control->set_left(ToInteger(data));
}

void TRyxWin::SetTop(TData& data, std::uint16_t) {
    if (Control) Control->set_top(ToInteger(data));
}

// ---- Key notifications -----------------------------------------------------------------------------

void TRyxWin::ControlKeyDown(int& key, unsigned shift) {
    // With key preview the parent goes first and gets the key by reference: it may change the code
    // the element then sees, or set it to 0 to keep the key from the element.
    if (ParentKeyPreview && Parent && Parent->on_key_down) {
        Parent->on_key_down(*Parent, key, shift);
        if (key == 0) return;
    }
    // -1 means no answer yet. Event code that sets KeyOverride to 13 turns the key into 13, and 0
    // swallows it. The value outlives this call because ControlChar looks at it for the character
    // that follows.
    KeyOverride = -1;
    KeyDown(key);
    if (KeyOverride >= 0)
        key = KeyOverride;
    else if (key == 0)
        KeyOverride = 0; // the character of a swallowed key is swallowed too
}

void TRyxWin::ControlKeyUp(int& key, unsigned shift) {
    if (ParentKeyPreview && Parent && Parent->on_key_up) {
        Parent->on_key_up(*Parent, key, shift);
        if (key == 0) return;
    }
    KeyOverride = -1;
    KeyUp(key);
    if (KeyOverride >= 0) key = KeyOverride;
}

void TRyxWin::ControlChar(char& ch, unsigned shift) {
    if (ParentKeyPreview && Parent && Parent->on_char) {
        Parent->on_char(*Parent, ch, shift);
        if (ch == 0) return;
    }
    if (KeyOverride == 0) return;
    KeyOverride = -1;
    KeyChar(ch);
    // Only the low byte fits a character: an override of 0x141 gives 0x41.
    if (KeyOverride >= 0) ch = static_cast<char>(KeyOverride & 0xFF);
}

// ---- Anchors ------------------------------------------------------------------------------------------

void TRyxWin::Reanchor() {
    // Runs when the parent's Resized sends kReanchorMessage. Only right and bottom anchors need
    // work, since a child's position already counts from the parent's left and top. Continuing the
    // example of RememberAnchors with the parent grown from 400 to 500: anchored on both sides,
    // the width becomes 500 - (10 + 290) = 200; anchored right only, the left edge moves to 500 -
    // (100 + 290) = 110.
    if (!Control) return;
    const toolkit::Control* parent = Control->parent();
    const int parent_width = parent ? parent->width() : 0;
    const int parent_height = parent ? parent->height() : 0;
    const HWND h = Control->handle();

    // Aligned controls are placed by the toolkit, so the anchors are ignored and only the size
    // limits below apply.
    if (Control->align() == toolkit::Align::None) {
        if (AnchorRight) {
            const Rect b = Control->bounds();
            if (AnchorLeft)
                set_window_pos(h, HWND_TOP, LeftDist, b.top, parent_width - (LeftDist + RightDist), b.height(),
                               SWP_NOZORDER);
            else
                set_window_pos(h, HWND_TOP, parent_width - (SavedWidth + RightDist), b.top, SavedWidth, b.height(),
                               SWP_NOZORDER);
        }
        // Moving the window can run event code that ends the control, hence the new test. The
        // bounds are read afresh because the step above may have changed them.
        if (AnchorBottom && Control) {
            const Rect b = Control->bounds();
            if (AnchorTop)
                set_window_pos(h, HWND_TOP, b.left, b.top, b.width(), parent_height - (TopDist + BottomDist),
                               SWP_NOZORDER);
            else
                set_window_pos(h, HWND_TOP, b.left, parent_height - (SavedHeight + BottomDist), b.width(), SavedHeight,
                               SWP_NOZORDER);
        }
    }

    if (!Control) return;
    // The minimum is checked after the maximum, so it has the last word where the two contradict
    // each other.
    if (MaxHeight != 0 && Control->height() > MaxHeight) Control->set_height(MaxHeight);
    if (MinHeight != 0 && Control->height() < MinHeight) Control->set_height(MinHeight);
    if (MaxWidth != 0 && Control->width() > MaxWidth) Control->set_width(MaxWidth);
    if (MinWidth != 0 && Control->width() < MinWidth) Control->set_width(MinWidth);
}

// ---- Connection to the control ---------------------------------------------------------------------

void TRyxWin::ConnectControl() {
    toolkit::Control& c = *Control;
    // Read before the handler is replaced, so that one a derived element installed earlier still
    // runs at the end of HandleMessage. Connect a control only once: a second call would store
    // this element's own handler here, and HandleMessage would call itself without end.
    PrevMessageHandler = c.message_handler();
    c.on_mouse_down = [this](toolkit::Control&, MouseData& m) { MouseDown(m); };
    c.on_mouse_move = [this](toolkit::Control&, MouseData& m) { MouseMove(m); };
    c.on_mouse_up = [this](toolkit::Control&, MouseData& m) { MouseUp(m); };
    c.on_mouse_wheel = [this](toolkit::Control&, MouseData& m) { MouseWheel(m); };
    c.on_mouse_dblclk = [this](toolkit::Control&, MouseData& m) { MouseDblClick(m); };
    c.set_message_handler([this](Message& m, LRESULT& r) {
        if (m_EraseFilter && m.msg == WM_ERASEBKGND) {
            r = 1;
            return true;
        }
        return HandleMessage(m, r);
    });
    // The callbacks capture a bare this, so they may stay connected only while the element lives;
    // DisconnectControl must clear any callback added here.
    c.on_destroy = [this](toolkit::Control&) { ControlGone(); };
    c.on_key_down = [this](toolkit::Control&, int& key, unsigned shift) { ControlKeyDown(key, shift); };
    c.on_key_up = [this](toolkit::Control&, int& key, unsigned shift) { ControlKeyUp(key, shift); };
    c.on_char = [this](toolkit::Control&, char& ch, unsigned shift) { ControlChar(ch, shift); };
    c.on_resize = [this](toolkit::Control&) { Resized(); };
    c.on_show = [this](toolkit::Control&) { Shown(); };
    c.on_hide = [this](toolkit::Control&) { Hidden(); };
}

// Needs a live Control, which the destructor checks. It has to run before the window is hidden and
// destroyed, since both would otherwise call back into the half-destroyed element.
void TRyxWin::DisconnectControl() {
    toolkit::Control& c = *Control;
    c.on_mouse_down = nullptr;
    c.on_mouse_move = nullptr;
    c.on_mouse_up = nullptr;
    c.on_mouse_wheel = nullptr;
    c.on_mouse_dblclk = nullptr;
    // Not the handler Init found: that one belongs to the derived element, already gone when
    // the base destructor ends the window.
    c.set_message_handler(nullptr);
    c.on_destroy = nullptr;
    c.on_key_down = nullptr;
    c.on_key_up = nullptr;
    c.on_char = nullptr;
    c.on_resize = nullptr;
    c.on_show = nullptr;
    c.on_hide = nullptr;
    // Derived elements connect these; none may reach an element that is going away.
    c.on_paint = nullptr;
    c.on_erase_background = nullptr;
    c.on_move = nullptr;
    c.on_click = nullptr;
    c.on_mouse_enter = nullptr;
    c.on_mouse_leave = nullptr;
    c.on_test_mouse_over = nullptr;
    c.on_close = nullptr;
}
