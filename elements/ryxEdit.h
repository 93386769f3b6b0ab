#pragma once
// TRyxEdit: a one-line text box element on the toolkit's edit control. Other elements put text
// into it (SetText, or SetTextQuiet without its own change event); it reports its value on every
// change of the text, by the user or by SetText, and when the user presses Enter, and it can
// empty itself after Enter. What it reports comes from a value provider that its creator
// installs; TextValue, the one this module offers, gives the text itself.

#include "elements/Win.h"

#include <cstdint>
#include <string>

// A procedure of an object that fills the value to report and answers whether to report it.
struct TValueProvider {
    bool (*Proc)(void* object, TData& value) = nullptr;
    void* Object = nullptr;

    bool operator()(TData& value) const { return Proc && Proc(Object, value); }
};

class TRyxEdit : public TRyxWin {
public:
    explicit TRyxEdit(toolkit::Control* parent);
    ~TRyxEdit() override;

    void KeyDown(int& key) override; // 0
    void Init() override;            // 15

    // ---- Inputs ----------------------------------------------------------------------------------------
    // The text of TextSource when it is connected, else the value as text (null: empty); the
    // caret keeps its character position as far as the new text reaches.
    void SetText(TData& data, std::uint16_t index);
    // The same, and the change it makes fires no OnChange.
    void SetTextQuiet(TData& data, std::uint16_t index);

    // ---- Fields, in declaration order ---------------------------------------------------------------
    // False: the next change notification fires nothing (and makes it true again).
    bool ChangeEventsEnabled = false;
    TValueProvider ValueProvider;
    bool Password = false;
    bool ClearAfterEnter = false;
    std::string Text; // the initial text
    bool ReadOnly = false;
    std::uint8_t TextAlign = 0; // 0 left, 1 right, 2 centre
    enum : std::uint8_t { TextAlignLeft = 0, TextAlignRight = 1, TextAlignCentre = 2 };
    // The most characters the user can type; 0 keeps the edit's own limit of 32,767.
    std::int32_t MaxLength = 0;
    TEventLink TextSource; // data pull: the text for SetText
    TEventLink OnEnter;
    TEventLink OnChange;

private:
    void TextChanged();
};

// The value provider of this module: the edit element's current text as a string. object is
// the TRyxEdit; without an element or a control it answers false and reports nothing.
bool TextValue(void* object, TData& value);
