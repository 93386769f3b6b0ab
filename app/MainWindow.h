#pragma once
// The entry's normal path: build the window, start it, run the message loop until it is closed,
// free it.

#include "app/Entry.h"

namespace app {

// Returns the exit code.
int run_main_window(const EntryOptions& options);

} // namespace app
