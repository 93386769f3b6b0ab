#pragma once
// The calendar's dates without a window: date arithmetic, the month grid, navigation and the
// text the calendar emits. TRyxGDIPCalendar holds one TDateModel, maps its gestures to the
// operations and draws the grid, the header text and the year list from it.
//
// Day numbers: 1 is 1 January 0001 (a Monday) in the proleptic Gregorian calendar; the fraction
// is the time of day. Only the years 1..9999 exist: an operation whose new date would leave them
// does nothing (no new date, no OnChange).

#include "platform/CivilDate.h"
#include "runtime/Share.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using TDateValue = double;

// ---- Date arithmetic ---------------------------------------------------------------------------

inline constexpr TDateValue kFirstDay = platform::kFirstSerialDay; // 1 January 0001
inline constexpr TDateValue kLastDay = platform::kLastSerialDay;   // 31 December 9999

bool YearIsLeap(int year);
int MonthLength(int year, int month); // 0 for a month outside 1..12

// 0 when the date is invalid (year outside 1..9999, month outside 1..12, day outside the month).
TDateValue EncodeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);

// The date of trunc(x), after the time of day is rounded to milliseconds (so a time that rounds
// to 24:00 is the next day). False, with zeros, for a value outside kFirstDay .. kLastDay.
bool DecodeDate(TDateValue x, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day);

struct TDateTimeParts {
    std::uint16_t Year = 0, Month = 0, Day = 0;
    std::uint16_t Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};
// Date and time of day; false, with zeros, outside kFirstDay .. kLastDay.
bool DecodeDateTime(TDateValue x, TDateTimeParts& parts);

// 1 Monday .. 7 Sunday; 0 for NaN, an infinity or a value too large to be a day number.
int WeekdayOf(TDateValue x);

// The current local date and time (platform::local_time, replaceable in tests).
TDateValue CurrentDateTime();

// The date picture expanded for the user's locale (platform::format_date); empty for a value
// that has no date.
std::string FormatDate(const std::string& picture, TDateValue x);

// Lower case in the ANSI code page, then an upper-case letter at the start and after each space.
std::string CapitalizeWords(const std::string& s);

// The date a text written in a date picture stands for, as CapitalizeWords(FormatDate(picture, x))
// writes it (letter case aside); 0 when the text is not such a date. Day, month and year are read
// from their digits (a two-digit year lies in 1930..2029); names of months and weekdays are
// checked by writing the date found in the picture again. A text that stops after the numbers
// (without the weekday's name the picture puts after them) still counts.
TDateValue ParseDate(const std::string& picture, const std::string& text);

// ---- The model ---------------------------------------------------------------------------------

enum class TDayKind : std::uint8_t { PreviousMonth, CurrentMonth, NextMonth };

struct TDayCell {
    std::string Number; // day of month, no leading zero
    TDayKind Kind = TDayKind::CurrentMonth;
    bool Selected = false;
};

inline constexpr int kGridCells = 42;

class TDateModel {
public:
    // Properties, set by the element's creator.
    std::string MonthNames; // twelve names, comma separated, January first
    std::string DayNames;   // seven names, comma separated, Monday first
    std::string DateFormat; // date picture of DateText
    std::int32_t FirstYear = 0;
    std::int32_t LastYear = 0;
    TEventLink OnChange; // fired with DateText after each date change

    // Fires through another link instead of OnChange: the element's own OnChange, which the
    // schema fills only after the element's Init. Null goes back to OnChange.
    void SetChangeLink(const TEventLink* link) { m_change_link = link; }

    // Called by ShowDate after the grid and the header text are recomputed, before any OnChange:
    // the element updates its cells there.
    std::function<void()> OnShow;

    // Makes x the selected date and recomputes the grid and the header text. Does nothing for a
    // value outside kFirstDay .. kLastDay.
    void ShowDate(TDateValue x);

    // Navigation: each operation that changes the date calls ShowDate and fires OnChange once,
    // and returns true; one whose new date does not exist changes nothing and returns false.
    bool PreviousYear();
    bool NextYear();
    bool PreviousMonth();
    bool NextMonth();
    bool ChooseMonth(int index); // 0 = January
    // A year chosen with the mouse (release_follows) also makes the next current-month release
    // be ignored: the double click that chose it is still going on.
    bool ChooseYear(int year, bool release_follows = true);
    bool SelectDay(TDayKind kind, int day);

    // The keyboard's moves. Each lands on another date or does nothing at all: a move that would
    // leave the years 1..9999, or one to the date already selected, changes nothing and fires
    // nothing. Months and years keep the day of the month, clamped to the new month's length.
    bool MoveDays(int days);
    bool MoveMonths(int months);
    bool MoveYears(int years);
    bool ChooseDate(TDateValue x); // the whole day of x

    std::string DateText() const;

    TDateValue Date() const { return m_date; }
    std::uint16_t Day() const { return m_day; }
    std::uint16_t Month() const { return m_month; }
    std::uint16_t Year() const { return m_year; }
    bool IgnoreNextDayRelease() const { return m_ignore_next_day_release; }

    const std::string& HeaderText() const { return m_header; }
    const std::array<std::string, 12>& MonthNameList() const { return m_month_names; }
    // Cell c (1..42) is Cells()[c - 1]: row (c - 1) / 7, column (c - 1) % 7 (Monday first).
    const std::array<TDayCell, kGridCells>& Cells() const { return m_cells; }
    int SelectedCell() const { return m_selected_cell; } // 1..42; 0 before the first ShowDate

    // The year list: FirstYear .. LastYear as decimal texts (none when LastYear < FirstYear;
    // years outside 1..9999 are left out, as they cannot be chosen).
    std::vector<std::string> YearEntries() const;
    // The entry of the shown year, or -1 when it is not in the list.
    int YearEntryIndex() const;
    // The date cell c (1..42) shows; 0 when it lies outside the years there are.
    TDateValue CellDate(int cell) const;
    // The seven weekday names taken from DayNames.
    std::array<std::string, 7> WeekdayNames() const;

private:
    // Shows the new date and fires OnChange; false, changing nothing, when the date does not exist.
    bool Apply(int year, int month, int day);

    TDateValue m_date = 0;
    std::uint16_t m_day = 0;
    std::uint16_t m_month = 0;
    std::uint16_t m_year = 0;
    bool m_ignore_next_day_release = false;
    std::array<std::string, 12> m_month_names;
    std::string m_header;
    std::array<TDayCell, kGridCells> m_cells;
    int m_selected_cell = 0;
    const TEventLink* m_change_link = nullptr;
};
