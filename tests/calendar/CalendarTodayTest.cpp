// The today mark: a ring in the calendar's selection colour on today's cell, in each of the
// demo window's seven styles, apart from the selection and the focus; it moves at midnight and
// when the wall clock is set, and the selection stays where the user put it.

#include "CalendarFixture.h"

#include <cstdlib>
#include <string>

namespace calendar_test {
namespace {

std::uint32_t Argb(std::uint32_t bgr) {
    return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

int Distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

class CalendarTodayTest : public CalendarTest {
protected:
    std::uint32_t At(toolkit::Control* c, Point p) { return screen->screen_pixel(c->client_to_screen(p)); }
    // Where the ring runs: down the middle of the cell's left edge, inside its outline.
    std::uint32_t Ring(TRyxGDIPCalendar* cal, int cell) {
        toolkit::Control* c = Cell(cal, cell);
        return At(c, {1, c->height() / 2});
    }
    // The cell's body, clear of the ring, the focus rectangle and the number.
    std::uint32_t Body(TRyxGDIPCalendar* cal, int cell) {
        toolkit::Control* c = Cell(cal, cell);
        return At(c, {5, c->height() / 2});
    }
    bool Marked(TRyxGDIPCalendar* cal, int cell) { return Distance(Ring(cal, cell), Argb(cal->SelectedTopColor)) < 30; }
};

// 21 December 2024 is cell 27; the 10th is cell 16 and the 20th cell 26, in the same row as 27.
TEST_F(CalendarTodayTest, EveryStyleMarksTodayApartFromTheSelectionAndTheFocus) {
    for (int demo = 0; demo < 7; ++demo) {
        SCOPED_TRACE("calendar " + std::to_string(demo + 1));
        TRyxGDIPCalendar* cal = Make(demo, [](TRyxGDIPCalendar& c) {
            c.Left = 10, c.Top = 10;
            c.Visible = true; // the drop-down too
        });
        // Today selected: the selection's look alone, as ever.
        EXPECT_FALSE(Marked(cal, 27));
        ClickCell(cal, 16);
        ASSERT_EQ(cal->Model.SelectedCell(), 16);
        ASSERT_EQ(toolkit::WindowManager::instance().focus(), Cell(cal, 16));
        EXPECT_TRUE(Marked(cal, 27)) << std::hex << Ring(cal, 27);
        EXPECT_FALSE(Marked(cal, 26)) << std::hex << Ring(cal, 26);
        EXPECT_FALSE(Marked(cal, 16)) << std::hex << Ring(cal, 16); // selected and focused, not today
        // The marked cell keeps the body of a day; the selection's body is another.
        EXPECT_LT(Distance(Body(cal, 27), Body(cal, 26)), 3);
        EXPECT_GT(Distance(Body(cal, 27), Body(cal, 16)), 40);
        // Focused, today shows the ring and the focus rectangle both.
        Cell(cal, 27)->set_focus();
        Process();
        EXPECT_TRUE(Marked(cal, 27));
        calendars.clear();
        Process();
    }
}

TEST_F(CalendarTodayTest, TheMarkMovesAtMidnightAndWhenTheClockIsSet) {
    // 23:59:59 on the 21st, going on with the virtual clock.
    platform::SystemTime base{2024, 12, 6, 21, 23, 59, 59, 0};
    time_source.emplace([&] {
        platform::SystemTime t = base;
        const std::int64_t ms = screen->now_ms();
        if (ms >= 1000) t = {2024, 12, 0, 22, 0, 0, std::uint16_t(ms / 1000 - 1), std::uint16_t(ms % 1000)};
        return t;
    });
    screen->set_clock(0);
    Texts changes;
    TRyxGDIPCalendar* cal = Make(0, [&](TRyxGDIPCalendar& c) { c.OnChange = changes.Link(); });
    EXPECT_EQ(screen->wall_clock_alarm(), 1000);
    EXPECT_FALSE(Marked(cal, 28));
    screen->advance_clock(999);
    Process();
    EXPECT_FALSE(Marked(cal, 28));
    screen->advance_clock(1);
    Process();
    EXPECT_TRUE(Marked(cal, 28)) << std::hex << Ring(cal, 28);
    EXPECT_EQ(cal->Model.SelectedCell(), 27); // the selection stays where it was
    EXPECT_EQ(Checked(cal), std::vector<int>{27});
    EXPECT_TRUE(changes.got.empty());

    // The clock set forward, back, into the next month's days on the grid, and to a month not shown.
    struct Jump {
        platform::SystemTime to;
        int marked; // 0: none of the cells
    } jumps[] = {
        {{2024, 12, 3, 25, 10, 0, 0, 0}, 31}, {{2024, 12, 2, 10, 10, 0, 0, 0}, 16}, {{2025, 1, 5, 3, 10, 0, 0, 0}, 40},
        {{2025, 3, 1, 3, 10, 0, 0, 0}, 0},    {{2024, 12, 6, 21, 10, 0, 0, 0}, 0}, // today selected: its look alone
    };
    for (const Jump& j : jumps) {
        SCOPED_TRACE(j.marked);
        time_source.emplace([t = j.to] { return t; });
        screen->wall_clock_set();
        Process();
        for (int c = 1; c <= kGridCells; ++c) EXPECT_EQ(Marked(cal, c), c == j.marked) << c;
        EXPECT_EQ(cal->Model.SelectedCell(), 27);
    }
    EXPECT_TRUE(changes.got.empty());
    // The watch goes with the last calendar.
    calendars.clear();
    Process();
    EXPECT_EQ(screen->wall_clock_alarm(), -1);
}

} // namespace
} // namespace calendar_test
