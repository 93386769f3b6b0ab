#include "toolkit/Timer.h"

#include "ToolkitFixture.h"

#include <memory>

namespace toolkit_test {
namespace {

using TimerTest = ToolkitTest;

TEST_F(TimerTest, TicksOnlyWhileEnabledAtItsInterval) {
    make_form();
    Timer timer(1000);
    int ticks = 0;
    timer.set_on_tick([&] { ++ticks; });
    screen->advance_clock(3000);
    process();
    EXPECT_EQ(ticks, 0) << "a new timer is off";
    EXPECT_EQ(WindowManager::instance().next_timer_delay(), -1);

    timer.set_enabled(true);
    for (int i = 0; i < 3; ++i) {
        screen->advance_clock(1000);
        process();
    }
    EXPECT_EQ(ticks, 3);

    timer.set_interval(250); // counted from now
    screen->advance_clock(250);
    process();
    EXPECT_EQ(ticks, 4);

    timer.set_enabled(false);
    screen->advance_clock(5000);
    process();
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(WindowManager::instance().next_timer_delay(), -1);
}

TEST_F(TimerTest, AHandlerMayFreeItsOwnTimer) {
    make_form();
    auto timer = std::make_unique<Timer>(100);
    int ticks = 0;
    timer->set_on_tick([&] {
        ++ticks;
        timer.reset();
    });
    timer->set_enabled(true);
    for (int i = 0; i < 3; ++i) {
        screen->advance_clock(100);
        process();
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(WindowManager::instance().next_timer_delay(), -1);
}

TEST_F(TimerTest, FreeingARunningTimerStopsItsTicks) {
    make_form();
    int ticks = 0;
    {
        Timer timer(100);
        timer.set_on_tick([&] { ++ticks; });
        timer.set_enabled(true);
    }
    screen->advance_clock(1000);
    process();
    EXPECT_EQ(ticks, 0);
}

} // namespace
} // namespace toolkit_test
