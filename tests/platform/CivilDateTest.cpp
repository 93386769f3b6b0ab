// The day counting every date of the program goes through.

#include "platform/CivilDate.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::CivilDate;

// Checks each row both ways, date to serial and serial to date, and the weekday from the serial
// alone. Serial 1 is 1 January 0001, so 29 February of year 4 is three years of 365 days plus 31 +
// 29, which is 1155. That is a multiple of 7, and hence a Sunday.
TEST(CivilDate, KnownDaysAndTheEdgesOfTheYearRange) {
    const struct {
        CivilDate date;
        std::int64_t serial;
        int weekday; // 0 Sunday
    } cases[] = {
        {{1, 1, 1}, 1, 1}, // a Monday
        {{1, 12, 31}, 365, 1},
        {{4, 2, 29}, 1155, 0},       // the first leap day
        {{1582, 10, 15}, 577736, 5}, // the Gregorian reform's first day, counted back as it is
        {{1970, 1, 1}, platform::kUnixEpochSerialDay, 4},
        {{2000, 2, 29}, 730179, 2}, // a leap day of a century divisible by 400
        {{2024, 12, 21}, 739241, 6},
        {{9999, 12, 31}, platform::kLastSerialDay, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::serial_from_date(c.date.year, c.date.month, c.date.day), c.serial) << c.serial;
        EXPECT_EQ(platform::date_from_serial(c.serial), c.date) << c.serial;
        EXPECT_EQ(platform::weekday_from_serial(c.serial), c.weekday) << c.serial;
    }
}

// Covers years outside 1 to 9999, months outside 1 to 12, and days that the month lacks. Since
// real days start at serial 1, the result 0 can't be mistaken for a date.
TEST(CivilDate, DatesThatDoNotExistGiveNoDay) {
    const CivilDate invalid[] = {
        {0, 12, 31},   {10000, 1, 1}, {2023, 2, 29}, {1900, 2, 29}, {2024, 4, 31}, {2024, 0, 1},
        {2024, 13, 1}, {2024, 1, 0},  {2024, 1, 32}, {-1, 1, 1},    {2024, -1, 1}, {2024, 1, -5},
    };
    for (const CivilDate& d : invalid) {
        EXPECT_FALSE(platform::is_valid_date(d.year, d.month, d.day)) << d.year << '-' << d.month << '-' << d.day;
        EXPECT_EQ(platform::serial_from_date(d.year, d.month, d.day), 0) << d.year << '-' << d.month << '-' << d.day;
    }
    // The way back has the same limits: serials below 1 or past the last day give a default
    // CivilDate.
    for (std::int64_t serial : {std::int64_t(0), std::int64_t(-1), platform::kLastSerialDay + 1})
        EXPECT_EQ(platform::date_from_serial(serial), CivilDate{}) << serial;
}

TEST(CivilDate, MonthLengthsFollowTheLeapYearRules) {
    EXPECT_EQ(platform::days_in_month(2024, 2), 29);
    EXPECT_EQ(platform::days_in_month(2023, 2), 28);
    // A century year is a leap year only if 400 divides it, so 1900 has 28 days in February and
    // 2000 has 29.
    EXPECT_EQ(platform::days_in_month(1900, 2), 28);
    EXPECT_EQ(platform::days_in_month(2000, 2), 29);
    EXPECT_EQ(platform::days_in_month(2024, 11), 30);
    EXPECT_EQ(platform::days_in_month(2024, 12), 31);
    EXPECT_EQ(platform::days_in_month(2024, 0), 0);
    EXPECT_EQ(platform::days_in_month(2024, 13), 0);
}

// The weekday of days far outside the calendar's years still cycles without overflowing.
TEST(CivilDate, WeekdaysOfFarOffDaysKeepTheSevenDayCycle) {
    // In C++ the remainder of a negative number is zero or negative: -6 % 7 is -6, while the
    // weekday has to be 1. The negative serials catch a count that leaves this uncorrected.
    for (std::int64_t serial : {std::int64_t(0), std::int64_t(-6), std::int64_t(-7), std::int64_t(1000000000000000),
                                std::int64_t(-1000000000000000)}) {
        const int w = platform::weekday_from_serial(serial);
        EXPECT_GE(w, 0);
        EXPECT_LE(w, 6);
        EXPECT_EQ(platform::weekday_from_serial(serial + 1), (w + 1) % 7) << serial;
        EXPECT_EQ(platform::weekday_from_serial(serial + 7), w) << serial;
    }
    // The loop proves only that the days cycle; this fixes which day the cycle starts on.
    EXPECT_EQ(platform::weekday_from_serial(0), 0) << "the day before 1 January 0001 is a Sunday";
}

} // namespace
