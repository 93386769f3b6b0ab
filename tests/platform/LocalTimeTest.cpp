#include "platform/LocalTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(LocalTime, AnInstalledSourceReplacesTheSystemClock) {
    platform::SystemTime fixed;
    fixed.year = 2024;
    fixed.month = 12;
    fixed.day = 21;
    fixed.day_of_week = 6;
    fixed.hour = 23;
    fixed.milliseconds = 999;
    auto before = platform::set_local_time_source([&] { return fixed; });
    EXPECT_EQ(platform::local_time(), fixed);
    fixed.second = 1; // read at every call
    EXPECT_EQ(platform::local_time().second, 1);

    auto ours = platform::set_local_time_source(before);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours().year, 2024);
}

// A test that fails half-way must not leave its clock behind for the tests that follow.
TEST(LocalTime, AScopedSourcePutsThePreviousOneBackHoweverTheScopeEnds) {
    const platform::ScopedLocalTimeSource outer([] { return platform::SystemTime{2000, 1, 6, 1}; });
    const auto inner_returns_early = [](bool early) {
        const platform::ScopedLocalTimeSource inner([] { return platform::SystemTime{2030, 6, 1, 2}; });
        EXPECT_EQ(platform::local_time().year, 2030);
        if (early) return;
        EXPECT_EQ(platform::local_time().day, 2);
    };
    inner_returns_early(true);
    EXPECT_EQ(platform::local_time().year, 2000);
    inner_returns_early(false);
    EXPECT_EQ(platform::local_time().year, 2000);
    try {
        const platform::ScopedLocalTimeSource thrown_through([] { return platform::SystemTime{2040}; });
        throw 1;
    } catch (int) {}
    EXPECT_EQ(platform::local_time().year, 2000);
}

TEST(LocalTime, TheSystemClockGivesTheLocalCalendarDate) {
    const platform::ScopedLocalTimeSource system_clock({});
    const std::time_t t0 = std::time(nullptr);
    const platform::SystemTime now = platform::local_time();
    const std::time_t t1 = std::time(nullptr);
    std::tm a{}, b{};
    localtime_r(&t0, &a);
    localtime_r(&t1, &b);
    EXPECT_TRUE(now.year == a.tm_year + 1900 || now.year == b.tm_year + 1900);
    EXPECT_TRUE(now.day == a.tm_mday || now.day == b.tm_mday);
    EXPECT_TRUE(now.day_of_week == a.tm_wday || now.day_of_week == b.tm_wday);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    EXPECT_LE(now.second, 59);
    EXPECT_LE(now.milliseconds, 999);
}

} // namespace
