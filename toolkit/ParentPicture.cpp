#include "toolkit/ParentPicture.h"

#include "platform/DCState.h"
#include "toolkit/Api.h"
#include "toolkit/Tracker.h"
#include "toolkit/WindowManager.h"

namespace toolkit {

void paint_parent_under(Control& control, DC& dc) {
    Control* parent = control.parent();
    if (!parent || control.is_top_level()) return;
    const platform::DCStateSaver saved(dc);
    const Rect in = control.nonclient_insets();
    dc.offset_viewport_origin(-(control.left() + in.left), -(control.top() + in.top));
    const Tracker alive(parent);
    parent->send(WM_ERASEBKGND, to_wparam(&dc), 0);
    if (alive.exists()) parent->send(WM_PRINTCLIENT, to_wparam(&dc), PRF_CLIENT);
}

void paint_parent_under_first(Control& control, DC& dc) {
    if (WindowManager::instance().parent_picture_in_place(control, dc)) return;
    paint_parent_under(control, dc);
}

} // namespace toolkit
