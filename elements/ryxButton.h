#pragma once
// TRyxButton: a push button element on the toolkit's button control. A click fires OnClick with
// a copy of ClickData. The face can show an icon instead of the caption: one handed over by
// SetIcon before Init (shown with ShowIcon 1), or the toolkit's stock icon 87 (any StockIcon but
// -1). DefaultButton makes it the button that Enter in its form clicks.

#include "elements/Win.h"
#include "platform/DC.h"
#include "toolkit/Resources.h"

#include <cstdint>
#include <memory>
#include <string>

// The toolkit icon object the button keeps: an icon and its size (32 until an icon tells its own).
struct TIconObject {
    platform::Icon Handle;
    std::int32_t Size = 32;

    void SetHandle(const platform::Icon& icon) {
        Handle = icon;
        if (!icon.is_null()) Size = icon.width;
    }
};

class TRyxButton : public TRyxWin {
public:
    using TRyxWin::TRyxWin;

    void Init() override; // 15

    // Before Init: the icon the face shows when ShowIcon is 1 and StockIcon is -1.
    void SetIcon(const platform::Icon& icon);
    // The same with an icon handle (the icon is copied; the handle stays the caller's). A handle
    // that is no live icon gives an icon object without an icon.
    void SetIcon(toolkit::HICON handle);

    // ---- Fields, in declaration order ---------------------------------------------------------------
    std::unique_ptr<TIconObject> IconObject;
    TEventLink OnClick;
    TData ClickData; // each click sends a copy
    std::string Caption;
    bool DefaultButton = false;
    std::uint8_t ShowIcon = 0;  // only 1 shows the icon of SetIcon
    std::int32_t StockIcon = 0; // -1: none; any other value shows stock icon 87

private:
    void PutIconOnFace();
    void Clicked();
};
