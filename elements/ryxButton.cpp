#include "elements/ryxButton.h"

#include "toolkit/Button.h"
#include "toolkit/Resources.h"

using namespace toolkit;

void TRyxButton::SetIcon(const platform::Icon& icon) {
    IconObject = std::make_unique<TIconObject>();
    IconObject->SetHandle(icon);
}

void TRyxButton::SetIcon(toolkit::HICON handle) {
    IconObject = std::make_unique<TIconObject>();
    if (const platform::Icon* icon = icon_from_handle(handle)) IconObject->SetHandle(*icon);
}

void TRyxButton::Init() {
    Button* button = new_button(Parent, Caption);
    Control = button;
    button->on_click = [this](toolkit::Control&) { Clicked(); };
    button->set_default(DefaultButton);
    // A push-like check box (the toolkit's buttons are push-like) whose caption may wrap;
    // nothing ever checks it, so it looks and clicks as a push button does.
    button->set_style(button->style() | BS_MULTILINE | BS_CHECKBOX);
    TRyxWin::Init();
    if (!Control) return;
    if (ShowIcon == 1 && StockIcon == -1 && IconObject) PutIconOnFace();
    if (StockIcon != -1) {
        // Whatever the value, the one stock icon; a failed load leaves a null icon.
        if (!IconObject) IconObject = std::make_unique<TIconObject>();
        IconObject->SetHandle(load_stock_icon(kStockIconClock, 32));
        PutIconOnFace();
    }
    if (Control) Control->set_text(Caption);
}

// With BS_ICON the face shows the icon instead of the caption (the caption stays when the icon
// is null, so that the button still says what it does).
void TRyxButton::PutIconOnFace() {
    auto* button = static_cast<Button*>(Control);
    button->set_style(button->style() | BS_ICON);
    button->set_image(IconObject->Handle);
}

void TRyxButton::Clicked() { FireEvent(OnClick, static_cast<const TData&>(ClickData)); }
