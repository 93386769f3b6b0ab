// The date listeners: told at local midnight (looked at again at least every hour) and when the
// wall clock is set, on a backend that watches the wall clock and on one that cannot, where the
// toolkit's own timers count the time instead.

#include "platform/LocalTime.h"
#include "toolkit/Api.h"

#include "ToolkitFixture.h"

#include <memory>

namespace toolkit_test {
namespace {

// A backend without a wall-clock alarm of its own.
class BlindBackend : public HeadlessBackend {
public:
    bool set_wall_clock_alarm(std::int64_t) override { return false; }
};

class DateWatchTest : public ToolkitTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        if (!GetParam()) {
            auto blind = std::make_unique<BlindBackend>();
            screen = blind.get();
            install_backend(std::move(blind));
        }
        screen->set_clock(0);
        // From 23:59:58.500 on the virtual clock.
        time.emplace([this] {
            const std::int64_t ms = 86398500 + screen->now_ms();
            const std::int64_t in_day = ms % 86400000;
            return platform::SystemTime{2026,
                                        12,
                                        0,
                                        std::uint16_t(23 + ms / 86400000),
                                        std::uint16_t(in_day / 3600000),
                                        std::uint16_t(in_day / 60000 % 60),
                                        std::uint16_t(in_day / 1000 % 60),
                                        std::uint16_t(in_day % 1000)};
        });
    }
    void TearDown() override {
        time.reset();
        ToolkitTest::TearDown();
    }
    // When the watch is due next, on the backend's alarm or on the toolkit's timers.
    std::int64_t due_in() const {
        if (GetParam()) return screen->wall_clock_alarm() < 0 ? -1 : screen->wall_clock_alarm() - screen->now_ms();
        return WindowManager::instance().next_timer_delay();
    }
    std::optional<platform::ScopedLocalTimeSource> time;
};

TEST_P(DateWatchTest, ListenersHearOfMidnightAndOfTheClockBeingSet) {
    int heard = 0;
    const int id = add_date_listener([&] { ++heard; });
    EXPECT_EQ(due_in(), 1500);
    screen->advance_clock(1499);
    process();
    EXPECT_EQ(heard, 0);
    screen->advance_clock(1);
    process();
    EXPECT_EQ(heard, 1);
    // Midnight is a day away now; the watch looks again in an hour.
    EXPECT_EQ(due_in(), 3600000);
    screen->advance_clock(3600000);
    process();
    EXPECT_EQ(heard, 2);
    if (GetParam()) {
        screen->wall_clock_set();
        process();
        EXPECT_EQ(heard, 3);
    }
    // A second listener hears it too; the watch ends with the last one.
    int second = 0;
    const int id2 = add_date_listener([&] { ++second; });
    screen->advance_clock(3600000);
    process();
    EXPECT_EQ(second, 1);
    remove_date_listener(id);
    remove_date_listener(id2);
    EXPECT_EQ(due_in(), -1);
    screen->advance_clock(86400000);
    process();
    EXPECT_EQ(second, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, DateWatchTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("WatchingTheWallClock") : std::string("OnTimers");
});

} // namespace
} // namespace toolkit_test
