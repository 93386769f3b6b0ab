// The day cells' press, release and double-click rules, as a user meets them: gestures of every
// mouse button and keys on the cells of a calendar at Saturday 21 December 2024 (cell 27), and
// what the date, the checked cell and the calendar's two events show afterwards.

#include "CalendarFixture.h"

#include "calendar/DayCellRules.h"

namespace calendar_test {
namespace {

using toolkit::MouseButton;

// Checks the day cells' rule table on its own, then plays mouse and key gestures on real
// calendars. The first test needs exactly one matching rule for each gesture, whether or not it
// ends a pick, since lookup by gesture and pick state must be unambiguous. The fixture turns a
// described gesture into screen input on a numbered cell. The table-driven test then compares the
// date, the checked cell and the texts from OnChange and OnDblClick.
TEST(DayCellRules, EveryGestureHasExactlyOneRuleWhateverThePick) {
    using enum TDayGesture;
    for (TDayGesture g : {Press, Release, SpaceUp, OtherKeyUp, DoubleClick})
        for (bool ends_pick : {false, true}) {
            int rules = 0;
            for (const TDayCellRule& r : DayCellRules())
                rules += r.Gesture == g &&
                         (r.When == TPickCondition::Any || (r.When == TPickCondition::EndsPick) == ends_pick);
            EXPECT_EQ(rules, 1) << int(g) << " " << ends_pick;
            EXPECT_EQ(DayCellRuleFor(g, ends_pick).Gesture, g);
        }
}

class DayCellGestureTest : public CalendarTest {
protected:
    enum class Kind { Click, Press, DoubleClick, Key };
    struct Gesture {
        Kind kind;
        int cell;
        MouseButton button = MouseButton::Left;
        unsigned key = 0;
    };

    // The cell number is a grid position, looked up for each gesture. After a move to another
    // month the same number stands for another day.
    void Run(TRyxGDIPCalendar* cal, const Gesture& g) {
        toolkit::Control* c = Cell(cal, g.cell);
        switch (g.kind) {
        case Kind::Click: Click(c, Centre(c), g.button); break;
        case Kind::Press:
            // Moves the clock on a second first, so the press stands apart in time from an earlier
            // click. The button stays down when Run returns.
            screen->advance_clock(1000);
            screen->mouse_down(c->client_to_screen(Centre(c)), g.button);
            break;
        case Kind::DoubleClick: DoubleClick(c, Centre(c), g.button); break;
        case Kind::Key:
            c->set_focus();
            screen->key_press(g.key);
            break;
        }
        Process();
    }
};

TEST_F(DayCellGestureTest, WhatEachGestureDoes) {
    using enum Kind;
    // December 2024 has six cells before day 1, so cell 12 is the 6th and cell 38 is 1 January.
    // January 2025 has two, so that day is then checked in cell 3, and cell 38 becomes 38 - 2 - 31
    // = 5 February.
    const struct {
        const char* what;
        std::vector<Gesture> gestures;
        const char* date;
        std::vector<std::string> changes, picks;
        int checked;
    } cases[] = {
        {"a release selects the day", {{Click, 12}}, "6.12.2024", {"06-12-2024"}, {}, 12},
        {"a press alone changes nothing", {{Press, 12}}, "21.12.2024", {}, {}, 27},
        {"a right and a middle release select as the left does",
         {{Click, 12, MouseButton::Right}, {Click, 13, MouseButton::Middle}},
         "7.12.2024",
         {"06-12-2024", "07-12-2024"},
         {},
         13},
        {"a release on a day of the next month moves there", {{Click, 38}}, "1.1.2025", {"01-01-2025"}, {}, 3},
        {"a release on a day of the month before moves there", {{Click, 2}}, "26.11.2024", {"26-11-2024"}, {}, 30},
        // The first release moves to January, where cell 38 is 5 February: the second changes nothing.
        {"a double click picks the day of its first release",
         {{DoubleClick, 38}},
         "1.1.2025",
         {"01-01-2025"},
         {"01-01-2025"},
         3},
        {"after a picked double click the next release selects again",
         {{DoubleClick, 38}, {Click, 38}},
         "5.2.2025",
         {"01-01-2025", "05-02-2025"},
         {"01-01-2025"},
         10},
        {"a right-button double click picks too",
         {{DoubleClick, 12, MouseButton::Right}},
         "6.12.2024",
         {"06-12-2024"},
         {"06-12-2024"},
         12},
        {"Space on a focused cell selects its day", {{Key, 20, {}, 0x20}}, "14.12.2024", {"14-12-2024"}, {}, 20},
        {"another key on a focused cell changes nothing", {{Key, 20, {}, 0x41}}, "21.12.2024", {}, {}, 27},
    };
    for (const auto& c : cases) {
        TRyxGDIPCalendar* cal = Make(0);
        Texts changes, picks;
        cal->OnChange = changes.Link();
        cal->OnDblClick = picks.Link();
        for (const Gesture& g : c.gestures) Run(cal, g);
        EXPECT_EQ(DateOf(cal), c.date) << c.what;
        EXPECT_EQ(changes.got, c.changes) << c.what;
        EXPECT_EQ(picks.got, c.picks) << c.what;
        // Comparing with a one-element list also fails when an old mark is left behind beside the
        // new one.
        EXPECT_EQ(Checked(cal), std::vector<int>{c.checked}) << c.what;
        screen->mouse_up({0, 0}); // a press left held ends here
        Process();
        // Drops the calendar while changes and picks still exist, so it does not outlive the
        // listeners it is linked to.
        calendars.clear();
    }
}

} // namespace
} // namespace calendar_test
