/*
 * Converts between day numbers and dates, writes and reads dates as text, and keeps the selected
 * day with the 42-cell grid around it. Navigation ends in Apply, which checks the date, has
 * ShowDate rebuild the whole state and then fires the change event; the keyboard's moves go
 * through ChooseDate first, which turns down the day already selected. ShowDate called directly
 * updates the state and calls OnShow but fires no change event. Until its first successful call
 * the month is 0, and the navigation operations refuse to act. ParseDate reverses FormatDate and
 * uses it to check the names it reads.
 */
#include "calendar/DateModel.h"

#include "platform/CaseMap.h"
#include "platform/CivilDate.h"
#include "platform/LocalTime.h"
#include "platform/Locale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

// Whole day and milliseconds into it of a valid value; false outside the years 1..9999.
bool split(TDateValue x, std::int64_t& day, std::int64_t& ms) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // upper bound lets in the last day's hours.
    if (!(x >= kFirstDay && x < kLastDay + 1)) return false;
    day = static_cast<std::int64_t>(std::floor(x));
    ms = static_cast<std::int64_t>(std::round((x - static_cast<double>(day)) * kMillisecondsPerDay));
    // Rounding can reach a full day: 10.9999999999 gives 86400000 ms and so becomes day 11 at 0
    // ms. On the last day this carry leaves the range, hence the second test below.
    if (ms >= static_cast<std::int64_t>(kMillisecondsPerDay)) {
        ++day;
        ms = 0;
    }
    return day <= static_cast<std::int64_t>(kLastDay);
}

} // namespace

// ---- Date arithmetic ---------------------------------------------------------------------------

bool YearIsLeap(int year) { return platform::is_leap_year(year); }

int MonthLength(int year, int month) { return platform::days_in_month(year, month); }

TDateValue EncodeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    return static_cast<TDateValue>(platform::serial_from_date(year, month, day));
}

bool DecodeDateTime(TDateValue x, TDateTimeParts& parts) {
    // Cleared first, so that a refused value leaves zeros and not the caller's old contents.
    parts = {};
    std::int64_t day = 0, ms = 0;
    if (!split(x, day, ms)) return false;
    const platform::CivilDate c = platform::date_from_serial(day);
    parts.Year = static_cast<std::uint16_t>(c.year);
    parts.Month = static_cast<std::uint16_t>(c.month);
    parts.Day = static_cast<std::uint16_t>(c.day);
    // 45296789 ms comes out as 12:34:56.789. The hour needs no remainder, as split keeps ms below
    // one day.
    parts.Hour = static_cast<std::uint16_t>(ms / 3600000);
    parts.Minute = static_cast<std::uint16_t>(ms / 60000 % 60);
    parts.Second = static_cast<std::uint16_t>(ms / 1000 % 60);
    parts.Millisecond = static_cast<std::uint16_t>(ms % 1000);
    return true;
}

bool DecodeDate(TDateValue x, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day) {
    TDateTimeParts parts;
    const bool ok = DecodeDateTime(x, parts);
    year = parts.Year;
    month = parts.Month;
    day = parts.Day;
    return ok;
}

int WeekdayOf(TDateValue x) {
    // Keeps the conversion to a 64-bit integer defined; NaN fails the comparison as well.
    if (!(std::fabs(x) < 1e15)) return 0;
    const int sunday_first = platform::weekday_from_serial(static_cast<std::int64_t>(std::trunc(x)));
    // Sunday moves from 0 to 7, so that Monday to Sunday run 1..7 like the grid's columns.
    return sunday_first == 0 ? 7 : sunday_first;
}

TDateValue CurrentDateTime() {
    // Date and time come from a single reading, so they can't fall on two sides of midnight.
    const platform::SystemTime t = platform::local_time();
    const TDateValue date = EncodeDate(t.year, t.month, t.day);
    if (date == 0) return 0;
    // 06:00 is 21600000 ms, which adds 0.25 to the day number.
    const double ms = t.hour * 3600000.0 + t.minute * 60000.0 + t.second * 1000.0 + t.milliseconds;
    return date + ms / kMillisecondsPerDay;
}

std::string FormatDate(const std::string& picture, TDateValue x) {
    TDateTimeParts p;
    if (!DecodeDateTime(x, p)) return {};
    platform::SystemTime t;
    t.year = p.Year;
    t.month = p.Month;
    t.day = p.Day;
    t.day_of_week = static_cast<std::uint16_t>(WeekdayOf(x) % 7); // SYSTEMTIME: 0 is Sunday
    t.hour = p.Hour;
    t.minute = p.Minute;
    t.second = p.Second;
    t.milliseconds = p.Millisecond;
    return platform::format_date(picture, t);
}

std::string CapitalizeWords(const std::string& s) {
    std::string out = s;
    // Lowering everything first makes the result independent of the input's case: "MONDAY 5 MAY"
    // becomes "Monday 5 May". Only a space starts a new word, so a letter after a hyphen stays
    // small.
    platform::char_lower(out);
    for (std::size_t i = 0; i < out.size(); ++i)
        if (i == 0 || out[i - 1] == ' ') platform::char_upper_buff(&out[i], 1);
    return out;
}

namespace {

// One piece of a date picture: a run of one format letter, or text copied as it is.
struct TPicturePiece {
    char Letter = 0; // 'd', 'M' or 'y'; 0 for copied text
    std::size_t Count = 0;
    std::string Text; // copied text, or the letters themselves
};

// Cuts a picture into letter runs and copied text: "d' de 'MMMM" gives the run "d", the text " de
// " and the run "MMMM". Letters other than d, M and y count as copied text.
std::vector<TPicturePiece> SplitPicture(const std::string& picture) {
    std::vector<TPicturePiece> out;
    auto literal = [&out](char c) {
        // Neighbouring copied characters, quoted or not, join in one piece. ParseDate relies on
        // this when it looks for the whole text that ends a name.
        if (out.empty() || out.back().Letter != 0) out.push_back({});
        out.back().Text += c;
    };
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') { // quoted text; '' inside it is one quote
            // A quote that is never closed runs to the end of the picture.
            for (++i; i < picture.size(); ++i) {
                if (picture[i] != '\'') {
                    literal(picture[i]);
                } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                    literal('\'');
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            continue;
        }
        if (c == 'd' || c == 'M' || c == 'y') {
            std::size_t n = 0;
            while (i + n < picture.size() && picture[i + n] == c) ++n;
            out.push_back({c, n, picture.substr(i, n)});
            i += n;
            continue;
        }
        literal(c);
        ++i;
    }
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Walks the picture's pieces along the text: numbers are taken at once, names are only collected,
// and at the end the names are checked by formatting the candidate date. Any mismatch gives 0.
TDateValue ParseDate(const std::string& picture, const std::string& text) {
    const std::vector<TPicturePiece> pieces = SplitPicture(picture);
    std::size_t begin = text.find_first_not_of(' '), end = text.find_last_not_of(' ');
    if (begin == std::string::npos) return 0;
    const std::string t = text.substr(begin, end - begin + 1);
    // The calendar's texts have their words capitalised: copied text is matched in any case.
    auto lower = [](std::string x) {
        platform::char_lower(x);
        return x;
    };
    const std::string folded = lower(t);
    int day = 0, month = 0, year = 0;
    bool month_by_name = false;
    struct Name {
        std::string Picture, Text;
    };
    std::vector<Name> names;
    std::size_t at = 0;
    // Stops as soon as the text is used up, so pieces left over in the picture are not required;
    // the test after the loop decides whether enough was read.
    for (std::size_t k = 0; k < pieces.size() && at < t.size(); ++k) {
        const TPicturePiece& p = pieces[k];
        if (p.Letter == 0) {
            if (folded.compare(at, p.Text.size(), lower(p.Text)) != 0) return 0;
            at += p.Text.size();
            continue;
        }
        // Three or more letters of d or M stand for a name, one or two for a number.
        const bool name = (p.Letter == 'd' || p.Letter == 'M') && p.Count >= 3;
        if (name) {
            // A name reaches to the text the picture copies next, or to a digit, or to the end.
            std::size_t stop = t.size();
            if (k + 1 < pieces.size() && pieces[k + 1].Letter == 0) {
                // With "MMMM d" and "May 5", the space is found at 3 and the name is "May". If the
                // copied text doesn't occur, the rest of the text is taken as the name.
                stop = folded.find(lower(pieces[k + 1].Text), at);
                if (stop == std::string::npos) stop = t.size();
            } else if (k + 1 < pieces.size()) {
                stop = at;
                while (stop < t.size() && !IsDigit(t[stop])) ++stop;
            }
            if (stop == at) return 0;
            names.push_back({p.Text, t.substr(at, stop - at)});
            if (p.Letter == 'M') month_by_name = true;
            at = stop;
            continue;
        }
        // The digit limit lets runs without separators be read: "ddMM" splits "0512" into 05 and
        // 12. One digit is enough for a day or month.
        const std::size_t most = p.Letter == 'y' && p.Count >= 3 ? 4 : 2;
        std::size_t n = 0;
        int value = 0;
        while (n < most && at + n < t.size() && IsDigit(t[at + n])) value = value * 10 + (t[at + n++] - '0');
        // A year of four letters is written with four digits: fewer are a year still being typed.
        if (n == 0 || (most == 4 && n < 4)) return 0;
        at += n;
        // In a short year 29 becomes 2029 and 30 becomes 1930.
        if (p.Letter == 'd')
            day = value;
        else if (p.Letter == 'M')
            month = value;
        else
            year = p.Count >= 3 ? value : (value < 30 ? 2000 + value : 1900 + value);
    }
    // Text left over after the last piece makes the whole input invalid. The month may come as a
    // number or as a name still to be resolved.
    if (at != t.size() || day == 0 || year == 0 || (month == 0 && !month_by_name)) return 0;
    if (year > 9999) return 0;
    // A numeric month is tried alone. A month known by name is found by trying all twelve: for "31
    // May", April is skipped because it has no day 31, and May matches. A weekday's name must fit
    // the date as well.
    for (int m = month ? month : 1; m <= (month ? month : 12); ++m) {
        const TDateValue x = EncodeDate(std::uint16_t(year), std::uint16_t(m), std::uint16_t(day));
        if (x == 0) continue;
        bool all = true;
        for (const Name& n : names) all = all && CapitalizeWords(FormatDate(n.Picture, x)) == CapitalizeWords(n.Text);
        if (all) return x;
    }
    return 0;
}

// ---- The model ---------------------------------------------------------------------------------

void TDateModel::ShowDate(TDateValue x) {
    std::uint16_t year = 0, month = 0, day = 0;
    // A value without a date leaves the old selection and grid untouched.
    if (!DecodeDate(x, year, month, day)) return;
    m_date = x;
    m_year = year;
    m_month = month;
    m_day = day;

    // k cells of the previous month, 1..7: a month that starts on a Monday gets a whole row.
    int k = WeekdayOf(EncodeDate(year, month, 1)) - 1;
    if (k == 0) k = 7;
    // May 2024 starts on a Wednesday, so k is 2: cells 1 and 2 show 29 and 30 April, cells 3 to 33
    // show May, and cells 34 to 42 show 1 to 9 June. As k + length is at most 38, the last cells
    // belong to the next month.
    const int length = MonthLength(year, month);
    // December is written out, so January of year 1 needs no year 0.
    const int previous_length = month == 1 ? 31 : MonthLength(year, month - 1);
    for (int c = 1; c <= kGridCells; ++c) {
        TDayCell& cell = m_cells[static_cast<std::size_t>(c - 1)];
        int number;
        if (c <= k) {
            cell.Kind = TDayKind::PreviousMonth;
            number = previous_length - k + c;
        } else if (c <= k + length) {
            cell.Kind = TDayKind::CurrentMonth;
            number = c - k;
        } else {
            cell.Kind = TDayKind::NextMonth;
            number = c - k - length;
        }
        cell.Number = std::to_string(number);
        cell.Selected = c == k + day;
    }
    // Counted from 1; CellDate measures the other cells' dates from it.
    m_selected_cell = k + day;

    // The names are taken off a copy, so MonthNames stays whole for the next call.
    std::string names = MonthNames;
    for (std::string& name : m_month_names) name = GetToken(names, ',');
    m_header = m_month_names[month - 1u] + "  " + std::to_string(year);

    // Comes last, so that the listener finds the date, grid and header already in agreement.
    if (OnShow) OnShow();
}

bool TDateModel::Apply(int year, int month, int day) {
    // The test comes before the narrowing to 16 bits, where a year of 65537 would turn into 1.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    const TDateValue x = EncodeDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                                    static_cast<std::uint16_t>(day));
    // Catches days the month doesn't have, such as 31 April.
    if (x == 0) return false;
    ShowDate(x);
    // Fired after ShowDate, because DateText formats the date just stored.
    FireEvent(m_change_link != nullptr ? *m_change_link : OnChange, DateText());
    return true;
}

// The year and month steps select the first of the month: from 15 May 2024 this goes to 1 May
// 2023.
bool TDateModel::PreviousYear() { return Apply(m_year - 1, m_month, 1); }

bool TDateModel::NextYear() { return Apply(m_year + 1, m_month, 1); }

bool TDateModel::PreviousMonth() { return m_month == 1 ? Apply(m_year - 1, 12, 1) : Apply(m_year, m_month - 1, 1); }

bool TDateModel::NextMonth() { return m_month == 12 ? Apply(m_year + 1, 1, 1) : Apply(m_year, m_month + 1, 1); }

bool TDateModel::ChooseMonth(int index) {
    if (index < 0 || index > 11) return false;
    return Apply(m_year, index + 1, 1);
}

bool TDateModel::ChooseYear(int year, bool release_follows) {
    // No month before the first ShowDate. The flag is set before Apply, so that OnChange
    // listeners already find the release pending.
    if (year < 1 || year > 9999 || m_month == 0) return false;
    if (release_follows) m_ignore_next_day_release = true;
    return Apply(year, m_month, 1);
}

bool TDateModel::ChooseDate(TDateValue x) {
    if (m_month == 0 || !(x >= kFirstDay && x < kLastDay + 1)) return false;
    std::uint16_t year = 0, month = 0, day = 0;
    // Truncated before decoding, as a time just before midnight could otherwise round up to the
    // next day.
    if (!DecodeDate(std::trunc(x), year, month, day)) return false;
    // Choosing the selected day again neither redraws nor fires.
    if (year == m_year && month == m_month && day == m_day) return false;
    return Apply(year, month, day);
}

bool TDateModel::MoveDays(int days) { return ChooseDate(std::trunc(m_date) + days); }

bool TDateModel::MoveMonths(int months) {
    if (m_month == 0) return false;
    // Counts months from year 0, so crossing a year needs no special case. From 31 January 2024,
    // one month on is 24289, which gives year 2024 and month 2, and the day is cut to 29.
    const long total = long(m_year) * 12 + (m_month - 1) + months;
    const long year = total / 12, month = total % 12 + 1;
    // A negative total would give a remainder below 0 and no valid month, so it is refused along
    // with the years out of range.
    if (total < 0 || year < 1 || year > 9999) return false;
    const int day = std::min<int>(m_day, MonthLength(int(year), int(month)));
    return ChooseDate(EncodeDate(std::uint16_t(year), std::uint16_t(month), std::uint16_t(day)));
}

bool TDateModel::MoveYears(int years) { return MoveMonths(years * 12); }

TDateValue TDateModel::CellDate(int cell) const {
    if (cell < 1 || cell > kGridCells || m_selected_cell == 0) return 0;
    // Cells are consecutive days, so distance in cells is distance in days: with cell 10 selected,
    // cell 8 is two days earlier.
    const TDateValue x = std::trunc(m_date) + (cell - m_selected_cell);
    return x >= kFirstDay && x <= kLastDay ? x : 0;
}

bool TDateModel::SelectDay(TDayKind kind, int day) {
    switch (kind) {
    case TDayKind::CurrentMonth:
        // The release of the double click that chose a year lands on the grid under the list.
        if (m_ignore_next_day_release) {
            // The flag swallows one release only. ShowDate then refreshes the grid on the
            // unchanged date, without a change event.
            m_ignore_next_day_release = false;
            ShowDate(m_date);
            return false;
        }
        return Apply(m_year, m_month, day);
    // The day belongs to the neighbouring month, so a cell at the grid's edge both turns the page
    // and selects that day.
    case TDayKind::PreviousMonth: return m_month == 1 ? Apply(m_year - 1, 12, day) : Apply(m_year, m_month - 1, day);
    case TDayKind::NextMonth: return m_month == 12 ? Apply(m_year + 1, 1, day) : Apply(m_year, m_month + 1, day);
    }
    return false;
}

// Empty before the first ShowDate, as 0 is not a valid day number.
std::string TDateModel::DateText() const { return CapitalizeWords(FormatDate(DateFormat, m_date)); }

std::vector<std::string> TDateModel::YearEntries() const {
    std::vector<std::string> entries;
    // The limits are clamped to 1..9999, so FirstYear 0 starts the list at 1, and a LastYear below
    // the first leaves it empty.
    const std::int64_t first = std::max<std::int64_t>(FirstYear, 1);
    const std::int64_t last = std::min<std::int64_t>(LastYear, 9999);
    for (std::int64_t y = first; y <= last; ++y) entries.push_back(std::to_string(y));
    return entries;
}

int TDateModel::YearEntryIndex() const {
    // Must clamp exactly as YearEntries does, or the index would point at another year. With
    // FirstYear 2000, 2024 is entry 24.
    const std::int64_t first = std::max<std::int64_t>(FirstYear, 1);
    const std::int64_t last = std::min<std::int64_t>(LastYear, 9999);
    if (m_year < first || m_year > last) return -1;
    return static_cast<int>(m_year - first);
}

std::array<std::string, 7> TDateModel::WeekdayNames() const {
    std::array<std::string, 7> names;
    std::string rest = DayNames;
    for (std::string& name : names) name = GetToken(rest, ',');
    return names;
}
