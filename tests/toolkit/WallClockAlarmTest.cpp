// The wall clock's alarm both real-window backends sleep on: its delay descriptor becomes
// readable once the delay has passed, a new arm replaces the old one, a disarmed alarm stays
// quiet, and what fired is taken in once.

#include "toolkit/backends/WallClockAlarm.h"

#include <gtest/gtest.h>

#include <poll.h>

namespace {

// Whether the alarm's descriptors became readable within the time.
bool readable_within(const toolkit::WallClockAlarm& alarm, int ms) {
    pollfd fds[2] = {{alarm.set_fd(), POLLIN, 0}, {alarm.delay_fd(), POLLIN, 0}};
    return poll(fds, 2, ms) > 0;
}

TEST(WallClockAlarmTest, FiresOnceAfterItsDelayAndNotWhenDisarmedOrReplaced) {
    toolkit::WallClockAlarm alarm;
    EXPECT_LT(alarm.delay_fd(), 0) << "no descriptor before the first arm";
    EXPECT_FALSE(alarm.fired());

    ASSERT_TRUE(alarm.arm(20));
    ASSERT_GE(alarm.delay_fd(), 0);
    EXPECT_FALSE(alarm.fired()) << "due only after its delay";
    EXPECT_TRUE(readable_within(alarm, 2000));
    EXPECT_TRUE(alarm.fired());
    EXPECT_FALSE(alarm.fired()) << "taken in by the first look";
    EXPECT_FALSE(readable_within(alarm, 50));

    // Disarmed before it was due: nothing comes.
    ASSERT_TRUE(alarm.arm(30));
    ASSERT_TRUE(alarm.arm(-1));
    EXPECT_FALSE(readable_within(alarm, 80));
    EXPECT_FALSE(alarm.fired());

    // A new arm replaces a due one that was not looked at: only the new delay counts.
    ASSERT_TRUE(alarm.arm(0));
    EXPECT_TRUE(readable_within(alarm, 2000));
    ASSERT_TRUE(alarm.arm(60000));
    EXPECT_FALSE(alarm.fired());
    EXPECT_FALSE(readable_within(alarm, 50));
}

} // namespace
