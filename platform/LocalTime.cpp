#include "platform/LocalTime.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace platform {

namespace {
LocalTimeSource g_source;
}

SystemTime system_local_time() {
    const auto now = std::chrono::system_clock::now();
    const auto since_epoch = now.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch - seconds).count();
    std::time_t t = static_cast<std::time_t>(seconds.count());
    if (ms < 0) { // before 1970 the remainder is negative
        ms += 1000;
        --t;
    }
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return {};
    SystemTime st;
    st.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    st.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
    st.day_of_week = static_cast<std::uint16_t>(tm.tm_wday);
    st.day = static_cast<std::uint16_t>(tm.tm_mday);
    st.hour = static_cast<std::uint16_t>(tm.tm_hour);
    st.minute = static_cast<std::uint16_t>(tm.tm_min);
    st.second = static_cast<std::uint16_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec); // a leap second
    st.milliseconds = static_cast<std::uint16_t>(ms);
    return st;
}

SystemTime local_time() { return g_source ? g_source() : system_local_time(); }

LocalTimeSource set_local_time_source(LocalTimeSource source) { return std::exchange(g_source, std::move(source)); }

} // namespace platform
