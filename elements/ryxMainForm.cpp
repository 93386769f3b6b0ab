#include "elements/ryxMainForm.h"

#include "toolkit/Api.h"
#include "toolkit/Tracker.h"

#include <algorithm>

using namespace toolkit;

namespace {

// Everything the module keeps between calls, so that its end leaves nothing for a later start.
struct MainFormModuleData {
    UINT inner_message = 0;
    std::vector<HWND> secondary_forms;
    // Main forms that exist: a start callback only reaches a form that is still alive.
    std::vector<TRyxMainForm*> live_forms;
};

MainFormModuleData* g_data = nullptr;

// Made on first use too, for programs and tests that use forms without the module table.
MainFormModuleData& Data() {
    if (!g_data) g_data = new MainFormModuleData;
    return *g_data;
}

constexpr std::uint32_t kBorderStyleMask = 0x00C70000;
constexpr std::uint32_t kBorderExStyleMask = 0x00000181;

struct BorderBits {
    std::uint32_t style;
    std::uint32_t ex_style;
};

constexpr BorderBits kBorderStyles[10] = {
    {0x00000000, 0x000}, // 0 none
    {0x00C20000, 0x000}, // 1 caption, minimise box
    {0x00C70000, 0x000}, // 2 caption, sizing frame, minimise and maximise boxes
    {0x00C00000, 0x100}, // 3 caption, window edge
    {0x00C00000, 0x080}, // 4 caption, tool window
    {0x00C40000, 0x080}, // 5 caption, sizing frame, tool window
    {0x00000000, 0x001}, // 6 dialog frame
    {0x00040000, 0x080}, // 7 sizing frame, tool window
    {0x00000000, 0x201}, // 8 dialog frame, client edge
    {0x00040000, 0x200}, // 9 sizing frame, client edge
};

bool IsLive(const TRyxMainForm* form) {
    const auto& live = Data().live_forms;
    return std::find(live.begin(), live.end(), form) != live.end();
}

} // namespace

void InitializeMainFormModule() {
    Data().secondary_forms.clear();
    Data().inner_message = register_window_message("inner message");
}

// Forms still alive at the end (the program's own main form, destroyed later by the run-time)
// keep their place: the list goes only when the last of them has gone.
void FinalizeMainFormModule() {
    if (!g_data) return;
    g_data->secondary_forms.clear();
    if (g_data->live_forms.empty()) {
        delete g_data;
        g_data = nullptr;
    }
}

UINT InnerMessage() {
    if (Data().inner_message == 0) Data().inner_message = register_window_message("inner message");
    return Data().inner_message;
}

const std::vector<HWND>& SecondaryFormWindows() { return Data().secondary_forms; }

TRyxMainForm::TRyxMainForm(toolkit::Control* parent) : TRyxWin(parent) {
    Application* app = Application::instance();
    OwnsApplication = app == nullptr;
    if (!app) app = Application::create();
    Control = new_form(Parent ? Parent : app, "Form");
    if (Control) {
        Control->set_visible(false);
        Control->on_show = [this](toolkit::Control&) { Shown(); };
        // Until Init connects everything, the element must still hear that the window is gone.
        Control->on_destroy = [this](toolkit::Control&) { ControlGone(); };
        Control->set_spacing(0);
    }
    Data().live_forms.push_back(this);
    AddStartCallback(&TRyxMainForm::StartCallback, this);
}

TRyxMainForm::~TRyxMainForm() {
    if (g_data) {
        std::erase(g_data->secondary_forms, m_ListedHandle);
        std::erase(g_data->live_forms, this);
    }
}

// ---- Set-up ----------------------------------------------------------------------------------------------

void TRyxMainForm::Init() {
    const TPlacementTarget target = ResolvePlacementKey(PlacementKey);
    if (target.Kind == TPlacementKind::None)
        PlacementProc = [](bool) {};
    else
        PlacementProc = [this, target](bool save) { save ? SavePlacement(target) : LoadPlacement(target); };

    // The base set-up leaves the form hidden; Start shows it.
    const bool visible = Visible;
    Visible = false;
    if (!OwnsApplication && Control) {
        m_ListedHandle = Control->handle();
        Data().secondary_forms.push_back(m_ListedHandle);
    }
    TRyxWin::Init();
    Visible = visible;
    if (!Control) return;
    if (AlphaBlend == 255) {
        Control->set_ex_style(Control->ex_style() & ~WS_EX_LAYERED);
    } else {
        Control->set_ex_style(Control->ex_style() | WS_EX_LAYERED);
        set_layered_window_attributes(Control->handle(), AlphaBlend, LWA_ALPHA);
    }

    if (ClientSizing && (Width > 0 || Height > 0)) Control->set_client_size(Width, Height);

    Control->on_paint = [this](toolkit::Control&, platform::DC& dc) {
        if (!Background.is_null()) dc.draw_icon_ex(0, 0, Background, 0, 0);
    };
    Control->set_prop("RYXMAINFORM_", reinterpret_cast<std::uintptr_t>(this));

    if (AfterInit) AfterInit();
}

void TRyxMainForm::SetCaption(std::string_view text) {
    if (Control) Control->set_text(text);
    if (OwnsApplication)
        if (Application* app = Application::instance()) app->set_text(text);
}

void TRyxMainForm::SetBorderStyle(std::uint8_t style) {
    if (style >= std::size(kBorderStyles) || !Control) return;
    const BorderBits bits = kBorderStyles[style];
    Control->set_style((Control->style() & ~kBorderStyleMask) | bits.style);
    Control->set_ex_style((Control->ex_style() & ~kBorderExStyleMask) | bits.ex_style);
}

void TRyxMainForm::SetIcon(const platform::Icon& icon) {
    if (OwnsApplication)
        if (Application* app = Application::instance()) app->set_icon(icon);
    platform::Icon effective = icon;
    if (effective.is_null() && Parent) {
        if (Parent == Application::instance())
            effective = static_cast<Application*>(Parent)->icon();
        else if (Parent->is_form())
            effective = static_cast<Form*>(Parent)->icon();
    }
    if (Control) static_cast<Form*>(Control)->set_icon(effective);
}

void TRyxMainForm::HideFromTaskbar(std::uint8_t flag) {
    if (!OwnsApplication || flag != 1) return;
    if (Application* app = Application::instance()) app->set_ex_style(WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME);
}

void TRyxMainForm::SetFormManager(TFormManager* manager) {
    FormManager = manager;
    if (Control && manager) {
        const toolkit::Tracker alive(Control);
        if (manager->AttachA) manager->AttachA(Control);
        if (manager->AttachB && alive.exists()) manager->AttachB(Control);
    }
}

// ---- Start ------------------------------------------------------------------------------------------------

void TRyxMainForm::Start() {
    if (Application* app = Application::instance()) app->set_visible(Visible);
    EnableDispatch();
    RunStartCallbacks();
}

void TRyxMainForm::StartCallback(void* object) {
    auto* form = static_cast<TRyxMainForm*>(object);
    if (!IsLive(form)) return;
    FireEvent(form->OnStart);
    // OnStart may have closed or freed the form.
    if (IsLive(form) && form->Control) form->Control->set_visible(form->Visible);
}

// ---- Slots --------------------------------------------------------------------------------------------------

void TRyxMainForm::MouseDown(MouseData& mouse) {
    if (DragByClient && Control) {
        release_capture();
        send_message(Control->handle(), WM_SYSCOMMAND, SC_DRAGMOVE, 0);
    }
    TRyxWin::MouseDown(mouse);
}

void TRyxMainForm::Shown() {
    if (!FirstShowDone && Control) {
        FirstShowDone = true;
        const toolkit::Tracker alive(Control);
        // The form is being shown right now, so only its state changes (another ShowWindow
        // would report the show twice).
        if (WindowState == WindowStateMinimized)
            static_cast<Form*>(Control)->set_window_state(NativeWindowState::Minimized);
        else if (WindowState == WindowStateMaximized)
            static_cast<Form*>(Control)->set_window_state(NativeWindowState::Maximized);
        if (PlacementProc && alive.exists()) PlacementProc(false);
    }
    TRyxWin::Shown();
}

bool TRyxMainForm::HandleMessage(Message& msg, LRESULT& result) {
    if (msg.msg == InnerMessage()) {
        if (!OwnsApplication && FollowProvider && Control) {
            if (toolkit::Control* followed = (*FollowProvider)())
                move_window(Control->handle(), followed->left() + FollowX, followed->top() + FollowY, Control->width(),
                            Control->height(), true);
        }
        return TRyxWin::HandleMessage(msg, result);
    }
    switch (msg.msg) {
    case WM_MOVE:
        if (OwnsApplication && Control)
            if (Application* app = Application::instance()) app->set_position({Control->left(), Control->top()});
        if (!BroadcastTag.empty()) PostInnerMessageToSecondaryForms();
        break;
    case WM_SIZE:
        if (OwnsApplication && Control)
            if (Application* app = Application::instance()) app->set_width(Control->width());
        if (!BroadcastTag.empty()) PostInnerMessageToSecondaryForms();
        break;
    case WM_ACTIVATE:
        // The low word is the state; the high word only says whether the form is minimised.
        if (loword(msg.wparam) > 0)
            FireEvent(OnActivate);
        else
            FireEvent(OnDeactivate);
        break;
    case WM_CLOSE:
        if (CloseQuery(msg.lparam == 0)) {
            result = 0;
            return true;
        }
        break;
    case WM_ERASEBKGND:
        if (!Background.is_null()) {
            result = 1;
            return true;
        }
        break;
    default: break;
    }
    return TRyxWin::HandleMessage(msg, result);
}

// ---- Closing ------------------------------------------------------------------------------------------------

bool TRyxMainForm::CloseQuery(bool user_close) {
    if (user_close && ReadInteger(CanClose) != 0)
        return true; // cancelled: the form stays and keeps its stored placement

    // Forms on this form close with it, without asking.
    if (Control) {
        std::vector<HWND> child_forms;
        for (toolkit::Control* child : Control->children())
            if (child->is_form()) child_forms.push_back(child->handle());
        for (HWND child : child_forms) send_message(child, WM_CLOSE, 0, 1);
    }

    bool handled = false;
    if (OwnsApplication) {
        FireEvent(OnClose);
        DisableDispatch();
    } else {
        // No modal loop exists in this toolkit, so a secondary form always just hides.
        if (Control) Control->set_visible(false);
        handled = true;
    }
    if (PlacementProc) PlacementProc(true);
    return handled;
}

void TRyxMainForm::PostInnerMessageToSecondaryForms() {
    const UINT inner = InnerMessage();
    for (HWND form : Data().secondary_forms) post_message(form, inner, 0, 0);
}

// ---- Placement ----------------------------------------------------------------------------------------------

void TRyxMainForm::LoadPlacement(const TPlacementTarget& target) {
    if (!Control) return;
    // Each value goes through the toolkit on its own, so the form's limits, its size pulls and
    // the largest size a top-level window may have all hold it.
    const platform::Rect before = Control->bounds();
    const toolkit::Tracker alive(Control);
    for (const TPlacementValue& v : ReadPlacement(target)) {
        if (alive.deleted()) return;
        switch (v.Field) {
        case TPlacementField::Left: Control->set_left(v.Value); break;
        case TPlacementField::Top: Control->set_top(v.Value); break;
        case TPlacementField::Width: Control->set_width(v.Value); break;
        case TPlacementField::Height: Control->set_height(v.Value); break;
        }
    }
    if (alive.deleted()) return;
    // A placement from another screen layout must not leave the caption, and with it the close
    // box, where the user cannot reach it.
    const platform::Rect reachable = ReachablePlacement(Control->bounds(), before, Control->nonclient_insets(),
                                                        get_system_metrics(SM_CXSIZE), screen_rects());
    if (reachable != Control->bounds()) Control->set_bounds(reachable);
}

void TRyxMainForm::SavePlacement(const TPlacementTarget& target) {
    if (Control) ::SavePlacement(target, Control->bounds());
}
