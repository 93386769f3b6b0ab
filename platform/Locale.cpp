#include "platform/Locale.h"

#include "platform/Caches.h"
#include "platform/CivilDate.h"
#include "platform/CodePage.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Day and month names of one locale, already in the ANSI code page.
struct DateNames {
    std::string locale;
    std::array<std::string, 12> months;          // nominative, as a month stands alone
    std::array<std::string, 12> months_genitive; // as it follows a day number
    std::array<std::string, 12> short_months;
    std::array<std::string, 12> short_months_genitive;
    std::array<std::string, 7> days; // Sunday first, as SYSTEMTIME counts
    std::array<std::string, 7> short_days;
};

std::string to_ansi(const icu::UnicodeString& s) {
    return utf16_to_ansi(
        std::u16string_view(reinterpret_cast<const char16_t*>(s.getBuffer()), static_cast<std::size_t>(s.length())));
}

template <std::size_t N>
void copy_names(std::array<std::string, N>& out, const icu::UnicodeString* names, int32_t count, int32_t first) {
    for (std::size_t i = 0; i < N; ++i) {
        const int32_t at = first + static_cast<int32_t>(i);
        out[i] = names != nullptr && at < count ? to_ansi(names[at]) : std::string();
    }
}

std::unique_ptr<icu::DateFormatSymbols> symbols_for(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    auto symbols = std::make_unique<icu::DateFormatSymbols>(icu::Locale(name.c_str()), status);
    // U_USING_DEFAULT_WARNING: ICU knows nothing of the locale and fell back to its root data,
    // whose month names are "M01" .. "M12".
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING) return nullptr;
    return symbols;
}

DateNames load_names(const std::string& name) {
    DateNames names;
    names.locale = name;
    auto symbols = symbols_for(name);
    if (!symbols) symbols = symbols_for("en_US");
    if (!symbols) return names;
    using S = icu::DateFormatSymbols;
    int32_t n = 0;
    const icu::UnicodeString* list = symbols->getMonths(n, S::STANDALONE, S::WIDE);
    copy_names(names.months, list, n, 0);
    list = symbols->getMonths(n, S::FORMAT, S::WIDE);
    copy_names(names.months_genitive, list, n, 0);
    list = symbols->getMonths(n, S::STANDALONE, S::ABBREVIATED);
    copy_names(names.short_months, list, n, 0);
    list = symbols->getMonths(n, S::FORMAT, S::ABBREVIATED);
    copy_names(names.short_months_genitive, list, n, 0);
    // ICU's weekday lists start with an empty entry: index 1 is Sunday.
    list = symbols->getWeekdays(n, S::FORMAT, S::WIDE);
    copy_names(names.days, list, n, 1);
    list = symbols->getWeekdays(n, S::FORMAT, S::ABBREVIATED);
    copy_names(names.short_days, list, n, 1);
    return names;
}

// Names are loaded when the locale is first asked for and kept until it changes.
const DateNames& names_for(const std::string& locale) {
    // Never destroyed, as every cache the modules' end may reach: an exit() from outside the program
    // runs that end after the destructors of statics made since start-up.
    static DateNames& cached = *new DateNames;
    static bool loaded = false;
    if (!loaded || cached.locale != locale || !caches_enabled()) {
        cached = load_names(locale);
        loaded = true;
    }
    return cached;
}

std::string number(int value, int min_digits) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < min_digits) s.insert(0, static_cast<std::size_t>(min_digits) - s.size(), '0');
    return s;
}

std::size_t run_length(std::string_view s, std::size_t at) {
    std::size_t n = 1;
    while (at + n < s.size() && s[at + n] == s[at]) ++n;
    return n;
}

// Whether the picture shows the day as a number, outside quoted text.
bool has_day_number(std::string_view picture) {
    bool quoted = false;
    for (std::size_t i = 0; i < picture.size();) {
        if (picture[i] == '\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        const std::size_t n = run_length(picture, i);
        if (!quoted && picture[i] == 'd' && n <= 2) return true;
        i += n;
    }
    return false;
}

std::string locale_from_environment() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

} // namespace

std::string user_locale_name() {
    std::string name = locale_from_environment();
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return "en_US";
    return name;
}

std::string format_date(std::string_view picture, const SystemTime& date) {
    const int y = date.year, m = date.month, d = date.day;
    const std::int64_t serial = serial_from_date(y, m, d);
    if (picture.empty() || serial == 0) return {};
    const DateNames& names = names_for(user_locale_name());
    const bool genitive = has_day_number(picture);
    const int weekday = weekday_from_serial(serial);

    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                out += '\'';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        if (quoted || (c != 'd' && c != 'M' && c != 'y')) {
            out += c;
            ++i;
            continue;
        }
        const std::size_t n = run_length(picture, i);
        i += n;
        switch (c) {
        case 'd':
            out += n == 1   ? number(d, 1)
                   : n == 2 ? number(d, 2)
                   : n == 3 ? names.short_days[weekday]
                            : names.days[weekday];
            break;
        case 'M':
            if (n <= 2)
                out += number(m, static_cast<int>(n));
            else if (n == 3)
                out += genitive ? names.short_months_genitive[m - 1] : names.short_months[m - 1];
            else
                out += genitive ? names.months_genitive[m - 1] : names.months[m - 1];
            break;
        default: // 'y'
            out += n <= 2 ? number(y % 100, static_cast<int>(n)) : number(y, 4);
            break;
        }
    }
    return out;
}

} // namespace platform

namespace platform {

namespace {

// One formatter per skeleton for the locale last asked for: building one reads ICU's data.
struct ReadingFormat {
    std::string locale;
    std::string skeleton;
    std::unique_ptr<icu::SimpleDateFormat> format;
};

icu::SimpleDateFormat* reading_format(const std::string& locale, std::string_view skeleton) {
    static std::vector<ReadingFormat> kept;
    for (ReadingFormat& f : kept)
        if (f.locale == locale && f.skeleton == skeleton) return f.format.get();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale loc(locale.c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(loc, status));
    if (U_FAILURE(status)) return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(
        icu::UnicodeString::fromUTF8(icu::StringPiece(skeleton.data(), int32_t(skeleton.size()))), status);
    if (U_FAILURE(status)) return nullptr;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, loc, status);
    if (U_FAILURE(status)) return nullptr;
    // The proleptic Gregorian calendar, as the dates here count, in UTC so no zone moves a day.
    auto* calendar = new icu::GregorianCalendar(icu::TimeZone::getGMT()->clone(), loc, status);
    if (U_FAILURE(status)) {
        delete calendar;
        return nullptr;
    }
    calendar->setGregorianChange(-8.64e15, status);
    format->adoptCalendar(calendar);
    if (kept.size() >= 16) kept.erase(kept.begin());
    kept.push_back({locale, std::string(skeleton), std::move(format)});
    return kept.back().format.get();
}

} // namespace

std::string format_date_for_reading(std::string_view skeleton, const SystemTime& date) {
    if (serial_from_date(date.year, date.month, date.day) == 0 || date.hour > 23 || date.minute > 59 ||
        date.second > 59)
        return {};
    // A locale ICU has no data for reads as en_US, as the dates in the edit box do.
    static std::string asked, known;
    const std::string locale_asked = user_locale_name();
    if (locale_asked != asked) {
        asked = locale_asked;
        known = symbols_for(asked) ? asked : "en_US";
    }
    const std::string& locale = known;
    icu::SimpleDateFormat* format = reading_format(locale, skeleton);
    if (!format) return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::Calendar* calendar = format->getCalendar()->clone();
    calendar->clear();
    calendar->set(date.year, date.month - 1, date.day, date.hour, date.minute, date.second);
    const UDate when = calendar->getTime(status);
    delete calendar;
    if (U_FAILURE(status)) return {};
    icu::UnicodeString text;
    format->format(when, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace platform
