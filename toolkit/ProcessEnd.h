#pragma once
// The way out of the process from a place that cannot return to the message loop: the session
// ending under the loop, or the connection to the display lost inside a call to the window
// system. The program's own end (its modules' finalisation) runs first, then the process ends
// at once, without the destructors of any static object: those would otherwise run in the
// reverse order of their construction, and a cache built at the first paint would be gone
// before the finalisation that still empties it.

namespace toolkit {

// What end_process runs before the process ends (the module table's end); null for none. The
// hook is run at most once, and never again while it runs.
using ProcessEndHook = void (*)();
void set_process_end_hook(ProcessEndHook hook);

// Runs the hook (once), flushes standard output and error, and ends the process with status.
// A second call while the first runs (the way out failing again) ends the process at once.
[[noreturn]] void end_process(int status);

} // namespace toolkit
