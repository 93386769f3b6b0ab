#include "gdip/GDIPButton.h"

#include "platform/CodePage.h"
#include "platform/SystemColors.h"
#include "toolkit/Accessible.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/Tracker.h"

#include <vector>

using namespace Gdiplus;
using toolkit::Message;

namespace {

// The window class of every GDI+ button: double clicks reach the button as such, which the
// calendar's day cells rely on.
constexpr const char* kGDIPButtonClass = "RyxGDIPButton";

// The other GDI+ buttons' windows (and this one's) under the same parent, in the parent's
// child order; handles, since an event fired for one of them may end another.
std::vector<toolkit::HWND> GroupOf(toolkit::Control* control) {
    std::vector<toolkit::HWND> out;
    toolkit::Control* parent = control ? control->parent() : nullptr;
    if (!parent) return out;
    for (toolkit::Control* c : parent->children())
        if (!c->is_destroyed() && c->name() == kGDIPButtonName) out.push_back(c->handle());
    return out;
}

// The bodies of buttons drawn lately, shared by every button. Never destroyed: the GDI+
// module's end empties it, and on a way out through exit() that end may come after the
// destructors of statics made at the first paint.
TKeptLooks& Bodies() {
    static TKeptLooks& bodies = *new TKeptLooks(kKeptBodyBytes);
    return bodies;
}

} // namespace

void ForgetKeptButtonBodies() { Bodies().Clear(); }

std::size_t KeptButtonBodyBytes() { return Bodies().Bytes(); }

namespace {

// A GDI+ button to a screen reader: a push button, or a toggle button that tells whether it is
// checked. Its click is the user's.
class GdipButtonAccessible final : public toolkit::ClickableAccessible {
public:
    GdipButtonAccessible(toolkit::Control& control, const TRyxGDIPButton& button)
        : ClickableAccessible(control), m_button(button) {}
    toolkit::AccessibleRole role() const override {
        return toggle() ? toolkit::AccessibleRole::ToggleButton : toolkit::AccessibleRole::PushButton;
    }
    std::string name() const override { return platform::ansi_to_utf8(m_button.Caption); }
    unsigned states() const override {
        unsigned s = ControlAccessible::states();
        // A group's mark is its property: checking one clears the others' without telling them.
        const bool checked = m_button.ButtonMode == TRyxGDIPButton::ModeGroup ? m_control.prop(kLockProperty) != 0
                                                                              : m_button.CheckedState;
        if (toggle()) s |= toolkit::kAccCheckable | (checked ? toolkit::kAccChecked : 0u);
        return s;
    }

private:
    bool toggle() const { return m_button.ButtonMode != TRyxGDIPButton::ModePush; }
    const TRyxGDIPButton& m_button;
};

} // namespace

// The control may outlive the element a moment: its description must not.
TRyxGDIPButton::~TRyxGDIPButton() {
    if (Control) Control->set_accessible(nullptr);
}

// ---- Init and layout ----------------------------------------------------------------------------

void TRyxGDIPButton::Init() {
    ScreenDPI = toolkit::screen_dpi();
    toolkit::register_class({kGDIPButtonClass, toolkit::CS_DBLCLKS, toolkit::IDC_ARROW, platform::kSysBtnFace, true});
    Control = toolkit::new_control(Parent, kGDIPButtonClass, toolkit::WS_VISIBLE | toolkit::WS_TABSTOP);
    TRyxWin::Init();
    if (!Control) return;
    Control->set_name(kGDIPButtonName);
    Control->set_accessible(std::make_unique<GdipButtonAccessible>(*Control, *this));
    Control->set_double_buffered(true);
    PictureSizeKnown = false;
    CheckedState = Checked;
    TextBaseColor = BottomColor;
    if (ButtonMode == ModeGroup) Control->set_prop(kLockProperty, CheckedState ? 1 : 0);
    PressOffset = ButtonMode == ModePush ? 1 : 0;
    CornerSizes = MakeCornerSizes(RoundSize, RoundTopLeft, RoundTopRight, RoundBottomRight, RoundBottomLeft);
    PictureMarginInUse = PictureMargin;
    CurrentTopColor = platform::resolve_color(TopColor);
    CurrentBottomColor = platform::resolve_color(BottomColor);

    Control->on_paint = [this](toolkit::Control&, platform::DC&) { Paint(); };
    LeaveErasing(Control);
    // The base's resize notification (re-anchoring, OnResize) keeps running after the button's.
    auto base_resize = Control->on_resize;
    Control->on_resize = [this, base_resize](toolkit::Control& c) {
        SizeChanged();
        if (base_resize && Control) base_resize(c);
    };
    Control->on_mouse_enter = [this](toolkit::Control&) { MouseEntered(); };
    Control->on_mouse_leave = [this](toolkit::Control&) { MouseLeft(); };
    Control->invalidate();

    PictureX = PictureY = 0;
    const toolkit::Tracker alive(Control);
    Control->set_visible(true);
    if (alive.deleted()) return;
    Layout();
    if (ShowPicture && Picture) {
        TGdipPtr<GpImage> bitmap(DecodePicture(Picture));
        UINT w = 0, h = 0;
        GdipGetImageWidth(bitmap.get(), &w);
        GdipGetImageHeight(bitmap.get(), &h);
        PictureWidth = std::int32_t(w), PictureHeight = std::int32_t(h);
        PictureSizeKnown = true;
        Layout();
    }
    SizeChanged();
    if (Control) Control->invalidate();
}

void TRyxGDIPButton::Layout() {
    if (!Control) return;
    const std::int32_t m = PictureMarginInUse, W = Control->width(), H = Control->height();
    const std::int32_t cx = (W - PictureWidth) / 2, cy = (H - PictureHeight) / 2;
    switch (PicturePosition) {
    case PictureLeft: PictureX = m, PictureY = cy; break;
    case PictureTop: PictureX = cx, PictureY = m; break;
    case PictureRight: PictureX = W - PictureWidth - m, PictureY = cy; break;
    case PictureBottom: PictureX = cx, PictureY = H - PictureHeight - m; break;
    case PictureCentre: PictureX = cx, PictureY = cy; break;
    default: break;
    }
}

void TRyxGDIPButton::SizeChanged() {
    PictureSizeKnown = false;
    Layout();
    if (Control) Control->invalidate();
}

void TRyxGDIPButton::LearnPictureSize(int width, int height) {
    PictureWidth = width, PictureHeight = height;
    PictureSizeKnown = true;
    Layout();
}

// ---- Paint ----------------------------------------------------------------------------------------

void TRyxGDIPButton::Paint() {
    PaintParentBackgroundFirst(Control);
    if (!Control) return;
    if (ButtonMode == ModeGroup) CheckedState = Control->prop(kLockProperty) != 0;
    if (KeepsState()) {
        Pressed = CheckedState;
        CurrentBottomColor = platform::resolve_color(CheckedState ? HotColor : BottomColor);
    }
    CurrentTopColor = platform::resolve_color(Highlight ? HighlightColor : TopColor);
    // A picture learns its size while it is drawn, so a button with one always draws.
    const bool keep = !(ShowPicture && Picture);
    platform::DC* dc = Control->canvas().dc();
    const platform::Rect area = Control->client_rect();
    // The body under the caption: the cells of a calendar's row in one state share one; and
    // the caption and the focus over that body: a month's days come back in other cells.
    const TLookKey body = keep ? BodyKey() : TLookKey{};
    const TLookKey over = keep ? OverKey() : TLookKey{};
    const TLookKey key = keep ? LookKey(body, over) : TLookKey{};
    if (keep && m_Look.Restore(dc, area, key)) return;
    if (!keep || !Bodies().Restore(dc, area, body)) {
        PaintBackground();
        if (keep) Bodies().Keep(dc, area, body);
    }
    if (keep && Bodies().RestoreOver(dc, area, over)) {
        m_Look.Keep(dc, area, key);
        return;
    }
    PaintPicture();
    if (Control) PaintCaption();
    if (Control && KeepsState() && Control->focused()) PaintFocus();
    if (!Control) return;
    if (keep) {
        Bodies().KeepOver(dc, area, over);
        m_Look.Keep(dc, area, key);
    } else {
        m_Look.Clear();
    }
}

TLookKey TRyxGDIPButton::BodyKey() const {
    TLookKey k;
    const platform::Rect client = Control->client_rect();
    k.Add(client.width()).Add(client.height());
    k.Add(MarginLeft).Add(MarginTop).Add(MarginRight).Add(MarginBottom);
    // The background's colours and outline as PaintBackground works them out.
    const std::uint32_t a = CurrentTopColor, b = CurrentBottomColor;
    k.Add(Pressed).Add(a).Add(b).Add(std::uint8_t(TopAlpha)).Add(std::uint8_t(BottomAlpha)).Add(Border);
    k.Add(ShiftColor(Pressed ? HotColor : b, 48, false));
    k.Add(CornerSizes.TopLeft).Add(CornerSizes.TopRight).Add(CornerSizes.BottomRight).Add(CornerSizes.BottomLeft);
    return k;
}

TLookKey TRyxGDIPButton::LookKey(const TLookKey& body, const TLookKey& over) {
    TLookKey k = body; // of one length whatever the values
    return k.AddText(over.Bytes());
}

TLookKey TRyxGDIPButton::OverKey() const {
    TLookKey k;
    k.AddText(Caption).AddText(Font.Name).Add(Font.Size).Add(Font.Style).Add(ScreenDPI).Add(CaptionColor());
    k.Add(KeepsState() && Control->focused());
    return k;
}

// A push button shows the focus in its hot colour; a checked look cannot, since the check already
// takes that colour. Toggle and group buttons draw the dotted focus rectangle inside themselves
// instead, in their caption's colour, so that the one day cell of the whole window that has the
// focus stands out among the checked days of every calendar.
void TRyxGDIPButton::PaintFocus() {
    platform::DC* dc = Control->canvas().dc();
    if (!dc) return;
    const platform::Rect client = Control->client_rect();
    const platform::Rect r{client.left + MarginLeft + 3, client.top + MarginTop + 3, client.right - MarginRight - 3,
                           client.bottom - MarginBottom - 3};
    if (r.is_empty()) return;
    dc->draw_focus_rect(r, CaptionColor() & 0x00FFFFFF);
}

void TRyxGDIPButton::PaintBackground() {
    const platform::Rect client = Control->client_rect();
    const std::int32_t w = client.width() - MarginLeft - MarginRight, h = client.height() - MarginTop - MarginBottom;
    auto g = CanvasGraphics(Control);
    if (!g) return;
    TGdipPtr<GpPath> path(RoundRectPath(0, 0, w, h, CornerSizes));
    const std::uint32_t a = CurrentTopColor, b = CurrentBottomColor;
    const auto top_alpha = std::uint8_t(TopAlpha), bottom_alpha = std::uint8_t(BottomAlpha);
    // Pressed, the gradient turns upside down and the outline follows the hot colour.
    const ARGB top = ToARGB(Pressed ? b : a, top_alpha), bottom = ToARGB(Pressed ? a : b, bottom_alpha);
    const ARGB outline = ToARGB(ShiftColor(Pressed ? HotColor : b, 48, false), top_alpha);
    FillGradientPath(g.get(), path.get(), w, h, top, bottom, Border, outline);
}

void TRyxGDIPButton::PaintPicture() {
    if (!ShowPicture || !Picture) return;
    const std::int32_t offset = Pressed ? PressOffset : 0;
    TPictureDrawing how;
    if (!PictureSizeKnown) how.Learned = [this](int w, int h) { LearnPictureSize(w, h); };
    // Drawn in grey, the picture stays where it lies at rest.
    how.GreyPosition = [this] { return platform::Point{PictureX, PictureY}; };
    DrawPicture(this, Picture, PictureX + offset, PictureY + offset, Control->enabled(), how);
}

std::uint32_t TRyxGDIPButton::CaptionColor() const {
    if (Highlight) return HighlightTextColor;
    return TextFromColor ? ShiftColor(TextBaseColor, 48, false) : Font.Color;
}

void TRyxGDIPButton::PaintCaption() {
    if (Caption.empty()) return;
    platform::DC* dc = Control->canvas().dc();
    if (!dc) return;
    const std::u16string name = platform::ansi_to_utf16(Font.Name);
    GpFontFamily* family = nullptr;
    GdipCreateFontFamilyFromName(name.c_str(), nullptr, &family);
    TGdipPtr<GpFontFamily> owned_family(family);
    if (!family) return; // a face that cannot be had draws no caption
    GpFont* font = nullptr;
    const REAL size = REAL(Font.Size) * REAL(ScreenDPI) / 72.0f;
    GdipCreateFont(family, size, Font.Style == 1 ? FontStyleBold : FontStyleRegular, UnitPixel, &font);
    TGdipPtr<GpFont> owned_font(font);
    // The caption's colour is taken as its three low bytes, opaque, not resolved.
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(0xFF000000 | ToARGB(CaptionColor(), 0), &brush);
    TGdipPtr<GpBrush> owned_brush(brush);
    GpStringFormat* format = nullptr;
    GdipCreateStringFormat(0, 0, &format);
    TGdipPtr<GpStringFormat> owned_format(format);
    GdipSetStringFormatAlign(format, StringAlignmentCenter);
    GdipSetStringFormatLineAlign(format, StringAlignmentCenter);
    GpGraphics* raw = nullptr;
    GdipCreateFromHDC(dc, &raw);
    TGdipPtr<GpGraphics> g(raw);
    GdipSetTextRenderingHint(raw, TextRenderingHintAntiAlias);
    // The layout rectangle reaches to the client rectangle's right and bottom edges as its
    // width and height; with the margins of 0 every button has, that is the client area.
    const platform::Rect client = Control->client_rect();
    const platform::Rect r{client.left + MarginLeft, client.top + MarginTop, client.right - MarginRight,
                           client.bottom - MarginBottom};
    const GpRectF layout{REAL(r.left), REAL(r.top), REAL(r.right), REAL(r.bottom)};
    const std::u16string text = platform::ansi_to_utf16(Caption);
    GdipDrawString(raw, text.c_str(), INT(text.size()), font, &layout, format, brush);
}

// ---- Messages ---------------------------------------------------------------------------------------

bool TRyxGDIPButton::HandleMessage(Message& msg, toolkit::LRESULT& result) {
    const bool had_control = Control != nullptr; // not so for the messages after WM_DESTROY
    const toolkit::Tracker alive(Control);
    switch (msg.msg) {
    case toolkit::WM_SETFOCUS: FocusGained(); break;
    case toolkit::WM_KILLFOCUS: FocusLost(); break;
    case toolkit::WM_KEYDOWN:
        if (msg.wparam != toolkit::VK_SPACE) return false; // the control's own, unseen here
        Press();
        break;
    case toolkit::WM_LBUTTONDOWN: Press(); break;
    case toolkit::WM_KEYUP:
        if (msg.wparam != toolkit::VK_SPACE) return false;
        Release();
        break;
    case toolkit::WM_LBUTTONUP: Release(); break;
    case kGroupNotifyMessage:
        if (ButtonMode == ModeGroup) FireEvent(OnStateChange, std::int32_t(0));
        break;
    default: break;
    }
    // An event's input may have ended the control, or freed the element and the control with
    // it; the window's message ends here then.
    if (had_control && alive.deleted()) return true;
    return TRyxWin::HandleMessage(msg, result);
}

void TRyxGDIPButton::FocusGained() {
    if (ButtonMode == ModePush || ButtonMode == ModeGroup) CurrentBottomColor = platform::resolve_color(HotColor);
    if (Control) Control->invalidate();
}

void TRyxGDIPButton::FocusLost() {
    if (ButtonMode == ModePush || ButtonMode == ModeGroup) {
        CurrentBottomColor = platform::resolve_color(BottomColor);
        Pressed = false;
    }
    if (Control) Control->invalidate();
}

void TRyxGDIPButton::Press() {
    Pressed = true;
    if (!Control) return;
    const toolkit::Tracker alive(Control);
    Control->set_focus();
    if (alive.exists()) Control->invalidate();
}

void TRyxGDIPButton::Release() {
    // Nothing of the element is read to find out whether an event freed it.
    const toolkit::Tracker alive(Control);
    if (Pressed) {
        // What the input writes into the value stays in ClickData; the value travels as a copy
        // so that an input that frees the button does not leave the runtime reading freed memory.
        TData data = ClickData;
        FireEvent(OnClick, data);
        if (alive.deleted()) return;
        ClickData = data;
    }
    Pressed = false;
    if (KeepsState()) {
        SetState(!CheckedState);
        if (alive.deleted()) return;
    }
    if (ButtonMode == ModeGroup) {
        NotifyGroup();
        if (alive.deleted()) return;
    }
    Control->invalidate();
}

void TRyxGDIPButton::SetState(bool value) {
    if (!Control) return;
    if (ButtonMode == ModeToggle) {
        CheckedState = value;
        toolkit::accessible_changed(Control, toolkit::AccessibleChange::States);
        Control->invalidate();
        FireEvent(OnStateChange, std::int32_t(CheckedState ? 1 : 0));
        return;
    }
    if (ButtonMode != ModeGroup) return;
    // Whatever the value: the group is cleared and this one checked.
    for (toolkit::HWND h : GroupOf(Control)) {
        toolkit::set_prop(h, kLockProperty, 0);
        toolkit::invalidate_rect(h, nullptr, true);
    }
    Control->set_prop(kLockProperty, 1);
    CheckedState = true;
    for (toolkit::HWND h : GroupOf(Control))
        toolkit::accessible_changed(toolkit::control_from(h), toolkit::AccessibleChange::States);
    Control->invalidate();
    FireEvent(OnStateChange, std::int32_t(1));
}

void TRyxGDIPButton::NotifyGroup() {
    if (!Control) return;
    const toolkit::HWND self = Control->handle();
    const toolkit::WPARAM wparam = toolkit::to_wparam(self);
    for (toolkit::HWND h : GroupOf(Control))
        if (h != self) toolkit::send_message(h, kGroupNotifyMessage, wparam, 0);
}

void TRyxGDIPButton::MouseEntered() {
    if (ButtonMode == ModePush) CurrentBottomColor = platform::resolve_color(HotColor);
    if (Control) Control->invalidate();
    FireEvent(OnMouseEnter);
}

void TRyxGDIPButton::MouseLeft() {
    Pressed = false;
    if (ButtonMode == ModePush)
        CurrentBottomColor =
            platform::resolve_color(Control && Control->focused() && TabOrder >= 0 ? HotColor : BottomColor);
    if (Control) Control->invalidate();
    FireEvent(OnMouseLeave);
}
