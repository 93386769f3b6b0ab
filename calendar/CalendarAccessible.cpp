// The calendar to a screen reader: a table of the shown month, 6 rows of 7 day cells each named
// with its full date, under 7 column headers with the weekdays' names and a header of push
// buttons (the arrows, and the caption that opens the month menu). Names are in the user's
// locale, from the date model and ICU. Every action is the user's own gesture on the part, so a
// screen reader's click does exactly what a mouse click does.

#include "calendar/CalendarAccessible.h"

#include "calendar/ryxGDIPCalendar.h"
#include "platform/Locale.h"
#include "toolkit/Accessible.h"
#include "toolkit/Forms.h"
#include "toolkit/ListBox.h"
#include "toolkit/Menu.h"

#include <charconv>
#include <vector>

namespace {

using toolkit::Accessible;
using toolkit::AccessibleRole;
using toolkit::ClickableAccessible;
using toolkit::ControlAccessible;

constexpr int kHeaderButtons = 5;
constexpr int kColumns = 7;
constexpr int kRows = kGridCells / kColumns;

// Null stands for a part that does not exist or whose control is already destroyed, so callers may
// pass a pointer without testing it first.
Accessible* of(toolkit::Control* c) { return c && !c->is_destroyed() ? c->accessible() : nullptr; }

platform::SystemTime day_of(int year, int month, int day) {
    platform::SystemTime t;
    t.year = std::uint16_t(year);
    t.month = std::uint16_t(month);
    t.day = std::uint16_t(day);
    return t;
}

// The date a cell shows: its number in the shown month, or in the month before or after.
bool cell_date(const TDateModel& model, int cell, platform::SystemTime& out) {
    // The cell index is 0..41 here, unlike the 1..42 that the model's own CellDate takes.
    const TDayCell& d = model.Cells()[std::size_t(cell)];
    // Before the first ShowDate the cell's text is empty: from_chars then leaves this 0, and the
    // range test below turns the cell down.
    int number = 0;
    std::from_chars(d.Number.data(), d.Number.data() + d.Number.size(), number);
    int year = model.Year(), month = model.Month();
    // The grid's edge cells cross the year as well as the month: with January 2024 shown, a
    // leading 31 becomes 31 December 2023.
    if (d.Kind == TDayKind::PreviousMonth && --month < 1) month = 12, --year;
    if (d.Kind == TDayKind::NextMonth && ++month > 12) month = 1, ++year;
    if (number < 1 || number > MonthLength(year, month)) return false;
    out = day_of(year, month, number);
    return true;
}

// A part of the calendar's own drawing: a header button or day cell (clicked as the user would)
// or a column header.
template <class Base> class CalendarPart : public Base {
public:
    // Only a reference to the calendar is kept, so ForgetCalendarDescription has to take the part
    // back before the calendar goes.
    CalendarPart(toolkit::Control& c, TRyxGDIPCalendar& calendar) : Base(c), m_calendar(calendar) {}
    Accessible* parent() const override { return of(m_calendar.Control); }

protected:
    TRyxGDIPCalendar& m_calendar;
};

// "<<", "<", the caption, ">", ">>".
class HeaderButton final : public CalendarPart<ClickableAccessible> {
public:
    HeaderButton(toolkit::Control& c, TRyxGDIPCalendar& calendar, const char* name)
        : CalendarPart(c, calendar), m_name(name) {}
    AccessibleRole role() const override { return AccessibleRole::PushButton; }
    // The caption's name is built at each request, so it follows the shown month without being
    // stored; the arrows' names are fixed texts.
    std::string name() const override { return m_name ? std::string(m_name) : month_and_year(m_calendar); }
    int child_count() const override { return menu() ? 1 : 0; }
    Accessible* child(int index) const override { return index == 0 ? of(menu()) : nullptr; }
    // The caption's click, at its middle, is on its left half: it opens the month menu.
    static std::string month_and_year(const TRyxGDIPCalendar& c) {
        // The pattern asks for year and month only. Day 1 merely completes the date, as it exists
        // in each month.
        return platform::format_date_for_reading("yMMMM", day_of(c.Model.Year(), c.Model.Month(), 1));
    }

private:
    // Only the caption, known by its null name, has the month menu as its child.
    toolkit::Control* menu() const { return m_name ? nullptr : m_calendar.MonthMenu; }
    const char* m_name; // null for the caption
};

class ColumnHeader final : public CalendarPart<ControlAccessible> {
public:
    ColumnHeader(toolkit::Control& c, TRyxGDIPCalendar& calendar, int column)
        : CalendarPart(c, calendar), m_column(column) {}
    AccessibleRole role() const override { return AccessibleRole::ColumnHeader; }
    // 1 January 2024 was a Monday, the first column's day.
    std::string name() const override {
        // Column 0 gives 1 January 2024, a Monday, and column 6 gives 7 January, a Sunday, so the
        // names come from the locale and not from the model's DayNames.
        return platform::format_date_for_reading("EEEE", day_of(2024, 1, 1 + m_column));
    }

private:
    int m_column;
};

class DayCell final : public CalendarPart<ClickableAccessible> {
public:
    DayCell(toolkit::Control& c, TRyxGDIPCalendar& calendar, int cell) : CalendarPart(c, calendar), m_cell(cell) {}
    AccessibleRole role() const override { return AccessibleRole::TableCell; }
    std::string name() const override {
        platform::SystemTime date;
        // A cell without a valid date gets an empty name.
        if (!cell_date(m_calendar.Model, m_cell, date)) return {};
        std::string name = platform::format_date_for_reading("yMMMMd", date);
        std::uint16_t y = 0, m = 0, d = 0;
        // Decoding drops the time of day, so the comparison is by whole date. The clock is read at
        // each request, so the mark moves on after midnight once the name is asked for again.
        if (DecodeDate(CurrentDateTime(), y, m, d) && y == date.year && m == date.month && d == date.day)
            name += ", today";
        return name;
    }
    unsigned states() const override {
        // Adds to the control's own states. Selection is read from the model each time, so nothing
        // here needs updating when the date changes.
        unsigned s = ControlAccessible::states() | toolkit::kAccSelectable | toolkit::kAccFocusable;
        if (m_calendar.Model.Cells()[std::size_t(m_cell)].Selected) s |= toolkit::kAccSelected;
        return s;
    }
    bool cell_position(int& row, int& column) const override {
        // Cell 17 is row 2, column 3, both counted from 0; cell_at does the reverse, 2 * 7 + 3.
        row = m_cell / kColumns;
        column = m_cell % kColumns;
        return true;
    }

private:
    int m_cell; // 0 .. 41
};

// The calendar as a whole. Its child list is flat: header buttons, weekday headers, day cells by
// row, then the year list. The rows and columns are a second way to the same day cells, through
// cell_at, and don't depend on child indices.
class CalendarTable final : public ControlAccessible {
public:
    CalendarTable(toolkit::Control& c, TRyxGDIPCalendar& calendar) : ControlAccessible(c), m_calendar(calendar) {}
    AccessibleRole role() const override { return AccessibleRole::Table; }
    std::string name() const override { return HeaderButton::month_and_year(m_calendar); }
    // The list is rebuilt at each call because parts that are missing or destroyed are left out.
    // With all of them present the first day cell is child 12; a missing part before it moves that
    // index down.
    int child_count() const override { return int(children().size()); }
    Accessible* child(int index) const override {
        const auto all = children();
        return index >= 0 && index < int(all.size()) ? all[std::size_t(index)] : nullptr;
    }
    int row_count() const override { return kRows; }
    int column_count() const override { return kColumns; }
    Accessible* cell_at(int row, int column) const override {
        if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return nullptr;
        // The bounds test above is needed on both numbers: row 0, column 7 would otherwise land on
        // the first cell of row 1.
        const auto& b = m_calendar.DayCells[std::size_t(row * kColumns + column)];
        return b ? of(b->Control) : nullptr;
    }
    Accessible* column_header(int column) const override {
        if (column < 0 || column >= kColumns) return nullptr;
        const auto& l = m_calendar.WeekdayLabels[std::size_t(column)];
        return l ? of(l->Control) : nullptr;
    }
    bool select_child(int index) override {
        Accessible* c = child(index);
        // Only day cells can be selected. The role test keeps a header button, which has an action
        // too, from being pressed by a request to select it.
        return c && c->role() == AccessibleRole::TableCell && c->do_action(0);
    }

private:
    std::vector<Accessible*> children() const {
        std::vector<Accessible*> out;
        const auto add = [&](toolkit::Control* c) {
            if (Accessible* a = of(c)) out.push_back(a);
        };
        const TRyxGDIPCalendar& c = m_calendar;
        for (toolkit::Control* l :
             {static_cast<toolkit::Control*>(c.PreviousYearLabel), static_cast<toolkit::Control*>(c.PreviousMonthLabel),
              static_cast<toolkit::Control*>(c.CaptionLabel), static_cast<toolkit::Control*>(c.NextMonthLabel),
              static_cast<toolkit::Control*>(c.NextYearLabel)})
            add(l);
        // A missing label is passed on as null, which add drops.
        for (const auto& l : c.WeekdayLabels) add(l ? l->Control : nullptr);
        for (const auto& b : c.DayCells) add(b ? b->Control : nullptr);
        add(c.YearList);
        return out;
    }
    TRyxGDIPCalendar& m_calendar;
};

// The control takes ownership of the new description. The remaining arguments go to T's
// constructor after the control and the calendar.
template <class T, class... A> void describe(toolkit::Control* c, TRyxGDIPCalendar& calendar, A... args) {
    if (c && !c->is_destroyed()) c->set_accessible(std::make_unique<T>(*c, calendar, args...));
}

// The controls that DescribeCalendar gives a description, with null for missing ones. The two must
// stay in step: a part described there but left out here would keep its reference to the calendar
// after ForgetCalendarDescription.
std::vector<toolkit::Control*> parts(const TRyxGDIPCalendar& c) {
    std::vector<toolkit::Control*> out = {c.Control,      c.PreviousYearLabel, c.PreviousMonthLabel,
                                          c.CaptionLabel, c.NextMonthLabel,    c.NextYearLabel};
    for (const auto& l : c.WeekdayLabels) out.push_back(l ? l->Control : nullptr);
    for (const auto& b : c.DayCells) out.push_back(b ? b->Control : nullptr);
    return out;
}

} // namespace

void DescribeCalendar(TRyxGDIPCalendar& c) {
    describe<CalendarTable>(c.Control, c);
    describe<HeaderButton>(c.PreviousYearLabel, c, "previous year");
    describe<HeaderButton>(c.PreviousMonthLabel, c, "previous month");
    // The null name makes this button the caption.
    describe<HeaderButton>(c.CaptionLabel, c, nullptr);
    describe<HeaderButton>(c.NextMonthLabel, c, "next month");
    describe<HeaderButton>(c.NextYearLabel, c, "next year");
    for (int k = 0; k < kColumns; ++k)
        if (const auto& l = c.WeekdayLabels[std::size_t(k)]) describe<ColumnHeader>(l->Control, c, k);
    // The position in DayCells becomes the cell's index in the model's Cells(), so both arrays
    // must keep the same order.
    for (int k = 0; k < kGridCells; ++k)
        if (const auto& b = c.DayCells[std::size_t(k)]) describe<DayCell>(b->Control, c, k);
}

// Must run while the calendar still holds its part pointers, since the list is read from them.
void ForgetCalendarDescription(TRyxGDIPCalendar& c) {
    for (toolkit::Control* p : parts(c))
        if (p && !p->is_destroyed()) p->set_accessible(nullptr);
}

void CalendarNamesChanged(TRyxGDIPCalendar& c) {
    if (!toolkit::accessibility_on()) return;
    // The table and the caption share one name, the month and year. Weekday headers and arrows are
    // not announced, as their names don't depend on the date.
    toolkit::accessible_changed(c.Control, toolkit::AccessibleChange::Name);
    toolkit::accessible_changed(c.CaptionLabel, toolkit::AccessibleChange::Name);
    for (const auto& b : c.DayCells)
        if (b) toolkit::accessible_changed(b->Control, toolkit::AccessibleChange::Name);
}

void CalendarStatesChanged(TRyxGDIPCalendar& c) {
    if (!toolkit::accessibility_on()) return;
    // A new selection clears one cell and marks another, and which one was selected before is not
    // recorded, so all the cells are announced.
    for (const auto& b : c.DayCells)
        if (b) toolkit::accessible_changed(b->Control, toolkit::AccessibleChange::States);
}
