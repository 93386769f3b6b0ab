#include "toolkit/Button.h"

#include "platform/SystemColors.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/Tracker.h"
#include "toolkit/WindowManager.h"

namespace toolkit {

namespace {

using platform::rgb;

// The Windows 10 push button: flat faces with a one-pixel border, blue when hot or focused.
constexpr ColorRef kFace = rgb(0xE1, 0xE1, 0xE1);
constexpr ColorRef kBorder = rgb(0xAD, 0xAD, 0xAD);
constexpr ColorRef kHotFace = rgb(0xE5, 0xF1, 0xFB);
constexpr ColorRef kAccent = rgb(0x00, 0x78, 0xD7);
constexpr ColorRef kPushedFace = rgb(0xCC, 0xE4, 0xF7);
constexpr ColorRef kPushedBorder = rgb(0x00, 0x54, 0x99);
constexpr ColorRef kDisabledFace = rgb(0xCC, 0xCC, 0xCC);
constexpr ColorRef kDisabledBorder = rgb(0xBF, 0xBF, 0xBF);
using platform::kSysBtnFace;
using platform::kSysBtnShadow;
using platform::kSysBtnText;
using platform::kSysGrayText;
using platform::kSysWindowFrame;

const WindowClass& button_class() {
    auto& wm = WindowManager::instance();
    if (const WindowClass* c = wm.find_class(kButtonClass)) return *c;
    wm.register_class({std::string(kButtonClass), CS_DBLCLKS, IDC_ARROW, kSysBtnFace, true});
    return *wm.find_class(kButtonClass);
}

} // namespace

Button::Button(Control* parent, std::uint32_t style) : Control(parent, button_class(), style, 0) {}

Button* new_button(Control* parent, std::string_view caption_ansi, std::uint32_t style) {
    // BS_PUSHLIKE as the toolkit has always made its buttons: a check-box style added later
    // keeps the push-button behaviour.
    style |= WS_VISIBLE | WS_TABSTOP | BS_PUSHLIKE;
    if (parent) style |= WS_CHILD;
    auto b = std::unique_ptr<Button>(new Button(parent, style));
    Button* raw = static_cast<Button*>(WindowManager::instance().adopt(std::move(b)));
    raw->set_bounds({0, 0, 75, 23});
    if (!caption_ansi.empty()) raw->set_text(caption_ansi);
    if (parent) parent->invalidate_rect(raw->bounds(), true);
    return raw;
}

namespace {
Form* form_of(const Control& c) { return dynamic_cast<Form*>(const_cast<Control&>(c).top_level()); }
} // namespace

void Button::set_default(bool on) {
    Form* form = form_of(*this);
    if (!form) return;
    if (on)
        form->set_default_button(this);
    else if (form->default_button() == this)
        form->set_default_button(nullptr);
}

bool Button::is_default() const {
    const Form* form = form_of(*this);
    return form && form->default_button() == this;
}

// The default button gives up its look while another button has the focus, as Enter then
// clicks that one.
bool Button::shows_default() const {
    if ((style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return true;
    if (!is_default()) return false;
    const Control* focus = control_from(get_focus());
    return !focus || focus == this || focus->class_name() != kButtonClass;
}

void Button::set_pushed(bool p) {
    if (p == m_pushed) return;
    m_pushed = p;
    invalidate();
}

void Button::clicked() {
    if (!enabled()) return;
    if ((style() & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        m_checked = !m_checked;
        invalidate();
    }
    const Tracker alive(this);
    if (Control* p = parent(); p && !is_top_level())
        p->send(WM_COMMAND, WPARAM(std::uint16_t(id())) | (WPARAM(BN_CLICKED) << 16), LPARAM(to_wparam(handle())));
    if (alive.deleted() || !on_click) return;
    auto handler = on_click; // the handler may replace itself or end the button
    handler(*this);
}

LRESULT Button::default_proc(Message& m) {
    switch (m.msg) {
    // A quick second click is a second click, not a double click.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return handle_button_down(m);
    case WM_MOUSEMOVE: return handle_mouse_move(m);
    case WM_LBUTTONUP: return handle_button_up(m);
    case WM_CAPTURECHANGED: return handle_capture_changed();
    case WM_KEYDOWN: return handle_key_down(m);
    case WM_KEYUP: return handle_key_up(m);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return handle_focus(m.msg == WM_SETFOCUS);
    case BM_CLICK: clicked(); return 0;
    case BM_GETCHECK: return m_checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: return handle_set_check(m.wparam == WPARAM(BST_CHECKED));
    case BM_GETSTATE: return (m_checked ? BST_CHECKED : 0) | (m_pushed ? BST_PUSHED : 0) | (focused() ? BST_FOCUS : 0);
    case BM_SETSTATE: set_pushed(m.wparam != 0); return 0;
    case BM_GETIMAGE: return m.wparam == IMAGE_ICON && !m_image.is_null() ? reinterpret_cast<LRESULT>(&m_image) : 0;
    case BM_SETIMAGE: return handle_set_image(m);
    default: return Control::default_proc(m);
    }
}

LRESULT Button::handle_button_down(Message& m) {
    const Tracker alive(this);
    Control::default_proc(m);
    if (alive.deleted() || !enabled()) return 0;
    if (!focused()) set_focus();
    m_tracking = true;
    set_pushed(true);
    toolkit::set_capture(handle());
    return 0;
}

LRESULT Button::handle_mouse_move(Message& m) {
    const Tracker alive(this);
    Control::default_proc(m);
    if (alive.deleted()) return 0;
    if (m_tracking) set_pushed(client_rect().contains({get_x_lparam(m.lparam), get_y_lparam(m.lparam)}));
    return 0;
}

LRESULT Button::handle_button_up(Message& m) {
    // The click is this control's own (BN_CLICKED), so the common processing, which would
    // report a click of its own, only gets to tell of the release.
    const bool click = m_tracking && client_rect().contains({get_x_lparam(m.lparam), get_y_lparam(m.lparam)});
    const bool was_tracking = m_tracking;
    m_tracking = false;
    set_pushed(false);
    const Tracker alive(this);
    if (was_tracking) release_capture();
    if (on_mouse_up) {
        MouseData d{1, m.wparam, get_x_lparam(m.lparam), get_y_lparam(m.lparam)};
        auto handler = on_mouse_up;
        handler(*this, d);
    }
    if (click && alive.exists()) clicked();
    return 0;
}

LRESULT Button::handle_capture_changed() {
    m_tracking = false;
    if (!m_space_down) set_pushed(false);
    return 0;
}

LRESULT Button::handle_key_down(Message& m) {
    const Tracker alive(this);
    Control::default_proc(m);
    if (alive.deleted() || !m.wparam) return 0;
    if (m.wparam == VK_SPACE && !m_tracking) {
        m_space_down = true;
        set_pushed(true);
    } else if (m.wparam == VK_RETURN) {
        m.wparam = 0; // used up: no character follows
        clicked();
    }
    return 0;
}

LRESULT Button::handle_key_up(Message& m) {
    const Tracker alive(this);
    Control::default_proc(m);
    if (alive.deleted() || m.wparam != VK_SPACE || !m_space_down) return 0;
    m_space_down = false;
    if (m_pushed) {
        set_pushed(false);
        clicked();
    }
    return 0;
}

LRESULT Button::handle_focus(bool in) {
    if (!in && m_space_down) {
        m_space_down = false;
        set_pushed(false);
    }
    invalidate();
    // The form's default button lends its look to a button with the focus.
    if (const Form* form = form_of(*this))
        if (Control* d = form->default_button(); d && d != this) d->invalidate();
    return 0;
}

LRESULT Button::handle_set_check(bool checked) {
    m_checked = checked;
    invalidate();
    return 0;
}

LRESULT Button::handle_set_image(Message& m) {
    // The icon is copied, so there is no previous handle to give back for deleting.
    if (m.wparam != IMAGE_ICON) return 0;
    if (const auto* icon = reinterpret_cast<const platform::Icon*>(m.lparam))
        m_image = *icon;
    else
        m_image = {};
    invalidate();
    return 0;
}

// The Windows 10 theme's face: hot under the pointer, a blue double border with the focus or as
// the default button.
void Button::paint_face(DC& dc, bool down, bool accent) {
    const Rect r = client_rect();
    ColorRef face = kFace, border = kBorder;
    if (!enabled())
        face = kDisabledFace, border = kDisabledBorder;
    else if (down)
        face = kPushedFace, border = kPushedBorder;
    else if (hot())
        face = kHotFace, border = kAccent;
    else if (accent)
        border = kAccent;
    dc.fill_rect(r, platform::Brush::solid(face));
    dc.frame_rect(r, platform::Brush::solid(border));
    if (enabled() && accent && !down && !hot()) dc.frame_rect(r.inflate(-1, -1), platform::Brush::solid(kAccent));
}

// BS_FLAT is drawn without the theme, as Windows does: the button face inside a one-pixel
// window frame (two with the focus or as the default button), the shadow colour while pressed,
// and no change under the pointer.
void Button::paint_flat_face(DC& dc, bool down, bool accent) {
    const Rect r = client_rect();
    dc.fill_rect(r, platform::Brush::solid(down && enabled() ? kSysBtnShadow : kSysBtnFace));
    const auto frame = platform::Brush::solid(enabled() ? kSysWindowFrame : kSysGrayText);
    dc.frame_rect(r, frame);
    if (accent && enabled()) dc.frame_rect(r.inflate(-1, -1), frame);
}

void Button::paint_client(DC& dc) {
    const Rect r = client_rect();
    // Every kind is drawn as a push button; a checked push-like check box stays down.
    const bool down = m_pushed || (m_checked && (style() & BS_PUSHLIKE));
    const bool accent = focused() || shows_default();
    if (style() & BS_FLAT)
        paint_flat_face(dc, down, accent);
    else
        paint_face(dc, down, accent);

    const Rect inner = r.inflate(-3, -3);
    if ((style() & BS_ICON) && !m_image.is_null()) {
        dc.draw_icon_ex(r.left + (r.width() - m_image.width) / 2, r.top + (r.height() - m_image.height) / 2, m_image, 0,
                        0);
    } else {
        dc.select_font(platform::Font(font()));
        dc.set_bk_mode(platform::TRANSPARENT);
        dc.set_text_color(!enabled() ? kSysGrayText : font_color() ? font_color() : kSysBtnText);
        Rect t = inner;
        if (style() & BS_MULTILINE) {
            Rect calc = t;
            const int h =
                dc.draw_text(text(), calc, platform::DT_CALCRECT | platform::DT_WORDBREAK | platform::DT_CENTER);
            t.top += std::max(0, (t.height() - h) / 2);
            dc.draw_text(text(), t, platform::DT_WORDBREAK | platform::DT_CENTER);
        } else {
            dc.draw_text(text(), t, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
        }
    }
    if (focused()) dc.draw_focus_rect(inner, 0x000000);
}

} // namespace toolkit
