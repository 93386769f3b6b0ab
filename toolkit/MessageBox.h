#pragma once
// A message box the toolkit draws itself, in a form of its own with a label and push buttons, for
// window systems that have no box of their own (Wayland): caption, text, the buttons of the MB_*
// type bits. Enter presses the default button, Escape and the close box answer as Windows does
// (Cancel where there is one, OK when OK is alone), and so does a quit request (SIGTERM) while it
// is up. It holds the program in a loop of its own until it is answered.

#include "toolkit/Control.h"

#include <string_view>

namespace toolkit {

// Returns the ID* of the button pressed.
int drawn_message_box(HWND owner, std::string_view text_ansi, std::string_view caption_ansi, unsigned type);

} // namespace toolkit
