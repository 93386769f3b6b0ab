#pragma once
// Screen readers: the window's accessible objects (toolkit/Accessible.h) served to the desktop's
// AT-SPI registry through ATK and Debian's atk-bridge.
//
// start() looks at the session's accessibility switch, org.a11y.Status on the session bus
// (IsEnabled or ScreenReaderEnabled, which a screen reader sets as it starts), and watches it for
// later changes; only while it is on is atk-bridge loaded and the tree served. The session bus
// is reached only at the address the session gives (DBUS_SESSION_BUS_ADDRESS): a desktop
// without one is not asked to start one, nor to start an accessibility bus. NO_AT_BRIDGE=1 keeps
// everything off. All of it runs in the toolkit's loop, on the GUI thread: the bus's descriptors
// are in the same poll as the window's, so an idle program answers at once and wakes for nothing
// else.

#include <string_view>

namespace toolkit::accessibility {

enum class Status : unsigned char {
    Off,      // NO_AT_BRIDGE=1, no session bus, or stopped
    Watching, // on the session bus, waiting for the switch
    Serving,  // atk-bridge loaded: the tree is on the accessibility bus
};

void start(std::string_view program_name);
// Leaves the bus and forgets the tree (the program's end).
void stop();
Status status();

} // namespace toolkit::accessibility
