#pragma once
// The user's locale, in the place of GetDateFormatA with LOCALE_USER_DEFAULT.
//
// The locale is taken from the environment as the C library does for dates: LC_ALL, then
// LC_TIME, then LANG, the first that is set and not empty ("ru_RU.UTF-8" -> ru_RU). "C", "POSIX"
// or nothing at all stand for en_US, as does a locale for which ICU has no data. The day and
// month names come from ICU's own data, so no system locale needs to be generated. It is read at
// every call, so a change of the environment applies to the next date.

#include "platform/LocalTime.h"

#include <string>
#include <string_view>

namespace platform {

// The ICU name of the user's locale for dates ("ru_RU", "en_US", ...).
std::string user_locale_name();

// GetDateFormatA(LOCALE_USER_DEFAULT, 0, date, picture). The picture (ANSI text) is expanded:
//   d, dd        day of month without and with a leading zero
//   ddd, dddd    abbreviated and full day-of-week name (more than four d count as dddd)
//   M, MM        month number without and with a leading zero
//   MMM, MMMM    abbreviated and full month name (more than four M count as MMMM); where the
//                picture also has a day number (d or dd) and the locale has a genitive form of
//                the name ("21 декабря"), the genitive form is used
//   y, yy        last two digits of the year, without and with a leading zero
//   yyy and more the full year, at least four digits
//   '...'        text copied as it stands; '' gives one quote, inside quotes or out
// Every other byte is copied. Names are converted to the ANSI code page (a character it cannot
// hold becomes its closest fit, else '?'; see utf16_to_ansi). The weekday is computed from the date; day_of_week and
// the time fields are not read. An invalid date (year outside 1..9999, month outside 1..12, day outside the month) or
// an empty picture gives an empty string.
std::string format_date(std::string_view picture, const SystemTime& date);

// A date as the user's locale writes it for reading, in UTF-8, by ICU's pattern for a skeleton
// of fields ("yMMMMd": "December 22, 2026" in en_US, "22 декабря 2026 г." in ru_RU; "yMMMM" for
// a month and year; "EEEE" for a weekday; "Hms" for a time of day). An invalid date, or a
// skeleton ICU cannot take, gives an empty string.
std::string format_date_for_reading(std::string_view skeleton, const SystemTime& date);

} // namespace platform
