#pragma once
// The one place the program counts days: dates of the proleptic Gregorian calendar as serial
// day numbers, where day 1 is 1 January 0001 (a Monday). The calendar's dates (TDateValue) and
// the snapshot tool's virtual clock count in these; std::chrono's civil calendar
// (year_month_day, sys_days) does the leap years and the day counting underneath. Only the
// years 1..9999 are dates here, as they are for GetDateFormat.

#include <cstdint>

namespace platform {

inline constexpr std::int64_t kFirstSerialDay = 1;          // 1 January 0001
inline constexpr std::int64_t kLastSerialDay = 3652059;     // 31 December 9999
inline constexpr std::int64_t kUnixEpochSerialDay = 719163; // 1 January 1970

struct CivilDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;
};

bool is_leap_year(int year);
int days_in_month(int year, int month); // 0 for a month outside 1..12
// A date that exists, in the years 1..9999.
bool is_valid_date(int year, int month, int day);

// The serial day of a valid date; 0 for any other.
std::int64_t serial_from_date(int year, int month, int day);
// The date of a serial day kFirstSerialDay .. kLastSerialDay; all zeros outside.
CivilDate date_from_serial(std::int64_t serial);
// The day of the week of any serial day (negative and far ones too): 0 Sunday .. 6 Saturday,
// as SYSTEMTIME counts.
int weekday_from_serial(std::int64_t serial);

} // namespace platform
