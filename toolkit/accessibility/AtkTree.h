#pragma once
// The toolkit's accessible objects as ATK objects, for atk-bridge to serve. One ATK object per
// Accessible, made when first asked for and kept until the Accessible ends (it is then defunct
// for whoever still holds it). Only this folder sees ATK.

#include "toolkit/Accessible.h"

#include <atk/atk.h>

#include <string>

namespace toolkit {
class Control;
}

namespace toolkit::accessibility {

// The program's name, as the application object tells it.
void set_program_name(std::string name);
const std::string& program_name();

// The ATK object of an accessible (owned by the tree: callers that keep it take a reference).
AtkObject* atk_object_of(Accessible* object);
// The other way: the accessible an ATK object stands for; null once it has ended.
Accessible* accessible_of(AtkObject* object);
// The root: the application object.
AtkObject* atk_root();

// Tells the toolkit's changes to ATK (and so to the bridge) while installed.
AccessibilityListener& atk_listener();
// The focus moved: states and the focus event of the object that has it.
void atk_focus_moved(Control* from, Control* to);
// Forgets every object: they become defunct.
void atk_forget_all();

// The text of an edit as its accessible object tells it: UTF-8, with character offsets (the
// edit's ANSI bytes are one character each). Requests give offsets, which are clamped here:
// end -1 means the end, a start past the end gives nothing.
struct TextRange {
    int start = 0;
    int end = 0;
};
TextRange clamp_text_range(int length, int start, int end);

} // namespace toolkit::accessibility
