// Text into an 8-bit code page: what it lacks becomes its closest fit, as Windows' conversion
// writes it, and '?' only where there is none; and the settings RYX_CODEPAGE and RYX_DPI.

#include "platform/CodePage.h"
#include "platform/DC.h"
#include "platform/LocalTime.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using platform::CodePageConverter;

TEST(CodePageFit, AsciiComesThroughAsItIsInEveryCodePageAccepted) {
    std::u16string ascii;
    std::string bytes;
    for (int c = 1; c < 128; ++c) {
        ascii.push_back(char16_t(c));
        bytes.push_back(char(c));
    }
    for (const char* name : {"windows-1251", "windows-1252", "iso-8859-1", "iso-8859-15", "koi8-r", "utf-8"}) {
        const CodePageConverter cp(name);
        ASSERT_TRUE(cp.valid()) << name;
        EXPECT_EQ(cp.from_utf16(ascii), bytes) << name;
        EXPECT_EQ(cp.to_utf16(bytes), ascii) << name;
    }
}

TEST(CodePageFit, WhatTheCodePageLacksBecomesItsClosestCharacter) {
    const struct {
        const char* code_page;
        std::u16string text;
        std::string bytes;
    } cases[] = {
        // Letters with diacritics lose them; letters the code page has stay.
        {"windows-1251", u"café ñ", "cafe n"},
        {"windows-1251", u"Ångström naïve Łódź Øre đ", "Angstrom naive Lodz Ore d"},
        {"windows-1251", u"Жук é", "\xC6\xF3\xEA e"},
        {"windows-1252", u"café ñ Łódź",
         "caf\xE9 \xF1 L\xF3"
         "dz"},
        // Quotes and apostrophes: the code page's own typographic ones where it has them, else ASCII.
        {"windows-1251", u"‘a’ “b” „c“ ʼ", "\x91\x61\x92 \x93\x62\x94 \x84\x63\x93 \x92"},
        {"iso-8859-1", u"‘a’ “b” „c“ ʼ ′ ″", "'a' \"b\" \"c\" ' ' \""},
        {"iso-8859-1", u"‚x‛ «y» ‹z›", ",x' \xABy\xBB <z>"},
        // Dashes, spaces, dots.
        {"iso-8859-1", u"a–b—c−d\u2009e\u3000f…g•h", "a-b-c-d e f.g\xB7h"},
        {"windows-1251", u"a–b—c−d\u2009e",
         "a\x96"
         "b\x97"
         "c\x96"
         "d e"},
        // Compatibility forms: superscripts, full-width letters, ligature-free letters.
        {"windows-1251", u"m² ＡＢ ①", "m2 AB 1"},
        // No fit: CJK, Hangul, emoji, and an accent that would decompose to a bare space.
        {"windows-1251", u"中文 한 \U0001F600 ˘", "?? ? ? ?"},
        {"windows-1252", u"Жук Ωμέγα", "??? ?????"},
        // Lone surrogates are no characters.
        {"windows-1251", std::u16string(u"a") + char16_t(0xD800) + u"b", "a?b"},
    };
    for (const auto& c : cases) {
        const CodePageConverter cp(c.code_page);
        EXPECT_EQ(cp.from_utf16(c.text), c.bytes) << c.code_page << ": " << c.bytes;
    }
}

TEST(CodePageFit, TheProgramsCodePageFitsTheClipboardButNotTypedCharacters) {
    ASSERT_EQ(platform::ansi_code_page(), "windows-1251");
    EXPECT_EQ(platform::utf8_to_ansi("café ñ"), "cafe n");
    EXPECT_EQ(platform::utf8_to_ansi("é", platform::Fitting::None), "?");
    EXPECT_EQ(platform::utf8_to_ansi("Жé\xFF", platform::Fitting::None), "\xC6??");
    EXPECT_EQ(platform::utf16_to_ansi(u"пʼять"), "\xEF\x92\xFF\xF2\xFC");
}

// In a process of its own: ICU takes its default locale from the environment once, and other
// tests expect their own there.
TEST(CodePageFitDeathTest, AUkrainianWeekdayKeepsItsApostrophe) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("LC_ALL", "uk_UA.UTF-8", 1);
            platform::SystemTime friday{};
            friday.year = 2024;
            friday.month = 12;
            friday.day = 20;
            std::fprintf(stderr, "[%s] in %s\n", platform::ansi_to_utf8(platform::format_date("dddd", friday)).c_str(),
                         platform::ansi_code_page().c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "\\[п’ятниця\\] in windows-1251");
}

TEST(Settings, CodePagesThatAreNotAsciiCompatibleOrUnknownFallBackToWindows1251) {
    const struct {
        const char* value;
        const char* name;
        const char* warning; // a part of it; null for none
    } cases[] = {
        {nullptr, "windows-1251", nullptr},
        {"", "windows-1251", nullptr},
        {"windows-1252", "windows-1252", nullptr},
        {"cp1251", "cp1251", nullptr},
        {"koi8-r", "koi8-r", nullptr},
        {"UTF-16", "windows-1251", "RYX_CODEPAGE=UTF-16 is not ASCII-compatible; using windows-1251"},
        {"UTF-32LE", "windows-1251", "not ASCII-compatible"},
        {"ibm-037", "windows-1251", "not ASCII-compatible"}, // EBCDIC
        {"UTF-7", "windows-1251", "not ASCII-compatible"},
        {"ISO-2022-JP", "windows-1251", "not ASCII-compatible"},
        {"no-such-page", "windows-1251", "RYX_CODEPAGE=no-such-page is not a code page known here"},
    };
    for (const auto& c : cases) {
        const platform::CodePageSetting s = platform::code_page_setting(c.value);
        const std::string shown = c.value ? c.value : "(unset)";
        EXPECT_EQ(s.name, c.name) << shown;
        if (c.warning) {
            EXPECT_NE(s.warning.find(c.warning), std::string::npos) << shown << ": " << s.warning;
            EXPECT_EQ(s.warning.find('\n'), std::string::npos) << shown;
        } else {
            EXPECT_EQ(s.warning, "") << shown;
        }
    }
}

TEST(Settings, ResolutionsOutside48To480FallBackTo96) {
    const struct {
        const char* value;
        int dpi;
        const char* warning;
    } cases[] = {
        {nullptr, 96, nullptr},
        {"", 96, nullptr},
        {"48", 48, nullptr},
        {"120", 120, nullptr},
        {"480", 480, nullptr},
        {"47", 96, "RYX_DPI=47 is outside 48 to 480; using 96"},
        {"481", 96, "outside 48 to 480"},
        {"1", 96, "outside"},
        {"1000", 96, "outside"},
        {"-96", 96, "outside"},
        {"0", 96, "outside"},
        {"99999999999999999999", 96, "not a whole number"},
        {"96dpi", 96, "RYX_DPI=96dpi is not a whole number; using 96"},
        {"1.5", 96, "not a whole number"},
        {"abc", 96, "not a whole number"},
    };
    for (const auto& c : cases) {
        const platform::DpiSetting s = platform::dpi_setting(c.value);
        const std::string shown = c.value ? c.value : "(unset)";
        EXPECT_EQ(s.dpi, c.dpi) << shown;
        if (c.warning)
            EXPECT_NE(s.warning.find(c.warning), std::string::npos) << shown << ": " << s.warning;
        else
            EXPECT_EQ(s.warning, "") << shown;
    }
}

} // namespace
