#pragma once
// The local time the window benchmarks run on: 23 December 2026 from 10:10:30 (the clock's
// classic pose), running on the headless screen's virtual clock, so every run draws the same.

#include "platform/LocalTime.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <cstdint>

namespace bench {

inline platform::LocalTimeSource virtual_time_from_ten_past_ten(toolkit::HeadlessBackend& screen) {
    return [&screen] {
        const std::int64_t ms = 36630000 + screen.now_ms();
        platform::SystemTime t{2026, 12, 3, 23};
        t.hour = std::uint16_t(ms / 3600000 % 24);
        t.minute = std::uint16_t(ms / 60000 % 60);
        t.second = std::uint16_t(ms / 1000 % 60);
        t.milliseconds = std::uint16_t(ms % 1000);
        return t;
    };
}

} // namespace bench
