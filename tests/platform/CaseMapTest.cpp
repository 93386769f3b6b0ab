// Case mapping of ANSI text (Windows-1251, the default code page of the tests).

#include "platform/CaseMap.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each byte value below is a Windows-1251 one, so every test of the fixture first needs that code
// page to be in force. The ASSERT in SetUp is fatal: under another code page gtest skips the test
// body instead of reporting a mismatch for letter after letter.
class CaseMap : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(platform::ansi_code_page(), "windows-1251"); }
};

// Builds the complete list of letter pairs, checks each in both directions, then uses the same
// list to decide which bytes must stay as they are. A letter already in the wanted case must also
// come back unchanged.
TEST_F(CaseMap, EveryLetterOfTheCodePageHasItsPair) {
    struct Pair {
        unsigned upper, lower;
    };
    std::vector<Pair> pairs;
    for (unsigned c = 'A'; c <= 'Z'; ++c) pairs.push_back({c, c + 32});
    // In this block too the small letter is 32 above the capital: 0xC0 pairs with 0xE0 and 0xDF
    // with 0xFF. The letters in the next table follow no single offset, so they are listed by
    // hand.
    for (unsigned c = 0xC0; c <= 0xDF; ++c) // А..Я and а..я
        pairs.push_back({c, c + 32});
    // Ё/ё, Ђ/ђ, Ѓ/ѓ, Љ/љ, Њ/њ, Ќ/ќ, Ћ/ћ, Џ/џ, Ў/ў, Ј/ј, Ґ/ґ, І/і, Є/є, Ї/ї, Ѕ/ѕ
    const Pair others[] = {{0xA8, 0xB8}, {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C},
                           {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC},
                           {0xA5, 0xB4}, {0xB2, 0xB3}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xBD, 0xBE}};
    pairs.insert(pairs.end(), std::begin(others), std::end(others));

    // Marks both halves of each pair. The 26 + 32 + 15 pairs cover 146 byte values, which leaves
    // 110 for the last loop.
    std::vector<bool> is_letter(256, false);
    for (const Pair& p : pairs) {
        const char up = static_cast<char>(p.upper), lo = static_cast<char>(p.lower);
        EXPECT_EQ(platform::to_lower_char(up), lo) << std::hex << p.upper;
        EXPECT_EQ(platform::to_upper_char(lo), up) << std::hex << p.lower;
        EXPECT_EQ(platform::to_lower_char(lo), lo);
        EXPECT_EQ(platform::to_upper_char(up), up);
        is_letter[p.upper] = is_letter[p.lower] = true;
    }
    // Everything else (digits, punctuation, signs, the undefined byte 0x98) stays.
    for (unsigned b = 0; b < 256; ++b) {
        if (is_letter[b]) continue;
        const char c = static_cast<char>(b);
        EXPECT_EQ(platform::to_lower_char(c), c) << std::hex << b;
        EXPECT_EQ(platform::to_upper_char(c), c) << std::hex << b;
    }
}

TEST_F(CaseMap, StringsAndBuffers) {
    std::string s = platform::utf8_to_ansi("ЁЖИК Hedgehog 42");
    platform::char_lower(s);
    EXPECT_EQ(s, platform::utf8_to_ansi("ёжик hedgehog 42"));
    platform::char_upper(s);
    EXPECT_EQ(s, platform::utf8_to_ansi("ЁЖИК HEDGEHOG 42"));

    // The explicit length keeps the bytes behind the zero; built from the bare literal the string
    // would end at "ab".
    std::string with_zero("ab\0cd", 5);
    platform::char_upper(with_zero);
    EXPECT_EQ(with_zero, std::string("AB\0cd", 5)) << "a string ends at its first zero byte";
    platform::char_lower(with_zero);
    EXPECT_EQ(with_zero, std::string("ab\0cd", 5));
    EXPECT_EQ(platform::char_upper_buff(with_zero.data(), with_zero.size()), 5u);
    EXPECT_EQ(with_zero, std::string("AB\0CD", 5)) << "a buffer does not stop at a zero byte";
    // Only the first of the five characters is inside the given count, so "B" keeps its case.
    EXPECT_EQ(platform::char_lower_buff(with_zero.data(), 1), 1u);
    EXPECT_EQ(with_zero, std::string("aB\0CD", 5));
    EXPECT_EQ(platform::char_upper_buff(nullptr, 3), 0u);
}

} // namespace
