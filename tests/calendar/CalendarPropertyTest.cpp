// Whatever a user does with the mouse and the keys, exactly one day cell is checked, and it is
// the model's selected one: random sequences of every gesture the calendar answers.

#include "CalendarFixture.h"

#include <random>
#include <sstream>

namespace calendar_test {
namespace {

using toolkit::MouseButton;

// Gesture plays one random user action on a calendar and appends it to log; MenuChoice and
// YearChoice carry on the two that may open something. None of them checks a result: the test
// does, after each gesture.
class CalendarPropertyTest : public CalendarTest {
protected:
    // With a fixed seed, runs of one build replay the same draws, so a failing sequence can be
    // reached again; an added or dropped Pick shifts everything after it.
    std::mt19937 rng{20241221};
    std::ostringstream log; // the gestures of the current sequence, for the failure message

    // Gives 0 to n - 1; n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    MouseButton AnyButton() {
        static constexpr MouseButton buttons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};
        return buttons[Pick(3)];
    }
    Point Inside(toolkit::Control* c) { return {Pick(std::max(1, c->width())), Pick(std::max(1, c->height()))}; }

    void Gesture(TRyxGDIPCalendar* cal) {
        toolkit::Label* arrows[] = {cal->PreviousYearLabel, cal->PreviousMonthLabel, cal->NextMonthLabel,
                                    cal->NextYearLabel};
        toolkit::Label* caption = cal->CaptionLabel;
        const int cell = 1 + Pick(kGridCells);
        // Values 0 to 7 have cases; 8 falls to the default, a plain left click.
        switch (Pick(9)) {
        case 0:
            log << " release@" << cell;
            Click(Cell(cal, cell), Inside(Cell(cal, cell)), AnyButton());
            break;
        case 1: {
            const int a = Pick(4);
            log << " arrow" << a;
            Click(arrows[a], Inside(arrows[a]), AnyButton());
            break;
        }
        case 2:
            log << " double@" << cell;
            DoubleClick(Cell(cal, cell), Inside(Cell(cal, cell)), AnyButton());
            break;
        case 3:
            log << " menu";
            // The left half of the caption is for the month menu, the right half for the years: at
            // width 100, x runs from 0 to 50 here and from 51 to 99 there.
            Click(caption, {Pick(caption->width() / 2 + 1), 3}, AnyButton());
            MenuChoice(cal);
            break;
        case 4:
            log << " years";
            Click(caption, {caption->width() / 2 + 1 + Pick(caption->width() / 2 - 1), 3}, AnyButton());
            YearChoice(cal);
            break;
        case 5:
            log << " space";
            screen->key_press(0x20);
            Process();
            break;
        case 6: {
            const int tabs = 1 + Pick(5);
            log << " tab" << tabs << "+space";
            for (int i = 0; i < tabs; ++i) screen->key_press(0x09);
            screen->key_press(0x20);
            Process();
            break;
        }
        case 7: {
            const int to = 1 + Pick(kGridCells);
            log << " drag@" << cell << ">" << to;
            // The raw press and release bypass Click, so the clock is moved on by hand lest the
            // press count as the second of a double click. When to equals cell, this is an
            // ordinary click.
            screen->advance_clock(1000);
            screen->mouse_down(Cell(cal, cell)->client_to_screen({3, 3}));
            screen->mouse_up(Cell(cal, to)->client_to_screen({3, 3}));
            Process();
            break;
        }
        default:
            log << " click@" << cell;
            ClickCell(cal, cell);
            break;
        }
    }
    void MenuChoice(TRyxGDIPCalendar* cal) {
        toolkit::PopupMenu* menu = cal->MonthMenu;
        // With no menu open there is nothing to choose from, and the gesture ends with the click
        // on the caption.
        if (!menu || !menu->is_open()) return;
        switch (Pick(3)) {
        case 0: {
            const int i = Pick(12);
            log << i;
            const Rect r = menu->item_rect(i);
            Click(menu, {r.left + 5, r.top + 3});
            break;
        }
        case 1:
            log << "-esc";
            screen->key_press(0x1B);
            Process();
            break;
        default:
            log << "-outside";
            ClickCell(cal, 1 + Pick(kGridCells));
            break; // eaten by the menu
        }
    }
    void YearChoice(TRyxGDIPCalendar* cal) {
        toolkit::ListBox* list = cal->YearList;
        if (!list || !list->visible() || Pick(4) == 0) return; // left open: later gestures may land on it
        if (Pick(3) == 0) list->set_top_index(Pick(list->count()));
        // Drawn from the rows on show, so that there is a point to click: with top index 10 and 7
        // visible rows, i is 10 to 16.
        const int i = list->top_index() + Pick(list->visible_rows());
        const Rect r = list->item_rect(i);
        log << "-" << list->item_text(i);
        // Left comes up two times in three: half outright, and a third of the other half through
        // AnyButton.
        DoubleClick(list, {r.left + 3, r.top + 2}, Pick(2) ? MouseButton::Left : AnyButton());
    }
};

// The sanitizer build runs fewer sequences: each gesture repaints the calendar.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSequences = 400;
#else
constexpr int kSequences = 2000;
#endif

TEST_F(CalendarPropertyTest, EveryGestureLeavesExactlyTheSelectedCellChecked) {
    // Both calendars live through all the sequences, so a sequence starts in the state the earlier
    // ones left, which log does not show.
    TRyxGDIPCalendar* cals[] = {Make(0), Make(4)}; // spacing 2 and 0
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        TRyxGDIPCalendar* cal = cals[sequence % 2];
        log.str("");
        const int length = 1 + Pick(4);
        for (int g = 0; g < length; ++g) {
            Gesture(cal);
            const int selected = cal->Model.SelectedCell();
            // Comparing the whole list catches a missing check, a second one and a wrong one
            // alike.
            ASSERT_EQ(Checked(cal), std::vector<int>{selected}) << "sequence " << sequence << ":" << log.str();
            // Cells count from 1 but the array from 0: the 21st in cell 27 is at index 26 and must
            // read 21.
            ASSERT_EQ(cal->DayCells[std::size_t(selected - 1)]->Caption, std::to_string(cal->Model.Day()));
        }
    }
}

} // namespace
} // namespace calendar_test
