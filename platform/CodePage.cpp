#include "platform/CodePage.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace platform {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr open_converter(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status)) {
        if (c) ucnv_close(c);
        return nullptr;
    }
    return ConverterPtr(c);
}

// Whether the bytes of the given ASCII characters are those characters, each on its own, both
// ways. UTF-16, UTF-32 and EBCDIC fail; so do a few PC code pages, for some control characters.
bool keeps_ascii(UConverter* c, int from, int to, bool with_line_controls) {
    if (ucnv_getMinCharSize(c) != 1) return false;
    std::string ascii;
    for (int i = from; i < to; ++i) ascii.push_back(char(i));
    if (with_line_controls) ascii += "\t\n\r";
    const int32_t count = int32_t(ascii.size());
    UChar wide[256];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(c);
    const int32_t n = ucnv_toUChars(c, wide, 256, ascii.data(), count, &status);
    bool same = U_SUCCESS(status) && n == count;
    for (int32_t i = 0; same && i < count; ++i) same = wide[i] == UChar(static_cast<unsigned char>(ascii[i]));
    char back[1024];
    status = U_ZERO_ERROR;
    ucnv_reset(c);
    const int32_t m = same ? ucnv_fromUChars(c, back, int32_t(sizeof back), wide, count, &status) : 0;
    same = same && U_SUCCESS(status) && m == count && std::equal(back, back + count, ascii.begin());
    ucnv_reset(c);
    return same;
}

// The program's own texts (its messages, its date pictures, every digit and separator) are
// printable ASCII bytes, with tabs and line ends: a code page must keep those.
// An encoding with shift states (ISO-2022, HZ, UTF-7) does not: after an escape the same bytes
// stand for other characters.
bool ascii_compatible(UConverter* c) {
    switch (ucnv_getType(c)) {
    case UCNV_SBCS:
    case UCNV_MBCS:
    case UCNV_LATIN_1:
    case UCNV_US_ASCII:
    case UCNV_UTF8:
    case UCNV_CESU8: return keeps_ascii(c, 0x20, 0x7F, true);
    default: return false;
    }
}

// The closest characters for those a code page often lacks, best first; the first one the code
// page has is taken. Letters with diacritics need no row: their decomposition gives the base
// letter. Rows are for what has no decomposition (ł, ø) or a misleading one (the spacing accents
// decompose to a space and a mark).
struct Fit {
    char32_t from;
    std::u32string_view to;
};
constexpr Fit k_fits[] = {
    // Apostrophes and single quotes.
    {U'\u2018', U"'"},
    {U'\u2019', U"'"},
    {U'\u201A', U","},
    {U'\u201B', U"\u2018'"},
    {U'\u2032', U"\u2019'"},
    {U'\u2035', U"\u2018'"},
    {U'\u02B9', U"\u2019'"},
    {U'\u02BB', U"\u2018'"},
    {U'\u02BC', U"\u2019'"},
    {U'\u02BD', U"\u2018'"},
    {U'\u02C8', U"'"},
    {U'\u00B4', U"'"},
    {U'\u0060', U"'"},
    // Double quotes.
    {U'\u201C', U"\""},
    {U'\u201D', U"\""},
    {U'\u201E', U"\""},
    {U'\u201F', U"\u201C\""},
    {U'\u2033', U"\u201D\""},
    {U'\u02BA', U"\u201D\""},
    {U'\u00AB', U"\""},
    {U'\u00BB', U"\""},
    {U'\u00A8', U"\""},
    {U'\u2039', U"<"},
    {U'\u203A', U">"},
    // Dashes, minus, hyphens.
    {U'\u2010', U"-"},
    {U'\u2011', U"-"},
    {U'\u2012', U"\u2013-"},
    {U'\u2013', U"-"},
    {U'\u2014', U"\u2013-"},
    {U'\u2015', U"\u2014\u2013-"},
    {U'\u2212', U"\u2013-"},
    {U'\u00AD', U"-"},
    {U'\u00AF', U"-"},
    // Spaces of other widths.
    {U'\u00A0', U" "},
    {U'\u2000', U" "},
    {U'\u2001', U" "},
    {U'\u2002', U" "},
    {U'\u2003', U" "},
    {U'\u2004', U" "},
    {U'\u2005', U" "},
    {U'\u2006', U" "},
    {U'\u2007', U" "},
    {U'\u2008', U" "},
    {U'\u2009', U" "},
    {U'\u200A', U" "},
    {U'\u202F', U"\u00A0 "},
    {U'\u205F', U" "},
    {U'\u3000', U" "},
    // Other punctuation and signs.
    {U'\u2026', U"."},
    {U'\u2022', U"\u00B7."},
    {U'\u00B7', U"."},
    {U'\u2044', U"/"},
    {U'\u2215', U"/"},
    {U'\u2216', U"\\"},
    {U'\u2217', U"*"},
    {U'\u2223', U"|"},
    {U'\u00A6', U"|"},
    {U'\u02C6', U"^"},
    {U'\u02DC', U"~"},
    {U'\u00B8', U","},
    {U'\u00D7', U"x"},
    {U'\u00F7', U"/"},
    // Latin letters without a decomposition.
    {U'\u0141', U"L"},
    {U'\u0142', U"l"},
    {U'\u0110', U"\u00D0D"},
    {U'\u0111', U"d"},
    {U'\u00D0', U"D"},
    {U'\u00D8', U"O"},
    {U'\u00F8', U"o"},
    {U'\u0126', U"H"},
    {U'\u0127', U"h"},
    {U'\u0131', U"i"},
    {U'\u0166', U"T"},
    {U'\u0167', U"t"},
    {U'\u0192', U"f"},
    {U'\u0180', U"b"},
    {U'\u0197', U"I"},
    {U'\u01B6', U"z"},
    {U'\u01B5', U"Z"},
    {U'\u0268', U"i"},
};

} // namespace

struct CodePageConverter::State {
    std::string name;
    ConverterPtr converter; // writes '?' for what it cannot represent, reads U+FFFD for an undefined byte
    ConverterPtr probe;     // stops at what it cannot represent
    bool ascii = false;     // bytes 0 to 127 are ASCII: such text needs no conversion
    // The character written in place of each one met so far (itself when the code page has it),
    // U+0000 for none.
    mutable std::unordered_map<UChar32, UChar32> fitted;

    explicit State(std::string_view code_page) : name(code_page) {
        converter = open_converter(name);
        probe = open_converter(name);
        if (!converter || !probe) return;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
        status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
        status = U_ZERO_ERROR;
        ucnv_setSubstChars(converter.get(), "?", 1, &status);
        status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(probe.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ascii = keeps_ascii(converter.get(), 0, 0x80, false);
    }

    bool has(UChar32 c) const {
        if (U_IS_SURROGATE(c) || c == 0xFFFD) return false;
        UChar wide[2];
        int32_t n = 0;
        U16_APPEND_UNSAFE(wide, n, c);
        char bytes[8];
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(probe.get());
        const int32_t m = ucnv_fromUChars(probe.get(), bytes, int32_t(sizeof bytes), wide, n, &status);
        return U_SUCCESS(status) && m > 0;
    }

    UChar32 from_table(UChar32 c) const {
        for (const Fit& f : k_fits)
            if (UChar32(f.from) == c) {
                for (char32_t to : f.to)
                    if (has(UChar32(to))) return UChar32(to);
                return 0;
            }
        return 0;
    }

    // The character's compatibility decomposition without its marks, when that is one character
    // the code page has: "é" -> "e", "ǅ" no (two), "²" -> "2", "Ａ" -> "A". A decomposition
    // to a bare space fits only a space.
    UChar32 from_decomposition(UChar32 c) const {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
        if (U_FAILURE(status) || !nfkd) return 0;
        icu::UnicodeString d;
        if (!nfkd->getDecomposition(c, d)) return 0;
        UChar32 base = 0;
        int count = 0;
        for (int32_t i = 0; i < d.length(); i = d.moveIndex32(i, 1)) {
            const UChar32 part = d.char32At(i);
            if (U_GET_GC_MASK(part) & U_GC_M_MASK) continue;
            base = part;
            ++count;
        }
        if (count != 1) return 0;
        if (base == ' ' && !(U_GET_GC_MASK(c) & U_GC_ZS_MASK)) return 0;
        if (has(base)) return base;
        return from_table(base);
    }

    UChar32 fit(UChar32 c) const {
        const auto it = fitted.find(c);
        if (it != fitted.end()) return it->second;
        UChar32 to = has(c) ? c : from_table(c);
        if (!to) to = from_decomposition(c);
        fitted.emplace(c, to);
        return to;
    }

    std::string from_utf16(std::u16string_view utf16, Fitting fitting) const {
        std::string out;
        if (utf16.empty()) return out;
        if (!converter) {
            // Without ICU data every character past Latin-1 is '?' so text is still visible.
            for (char16_t u : utf16) out.push_back(u < 0x100 ? char(u) : '?');
            return out;
        }
        bool plain = ascii;
        for (std::size_t i = 0; plain && i < utf16.size(); ++i) plain = utf16[i] < 0x80;
        if (plain) return std::string(utf16.begin(), utf16.end());
        // Each character the code page lacks is put as its fit (or '?') before the conversion.
        std::u16string fitted_text;
        fitted_text.reserve(utf16.size());
        for (std::size_t i = 0; i < utf16.size();) {
            UChar32 c;
            U16_NEXT(utf16.data(), i, utf16.size(), c);
            if (c >= 0x80 || !ascii) {
                c = fitting == Fitting::Best ? fit(c) : has(c) ? c : 0;
                if (c == 0) c = '?';
            }
            char16_t units[2];
            int32_t n = 0;
            U16_APPEND_UNSAFE(units, n, c);
            fitted_text.append(units, std::size_t(n));
        }
        ucnv_reset(converter.get());
        out.resize(fitted_text.size() * 4 + 4);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n =
            ucnv_fromUChars(converter.get(), out.data(), int32_t(out.size()),
                            reinterpret_cast<const UChar*>(fitted_text.data()), int32_t(fitted_text.size()), &status);
        if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return {};
        out.resize(std::size_t(n));
        return out;
    }

    std::u16string to_utf16(std::string_view bytes) const {
        std::u16string out;
        if (bytes.empty()) return out;
        if (!converter) {
            // Without ICU data every byte is taken as Latin-1 so text is still visible.
            for (unsigned char b : bytes) out.push_back(char16_t(b));
            return out;
        }
        ucnv_reset(converter.get());
        out.resize(bytes.size() * 2 + 2);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                        bytes.data(), int32_t(bytes.size()), &status);
        if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return {};
        out.resize(std::size_t(n));
        return out;
    }
};

CodePageConverter::CodePageConverter(std::string_view name) : m_state(std::make_unique<State>(name)) {}
CodePageConverter::~CodePageConverter() = default;
bool CodePageConverter::valid() const { return m_state->converter != nullptr; }
std::string CodePageConverter::from_utf16(std::u16string_view utf16, Fitting fitting) const {
    return m_state->from_utf16(utf16, fitting);
}
std::u16string CodePageConverter::to_utf16(std::string_view bytes) const { return m_state->to_utf16(bytes); }

CodePageSetting code_page_setting(const char* value) {
    CodePageSetting setting{std::string(default_code_page), {}};
    if (!value || !*value) return setting;
    const std::string wanted = value;
    const ConverterPtr c = open_converter(wanted);
    if (!c)
        setting.warning = "RYX_CODEPAGE=" + wanted + " is not a code page known here; using " + setting.name;
    else if (!ascii_compatible(c.get()))
        setting.warning = "RYX_CODEPAGE=" + wanted + " is not ASCII-compatible; using " + setting.name;
    else
        setting.name = wanted;
    return setting;
}

namespace {

// One converter for the life of the program, made on first use. The GUI thread is the only
// caller, so sharing it is safe; ucnv_reset between calls keeps no state across conversions.
const CodePageConverter& program_code_page() {
    // Never destroyed, as every cache the modules' end may reach: an exit() from outside the program
    // runs that end after the destructors of statics made since start-up.
    static const CodePageConverter& c = *[] {
        const CodePageSetting setting = code_page_setting(std::getenv("RYX_CODEPAGE"));
        if (!setting.warning.empty()) std::fprintf(stderr, "gdipcalendar: %s\n", setting.warning.c_str());
        return new CodePageConverter(setting.name);
    }();
    return c;
}

void append_utf8(std::string& out, UChar32 c) {
    char buf[U8_MAX_LENGTH];
    int32_t n = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buf), n, U8_MAX_LENGTH, c, error);
    if (!error) out.append(buf, std::size_t(n));
}

} // namespace

const std::string& ansi_code_page() {
    static const std::string& name = *new std::string(code_page_setting(std::getenv("RYX_CODEPAGE")).name);
    return name;
}

std::u16string ansi_to_utf16(std::string_view ansi) { return program_code_page().to_utf16(ansi); }

std::string ansi_to_utf8(std::string_view ansi) {
    std::string out;
    bool plain = true;
    for (unsigned char b : ansi) {
        if (b >= 0x80) {
            plain = false;
            break;
        }
    }
    // Most of the program's text is ASCII, which needs no converter: the code page is ASCII-compatible.
    if (plain && program_code_page().valid()) return std::string(ansi);
    std::u16string wide = ansi_to_utf16(ansi);
    out.reserve(wide.size() * 2);
    for (std::size_t i = 0; i < wide.size();) {
        UChar32 c;
        U16_NEXT(wide.data(), i, wide.size(), c);
        if (U_IS_SURROGATE(c)) c = 0xFFFD;
        append_utf8(out, c);
    }
    return out;
}

std::string utf16_to_ansi(std::u16string_view utf16, Fitting fitting) {
    return program_code_page().from_utf16(utf16, fitting);
}

std::string utf8_to_ansi(std::string_view utf8, Fitting fitting) {
    std::u16string wide;
    wide.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    int32_t len = int32_t(utf8.size());
    for (int32_t i = 0; i < len;) {
        UChar32 c;
        U8_NEXT(s, i, len, c);
        if (c < 0) {
            wide.push_back(u'?'); // invalid sequence
            continue;
        }
        char16_t buf[2];
        int32_t n = 0;
        U16_APPEND_UNSAFE(buf, n, c);
        wide.append(buf, std::size_t(n));
    }
    return utf16_to_ansi(wide, fitting);
}

bool ansi_char_measures_alone(char c) {
    static const auto table = [] {
        std::array<bool, 256> alone{};
        for (int b = 0; b < 256; ++b) {
            const std::u16string wide = ansi_to_utf16(std::string(1, char(b)));
            UChar32 cp = 0;
            if (wide.empty() || wide.size() > 2) continue;
            std::size_t i = 0;
            U16_NEXT(wide.data(), i, wide.size(), cp);
            if (i != wide.size() || cp == 0) continue;
            const std::int8_t type = u_charType(cp);
            const std::int32_t joining = u_getIntPropertyValue(cp, UCHAR_JOINING_TYPE);
            alone[b] = type != U_FORMAT_CHAR && type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK &&
                       type != U_COMBINING_SPACING_MARK && (joining == U_JT_NON_JOINING || joining == U_JT_TRANSPARENT);
        }
        return alone;
    }();
    return table[static_cast<unsigned char>(c)];
}

} // namespace platform
