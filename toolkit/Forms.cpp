#include "toolkit/Forms.h"

#include "toolkit/Api.h"
#include "toolkit/Tracker.h"
#include "toolkit/WindowManager.h"

namespace toolkit {

namespace {

// Not an owning pointer: the window manager adopts the object. create() sets it and
// instance_reset() clears it.
Application* g_application = nullptr;

// An unknown name is registered on the spot with an arrow cursor and the button-face background,
// so new_control can be given a class nobody registered. A second call with that name finds the
// first registration.
const WindowClass& class_named(std::string_view name) {
    auto& wm = WindowManager::instance();
    if (const WindowClass* c = wm.find_class(name)) return *c;
    wm.register_class({std::string(name), 0, IDC_ARROW, platform::kSysBtnFace, false});
    return *wm.find_class(name);
}

// New controls' sizes before anybody sets them.
constexpr Rect kDefaultChildBounds{0, 0, 100, 64};
constexpr Rect kDefaultLabelBounds{0, 0, 64, 22};
constexpr Rect kDefaultFormBounds{100, 100, 420, 340};

// A control with nothing of its own beyond the common behaviour (panels, custom classes).
class PlainControl : public Control {
public:
    PlainControl(Control* parent, const WindowClass& cls, std::uint32_t style, std::uint32_t ex_style)
        : Control(parent, cls, style, ex_style) {
        set_initial(kDefaultChildBounds);
    }
};

} // namespace

// ---- Application -----------------------------------------------------------------------------------

Application::Application() : Control(nullptr, class_named(kApplicationClass), 0, 0) { set_initial({0, 0, 0, 0}); }

Application* Application::instance() { return g_application; }

// Only forgets the pointer and destroys nothing. After it, create() builds a new application.
void Application::instance_reset() { g_application = nullptr; }

void Application::end() {
    if (g_application) g_application->destroy();
}

// Repeated calls return the same application. The cast relies on adopt returning the object it was
// given.
Application* Application::create() {
    if (g_application) return g_application;
    auto app = std::unique_ptr<Application>(new Application());
    g_application = static_cast<Application*>(WindowManager::instance().adopt(std::move(app)));
    return g_application;
}

int Application::run() { return WindowManager::instance().run(); }

void Application::process_messages() { WindowManager::instance().process_pending(); }

void Application::terminate(int code) { WindowManager::instance().post_quit(code); }

LRESULT Application::default_proc(Message& m) {
    if (m.msg == WM_ENDSESSION) {
        // A zero wParam means the session is not ending after all, so nothing is shut down.
        if (m.wparam) WindowManager::instance().end_session();
        return 0;
    }
    return Control::default_proc(m);
}

// ---- Form ---------------------------------------------------------------------------------------------

Form::Form(Control* parent, std::uint32_t style, std::uint32_t ex_style, const Rect& bounds, std::string_view caption,
           bool is_form)
    : Control(parent, class_named(kFormClass), style, ex_style) {
    set_initial(bounds, caption);
    // False for new_popup, whose window is a Form object but is not marked as a form.
    if (is_form) mark_as_form();
}

// The icon is stored first, so it is kept even when there is no native window to show it yet.
void Form::set_icon(const platform::Icon& icon) {
    m_icon = icon;
    if (native_window()) backend().set_window_icon(native_window(), icon);
}

// The state bits and the size message do not depend on a native window; only the backend call
// does.
void Form::set_window_state(NativeWindowState s) {
    set_state_bits(s);
    if (native_window()) backend().set_window_state(native_window(), s);
    send_size();
}

bool Form::active() const { return WindowManager::instance().active_form() == this; }

void Form::activate() {
    const Tracker alive(this);
    show(SW_SHOW);
    if (alive.deleted()) return;
    if (native_window()) backend().activate_window(native_window());
    WindowManager::instance().activate(this);
}

// Takes the same route as SC_CLOSE, so on_close can refuse here too.
void Form::close() { send(WM_CLOSE, 0, 0); }

// The button is kept as a handle and looked up at each call, so callers must be ready for null.
Control* Form::default_button() const { return control_from(m_default_button); }

void Form::set_default_button(Control* button) {
    // Read before the handle is overwritten, or the old button would keep its default border on
    // screen.
    Control* before = default_button();
    m_default_button = button ? button->handle() : HWND{};
    // The default button wears its own border.
    if (before && before != button) before->invalidate();
    if (button) button->invalidate();
}

LRESULT Form::default_proc(Message& m) {
    switch (m.msg) {
    case WM_CLOSE: {
        bool accept = true;
        const Tracker alive(this);
        if (on_close) on_close(*this, accept);
        if (!accept || alive.deleted()) return 0;
        Application* app = Application::instance();
        // The form that owns the program ends the loop; its windows go when the loop ends.
        // Any other form only hides, so that whoever holds it can show it again.
        if (app && app->main_form() == this)
            WindowManager::instance().post_quit(0);
        else
            set_visible(false);
        return 0;
    }
    case WM_SYSCOMMAND:
        switch (m.wparam & 0xFFF0) {
        case SC_CLOSE: send(WM_CLOSE, 0, 0); return 0;
        case SC_MOVE: WindowManager::instance().begin_drag_move(this); return 0;
        case SC_MINIMIZE: set_window_state(NativeWindowState::Minimized); return 0;
        case SC_MAXIMIZE: set_window_state(NativeWindowState::Maximized); return 0;
        case SC_RESTORE: set_window_state(NativeWindowState::Normal); return 0;
        default: return 0;
        }
    default: return Control::default_proc(m);
    }
}

// ---- Label --------------------------------------------------------------------------------------------

Label::Label(Control* parent, std::string_view text)
    : Control(parent, class_named(kLabelClass), (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE, 0) {
    set_initial(kDefaultLabelBounds, text);
}

void Label::set_text_format(unsigned dt_flags) {
    m_format = dt_flags;
    invalidate();
}

void Label::paint_client(DC&) {
    // Draws on the label's own canvas, not on the DC passed in, and skips painting when the canvas
    // has none.
    DC* d = canvas().dc();
    if (!d) return;
    d->set_bk_mode(platform::TRANSPARENT);
    Rect r = client_rect();
    d->draw_text(text(), r, m_format);
}

// ---- Factories ----------------------------------------------------------------------------------------

Form* new_form(Control* owner, std::string_view caption_ansi) {
    if (!owner) owner = Application::instance();
    auto f = std::unique_ptr<Form>(
        new Form(owner, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, kDefaultFormBounds, caption_ansi, true));
    Form* raw = static_cast<Form*>(WindowManager::instance().adopt(std::move(f)));
    // Only the first form owned directly by the application becomes the main form. After two
    // new_form(nullptr) calls, closing the first ends the loop, while closing the second just
    // hides it.
    if (Application* app = Application::instance(); app && owner == app && !app->main_form()) app->set_main_form(raw);
    return raw;
}

// The style lacks WS_VISIBLE, so the caller has to show the popup.
Control* new_popup(Control* owner, const Rect& screen_bounds) {
    auto p =
        std::unique_ptr<Form>(new Form(owner, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, screen_bounds, {}, false));
    return WindowManager::instance().adopt(std::move(p));
}

Control* new_panel(Control* parent) {
    auto c = std::make_unique<PlainControl>(parent, class_named(kPanelClass),
                                            WS_VISIBLE | (parent ? WS_CHILD : WS_POPUP), 0);
    Control* raw = WindowManager::instance().adopt(std::move(c));
    // The panel is visible from the start, so the parent area it covers needs repainting.
    if (parent) parent->invalidate_rect(raw->bounds(), true);
    return raw;
}

Label* new_label(Control* parent, std::string_view text_ansi) {
    auto l = std::unique_ptr<Label>(new Label(parent, text_ansi));
    Label* raw = static_cast<Label*>(WindowManager::instance().adopt(std::move(l)));
    if (parent) parent->invalidate_rect(raw->bounds(), true);
    return raw;
}

// The parent alone decides WS_CHILD, whatever the caller's style says.
Control* new_control(Control* parent, std::string_view class_name, std::uint32_t style, std::uint32_t ex_style) {
    if (parent)
        style |= WS_CHILD;
    else
        style &= ~WS_CHILD;
    auto c = std::make_unique<PlainControl>(parent, class_named(class_name), style, ex_style);
    Control* raw = WindowManager::instance().adopt(std::move(c));
    // A control created hidden changes nothing on screen, so the parent is left alone.
    if (parent && raw->visible()) parent->invalidate_rect(raw->bounds(), true);
    return raw;
}

} // namespace toolkit
