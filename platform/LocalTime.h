#pragma once
// The current local date and time, as GetLocalTime reports it. Tests and the headless backend
// replace the source to run on a fixed or virtual clock.

#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

// SYSTEMTIME: day_of_week 0 is Sunday.
struct SystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day_of_week = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;

    friend bool operator==(const SystemTime&, const SystemTime&) = default;
};

using LocalTimeSource = std::function<SystemTime()>;

// GetLocalTime: from the installed source, or from the system clock in the local time zone.
SystemTime local_time();

// Installs a source and returns the previous one; an empty function brings back the system clock.
LocalTimeSource set_local_time_source(LocalTimeSource source);

// The system clock's local time, whatever source is installed.
SystemTime system_local_time();

// Installs a source for one scope and puts the previous one back at its end, however the scope
// is left (a failed assertion returns early).
class ScopedLocalTimeSource {
public:
    explicit ScopedLocalTimeSource(LocalTimeSource source) : m_previous(set_local_time_source(std::move(source))) {}
    ~ScopedLocalTimeSource() { set_local_time_source(std::move(m_previous)); }
    ScopedLocalTimeSource(const ScopedLocalTimeSource&) = delete;
    ScopedLocalTimeSource& operator=(const ScopedLocalTimeSource&) = delete;

private:
    LocalTimeSource m_previous;
};

} // namespace platform
