#pragma once
// Whether a control survived a call that may have ended it: a notification, a sent message, an
// element's event whose input can destroy windows or free the element itself.
//
//     toolkit::Tracker alive(control);
//     control->send(WM_MOUSELEAVE);
//     if (alive.deleted()) return;
//
// The tracker keeps the control's handle and asks the window manager about it, so finding out
// never reads the control (nor the element that owns it, which may be gone with it). A control
// counts as deleted from the moment it is destroyed, as is_destroyed() says, not only once its
// object is freed; one made again in the same slot has another handle and is not mistaken for it.
// Nothing is registered anywhere, so trackers nest, copy and outlive their controls freely.

#include "toolkit/Win32.h"

namespace toolkit {

class Control;

class Tracker {
public:
    // A null control is deleted from the start.
    explicit Tracker(const Control* control);

    bool deleted() const;
    bool exists() const { return !deleted(); }
    // The control while it lives, else null.
    Control* control() const;

private:
    const Control* m_control;
    HWND m_handle;
};

} // namespace toolkit
