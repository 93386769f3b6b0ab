#pragma once

#include <cstdint>

namespace toolkit {

// The wall clock's alarm of a backend on real windows (WallClockAlarm.cpp): descriptors that
// become readable once the delay has passed, or as soon as the wall clock is set.
class WallClockAlarm {
public:
    WallClockAlarm() = default;
    ~WallClockAlarm();
    WallClockAlarm(const WallClockAlarm&) = delete;
    WallClockAlarm& operator=(const WallClockAlarm&) = delete;
    bool arm(std::int64_t delay_ms); // negative: disarmed; false when the system has no such timer
    bool fired();                    // due or the clock set since the last look; takes it in
    // The two descriptors to sleep on; -1 before the first arm.
    int set_fd() const { return m_set_fd; }
    int delay_fd() const { return m_delay_fd; }

private:
    int m_set_fd = -1;
    int m_delay_fd = -1;
};

} // namespace toolkit
