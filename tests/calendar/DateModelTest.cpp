// The month grid, navigation, the emitted text and the header of the calendar's date model.

#include "calendar/DateModel.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives a calendar date model with no window and compares its state, grid and announcements with
// worked tables. Model tests share one fixture: Show puts up a start date without firing OnChange,
// an operation follows, and the listener's texts and the shows counter tell what came of it. The
// grid, header and year-list tests read the shown state directly, while the navigation and key
// tests go through the change link. The text tests set the locale variables around formatting and
// parsing, and expect strings in the Windows-1251 code page.
std::string ansi(const char* utf8) { return platform::utf8_to_ansi(utf8); }

// The calendars' month names, as the schema sets them.
const char* const kRussianMonths = "Январь,Февраль,Март,Апрель,Май,Июнь,Июль,Август,Сентябрь,Октябрь,Ноябрь,Декабрь";

// Sets the locale variables for one test and puts the old values back.
class ScopedLocale {
public:
    // Saves and clears all three variables before setting LC_ALL, so the requested locale is the
    // single one of them left in force.
    explicit ScopedLocale(const char* lc_all) {
        for (const char* v : kVariables) {
            const char* old = std::getenv(v);
            // The value is copied into a string before unsetenv, since the pointer getenv returned
            // need not stay valid once the environment changes.
            m_saved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
        setenv("LC_ALL", lc_all, 1);
    }
    // A variable that was unset before is unset again, not set to an empty string. Running this in
    // the destructor restores the environment even when a failed ASSERT leaves the test early.
    ~ScopedLocale() {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (m_saved[i])
                setenv(kVariables[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
    }

private:
    // The order matters: m_saved is filled by walking this array, and the destructor pairs the two
    // by index.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_TIME", "LANG"};
    // One entry per variable; nullopt records that the variable was not set at all, which differs
    // from being set to an empty text.
    std::vector<std::optional<std::string>> m_saved;
};

// Records what the model's OnChange delivers.
struct Listener {
    std::vector<std::string> texts;
    std::vector<std::uint8_t> types;
    // Both vectors grow together, so entry i of types and entry i of texts come from the same
    // event. The second argument is not recorded.
    void Input(TData& data, std::uint16_t) {
        types.push_back(data.DataType);
        texts.push_back(data.StrData);
    }
};

class DateModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Dispatch is switched on before the model is set up and off again in TearDown, so each
        // test runs with it enabled.
        EnableDispatch();
        Reset();
    }
    void TearDown() override { DisableDispatch(); }

    // A calendar as the schema sets one up.
    void Reset() {
        // Assigning a default model drops the shown date and the ignore-next-release flag together
        // with every setting, which is why all the settings follow. The listener and the shows
        // counter are left as they were; callers that count must clear them.
        model = TDateModel{};
        model.MonthNames = ansi(kRussianMonths);
        model.DateFormat = "dd-MM-yyyy";
        model.FirstYear = 2000;
        model.LastYear = 2050;
        // The link targets the fixture's own listener member. Tests may empty that object by
        // assignment, as its address stays the same.
        model.OnChange = MakeLink(0, &Listener::Input, &listener);
        model.OnShow = [this] { ++shows; };
    }

    void Show(int y, int m, int d) {
        model.ShowDate(
            EncodeDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(d)));
        // Putting up the start date counts as a show too. Zeroing here lets a test expect exactly
        // 1 after one change and 0 after a refusal.
        shows = 0;
    }
    std::string Shown() const {
        char buf[32];
        // A fixed form that depends on neither DateFormat nor the locale. The year is padded to
        // four digits, so 1 January of year 1 gives 0001-01-01, matching the expected strings in
        // the tables.
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", model.Year(), model.Month(), model.Day());
        return buf;
    }

    TDateModel model;
    Listener listener;
    int shows = 0;
};

// ---- The grid ----------------------------------------------------------------------------------

struct GridCase {
    int year, month;
    // The first number is the earliest visible day of the month before, and the count is how many
    // such cells precede day 1. It is 7 rather than 0 when the month starts on a Monday.
    int previous_first, previous_count; // numbers of the previous month's cells
    int length;                         // days of the shown month
    int next_count;
};

// Builds the whole expected grid from each row's four numbers. For December 2024 that is 25 to 30
// of November, 1 to 31, then 1 to 5 of January.
TEST_F(DateModelTest, MonthGrids) {
    const GridCase cases[] = {
        {2024, 12, 25, 6, 31, 5}, // starts on a Sunday
        {2024, 1, 25, 7, 31, 4},  // starts on a Monday: a whole row of December above
        {2021, 2, 25, 7, 28, 7},  // 28 days from a Monday
        {2024, 2, 29, 3, 29, 10}, // leap February from a Thursday
        {2024, 3, 26, 4, 31, 7},  // after a leap February
        {2023, 10, 25, 6, 31, 5}, // 30-day September before it
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        Show(c.year, c.month, 1);
        // Checks the table row itself before the model: 6 + 31 + 5 = 42. A mistyped row stops here
        // instead of looking like a grid error.
        ASSERT_EQ(c.previous_count + c.length + c.next_count, kGridCells);
        std::vector<std::pair<TDayKind, std::string>> expected;
        for (int i = 0; i < c.previous_count; ++i)
            expected.emplace_back(TDayKind::PreviousMonth, std::to_string(c.previous_first + i));
        for (int i = 1; i <= c.length; ++i) expected.emplace_back(TDayKind::CurrentMonth, std::to_string(i));
        for (int i = 1; i <= c.next_count; ++i) expected.emplace_back(TDayKind::NextMonth, std::to_string(i));
        std::vector<std::pair<TDayKind, std::string>> actual;
        for (const TDayCell& cell : model.Cells()) actual.emplace_back(cell.Kind, cell.Number);
        // Comparing the full sequences of kind and number checks order and length as well, so a
        // cell with the right number but the wrong month's kind fails.
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(DateModelTest, ExactlyTheSelectedDaysCellIsMarked) {
    Show(2024, 12, 21);
    // Six November cells come before 1 December, so day 21 sits in cell 6 + 21 = 27.
    EXPECT_EQ(model.SelectedCell(), 27);
    EXPECT_EQ((27 - 1) / 7, 3);
    EXPECT_EQ((27 - 1) % 7, 5) << "Saturday's column";
    // Cells are numbered from 1 but stored from 0, hence c - 1. The loop covers all 42, so a
    // second marked cell would be caught.
    for (int c = 1; c <= kGridCells; ++c) EXPECT_EQ(model.Cells()[c - 1].Selected, c == 27) << c;
    EXPECT_EQ(model.Cells()[26].Number, "21");

    // Day 31 is cell 6 + 31 = 37, and the mark must leave cell 27 when it moves within the same
    // month.
    Show(2024, 12, 31);
    EXPECT_EQ(model.SelectedCell(), 37);
    EXPECT_FALSE(model.Cells()[26].Selected);
}

TEST_F(DateModelTest, ShowDateKeepsTheTimeButAnnouncesNothing) {
    // The fraction is three quarters of a day, which a date value carries beside the day number.
    // ShowDate is called directly here because the Show helper passes whole days and resets the
    // counter.
    const TDateValue x = EncodeDate(2024, 12, 21) + 0.75;
    model.ShowDate(x);
    EXPECT_EQ(model.Date(), x);
    EXPECT_EQ(Shown(), "2024-12-21");
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(listener.texts.empty());

    model.ShowDate(0); // no date: nothing changes
    // One past the last day is refused like 0: the earlier date with its fraction stays, and
    // OnShow does not run again, so the counter remains 1.
    model.ShowDate(kLastDay + 1);
    EXPECT_EQ(model.Date(), x);
    EXPECT_EQ(shows, 1);
}

// ---- Header and names --------------------------------------------------------------------------

TEST_F(DateModelTest, HeaderIsTheMonthNameTwoSpacesAndTheYear) {
    Show(2024, 12, 21);
    // The bytes are written out rather than converted with ansi, so this expectation does not rest
    // on the conversion that also prepared the month names.
    EXPECT_EQ(model.HeaderText(), "\xC4\xE5\xEA\xE0\xE1\xF0\xFC  2024"); // Декабрь in Windows-1251
    // The year is written without padding: year 5 gives a single digit after the two spaces.
    Show(5, 1, 1);
    EXPECT_EQ(model.HeaderText(), ansi("Январь  5"));
}

// A list shorter than twelve repeats its last name for the remaining months, and an empty list
// gives twelve empty names. With two names, index 11 therefore holds the second one.
TEST_F(DateModelTest, MonthNamesAreTwelveTokens) {
    struct Case {
        const char* names;
        std::vector<std::string> expected; // the first, the second and the last name
    };
    const Case cases[] = {
        {"Jan,Feb", {"Jan", "Feb", "Feb"}},
        {"", {"", "", ""}},
        {"a,b,c,d,e,f,g,h,i,j,k,l,m", {"a", "b", "l"}}, // a thirteenth name is left over
        {" a , b", {" a ", " b", " b"}},                // not trimmed
        {",x", {"", "x", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        model.MonthNames = c.names;
        Show(2024, 12, 1);
        const auto& names = model.MonthNameList();
        EXPECT_EQ((std::vector<std::string>{names[0], names[1], names[11]}), c.expected);
        // December is shown, so the header must use index 11. For the empty list it is just two
        // spaces and the year.
        EXPECT_EQ(model.HeaderText(), names[11] + "  2024");
    }
}

TEST_F(DateModelTest, YearList) {
    Show(2024, 12, 21);
    std::vector<std::string> entries = model.YearEntries();
    // Both ends of the range are included: 2050 - 2000 + 1 = 51 entries. The index counts from 0,
    // so 2024 is entry 2024 - 2000 = 24.
    ASSERT_EQ(entries.size(), 51u);
    EXPECT_EQ(entries.front(), "2000");
    EXPECT_EQ(entries.back(), "2050");
    EXPECT_EQ(model.YearEntryIndex(), 24);

    // A last year below the first gives an empty list, and with no entry to point at the index is
    // -1, although 2024 is still shown.
    model.FirstYear = 2050;
    model.LastYear = 2049;
    EXPECT_TRUE(model.YearEntries().empty());
    EXPECT_EQ(model.YearEntryIndex(), -1);

    model.FirstYear = 2024;
    model.LastYear = 2024;
    EXPECT_EQ(model.YearEntries(), std::vector<std::string>{"2024"});
    EXPECT_EQ(model.YearEntryIndex(), 0);

    // Years that cannot be chosen are not offered, whatever the range.
    model.FirstYear = INT_MIN;
    // The range is cut to 1..9999 before it is listed, which gives 9999 entries. The list then
    // starts at year 1, so 2024 has index 2023.
    model.LastYear = INT_MAX;
    entries = model.YearEntries();
    ASSERT_EQ(entries.size(), 9999u);
    EXPECT_EQ(entries.front(), "1");
    EXPECT_EQ(model.YearEntryIndex(), 2023);
}

TEST_F(DateModelTest, WeekdayNamesComeFromDayNames) {
    model.DayNames = ansi("Пн,Вт,Ср,Чт,Пт,Сб,Вс");
    const auto names = model.WeekdayNames();
    EXPECT_EQ(names[0], ansi("Пн"));
    EXPECT_EQ(names[6], ansi("Вс"));
    // The rule of the month names holds for the week too: a single name fills all seven columns.
    // No date needs to be shown to read them.
    model.DayNames = "Mo";
    EXPECT_EQ(model.WeekdayNames()[6], "Mo");
}

// ---- Navigation --------------------------------------------------------------------------------

TEST_F(DateModelTest, Navigation) {
    // Each op returns whether the date changed; that result must agree with expected being
    // non-null.
    struct Case {
        const char* name;
        int y, m, d; // shown before
        std::function<bool(TDateModel&)> op;
        const char* expected; // date after; nullptr when nothing may change
    };
    // Month and year steps land on day 1 whatever day was shown, while a cell keeps its own number
    // in the month it belongs to. ChooseMonth counts from 0, so 2 means March and 12 is already
    // out of range.
    const Case cases[] = {
        {"previous month from the 31st", 2024, 3, 31, [](TDateModel& m) { return m.PreviousMonth(); }, "2024-02-01"},
        {"previous month wraps", 2024, 1, 15, [](TDateModel& m) { return m.PreviousMonth(); }, "2023-12-01"},
        {"next month wraps", 2024, 12, 10, [](TDateModel& m) { return m.NextMonth(); }, "2025-01-01"},
        {"next month", 2024, 1, 31, [](TDateModel& m) { return m.NextMonth(); }, "2024-02-01"},
        {"previous year", 2024, 12, 21, [](TDateModel& m) { return m.PreviousYear(); }, "2023-12-01"},
        {"next year from 29 February", 2024, 2, 29, [](TDateModel& m) { return m.NextYear(); }, "2025-02-01"},
        {"choose month 2", 2024, 12, 21, [](TDateModel& m) { return m.ChooseMonth(2); }, "2024-03-01"},
        {"choose month 0", 2024, 12, 21, [](TDateModel& m) { return m.ChooseMonth(0); }, "2024-01-01"},
        {"choose year", 2024, 12, 21, [](TDateModel& m) { return m.ChooseYear(2030); }, "2030-12-01"},
        {"day of the month", 2024, 12, 21, [](TDateModel& m) { return m.SelectDay(TDayKind::CurrentMonth, 5); },
         "2024-12-05"},
        {"previous-month cell", 2024, 12, 21, [](TDateModel& m) { return m.SelectDay(TDayKind::PreviousMonth, 30); },
         "2024-11-30"},
        {"previous-month cell in January", 2024, 1, 10,
         [](TDateModel& m) { return m.SelectDay(TDayKind::PreviousMonth, 31); }, "2023-12-31"},
        {"next-month cell in December", 2024, 12, 21, [](TDateModel& m) { return m.SelectDay(TDayKind::NextMonth, 3); },
         "2025-01-03"},
        {"next-month cell", 2021, 2, 1, [](TDateModel& m) { return m.SelectDay(TDayKind::NextMonth, 7); },
         "2021-03-07"},
        // Nothing that would leave the years 1..9999, or name a day that does not exist.
        {"before year 1 by month", 1, 1, 1, [](TDateModel& m) { return m.PreviousMonth(); }, nullptr},
        {"before year 1 by year", 1, 6, 1, [](TDateModel& m) { return m.PreviousYear(); }, nullptr},
        {"before year 1 by cell", 1, 1, 5, [](TDateModel& m) { return m.SelectDay(TDayKind::PreviousMonth, 31); },
         nullptr},
        {"after 9999 by month", 9999, 12, 31, [](TDateModel& m) { return m.NextMonth(); }, nullptr},
        {"after 9999 by year", 9999, 1, 31, [](TDateModel& m) { return m.NextYear(); }, nullptr},
        {"after 9999 by cell", 9999, 12, 31, [](TDateModel& m) { return m.SelectDay(TDayKind::NextMonth, 1); },
         nullptr},
        {"year 0", 2024, 12, 21, [](TDateModel& m) { return m.ChooseYear(0); }, nullptr},
        {"year 10000", 2024, 12, 21, [](TDateModel& m) { return m.ChooseYear(10000); }, nullptr},
        {"month 12", 2024, 12, 21, [](TDateModel& m) { return m.ChooseMonth(12); }, nullptr},
        {"month -1", 2024, 12, 21, [](TDateModel& m) { return m.ChooseMonth(-1); }, nullptr},
        {"day 0", 2024, 12, 21, [](TDateModel& m) { return m.SelectDay(TDayKind::CurrentMonth, 0); }, nullptr},
        {"31 April", 2024, 4, 2, [](TDateModel& m) { return m.SelectDay(TDayKind::CurrentMonth, 31); }, nullptr},
        {"29 February 2023", 2023, 3, 1, [](TDateModel& m) { return m.SelectDay(TDayKind::PreviousMonth, 29); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case matters: a chosen year leaves a flag that swallows the next
        // release on a day of the shown month. Without the reset, the case after "choose year"
        // would select nothing.
        Reset();
        Show(c.y, c.m, c.d);
        const std::string before = Shown();
        // Reset does not empty the listener, so texts from the previous case are dropped here,
        // before the operation runs.
        listener = {};
        const bool changed = c.op(model);
        EXPECT_EQ(changed, c.expected != nullptr);
        EXPECT_EQ(Shown(), c.expected ? c.expected : before);
        if (c.expected) {
            EXPECT_EQ(shows, 1);
            // Rearranges the expected date into dd-MM-yyyy by position: in 2024-12-05 the day
            // starts at offset 8, the month at 5 and the year at 0, which gives 05-12-2024.
            const std::string text = std::string(c.expected + 8, 2) + "-" + std::string(c.expected + 5, 2) + "-" +
                                     std::string(c.expected, 4);
            EXPECT_EQ(listener.texts, std::vector<std::string>{text}) << "one OnChange with the date text";
            EXPECT_EQ(listener.types, std::vector<std::uint8_t>{dtString});
            // Ties the grid to the date: the marked cell must carry the new day's number, so a
            // change that left an old grid or mark behind would fail.
            EXPECT_EQ(model.Cells()[model.SelectedCell() - 1].Number, std::to_string(model.Day()));
        } else {
            // A refused operation must be silent as well as without effect: neither a redraw nor
            // an announcement.
            EXPECT_EQ(shows, 0);
            EXPECT_TRUE(listener.texts.empty());
        }
    }
}

TEST_F(DateModelTest, TheReleaseAfterChoosingAYearIsSwallowedOnce) {
    Show(2024, 12, 21);
    ASSERT_TRUE(model.ChooseYear(2030));
    // Choosing a year sets the flag and still announces the new date, 1 December 2030, once.
    EXPECT_TRUE(model.IgnoreNextDayRelease());
    EXPECT_EQ(listener.texts.size(), 1u);

    // Previous- and next-month cells ignore the flag and leave it set.
    EXPECT_TRUE(model.SelectDay(TDayKind::NextMonth, 2));
    // Cell 2 of the next month is counted from December 2030, so the year turns as well.
    EXPECT_EQ(Shown(), "2031-01-02");
    EXPECT_TRUE(model.IgnoreNextDayRelease());
    EXPECT_EQ(listener.texts.size(), 2u);

    // Cleared so that the next check counts the swallowed release alone.
    shows = 0;
    // The result is false because the date stays, yet OnShow runs. This is the one refusal in
    // these tests that shows the date again.
    EXPECT_FALSE(model.SelectDay(TDayKind::CurrentMonth, 15));
    EXPECT_EQ(Shown(), "2031-01-02") << "swallowed";
    EXPECT_EQ(shows, 1) << "the unchanged date is shown again";
    EXPECT_FALSE(model.IgnoreNextDayRelease());
    EXPECT_EQ(listener.texts.size(), 2u) << "and nothing is announced";

    // The same call now goes through, since the first one used up the flag.
    EXPECT_TRUE(model.SelectDay(TDayKind::CurrentMonth, 15));
    EXPECT_EQ(Shown(), "2031-01-15");
    EXPECT_EQ(listener.texts.back(), "15-01-2031");

    // A refused year sets nothing.
    EXPECT_FALSE(model.ChooseYear(0));
    // The flag was already clear after the swallowed release, so finding it set here could only
    // come from the refused year.
    EXPECT_FALSE(model.IgnoreNextDayRelease());
}

TEST_F(DateModelTest, AChangeLinkFilledAfterSetUpIsTheOneFired) {
    TEventLink element_link; // empty when the element is initialised
    // The model is given the link's address, not its present content, so the link must stay alive
    // for as long as the model may fire it.
    model.SetChangeLink(&element_link);
    Show(2024, 12, 21);
    // The move succeeds with the link still empty: the date goes to January 2025 and nobody is
    // told.
    ASSERT_TRUE(model.NextMonth());
    EXPECT_TRUE(listener.texts.empty()) << "the model's own OnChange is not used";

    Listener element_listener;
    element_link = MakeLink(0, &Listener::Input, &element_listener);
    ASSERT_TRUE(model.NextMonth());
    // Just the second move arrives. The January change made while the link was empty is not
    // delivered later.
    EXPECT_EQ(element_listener.texts, std::vector<std::string>{"01-02-2025"});
    EXPECT_TRUE(listener.texts.empty());
}

TEST_F(DateModelTest, NothingHappensBeforeTheFirstDateIsShown) {
    TDateModel fresh;
    // The fresh model is wired to the fixture's listener, so an announcement made without a date
    // would show up in the final check.
    fresh.OnChange = model.OnChange;
    EXPECT_FALSE(fresh.NextMonth());
    EXPECT_FALSE(fresh.PreviousYear());
    EXPECT_FALSE(fresh.NextYear());
    EXPECT_FALSE(fresh.ChooseYear(2024));
    EXPECT_FALSE(fresh.ChooseMonth(3));
    EXPECT_FALSE(fresh.SelectDay(TDayKind::NextMonth, 1));
    // Cells are numbered from 1, so 0 stands for no selected cell.
    EXPECT_EQ(fresh.SelectedCell(), 0);
    EXPECT_TRUE(listener.texts.empty());
}

// ---- The date text -----------------------------------------------------------------------------

TEST_F(DateModelTest, DateTextInTheUsersLocale) {
    // The expected texts hold Windows-1251 bytes, so under another code page the comparisons would
    // mean nothing and the test stops.
    ASSERT_EQ(platform::ansi_code_page(), "windows-1251");
    struct Case {
        const char* locale;
        const char* picture;
        std::string expected;
    };
    // Words come out capitalised, quoted literals included: 'day' d 'of' MMMM gives "Day 21 Of
    // December". The Russian month name takes its genitive form beside a day number and the plain
    // form without one.
    const Case cases[] = {
        {"ru_RU.UTF-8", "dd.MM.yyyy dddd", "21.12.2024 \xD1\xF3\xE1\xE1\xEE\xF2\xE0"}, // Суббота
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "21.12.2024 Saturday"},
        {"ru_RU.UTF-8", "dd-MM-yyyy", "21-12-2024"},
        {"ru_RU.UTF-8", "d MMMM yyyy", ansi("21 Декабря 2024")}, // genitive after a day number
        {"ru_RU.UTF-8", "MMMM yyyy", ansi("Декабрь 2024")},
        {"en_GB.UTF-8", "dddd, d MMMM yyyy", "Saturday, 21 December 2024"},
        {"en_US.UTF-8", "'day' d 'of' MMMM", "Day 21 Of December"},
        {"de_DE.UTF-8", "ddd d. MMM", "Sa. 21. Dez."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.picture);
        // Lives for one pass of the loop, so the old variables are back before the next case sets
        // its own locale.
        ScopedLocale locale(c.locale);
        model.DateFormat = c.picture;
        Show(2024, 12, 21);
        EXPECT_EQ(model.DateText(), c.expected);
    }
}

TEST_F(DateModelTest, TheAnnouncedTextFollowsTheLocale) {
    ScopedLocale locale("ru_RU.UTF-8");
    model.DateFormat = "dd.MM.yyyy dddd";
    // Starts a day earlier so that selecting the 21st is a real change and produces an
    // announcement.
    Show(2024, 12, 20);
    ASSERT_TRUE(model.SelectDay(TDayKind::CurrentMonth, 21));
    EXPECT_EQ(listener.texts, std::vector<std::string>{ansi("21.12.2024 Суббота")});
}

TEST(CapitalizeWords, OnlySpacesStartWords) {
    ASSERT_EQ(platform::ansi_code_page(), "windows-1251");
    // The first letter after a space or at the start is raised and all other letters are lowered.
    // Tabs, hyphens, dots and commas do not begin a word, so "x.y z" becomes "X.y Z".
    const std::pair<std::string, std::string> cases[] = {
        {"5-abc", "5-abc"},
        {"x.y z", "X.y Z"},
        {"HELLO wORLD", "Hello World"},
        {"", ""},
        {"  two", "  Two"},
        {"a\tb", "A\tb"},
        {ansi("СУББОТА"), ansi("Суббота")},
        {ansi("ёлка ЁЖ"), ansi("Ёлка Ёж")},
        {ansi("пн,ВТ яблоко"), ansi("Пн,вт Яблоко")},
        {ansi("21 ДЕКАБРЯ 2024"), ansi("21 Декабря 2024")},
    };
    // The failure message is turned back into UTF-8 so that Cyrillic cases can be read in the log.
    for (const auto& [in, out] : cases) EXPECT_EQ(CapitalizeWords(in), out) << platform::ansi_to_utf8(in);
}

// What the edit box holds is read back in a calendar's picture: what the calendar writes, and
// the same without the names, reads back; anything else is no date.
TEST(ParseDate, ReadsBackWhatTheCalendarWrites) {
    struct Case {
        const char* locale;
        const char* picture;
        std::string text;
        int y, m, d; // 0, 0, 0: no date
    };
    // A weekday may be left out at the end, but one that is given must be whole and fit the date.
    // Case and surrounding spaces do not matter. Two-digit years split between 29, read as 2029,
    // and 30, read as 1930.
    const Case cases[] = {
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "21.12.2024 Saturday", 2024, 12, 21},
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "  21.12.2024 saturday ", 2024, 12, 21},
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "21.12.2024", 2024, 12, 21},
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "21.12.2024 Friday", 0, 0, 0},
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "21.12.2024 Saturdays", 0, 0, 0},
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "21.12.24 Saturday", 0, 0, 0}, // a year still being typed
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "31.02.2024", 0, 0, 0},
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "29.02.2024 Thursday", 2024, 2, 29},
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "29.02.2023", 0, 0, 0},
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "01.01.0001 Monday", 1, 1, 1},
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "31.12.9999 Friday", 9999, 12, 31},
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "00.01.2024", 0, 0, 0},
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "01.00.0000", 0, 0, 0},
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "", 0, 0, 0},
        {"en_US.UTF-8", "dd.MM.yyyy dddd", "21-12-2024", 0, 0, 0},
        {"ru_RU.UTF-8", "dd.MM.yyyy dddd", ansi("21.12.2024 Суббота"), 2024, 12, 21},
        {"ru_RU.UTF-8", "dd.MM.yyyy dddd", ansi("21.12.2024 Пятница"), 0, 0, 0},
        {"ru_RU.UTF-8", "dd-MM-yyyy", "21-12-2024", 2024, 12, 21},
        {"ru_RU.UTF-8", "dd-MM-yyyy", "21-12-2024x", 0, 0, 0},
        {"en_US.UTF-8", "d/M/yy", "5/3/29", 2029, 3, 5},
        {"en_US.UTF-8", "d/M/yy", "5/3/30", 1930, 3, 5},
        {"en_GB.UTF-8", "dddd, d MMMM yyyy", "Saturday, 21 December 2024", 2024, 12, 21},
        {"en_GB.UTF-8", "d MMMM yyyy", "21 November 2024", 2024, 11, 21},
        {"en_GB.UTF-8", "d MMMM yyyy", "21 Smarch 2024", 0, 0, 0},
        {"en_US.UTF-8", "'day' d 'of' MMMM yyyy", "Day 21 Of December 2024", 2024, 12, 21},
        {"en_US.UTF-8", "", "21.12.2024", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.picture + " [" + platform::ansi_to_utf8(c.text) + "]");
        ScopedLocale locale(c.locale);
        // Year 0 marks a case with no date, for which ParseDate must return 0; the zeros are never
        // passed to EncodeDate.
        const TDateValue want =
            c.y ? EncodeDate(std::uint16_t(c.y), std::uint16_t(c.m), std::uint16_t(c.d)) : TDateValue(0);
        EXPECT_EQ(ParseDate(c.picture, c.text), want);
    }
}

// The keyboard's moves: one OnChange each, or none at all at the edges of the years there are.
TEST_F(DateModelTest, KeyMovesChangeTheDateOnceOrNotAtAll) {
    struct Case {
        int y, m, d;
        std::function<bool(TDateModel&)> move;
        const char* after; // null: no change
    };
    // Unlike the month buttons, these moves keep the day and shorten it where the month is too
    // short: 31 January plus one month is 29 February 2024. ChooseDate compares days, so another
    // time on the same day is no change, and kLastDay + 0.5 still counts as the last day.
    const Case cases[] = {
        {2024, 1, 31, [](TDateModel& m) { return m.MoveMonths(1); }, "2024-02-29"},
        {2024, 1, 31, [](TDateModel& m) { return m.MoveMonths(-13); }, "2022-12-31"},
        {2024, 2, 29, [](TDateModel& m) { return m.MoveYears(4); }, "2028-02-29"},
        {2024, 2, 29, [](TDateModel& m) { return m.MoveYears(-1); }, "2023-02-28"},
        {2024, 12, 31, [](TDateModel& m) { return m.MoveDays(1); }, "2025-01-01"},
        {1, 1, 1, [](TDateModel& m) { return m.MoveDays(-1); }, nullptr},
        {1, 3, 15, [](TDateModel& m) { return m.MoveMonths(-3); }, nullptr},
        {9999, 12, 31, [](TDateModel& m) { return m.MoveDays(1); }, nullptr},
        {9999, 6, 30, [](TDateModel& m) { return m.MoveYears(1); }, nullptr},
        {9999, 6, 30, [](TDateModel& m) { return m.MoveMonths(7); }, nullptr},
        {9999, 6, 30, [](TDateModel& m) { return m.MoveMonths(6); }, "9999-12-30"},
        {2024, 5, 5, [](TDateModel& m) { return m.ChooseDate(EncodeDate(2024, 5, 5) + 0.75); }, nullptr},
        {2024, 5, 5, [](TDateModel& m) { return m.ChooseDate(0); }, nullptr},
        {2024, 5, 5, [](TDateModel& m) { return m.ChooseDate(kLastDay + 1); }, nullptr},
        {2024, 5, 5, [](TDateModel& m) { return m.ChooseDate(kLastDay + 0.5); }, "9999-12-31"},
    };
    for (const Case& c : cases) {
        Reset();
        // Emptied for each case, as Reset leaves the earlier texts in place and the size check
        // below expects 0 or 1.
        listener.texts.clear();
        Show(c.y, c.m, c.d);
        const std::string before = Shown();
        const bool moved = c.move(model);
        SCOPED_TRACE(before);
        EXPECT_EQ(moved, c.after != nullptr);
        EXPECT_EQ(Shown(), c.after ? c.after : before);
        EXPECT_EQ(listener.texts.size(), c.after ? 1u : 0u);
        EXPECT_EQ(shows, c.after ? 1 : 0);
    }
}

// Each cell knows its date, the days of the months around the shown one included.
TEST_F(DateModelTest, CellDates) {
    Show(2024, 12, 21); // cells 1..6 show 25..30 November
    EXPECT_EQ(model.CellDate(1), EncodeDate(2024, 11, 25));
    EXPECT_EQ(model.CellDate(27), EncodeDate(2024, 12, 21));
    // December fills cells 7 to 37, so cell 42 is the fifth day after it, 5 January 2025.
    EXPECT_EQ(model.CellDate(42), EncodeDate(2025, 1, 5));
    // Cell numbers outside 1..42 give 0, the value for no date, instead of reading past the grid.
    EXPECT_EQ(model.CellDate(0), 0);
    EXPECT_EQ(model.CellDate(43), 0);
    Show(1, 1, 1); // the cells before the first day there is have no date
    // The cell just before 1 January of year 1 would fall in year 0, so it has no date even though
    // it is part of the grid.
    EXPECT_EQ(model.CellDate(model.SelectedCell() - 1), 0);
    EXPECT_EQ(model.CellDate(model.SelectedCell()), kFirstDay);
}

} // namespace
