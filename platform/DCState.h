#pragma once
// Puts a DC's origins and application clip back as they were when the saver was made, however
// the scope ends: code that shifts the origin for another window's painting, or narrows the clip
// for a while, leaves the DC as it found it even when that painting throws.

#include "platform/DC.h"

#include <optional>
#include <utility>

namespace platform {

class DCStateSaver {
public:
    explicit DCStateSaver(DC& dc)
        : m_dc(dc), m_viewport(dc.viewport_origin()), m_window(dc.window_origin()), m_clip(dc.clip_region()) {}
    ~DCStateSaver() {
        m_dc.set_viewport_origin(m_viewport);
        m_dc.set_window_origin(m_window);
        m_dc.select_clip_region(std::move(m_clip));
    }
    DCStateSaver(const DCStateSaver&) = delete;
    DCStateSaver& operator=(const DCStateSaver&) = delete;

    // What the clip was at the start (nullopt: none selected).
    const std::optional<Region>& saved_clip() const { return m_clip; }

private:
    DC& m_dc;
    Point m_viewport;
    Point m_window;
    std::optional<Region> m_clip;
};

} // namespace platform
