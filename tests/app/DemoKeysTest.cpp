// The window used from the keyboard: every key of a focused day, of the month menu, the year
// list, the drop-down and the edit box, with the date, the edit box's text, the focus and the
// popups each one leaves; clicks outside an open popup, and the wheel.

#include "tests/app/DemoFixture.h"

#include "toolkit/ListBox.h"
#include "toolkit/Menu.h"

#include <cmath>
#include <string>
#include <vector>

using namespace app::test;
using toolkit::kModAlt;
using toolkit::kModCtrl;
using toolkit::kModShift;

namespace {

// A bare year, month and day, in that order in the tables below. Nothing checks the values, which
// lets the year list's table use year 0 as a marker.
struct Date {
    int y, m, d;
    friend bool operator==(const Date&, const Date&) = default;
};

// GoogleTest prints a failed comparison through this operator, which it finds because it stands in
// the same namespace as Date. The day comes first and there are no leading zeros: {2027, 1, 3}
// prints as 3.1.2027.
std::ostream& operator<<(std::ostream& os, const Date& d) { return os << d.d << '.' << d.m << '.' << d.y; }

// Counts a calendar's OnChange and passes it on to the edit box.
struct Counter {
    // The link that was in the calendar's OnChange before the counter took its place.
    TEventLink Next;
    int Count = 0;
    // The event goes on with the same data, so the edit box is still written to; if it stopped
    // here, the checks of EditText() would find no date.
    void Input(TData& data, std::uint16_t) {
        ++Count;
        FireEvent(Next, data);
    }
};

// The modifiers default to none, so a plain key is written as {VK_LEFT} and a modified one as
// {VK_NEXT, kModShift}.
struct Key {
    unsigned vk;
    unsigned mods = 0;
};

// Adds to the demo window a chosen "today", a counter on each calendar's OnChange, and key presses
// that are fully processed before the next check.
class DemoKeysTest : public DemoTest {
protected:
    // The window built on the given day, that day being today.
    void BuildOn(Date today) {
        // The zero after the month is the weekday field, which kStart fills with 3 for its
        // Wednesday; here it stays 0 whatever the date.
        const platform::SystemTime t{
            std::uint16_t(today.y), std::uint16_t(today.m), 0, std::uint16_t(today.d), 10, 0, 0, 0};
        // Replaces the source set up by the fixture and has to come before Build(), because the
        // calendars start on the day it gives. It returns the same time at each call, so advancing
        // the virtual clock between keys cannot change the date.
        time_source.emplace([t] { return t; });
        Build();
        for (std::size_t i = 0; i < 7; ++i) {
            TRyxGDIPCalendar* cal = Calendars()[i];
            // The table tests build a window per row, so the count starts again from zero each
            // time.
            counters[i] = {};
            // The old link is saved before OnChange is overwritten. The other way round the
            // counter would pass the event to itself without end.
            counters[i].Next = cal->OnChange;
            cal->OnChange = MakeLink(0, &Counter::Input, &counters[i]);
        }
    }
    // The modifiers are held for this one key and dropped before the events are processed, so they
    // cannot leak into a later key or click. The clock moves 100 ms first, which puts a typed
    // year's four digits 300 ms apart from first to last.
    void Press(Key k) {
        screen->advance_clock(100);
        screen->set_modifiers(k.mods);
        screen->key_press(k.vk);
        screen->set_modifiers(0);
        Process();
    }
    // Each key is processed before the next is sent, which matters when a key moves the focus:
    // after F4 the next key must reach the year list, not the day.
    void PressAll(const std::vector<Key>& keys) {
        for (Key k : keys) Press(k);
    }
    // Read from the model, not from the screen; ExpectSettled() checks that the two agree.
    static Date DateOf(TRyxGDIPCalendar* cal) { return {cal->Model.Year(), cal->Model.Month(), cal->Model.Day()}; }
    static toolkit::Control* Focus() { return toolkit::WindowManager::instance().focus(); }
    // Looked up afresh at each call, because the selected date can sit in another cell after a
    // key, as when the month changes.
    static toolkit::Control* SelectedCell(TRyxGDIPCalendar* cal) { return Cell(cal, cal->Model.SelectedCell()); }
    // Sets the focus directly instead of clicking the day, so that OnChange is not fired and the
    // counters still stand at 0 when the keys begin.
    void FocusDay(TRyxGDIPCalendar* cal) {
        SelectedCell(cal)->set_focus();
        Process();
    }
    // The window's state a keyboard user relies on after every key.
    void ExpectSettled(TRyxGDIPCalendar* cal, const std::string& where) {
        // Exactly one cell may be checked, and it must be the one the model holds as selected; a
        // second checked cell fails as much as a missing one.
        EXPECT_EQ(Checked(cal), std::vector<int>{cal->Model.SelectedCell()}) << where;
        const std::string header = cal->Model.HeaderText();
        EXPECT_EQ(cal->CaptionLabel->text(), header) << where;
    }
    // The form's own background, bottom right, where no part lies.
    void ClickBackground() {
        toolkit::Control* form = schema->MainForm->Control;
        Click(form, {form->client_rect().right - 4, form->client_rect().bottom - 4});
    }
    // The pointer is tested before it is used, so a calendar with no list counts as one that shows
    // none.
    bool YearListShown(TRyxGDIPCalendar* cal) const { return cal->YearList && cal->YearList->visible(); }
    bool MonthMenuOpen(TRyxGDIPCalendar* cal) const { return cal->MonthMenu && cal->MonthMenu->is_open(); }

    // In the order of Calendars(): counters[0] belongs to Calendar1 and counters[2] to Calendar3,
    // the drop-down. The links point into this array, so it must stay in place while the window
    // lives.
    std::array<Counter, 7> counters;
};

// ---- Keys on a focused day -----------------------------------------------------------------------

struct DayCase {
    const char* name;
    Date today; // the window is built on it, so the calendars start there
    std::vector<Key> keys;
    Date after;
    // Zero also means that the edit box must still be empty at the end, since its text comes with
    // the event.
    int changes; // OnChange heard
};

// A month or year step clamps the day to the month's length and forgets the old one: 31 January,
// 28 February, 28 March. A step that would leave the years 1 to 9999 is dropped whole, not cut
// short: End on Friday 31 December 9999 would reach a Sunday in the year 10000, so the date stays.
// A key that leaves the date alone fires nothing, except Space, which sends the same day again.
// Ctrl+Home goes back over 23 January 2027 and 23 January 2028 to today, three changes in all.
const DayCase kDayCases[] = {
    {"left", {2026, 12, 23}, {{toolkit::VK_LEFT}}, {2026, 12, 22}, 1},
    {"right", {2026, 12, 23}, {{toolkit::VK_RIGHT}}, {2026, 12, 24}, 1},
    {"up a week", {2026, 12, 23}, {{toolkit::VK_UP}}, {2026, 12, 16}, 1},
    {"down a week", {2026, 12, 23}, {{toolkit::VK_DOWN}}, {2026, 12, 30}, 1},
    {"right into the next year", {2026, 12, 31}, {{toolkit::VK_RIGHT}}, {2027, 1, 1}, 1},
    {"down into the next month", {2026, 11, 28}, {{toolkit::VK_DOWN}}, {2026, 12, 5}, 1},
    {"left onto a leap day", {2024, 3, 1}, {{toolkit::VK_LEFT}}, {2024, 2, 29}, 1},
    {"left onto 28 February", {2023, 3, 1}, {{toolkit::VK_LEFT}}, {2023, 2, 28}, 1},
    {"next month clamps to a leap February", {2024, 1, 31}, {{toolkit::VK_NEXT}}, {2024, 2, 29}, 1},
    {"next month clamps to February", {2023, 1, 31}, {{toolkit::VK_NEXT}}, {2023, 2, 28}, 1},
    {"previous month clamps", {2023, 3, 31}, {{toolkit::VK_PRIOR}}, {2023, 2, 28}, 1},
    {"previous month into the previous year", {2026, 1, 15}, {{toolkit::VK_PRIOR}}, {2025, 12, 15}, 1},
    {"next month into the next year", {2026, 12, 31}, {{toolkit::VK_NEXT}}, {2027, 1, 31}, 1},
    {"two months on keep the day", {2026, 1, 31}, {{toolkit::VK_NEXT}, {toolkit::VK_NEXT}}, {2026, 3, 28}, 2},
    {"next year from a leap day", {2024, 2, 29}, {{toolkit::VK_NEXT, kModShift}}, {2025, 2, 28}, 1},
    {"previous year from a leap day", {2024, 2, 29}, {{toolkit::VK_PRIOR, kModShift}}, {2023, 2, 28}, 1},
    {"next year keeps the day", {2026, 12, 23}, {{toolkit::VK_NEXT, kModShift}}, {2027, 12, 23}, 1},
    {"home: Monday of the row", {2026, 12, 23}, {{toolkit::VK_HOME}}, {2026, 12, 21}, 1},
    {"end: Sunday of the row", {2026, 12, 23}, {{toolkit::VK_END}}, {2026, 12, 27}, 1},
    {"home into the previous month", {2026, 1, 1}, {{toolkit::VK_HOME}}, {2025, 12, 29}, 1},
    {"end into the next month", {2026, 12, 31}, {{toolkit::VK_END}}, {2027, 1, 3}, 1},
    {"home on a Monday stays", {2026, 12, 21}, {{toolkit::VK_HOME}}, {2026, 12, 21}, 0},
    {"ctrl+home goes back to today",
     {2026, 12, 23},
     {{toolkit::VK_NEXT}, {toolkit::VK_NEXT, kModShift}, {toolkit::VK_HOME, kModCtrl}},
     {2026, 12, 23},
     3},
    {"ctrl+home on today stays", {2026, 12, 23}, {{toolkit::VK_HOME, kModCtrl}}, {2026, 12, 23}, 0},
    {"space sends the day again", {2026, 12, 23}, {{toolkit::VK_SPACE}}, {2026, 12, 23}, 1},
    {"enter picks without a change", {2026, 12, 23}, {{toolkit::VK_RETURN}}, {2026, 12, 23}, 0},
    {"alt+arrows are not the day's", {2026, 12, 23}, {{toolkit::VK_LEFT, kModAlt}}, {2026, 12, 23}, 0},
    // The first day there is: nothing goes before it.
    {"year 1: left", {1, 1, 1}, {{toolkit::VK_LEFT}}, {1, 1, 1}, 0},
    {"year 1: up", {1, 1, 7}, {{toolkit::VK_UP}}, {1, 1, 7}, 0},
    {"year 1: previous month", {1, 1, 31}, {{toolkit::VK_PRIOR}}, {1, 1, 31}, 0},
    {"year 1: previous year", {1, 12, 31}, {{toolkit::VK_PRIOR, kModShift}}, {1, 12, 31}, 0},
    {"year 1: home on its Monday", {1, 1, 1}, {{toolkit::VK_HOME}}, {1, 1, 1}, 0},
    {"year 1: right still goes", {1, 1, 1}, {{toolkit::VK_RIGHT}}, {1, 1, 2}, 1},
    {"year 1: up from the 8th", {1, 1, 8}, {{toolkit::VK_UP}}, {1, 1, 1}, 1},
    // The last one: nothing after it. 31 December 9999 is a Friday.
    {"year 9999: right", {9999, 12, 31}, {{toolkit::VK_RIGHT}}, {9999, 12, 31}, 0},
    {"year 9999: down", {9999, 12, 25}, {{toolkit::VK_DOWN}}, {9999, 12, 25}, 0},
    {"year 9999: end past the last day", {9999, 12, 31}, {{toolkit::VK_END}}, {9999, 12, 31}, 0},
    {"year 9999: next month", {9999, 12, 1}, {{toolkit::VK_NEXT}}, {9999, 12, 1}, 0},
    {"year 9999: next year", {9999, 1, 1}, {{toolkit::VK_NEXT, kModShift}}, {9999, 1, 1}, 0},
    {"year 9999: previous year still goes", {9999, 12, 31}, {{toolkit::VK_PRIOR, kModShift}}, {9998, 12, 31}, 1},
};

// Runs on Calendar1 and checks after each row that neither popup has opened, that the calendar is
// still there and that the focus sits on the selected cell, even when the date has not moved.
TEST_F(DemoKeysTest, EachDayKeyIsOneDateChangeAndTheFocusFollowsTheDay) {
    for (const DayCase& c : kDayCases) {
        SCOPED_TRACE(c.name);
        BuildOn(c.today);
        TRyxGDIPCalendar* cal = schema->Calendar1.get();
        FocusDay(cal);
        PressAll(c.keys);
        EXPECT_EQ(DateOf(cal), c.after);
        EXPECT_EQ(counters[0].Count, c.changes);
        // The edit box starts empty in each new window, so an empty text proves that no change
        // reached it.
        EXPECT_EQ(EditText(), c.changes ? cal->Model.DateText() : "");
        EXPECT_EQ(Focus(), SelectedCell(cal));
        EXPECT_TRUE(cal->Control->visible());
        EXPECT_FALSE(YearListShown(cal));
        EXPECT_FALSE(MonthMenuOpen(cal));
        ExpectSettled(cal, c.name);
        // The calendars share one edit box but not their dates: a key in the first must not fire
        // an event of another.
        for (std::size_t i = 1; i < 7; ++i) EXPECT_EQ(counters[i].Count, 0) << i;
        // Build() makes the new window before it lets go of the old one, so without this two would
        // exist at once.
        schema.reset();
        toolkit::WindowManager::instance().reset();
    }
}

TEST_F(DemoKeysTest, DayKeysWriteTheDateTextIntoTheEditBox) {
    BuildOn({2026, 12, 23});
    // Another date picture than Calendar1's, which shows that the text follows the calendar the
    // keys went to.
    TRyxGDIPCalendar* cal = schema->Calendar5.get(); // "dd-MM-yyyy"
    FocusDay(cal);
    PressAll({{toolkit::VK_NEXT}, {toolkit::VK_RIGHT}});
    // Page Down takes 23 December 2026 to 23 January 2027, and Right takes that to the 24th.
    EXPECT_EQ(EditText(), "24-01-2027");
    EXPECT_EQ(cal->Model.HeaderText().substr(cal->Model.HeaderText().size() - 4), "2027");
    // Tab still walks on from the day the keys reached.
    Press(Key{toolkit::VK_TAB});
    // The control Tab reaches is not named; it only has to be another one, and one that is on
    // show.
    EXPECT_NE(Focus(), SelectedCell(cal));
    EXPECT_TRUE(Focus() && Focus()->is_showing());
}

// ---- The month menu ----------------------------------------------------------------------------------

struct MenuCase {
    const char* name;
    // Pressed on the focused day; the keys that follow go to the open menu.
    Key open;
    std::vector<Key> keys;
    Date after;
    int changes;
};

// Choosing a month goes to its first day, not to the day that was selected. Down from December
// wraps to January of the same year, so 23 December 2026 becomes 1 January 2026 and not 2027.
// Enter on the month already shown is still a choice: the date becomes 1 December and one change
// is heard. Escape drops the movement in the menu and leaves date and edit box alone.
const MenuCase kMenuCases[] = {
    {"menu key, down, enter: the menu wraps within the year",
     {toolkit::VK_APPS},
     {{toolkit::VK_DOWN}, {toolkit::VK_RETURN}},
     {2026, 1, 1},
     1},
    {"shift+F10, up, enter", {toolkit::VK_F10, kModShift}, {{toolkit::VK_UP}, {toolkit::VK_RETURN}}, {2026, 11, 1}, 1},
    {"enter at once chooses the shown month", {toolkit::VK_APPS}, {{toolkit::VK_RETURN}}, {2026, 12, 1}, 1},
    {"escape", {toolkit::VK_APPS}, {{toolkit::VK_DOWN}, {toolkit::VK_ESCAPE}}, {2026, 12, 23}, 0},
};

TEST_F(DemoKeysTest, TheMonthMenuOpensOnTheShownMonthAndGivesTheFocusBackToTheDay) {
    for (const MenuCase& c : kMenuCases) {
        SCOPED_TRACE(c.name);
        BuildOn({2026, 12, 23});
        TRyxGDIPCalendar* cal = schema->Calendar2.get();
        FocusDay(cal);
        Press(c.open);
        ASSERT_TRUE(MonthMenuOpen(cal));
        // Items count from 0, so 11 is December, the month shown.
        EXPECT_EQ(cal->MonthMenu->hot_item(), 11);
        EXPECT_EQ(Focus(), cal->MonthMenu);
        // Opening the menu must not touch the date; that waits until an item is chosen.
        EXPECT_EQ(DateOf(cal), (Date{2026, 12, 23}));
        PressAll(c.keys);
        EXPECT_FALSE(MonthMenuOpen(cal));
        EXPECT_EQ(DateOf(cal), c.after);
        EXPECT_EQ(counters[1].Count, c.changes);
        EXPECT_EQ(EditText(), c.changes ? cal->Model.DateText() : "");
        // The focus returns to the cell selected now, which need not be the one the menu was
        // opened from: after 23 December to 1 January it is another cell.
        EXPECT_EQ(Focus(), SelectedCell(cal));
        ExpectSettled(cal, c.name);
        schema.reset();
        toolkit::WindowManager::instance().reset();
    }
}

// ---- The year list ------------------------------------------------------------------------------------

struct YearCase {
    const char* name;
    Date today;
    Key open;
    std::vector<Key> keys;
    // Year 0 stands for a year that depends on how many rows the list shows; the test works it
    // out.
    Date after;
    int changes;
};

// The list runs from 2000 to 2050, as Home and End show, and a chosen year goes to the first day
// of the shown month, so 29 February 2024 becomes 1 February 2025 with no clamping. Digits build
// up a year: after 2, 0 the 9 fits no entry and is left out, and the 4 then leads to 2040. A 9 at
// the start fits nothing either, so Enter chooses 2026 again, which still counts as one change.
// From 1999, which is not in the list, Down lands on 2000.
const YearCase kYearCases[] = {
    {"alt+down, down, enter",
     {2026, 12, 23},
     {toolkit::VK_DOWN, kModAlt},
     {{toolkit::VK_DOWN}, {toolkit::VK_RETURN}},
     {2027, 12, 1},
     1},
    {"F4, up, enter", {2026, 12, 23}, {toolkit::VK_F4}, {{toolkit::VK_UP}, {toolkit::VK_RETURN}}, {2025, 12, 1}, 1},
    {"home", {2026, 2, 23}, {toolkit::VK_F4}, {{toolkit::VK_HOME}, {toolkit::VK_RETURN}}, {2000, 2, 1}, 1},
    {"end", {2026, 2, 23}, {toolkit::VK_F4}, {{toolkit::VK_END}, {toolkit::VK_RETURN}}, {2050, 2, 1}, 1},
    {"page down", {2026, 2, 23}, {toolkit::VK_F4}, {{toolkit::VK_NEXT}, {toolkit::VK_RETURN}}, {0, 2, 1}, 1},
    {"page up to the first",
     {2003, 2, 23},
     {toolkit::VK_F4},
     {{toolkit::VK_PRIOR}, {toolkit::VK_RETURN}},
     {2000, 2, 1},
     1},
    {"typed digits",
     {2026, 12, 23},
     {toolkit::VK_F4},
     {{'2'}, {'0'}, {'3'}, {'5'}, {toolkit::VK_RETURN}},
     {2035, 12, 1},
     1},
    {"keypad digits",
     {2026, 12, 23},
     {toolkit::VK_F4},
     {{0x62}, {0x60}, {0x64}, {0x61}, {toolkit::VK_RETURN}},
     {2041, 12, 1},
     1},
    {"a year spelt out",
     {2026, 12, 23},
     {toolkit::VK_F4},
     {{'2'}, {'0'}, {'0'}, {'9'}, {toolkit::VK_RETURN}},
     {2009, 12, 1},
     1},
    {"a digit no year goes on with is left out",
     {2026, 12, 23},
     {toolkit::VK_F4},
     {{'2'}, {'0'}, {'9'}, {'4'}, {toolkit::VK_RETURN}},
     {2040, 12, 1},
     1},
    {"a digit no year begins with changes nothing",
     {2026, 12, 23},
     {toolkit::VK_F4},
     {{'9'}, {toolkit::VK_RETURN}},
     {2026, 12, 1},
     1},
    {"escape", {2026, 12, 23}, {toolkit::VK_F4}, {{toolkit::VK_DOWN}, {toolkit::VK_ESCAPE}}, {2026, 12, 23}, 0},
    {"a year before the list",
     {1999, 5, 9},
     {toolkit::VK_F4},
     {{toolkit::VK_DOWN}, {toolkit::VK_RETURN}},
     {2000, 5, 1},
     1},
    {"leap day to a common year",
     {2024, 2, 29},
     {toolkit::VK_F4},
     {{toolkit::VK_DOWN}, {toolkit::VK_RETURN}},
     {2025, 2, 1},
     1},
};

// Runs on Calendar4, whose events are counted in counters[3].
TEST_F(DemoKeysTest, TheYearListOpensOnTheShownYearAndEnterChoosesOne) {
    for (const YearCase& c : kYearCases) {
        SCOPED_TRACE(c.name);
        BuildOn(c.today);
        TRyxGDIPCalendar* cal = schema->Calendar4.get();
        FocusDay(cal);
        Press(c.open);
        ASSERT_TRUE(YearListShown(cal));
        EXPECT_EQ(Focus(), cal->YearList);
        // Compared with the model's own index, so the row for 1999 needs no special case here.
        EXPECT_EQ(cal->YearList->current(), cal->Model.YearEntryIndex());
        PressAll(c.keys);
        EXPECT_FALSE(YearListShown(cal));
        Date want = c.after;
        // Page Down moves by one row less than the list shows, and by at least one. With 8 visible
        // rows the year would be 2026 + 7 = 2033. The 2026 is that row's starting year, so another
        // row using year 0 would have to start there too.
        if (want.y == 0) want.y = 2026 + std::max(1, cal->YearList->visible_rows() - 1);
        EXPECT_EQ(DateOf(cal), want);
        EXPECT_EQ(counters[3].Count, c.changes);
        EXPECT_EQ(EditText(), c.changes ? cal->Model.DateText() : "");
        EXPECT_EQ(Focus(), SelectedCell(cal));
        ExpectSettled(cal, c.name);
        // A year chosen with a key leaves no release to ignore: the next click on a day selects it.
        EXPECT_FALSE(cal->Model.IgnoreNextDayRelease());
        schema.reset();
        toolkit::WindowManager::instance().reset();
    }
}

// ---- The edit box and the drop-down ----------------------------------------------------------------------

struct DropCase {
    const char* name;
    // Empty means nothing is typed, and the drop-down keeps the date it has, 23 December 2026.
    std::string edit_text;  // typed into the edit box first
    Key open;               // in the edit box
    Date shown;             // what the drop-down shows when it opens
    std::vector<Key> keys;  // then, on its day
    Date after;             // its date in the end
    bool hidden;            // the drop-down is hidden in the end, with the focus in the edit box
    // An empty string is not the same as null here: it demands an empty edit box.
    const char* final_text; // the edit box's text in the end; null: the drop-down's date text
    bool reopen = false;    // then the key that opened it, in the edit box again
};

// The first row walks from 23 December over the 24th and the 31st to 31 January 2027, which Enter
// picks. Text in the edit box counts as a date with or without the weekday, but a weekday that
// does not match is refused: 5 March 2030 is a Tuesday, so "Monday" leaves the drop-down on its
// own date. Enter picks, hides the drop-down and writes the date; Escape hides it and leaves the
// text. Keys that only move the date, and choices in its month menu or year list, write the text
// but keep it open.
const DropCase kDropCases[] = {
    {"alt+down, arrows, page down, enter",
     "",
     {toolkit::VK_DOWN, kModAlt},
     {2026, 12, 23},
     {{toolkit::VK_RIGHT}, {toolkit::VK_DOWN}, {toolkit::VK_NEXT}, {toolkit::VK_RETURN}},
     {2027, 1, 31},
     true,
     nullptr},
    {"F4 then escape keeps the text",
     "",
     {toolkit::VK_F4},
     {2026, 12, 23},
     {{toolkit::VK_ESCAPE}},
     {2026, 12, 23},
     true,
     ""},
    {"the edit box's date is shown first",
     "05.03.2030 Tuesday",
     {toolkit::VK_F4},
     {2030, 3, 5},
     {{toolkit::VK_ESCAPE}},
     {2030, 3, 5},
     true,
     "05.03.2030 Tuesday"},
    {"without the weekday",
     "05.03.2030",
     {toolkit::VK_DOWN, kModAlt},
     {2030, 3, 5},
     {{toolkit::VK_LEFT}, {toolkit::VK_RETURN}},
     {2030, 3, 4},
     true,
     nullptr},
    {"a wrong weekday is no date",
     "05.03.2030 Monday",
     {toolkit::VK_F4},
     {2026, 12, 23},
     {},
     {2026, 12, 23},
     false,
     "05.03.2030 Monday"},
    {"another picture is no date",
     "05-03-2030",
     {toolkit::VK_F4},
     {2026, 12, 23},
     {},
     {2026, 12, 23},
     false,
     "05-03-2030"},
    {"words are no date", "tomorrow", {toolkit::VK_F4}, {2026, 12, 23}, {}, {2026, 12, 23}, false, "tomorrow"},
    {"the last day there is",
     "31.12.9999 Friday",
     {toolkit::VK_F4},
     {9999, 12, 31},
     {{toolkit::VK_RIGHT}, {toolkit::VK_RETURN}},
     {9999, 12, 31},
     true,
     "31.12.9999 Friday"},
    {"keys in the drop-down write quietly",
     "",
     {toolkit::VK_F4},
     {2026, 12, 23},
     {{toolkit::VK_PRIOR}},
     {2026, 11, 23},
     false,
     nullptr},
    {"the month menu in the drop-down",
     "",
     {toolkit::VK_F4},
     {2026, 12, 23},
     {{toolkit::VK_APPS}, {toolkit::VK_UP}, {toolkit::VK_RETURN}},
     {2026, 11, 1},
     false,
     nullptr},
    {"the year list in the drop-down",
     "",
     {toolkit::VK_F4},
     {2026, 12, 23},
     {{toolkit::VK_F4}, {toolkit::VK_UP}, {toolkit::VK_RETURN}},
     {2025, 12, 1},
     false,
     nullptr},
    {"alt+down again closes it", "", {toolkit::VK_DOWN, kModAlt}, {2026, 12, 23}, {}, {2026, 12, 23}, true, "", true},
};

TEST_F(DemoKeysTest, TheEditBoxDropsTheCalendarDownAndTheKeysPickADate) {
    for (const DropCase& c : kDropCases) {
        SCOPED_TRACE(c.name);
        BuildOn({2026, 12, 23});
        TRyxGDIPCalendar* cal = schema->Calendar3.get();
        toolkit::Control* edit = schema->Edit->Control;
        edit->set_focus();
        Process();
        if (!c.edit_text.empty()) {
            screen->type_text(c.edit_text);
            Process();
        }
        // Typing has to have arrived before the opening key, or the row would test another text
        // than it names.
        ASSERT_EQ(EditText(), c.edit_text);
        Press(c.open);
        ASSERT_TRUE(cal->Control->visible());
        EXPECT_EQ(DateOf(cal), c.shown);
        EXPECT_EQ(EditText(), c.edit_text); // shown quietly
        // Taking over the date typed in the edit box changes the calendar's date without firing
        // OnChange, which would write over what the user typed.
        EXPECT_EQ(counters[2].Count, 0);
        EXPECT_EQ(Focus(), SelectedCell(cal));
        PressAll(c.keys);
        // The focus is put back into the edit box while the drop-down is still open, so the same
        // key now has to close it.
        if (c.reopen) {
            edit->set_focus();
            Process();
            Press(c.open);
        }
        EXPECT_EQ(DateOf(cal), c.after);
        EXPECT_EQ(cal->Control->visible(), !c.hidden);
        // Null means the date was written out by the drop-down, so its own date text is expected;
        // otherwise the text must be exactly the one in the row.
        EXPECT_EQ(EditText(), c.final_text ? std::string(c.final_text) : cal->Model.DateText());
        if (c.hidden)
            EXPECT_EQ(Focus(), edit);
        else
            EXPECT_EQ(Focus(), SelectedCell(cal));
        EXPECT_FALSE(YearListShown(cal));
        EXPECT_FALSE(MonthMenuOpen(cal));
        ExpectSettled(cal, c.name);
        schema.reset();
        toolkit::WindowManager::instance().reset();
    }
}

// ---- Clicks outside, the wheel --------------------------------------------------------------------------------

TEST_F(DemoKeysTest, AClickOutsideAnOpenPopupClosesItAndStillDoesItsOwnJob) {
    // One window serves all the steps below, and each starts from what the one before left open,
    // closed or focused, so their order matters.
    BuildOn({2026, 12, 23});
    TRyxGDIPCalendar* c1 = schema->Calendar1.get();
    TRyxGDIPCalendar* c2 = schema->Calendar2.get();
    TRyxGDIPCalendar* drop = schema->Calendar3.get();
    toolkit::Control* cal_button = schema->CalButton->Control;

    // The year list, opened from the keyboard: a click on another calendar's day closes it and selects that day.
    FocusDay(c1);
    Press(Key{toolkit::VK_F4});
    ASSERT_TRUE(YearListShown(c1));
    // One click has to do two things: close the list, and still reach the day under it.
    ClickCell(c2, 10);
    EXPECT_FALSE(YearListShown(c1));
    EXPECT_EQ(c2->Model.SelectedCell(), 10);
    EXPECT_EQ(Focus(), Cell(c2, 10));
    EXPECT_EQ(EditText(), c2->Model.DateText());

    // Opened with the mouse, a click on the caption's right half still closes it (and only that).
    toolkit::Control* caption = c1->CaptionLabel;
    // The caption's right half opens the year list, and three quarters of the width is the middle
    // of that half.
    const Point right{caption->width() * 3 / 4, caption->height() / 2};
    Click(caption, right);
    ASSERT_TRUE(YearListShown(c1));
    // The second click must not close the list and then open it again.
    Click(caption, right);
    EXPECT_FALSE(YearListShown(c1));
    // ... and a click on the form's empty background closes it, the focus staying on a shown control.
    Click(caption, right);
    ASSERT_TRUE(YearListShown(c1));
    // Closing the list hides the very control that has the focus, so the focus has to go to one
    // that is still shown.
    c1->YearList->set_focus();
    ClickBackground();
    EXPECT_FALSE(YearListShown(c1));
    ASSERT_NE(Focus(), nullptr);
    EXPECT_TRUE(Focus()->is_showing());

    // The drop-down: "Cal" while it is open closes it, as it always did.
    Click(cal_button, Centre(cal_button));
    ASSERT_TRUE(drop->Control->visible());
    // Click() leaves a second between clicks, so this is a second single click and not a double
    // click.
    Click(cal_button, Centre(cal_button));
    EXPECT_FALSE(drop->Control->visible());
    EXPECT_EQ(Focus(), schema->Edit->Control);
    // A click on a day of another calendar closes it and selects that day.
    Click(cal_button, Centre(cal_button));
    ASSERT_TRUE(drop->Control->visible());
    // The focus is inside the drop-down when it closes. It must end on the clicked day and not go
    // back to the edit box, where "Cal" sent it above.
    FocusDay(drop);
    ClickCell(c1, 20);
    EXPECT_FALSE(drop->Control->visible());
    EXPECT_EQ(c1->Model.SelectedCell(), 20);
    EXPECT_EQ(Focus(), Cell(c1, 20));
    EXPECT_EQ(EditText(), c1->Model.DateText());
    // A click inside it is its own: it stays.
    Click(cal_button, Centre(cal_button));
    ASSERT_TRUE(drop->Control->visible());
    ClickCell(drop, 15);
    EXPECT_TRUE(drop->Control->visible());
    EXPECT_EQ(drop->Model.SelectedCell(), 15);
    // Then "Cal" opens it again after an outside click closed it.
    ClickBackground();
    // The click outside must leave the button knowing that the drop-down is closed: the next "Cal"
    // has to open it at once, not use up a click on closing.
    EXPECT_FALSE(drop->Control->visible());
    Click(cal_button, Centre(cal_button));
    EXPECT_TRUE(drop->Control->visible());
}

TEST_F(DemoKeysTest, TheWheelLeafsThroughTheMonths) {
    BuildOn({2026, 12, 23});
    TRyxGDIPCalendar* cal = schema->Calendar6.get();
    // The wheel is given a point on the screen, so both places are converted from client points
    // once, before the months move.
    const Point over_day = Cell(cal, 30)->client_to_screen({3, 3});
    const Point over_header = cal->CaptionLabel->client_to_screen({3, 3});
    // The steps follow on from each other. A positive notch goes back a month and a negative one
    // forward, landing on the first day: three notches forward from 1 December 2026 give 1 March
    // 2027.
    struct Step {
        Point at;
        int notches;
        Date after;
    } steps[] = {
        {over_day, 1, {2026, 11, 1}},
        {over_day, -1, {2026, 12, 1}},
        {over_header, -3, {2027, 3, 1}},
        {over_header, 2, {2027, 1, 1}},
    };
    int changes = 0;
    for (const Step& s : steps) {
        screen->wheel(s.at, s.notches);
        Process();
        // Each notch is a month change of its own, so the counts expected are 1, 2, 5 and 7.
        changes += std::abs(s.notches);
        EXPECT_EQ(DateOf(cal), s.after);
        EXPECT_EQ(counters[5].Count, changes);
        EXPECT_EQ(EditText(), cal->Model.DateText());
        ExpectSettled(cal, "wheel");
    }
    // Over an open year list the wheel scrolls the list instead.
    Click(cal->CaptionLabel, {cal->CaptionLabel->width() - 2, 5});
    ASSERT_TRUE(YearListShown(cal));
    const int top = cal->YearList->top_index();
    screen->wheel(cal->YearList->client_to_screen({5, 5}), -1);
    Process();
    // Only the direction is checked; how many rows a notch scrolls is left open.
    EXPECT_GT(cal->YearList->top_index(), top);
    // Still 7: a wheel turn that scrolls the list must not change the month as well.
    EXPECT_EQ(counters[5].Count, changes);
}

} // namespace
