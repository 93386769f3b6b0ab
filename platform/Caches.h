#pragma once
// The one switch over every cache and kept picture of the program. Between an element's drawing
// calls and the screen, five layers reuse what they made before: the drawing layer's fonts,
// shaped text, text pictures and shape masks (platform/), the GDI+ elements' kept looks and the
// day cells' shared bodies with their captions (gdip/), the clock's kept face and hands
// (clock/), the paint cycle's parent pictures (toolkit/Paint.cpp) and the SDL backend's present
// of only what changed on the window. Each of them is correct only if its key holds everything its result depends on;
// with the environment's RYX_NO_CACHES=1 every one of them makes anew, by the same code, what it would have reused, so
// a frame drawn with the switch and one drawn without are the same bytes unless a key is missing something.

namespace platform {

// False when RYX_NO_CACHES was "1" when first asked (the program's first paint, at start-up);
// "0", empty or unset keep the caches. Any other value is reported once on standard error and
// keeps them.
bool caches_enabled();

// For tests: switches the caches on or off for one scope, and back to what they were after.
class ScopedCaches {
public:
    explicit ScopedCaches(bool enabled);
    ~ScopedCaches();
    ScopedCaches(const ScopedCaches&) = delete;
    ScopedCaches& operator=(const ScopedCaches&) = delete;

private:
    bool m_previous;
};

} // namespace platform
