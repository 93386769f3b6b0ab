// Conversions of values and the font helpers of Share.

#include "runtime/Share.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Nearest integer, halves to the even neighbour, whatever the FPU rounding mode.
double round_half_even(double x) {
    const double f = std::floor(x);
    // Exact for x >= 0 and x <= -0.5; in between, where the answer is 0 anyway, a rounded diff
    // still lands on the right side or on the tie that goes to 0.
    const double diff = x - f;
    if (diff > 0.5) return f + 1.0;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

std::int32_t low_32_bits(double integral) {
    if (std::fabs(integral) < 9.2e18)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(integral)));
    // Beyond 64 bits: the remainder modulo 2^32 is exact and has the same low bits.
    const double rem = std::fmod(integral, 4294967296.0);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(rem)));
}

std::int32_t parse_integer(const std::string& s) {
    std::size_t i = 0;
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        i = 1;
    }
    std::uint32_t acc = 0; // wraps around like the 32-bit accumulator it stands for
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) acc = acc * 10u + static_cast<std::uint32_t>(s[i] - '0');
    if (negative) acc = 0u - acc;
    return static_cast<std::int32_t>(acc);
}

} // namespace

std::int32_t ToInteger(const TData& data) {
    switch (data.DataType) {
    case dtInteger: return data.IntData;
    case dtString: return parse_integer(data.StrData);
    case dtReal:
        if (!std::isfinite(data.RealData)) return 0;
        return low_32_bits(round_half_even(data.RealData));
    default: return 0;
    }
}

std::string RealToString(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0.0) return "0";

    // d.dddddddddddddde±x: fifteen significant digits, correctly rounded (halves to even).
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    const std::string_view exp_text = sci.substr(e_pos + 1);
    std::from_chars(exp_text.data() + (exp_text[0] == '+' ? 1 : 0), exp_text.data() + exp_text.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    const int int_digits = exponent + 1; // digits before the decimal point
    const int n = static_cast<int>(digits.size());
    if (int_digits <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-int_digits), '0');
        out += digits;
    } else if (int_digits >= n) {
        out += digits;
        out.append(static_cast<std::size_t>(int_digits - n), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(int_digits));
        out += '.';
        out.append(digits, static_cast<std::size_t>(int_digits));
    }
    return out;
}

std::string ToString(const TData& data) {
    switch (data.DataType) {
    case dtInteger: return std::to_string(data.IntData);
    case dtString: return data.StrData;
    case dtReal: return RealToString(data.RealData);
    default: return {};
    }
}

// ---- Fonts -------------------------------------------------------------------------------------

TFontRec MakeFontRec(std::string_view name, std::uint8_t size, std::uint8_t style, std::uint32_t color,
                     std::uint8_t charSet) {
    TFontRec rec;
    rec.Name.assign(name);
    rec.Size = size;
    rec.Style = style;
    rec.Color = color;
    rec.CharSet = charSet;
    return rec;
}

void ApplyFontStyle(platform::LogFont& font, std::uint8_t style) {
    if (style & fsBold) {
        if (font.weight < 700) font.weight = 700;
    } else if (font.weight >= 700) {
        font.weight = 0;
    }
    font.italic = (style & fsItalic) != 0;
    font.underline = (style & fsUnderline) != 0;
    font.strike_out = (style & fsStrikeOut) != 0;
}

namespace {
std::int32_t g_screen_resolution = 0; // read on first use; a 0 answer is asked for again
}

std::int32_t PointsToPixelsAt(std::int32_t points, std::int32_t resolution) {
    const std::int64_t scaled = static_cast<std::int64_t>(points) * resolution + 36;
    return static_cast<std::int32_t>(scaled / -72);
}

std::int32_t PointsToPixels(std::int32_t points) {
    if (g_screen_resolution == 0) g_screen_resolution = platform::screen_dpi();
    return PointsToPixelsAt(points, g_screen_resolution);
}
