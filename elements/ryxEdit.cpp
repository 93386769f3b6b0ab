#include "elements/ryxEdit.h"

#include "toolkit/Edit.h"
#include "toolkit/Tracker.h"

using namespace toolkit;

TRyxEdit::TRyxEdit(toolkit::Control* parent) : TRyxWin(parent) {}

TRyxEdit::~TRyxEdit() {
    // The base ends the control after this; its change notification must not reach a half-gone element.
    if (!ControlDestroyed && Control) static_cast<Edit*>(Control)->on_change = nullptr;
}

bool TextValue(void* object, TData& value) {
    const auto* edit = static_cast<const TRyxEdit*>(object);
    if (!edit || !edit->Control) return false;
    SetString(value, edit->Control->text());
    return true;
}

void TRyxEdit::Init() {
    // Created as a password edit whatever Password says; step 7 shows the text again.
    std::uint32_t style = ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_PASSWORD | (ReadOnly ? ES_READONLY : 0);
    if (TextAlign == TextAlignRight)
        style |= ES_RIGHT;
    else if (TextAlign == TextAlignCentre)
        style |= ES_CENTER;
    Edit* edit = new_edit(Parent, {}, style);
    Control = edit;
    TRyxWin::Init();
    if (!Control) return;
    // 0 would lift the limit altogether; the user then keeps the edit's own 32,767.
    if (MaxLength != 0) Control->send(EM_LIMITTEXT, WPARAM(std::uint32_t(MaxLength)));
    edit->on_change = [this](Edit&) { TextChanged(); };
    // Change events are still off: the initial text fires nothing and turns them on.
    Control->set_text(Text);
    if (!Password && Control) Control->send(EM_SETPASSWORDCHAR, 0);
}

void TRyxEdit::TextChanged() {
    TData value;
    if (ChangeEventsEnabled && ValueProvider(value)) FireEvent(OnChange, value);
    ChangeEventsEnabled = true;
}

void TRyxEdit::SetText(TData& data, std::uint16_t) {
    if (!Control) return;
    std::uint32_t caret = 0;
    Control->send(EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    const std::string text = ReadString(data, TextSource, {});
    const toolkit::Tracker alive(Control);
    Control->set_text(text);
    // The change notification may have ended the control.
    if (alive.exists()) Control->send(EM_SETSEL, WPARAM(caret), LPARAM(caret));
}

void TRyxEdit::SetTextQuiet(TData& data, std::uint16_t index) {
    ChangeEventsEnabled = false;
    SetText(data, index);
}

void TRyxEdit::KeyDown(int& key) {
    if (key != int(VK_RETURN)) {
        TRyxWin::KeyDown(key);
        return;
    }
    if (IsEmptyLink(OnEnter)) {
        TRyxWin::KeyDown(key);
        key = 0;
        return;
    }
    TData value;
    if (ValueProvider(value)) {
        const toolkit::Tracker alive(Control);
        FireEvent(OnEnter, value);
        if (ClearAfterEnter && alive.exists()) {
            ChangeEventsEnabled = false; // the clearing is no change to report
            Control->set_text({});
        }
    }
    key = 0; // the control never sees this Enter
}
