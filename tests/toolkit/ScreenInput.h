#pragma once
// Input the way a user gives it, on the headless screen, for the tests of the toolkit and of every
// layer above it: everything pending handled after each gesture.

#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

namespace test_support {

// Handles every message, event, timer and paint that is due now.
inline void Process() { toolkit::WindowManager::instance().process_pending(); }

inline platform::Point Centre(const toolkit::Control* c) { return {c->width() / 2, c->height() / 2}; }

// A click at a client point of a control, at once.
inline void ClickNow(toolkit::HeadlessBackend& screen, toolkit::Control* c, platform::Point p,
                     toolkit::MouseButton b = toolkit::MouseButton::Left) {
    screen.click(c->client_to_screen(p), b);
    Process();
}

// A click a second after the input before it, so that no two clicks make a double click unless
// a test asks for one.
inline void Click(toolkit::HeadlessBackend& screen, toolkit::Control* c, platform::Point p,
                  toolkit::MouseButton b = toolkit::MouseButton::Left) {
    screen.advance_clock(1000);
    ClickNow(screen, c, p, b);
}

// Two clicks 50 ms apart, the first a second after the input before it.
inline void DoubleClick(toolkit::HeadlessBackend& screen, toolkit::Control* c, platform::Point p,
                        toolkit::MouseButton b = toolkit::MouseButton::Left) {
    Click(screen, c, p, b);
    screen.advance_clock(50);
    ClickNow(screen, c, p, b);
}

} // namespace test_support
