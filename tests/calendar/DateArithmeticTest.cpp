// Day numbers, dates and weekdays.

#include "calendar/DateModel.h"

#include "platform/LocalTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>

namespace {

using namespace std::chrono;

// Day number of 1 January 1970 in our counting, where 1 January 0001 is day 1.
constexpr int kUnixEpochDay = 719163;

// Checks the date functions against std::chrono, against fixed numbers and at the edges of their
// range. This test walks every day number from 1 to kLastDay and compares encoding, decoding and
// weekday with the standard calendar; the later ones pin single values, refused input, rounding to
// milliseconds and the reading of the local clock. Throughout, 0 stands for "no date", which
// cannot clash with a real day because the first one is numbered 1.
TEST(DateArithmetic, EveryDayOfTheYears1To9999AgreesWithTheStandardCalendar) {
    int checked = 0;
    std::string first_failure;
    year_month_day ymd{year{1}, January, day{1}};
    for (int serial = 1; serial <= static_cast<int>(kLastDay); ++serial) {
        const sys_days sd{days{serial - kUnixEpochDay}};
        // On the first pass this proves kUnixEpochDay: day number 1 must fall on 1 January 0001.
        // Later passes get ymd from the same day count, so they check the standard conversions
        // there and back.
        ASSERT_EQ(year_month_day{sd}, ymd);
        const auto y = static_cast<std::uint16_t>(static_cast<int>(ymd.year()));
        const auto m = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month()));
        const auto d = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()));

        std::uint16_t dy = 0, dm = 0, dd = 0;
        const bool decoded = DecodeDate(serial + 0.75, dy, dm, dd); // the time of day does not move it
        const bool ok = EncodeDate(y, m, d) == serial && decoded && dy == y && dm == m && dd == d &&
                        WeekdayOf(serial) == static_cast<int>(weekday{sd}.iso_encoding());
        // Keeps just the first mismatch, so one wrong rule gives one message and not millions.
        if (!ok && first_failure.empty()) first_failure = std::to_string(serial);
        ++checked;
        ymd = year_month_day{sd + days{1}};
    }
    EXPECT_EQ(first_failure, "") << "first day number that disagrees";
    // 9999 × 365 days plus 2424 leap days. The count is written out because a wrong kLastDay would
    // otherwise shorten or lengthen the loop unnoticed.
    EXPECT_EQ(checked, 3652059);
    EXPECT_EQ(ymd, (year{10000} / January / 1));
}

TEST(DateArithmetic, KnownDayNumbers) {
    EXPECT_EQ(EncodeDate(1, 1, 1), 1);
    EXPECT_EQ(WeekdayOf(1), 1) << "1 January 0001 is a Monday";
    EXPECT_EQ(EncodeDate(2024, 1, 1), 738886);
    EXPECT_EQ(EncodeDate(9999, 12, 31), kLastDay);
    // 21 December is day 356 of 2024, so its number is 738886 + 355 = 739241, which leaves 6 when
    // divided by 7. A remainder of 0 is Sunday, reported as 7.
    EXPECT_EQ(WeekdayOf(EncodeDate(2024, 12, 21)), 6) << "a Saturday";
    EXPECT_EQ(WeekdayOf(EncodeDate(2024, 12, 1)), 7) << "a Sunday";
}

TEST(DateArithmetic, LeapYearsAndMonthLengths) {
    for (int y : {4, 400, 1600, 2000, 2024, 9996}) EXPECT_TRUE(YearIsLeap(y)) << y;
    // 100, 1900 and 2100 divide by 4 but are centuries not divisible by 400, unlike 400, 1600 and
    // 2000 above.
    for (int y : {1, 100, 1900, 2021, 2100, 9999}) EXPECT_FALSE(YearIsLeap(y)) << y;
    EXPECT_EQ(MonthLength(2024, 2), 29);
    EXPECT_EQ(MonthLength(2100, 2), 28);
    EXPECT_EQ(MonthLength(2023, 4), 30);
    EXPECT_EQ(MonthLength(2023, 13), 0);
}

TEST(DateArithmetic, InvalidDatesEncodeAsZero) {
    struct Case {
        std::uint16_t y, m, d;
    };
    const Case cases[] = {{2023, 2, 29}, {2100, 2, 29}, {2024, 4, 31}, {2024, 0, 1},  {2024, 13, 1},
                          {2024, 1, 0},  {2024, 1, 32}, {0, 1, 1},     {10000, 1, 1}, {65535, 65535, 65535}};
    for (const Case& c : cases) EXPECT_EQ(EncodeDate(c.y, c.m, c.d), 0) << c.y << "-" << c.m << "-" << c.d;
    // The same 29 February that is refused in 2023 and 2100 is a real day here, directly before 1
    // March.
    EXPECT_EQ(EncodeDate(2024, 2, 29), EncodeDate(2024, 3, 1) - 1);
}

TEST(DateArithmetic, DecodeRoundsTheTimeToMilliseconds) {
    const TDateValue day = EncodeDate(2024, 12, 31);
    TDateTimeParts p;
    // The extra quarter of a millisecond must round away. A double of this size still resolves
    // about 0.01 ms, so the quarter is really present in the value.
    ASSERT_TRUE(DecodeDateTime(day + (13 * 3600 + 5 * 60 + 9) / 86400.0 + 0.25 / 86400000.0, p));
    EXPECT_EQ(p.Hour, 13);
    EXPECT_EQ(p.Minute, 5);
    EXPECT_EQ(p.Second, 9);
    EXPECT_EQ(p.Millisecond, 0);

    // 23:59:59.9996 rounds to 24:00, which is the next day.
    ASSERT_TRUE(DecodeDateTime(day + (86400000.0 - 0.4) / 86400000.0, p));
    // The carry runs through day, month and year: 31 December 2024 becomes 1 January 2025.
    EXPECT_EQ(p.Year, 2025);
    EXPECT_EQ(p.Month, 1);
    EXPECT_EQ(p.Day, 1);
    EXPECT_EQ(p.Hour, 0);
}

TEST(DateArithmetic, ValuesWithoutADateDecodeToNothing) {
    const TDateValue none[] = {0,
                               0.999,
                               -5,
                               kLastDay + 1,
                               kLastDay + 1 - 0.1 / 86400000.0, // rounds to the day after the last
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               1e300};
    for (TDateValue x : none) {
        // Starting from 1 shows that a failed decode writes zeros and does not leave the arguments
        // alone.
        std::uint16_t y = 1, m = 1, d = 1;
        EXPECT_FALSE(DecodeDate(x, y, m, d)) << x;
        EXPECT_EQ(y + m + d, 0);
        EXPECT_EQ(FormatDate("dd.MM.yyyy", x), "");
    }
    EXPECT_EQ(WeekdayOf(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(DateArithmetic, CurrentDateTimeReadsTheLocalTime) {
    // The lambda is called on the spot, so the replaced time source lives just long enough for the
    // one reading and is gone before the checks.
    const TDateValue now = [] {
        const platform::ScopedLocalTimeSource clock([] {
            platform::SystemTime t;
            t.year = 2024;
            t.month = 12;
            t.day = 21;
            t.hour = 18;
            t.minute = 30;
            t.second = 15;
            t.milliseconds = 500;
            return t;
        });
        return CurrentDateTime();
    }();

    // 18:30:15.5 is 66615.5 seconds, about 0.771 of a day, added to the whole day number.
    EXPECT_DOUBLE_EQ(now, EncodeDate(2024, 12, 21) + (18 * 3600 + 30 * 60 + 15.5) / 86400.0);
    TDateTimeParts p;
    ASSERT_TRUE(DecodeDateTime(now, p));
    EXPECT_EQ(p.Second, 15);
    EXPECT_EQ(p.Millisecond, 500);
}

} // namespace
