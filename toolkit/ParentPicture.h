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

// The same, for a control that has drawn nothing on dc yet in its paint: when the pixels under
// dc's clip already are the parent's picture of this paint cycle (the parent painted them and no
// window has painted over them since), they stay as they are and the parent is asked nothing.
void paint_parent_under_first(Control& control, DC& dc);

} // namespace toolkit
