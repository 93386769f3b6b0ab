// Date pictures expanded for the user's locale.

#include "platform/Locale.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each test starts with none of the locale variables set and gets the old values back.
class Locale : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : kVariables) {
            const char* old = std::getenv(v);
            m_saved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (m_saved[i])
                setenv(kVariables[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
    }

    static platform::SystemTime date(int y, int m, int d) {
        platform::SystemTime t;
        t.year = static_cast<std::uint16_t>(y);
        t.month = static_cast<std::uint16_t>(m);
        t.day = static_cast<std::uint16_t>(d);
        return t;
    }

    static constexpr const char* kVariables[] = {"LC_ALL", "LC_TIME", "LANG"};
    std::vector<std::optional<std::string>> m_saved;
};

TEST_F(Locale, TheUsersLocaleComesFromLcAllThenLcTimeThenLang) {
    struct Case {
        const char* lc_all;
        const char* lc_time;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "en_US"},
        {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU"},
        {nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"},
        {"", "", "fr_FR.UTF-8", "fr_FR"},
        {nullptr, nullptr, "be_BY@latin", "be_BY"},
        {"C", "ru_RU.UTF-8", nullptr, "en_US"},
        {nullptr, nullptr, "POSIX", "en_US"},
        {nullptr, nullptr, "C.UTF-8", "en_US"},
    };
    for (const Case& c : cases) {
        c.lc_all ? setenv("LC_ALL", c.lc_all, 1) : unsetenv("LC_ALL");
        c.lc_time ? setenv("LC_TIME", c.lc_time, 1) : unsetenv("LC_TIME");
        c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
        EXPECT_EQ(platform::user_locale_name(), c.expected)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_time ? c.lc_time : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST_F(Locale, PictureLanguage) {
    setenv("LANG", "en_US.UTF-8", 1);
    struct Case {
        const char* picture;
        platform::SystemTime date;
        const char* expected;
    };
    const Case cases[] = {
        {"d/dd M/MM", date(2024, 3, 5), "5/05 3/03"},
        {"ddd dddd ddddd", date(2024, 12, 21), "Sat Saturday Saturday"},
        {"MMM MMMM MMMMM", date(2024, 12, 21), "Dec December December"},
        {"y yy yyy yyyy", date(2024, 12, 21), "24 24 2024 2024"},
        {"y yy yyyy", date(2005, 1, 1), "5 05 2005"},
        {"yyyy", date(5, 1, 1), "0005"},
        {"dd.MM.yyyy", date(9999, 12, 31), "31.12.9999"},
        {"'d' d 'MMMM'", date(2024, 12, 21), "d 21 MMMM"},
        {"d 'o''clock' ''", date(2024, 12, 21), "21 o'clock '"},
        {"'unclosed d", date(2024, 12, 21), "unclosed d"},
        {"[h:mm] -/.,", date(2024, 12, 21), "[h:mm] -/.,"},
        {"dddd", date(2024, 12, 22), "Sunday"},
        {"dddd", date(1, 1, 1), "Monday"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::format_date(c.picture, c.date), c.expected) << c.picture;
}

TEST_F(Locale, InvalidDatesAndEmptyPicturesGiveNothing) {
    setenv("LANG", "en_US.UTF-8", 1);
    const platform::SystemTime invalid[] = {date(2023, 2, 29), date(2024, 4, 31), date(2024, 0, 1), date(2024, 13, 1),
                                            date(2024, 1, 0),  date(0, 1, 1),     date(10000, 1, 1)};
    for (const platform::SystemTime& t : invalid)
        EXPECT_EQ(platform::format_date("dd.MM.yyyy", t), "") << t.year << "-" << t.month << "-" << t.day;
    EXPECT_EQ(platform::format_date("", date(2024, 1, 1)), "");
}

TEST_F(Locale, RussianNamesInTheAnsiCodePageWithTheGenitiveAfterADay) {
    ASSERT_EQ(platform::ansi_code_page(), "windows-1251");
    setenv("LC_TIME", "ru_RU.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    const std::pair<const char*, const char*> cases[] = {
        {"dddd", "суббота"},
        {"d MMMM yyyy", "21 декабря 2024"},
        {"MMMM yyyy", "декабрь 2024"},
        {"'d' MMMM", "d декабрь"},          // a quoted d is no day number
        {"dddd, MMMM", "суббота, декабрь"}, // nor is a weekday name
        {"dd MMM", "21 дек."},
    };
    for (const auto& [picture, utf8] : cases)
        EXPECT_EQ(platform::ansi_to_utf8(platform::format_date(picture, date(2024, 12, 21))), utf8) << picture;
    // Months whose genitive form differs in more than the ending.
    EXPECT_EQ(platform::ansi_to_utf8(platform::format_date("d MMMM", date(2024, 5, 9))), "9 мая");
    EXPECT_EQ(platform::ansi_to_utf8(platform::format_date("MMMM", date(2024, 5, 9))), "май");
}

TEST_F(Locale, ALocaleWithoutDataFallsBackToEnglish) {
    setenv("LC_ALL", "xx_YY.UTF-8", 1);
    EXPECT_EQ(platform::format_date("dddd d MMMM", date(2024, 12, 21)), "Saturday 21 December");
}

TEST_F(Locale, NamesTheCodePageCannotHoldBecomeQuestionMarks) {
    ASSERT_EQ(platform::ansi_code_page(), "windows-1251");
    setenv("LC_ALL", "el_GR.UTF-8", 1);
    const std::string text = platform::format_date("MMMM", date(2024, 12, 21));
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_not_of('?'), std::string::npos) << text;
}

} // namespace
