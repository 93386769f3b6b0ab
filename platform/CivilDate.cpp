#include "platform/CivilDate.h"

#include <chrono>

namespace platform {

namespace {

namespace chr = std::chrono;

chr::sys_days sys_days_of(std::int64_t serial) { return chr::sys_days{chr::days{serial - kUnixEpochSerialDay}}; }

} // namespace

bool is_leap_year(int year) { return chr::year{year}.is_leap(); }

int days_in_month(int year, int month) {
    if (month < 1 || month > 12) return 0;
    const chr::year_month_day_last last{chr::year{year} / chr::month{unsigned(month)} / chr::last};
    return int(unsigned(last.day()));
}

bool is_valid_date(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    return chr::year_month_day{chr::year{year}, chr::month{unsigned(month)}, chr::day{unsigned(day)}}.ok();
}

std::int64_t serial_from_date(int year, int month, int day) {
    if (!is_valid_date(year, month, day)) return 0;
    const chr::sys_days d{chr::year{year} / chr::month{unsigned(month)} / chr::day{unsigned(day)}};
    return d.time_since_epoch().count() + kUnixEpochSerialDay;
}

CivilDate date_from_serial(std::int64_t serial) {
    if (serial < kFirstSerialDay || serial > kLastSerialDay) return {};
    const chr::year_month_day ymd{sys_days_of(serial)};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

int weekday_from_serial(std::int64_t serial) {
    // Kept in a week-aligned range first, so that a far-off day cannot overflow the count.
    const std::int64_t aligned = kUnixEpochSerialDay + ((serial - kUnixEpochSerialDay) % 7 + 7) % 7;
    return int(chr::weekday{sys_days_of(aligned)}.c_encoding());
}

} // namespace platform
