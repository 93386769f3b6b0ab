#pragma once
// A transparent control shows its parent through itself: before it paints, the parent paints
// the part under it into the control's DC.

#include "toolkit/Control.h"

namespace toolkit {

// Sends the parent WM_ERASEBKGND, then WM_PRINTCLIENT, with dc (whose origin is the control's
// client corner) shifted so that the parent's client corner lands where it lies, across the
// control's frame. dc's origins and clip are back as they were afterwards, also when the
// parent's painting throws (the exception goes on to the caller). Nothing for a control without
// a parent or a top-level one.
void paint_parent_under(Control& control, DC& dc);

} // namespace toolkit
