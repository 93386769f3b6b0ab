// Conversions, setters, fonts and the tokenizer.

#include "runtime/Share.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TData text(const char* s) {
    TData d;
    SetString(d, s);
    return d;
}

TData real(double v) {
    TData d;
    d.DataType = dtReal;
    d.RealData = v;
    return d;
}

TData integer(std::int32_t v) {
    TData d;
    SetInteger(d, v);
    return d;
}

TData typed(std::uint8_t type) {
    TData d;
    d.DataType = type;
    d.IntData = 5;
    d.StrData = "5";
    d.RealData = 5;
    return d;
}

TEST(ShareConvert, ToInteger) {
    struct Case {
        TData data;
        std::int32_t expected;
    };
    const Case cases[] = {
        {integer(-17), -17},
        {text("-0012x"), -12},
        {text("+7"), 7},
        {text("12abc"), 12},
        {text("2147483648"), -2147483647 - 1},
        {text("4294967297"), 1}, // wraps around
        {text(""), 0},
        {text(" 5"), 0},
        {text("x"), 0},
        {text("-"), 0},
        {text("+-3"), 0},
        {real(-2.5), -2},
        {real(2.5), 2},
        {real(3.5), 4},
        {real(-3.5), -4},
        {real(0.49999999999999994), 0},
        {real(-0.49999999999999994), 0},
        {real(-0.5), 0},
        {real(-1.5), -2},
        {real(-1e-300), 0},
        {real(2.6), 3},
        {real(-2.6), -3},
        {real(4294967296.0 + 7), 7}, // the low 32 bits of the rounded value
        {real(2147483648.0), -2147483647 - 1},
        {real(1e30), static_cast<std::int32_t>(std::fmod(1e30, 4294967296.0))},
        {real(std::numeric_limits<double>::quiet_NaN()), 0},
        {real(std::numeric_limits<double>::infinity()), 0},
        {typed(dtNull), 0},
        {typed(dtNoLink), 0},
        {typed(dtInteger | dtRedirect), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.data) + " type " + std::to_string(c.data.DataType));
        EXPECT_EQ(ToInteger(c.data), c.expected);
    }
}

TEST(ShareConvert, ToString) {
    struct Case {
        TData data;
        const char* expected;
    };
    const Case cases[] = {
        {integer(0), "0"},
        {integer(-2147483647 - 1), "-2147483648"},
        {integer(305), "305"},
        {text("Текст"), "Текст"},
        {real(1.5), "1.5"},
        {real(100.0), "100"},
        {real(0.001), "0.001"},
        {real(1e20), "100000000000000000000"},
        {real(0.0), "0"},
        {real(-0.0), "0"},
        {real(-0.25), "-0.25"},
        {real(0.1 + 0.2), "0.3"}, // 15 digits hide the binary error
        {real(1.0 / 3.0), "0.333333333333333"},
        {real(2.0 / 3.0), "0.666666666666667"},
        {real(123456789012345678.0), "123456789012346000"},
        {real(100000000000000.5), "100000000000000"}, // a tie at the fifteenth digit goes to even
        {real(100000000000001.5), "100000000000002"},
        {real(999999999999999.9), "1000000000000000"},
        {real(1.5e-7), "0.00000015"},
        {real(-1e-20), "-0.00000000000000000001"},
        {typed(dtNull), ""},
        {typed(dtNoLink), ""},
        {typed(dtString | dtRedirect), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ToString(c.data), c.expected);
    }
    EXPECT_EQ(RealToString(1e300).size(), 301u);
    EXPECT_EQ(RealToString(-std::numeric_limits<double>::denorm_min()).substr(0, 8), "-0.00000");
}

TEST(ShareConvert, SettersChangeOnlyTheirFieldsAndCutLinksAndChains) {
    TEventLink link;
    TData next;
    TData d;
    d.IntData = 9;
    d.StrData = "s";
    d.RealData = 1.25;
    auto attach = [&] {
        d.RedirectLink = &link;
        d.NextData = &next;
    };

    attach();
    SetNull(d);
    EXPECT_EQ(d.DataType, dtNull);
    EXPECT_EQ(d.IntData, 9);
    EXPECT_EQ(d.StrData, "s");
    EXPECT_EQ(d.RealData, 1.25);
    EXPECT_EQ(d.RedirectLink, nullptr);
    EXPECT_EQ(d.NextData, nullptr);

    attach();
    SetInteger(d, 4);
    EXPECT_TRUE(IsInteger(d));
    EXPECT_EQ(d.IntData, 4);
    EXPECT_EQ(d.StrData, "s");
    EXPECT_EQ(d.RealData, 1.25);
    EXPECT_EQ(d.NextData, nullptr);

    attach();
    SetString(d, "t");
    EXPECT_FALSE(IsInteger(d));
    EXPECT_EQ(d.IntData, 4);
    EXPECT_EQ(d.StrData, "t");
    EXPECT_EQ(d.RedirectLink, nullptr);

    int object = 0;
    attach();
    SetObject(d, &object);
    EXPECT_TRUE(IsInteger(d));
    EXPECT_EQ(d.ObjData, &object);
    EXPECT_EQ(d.StrData, "t") << "the object's name stays";
    EXPECT_EQ(d.NextData, nullptr);

    TData fresh;
    EXPECT_EQ(fresh.DataType, dtNull);
    EXPECT_EQ(fresh.IntData, 0);
    EXPECT_TRUE(fresh.StrData.empty());
    EXPECT_EQ(fresh.RealData, 0.0);
    EXPECT_EQ(fresh.ObjData, nullptr);
}

TEST(ShareText, GetToken) {
    struct Case {
        const char* text;
        const char* tokens[3]; // three calls in a row
        const char* rest;
    };
    const Case cases[] = {
        {"a,b", {"a", "b", "b"}, "b"}, {"a,", {"a", "", ""}, ""},     {",x", {"", "x", "x"}, "x"},
        {"", {"", "", ""}, ""},        {"a,,b", {"a", "", "b"}, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string t = c.text;
        for (const char* token : c.tokens) EXPECT_EQ(GetToken(t, ','), token);
        EXPECT_EQ(t, c.rest);
    }
}

TEST(ShareFont, PointsToPixelsAtTheScreenResolution) {
    ASSERT_EQ(platform::screen_dpi(), 96) << "these figures are for 96 pixels per inch";
    const std::pair<int, int> cases[] = {{7, -9}, {8, -11}, {9, -12}, {10, -13}, {12, -16}, {0, 0}, {255, -340}};
    for (auto [points, pixels] : cases) EXPECT_EQ(PointsToPixels(points), pixels) << points << " pt";

    EXPECT_EQ(PointsToPixelsAt(9, 120), -15);
    EXPECT_EQ(PointsToPixelsAt(12, 0), 0) << "no resolution: no height";
}

TEST(ShareFont, ApplyFontStyle) {
    struct Case {
        int weight;
        std::uint8_t style;
        int expected_weight;
    };
    const Case cases[] = {
        {400, fsBold, 700}, {900, fsBold, 900}, {400, 0, 400}, {700, 0, 0},
        {800, 0, 0},        {0, fsBold, 700},   {600, 0, 600},
    };
    for (const Case& c : cases) {
        platform::LogFont f;
        f.weight = c.weight;
        ApplyFontStyle(f, c.style);
        EXPECT_EQ(f.weight, c.expected_weight) << c.weight << " style " << int(c.style);
    }
    platform::LogFont f;
    ApplyFontStyle(f, fsItalic | fsStrikeOut);
    EXPECT_TRUE(f.italic);
    EXPECT_FALSE(f.underline);
    EXPECT_TRUE(f.strike_out);
    ApplyFontStyle(f, fsUnderline);
    EXPECT_FALSE(f.italic);
    EXPECT_TRUE(f.underline);
    EXPECT_FALSE(f.strike_out);
}

TEST(ShareFont, MakeFontRecKeepsTheFieldsInOrder) {
    const TFontRec r = MakeFontRec("Arial", 8, fsBold | fsItalic, 0xFF00000F, 204);
    EXPECT_EQ(r.Name, "Arial");
    EXPECT_EQ(r.Size, 8);
    EXPECT_EQ(r.Style, fsBold | fsItalic);
    EXPECT_EQ(r.Color, 0xFF00000Fu);
    EXPECT_EQ(r.CharSet, 204);
}

} // namespace
