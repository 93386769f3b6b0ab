#include "platform/CodePage.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

constexpr const char* kDefaultCodePage = "windows-1251";

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr open_converter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name, &status);
    if (U_FAILURE(status)) {
        if (c) ucnv_close(c);
        return nullptr;
    }
    return ConverterPtr(c);
}

// One converter for the life of the program, opened on first use. The GUI thread is the only
// caller, so sharing it is safe; ucnv_reset between calls keeps no state across conversions.
struct CodePageState {
    std::string name;
    ConverterPtr converter;
    bool ascii_compatible = false; // bytes 0..127 are ASCII: such text needs no conversion

    CodePageState() {
        const char* wanted = std::getenv("RYX_CODEPAGE");
        if (wanted && *wanted) {
            converter = open_converter(wanted);
            if (converter) name = wanted;
        }
        if (!converter) {
            converter = open_converter(kDefaultCodePage);
            name = kDefaultCodePage;
        }
        if (!converter) return;
        // A byte the code page leaves undefined becomes U+FFFD; a character it cannot
        // represent becomes '?'.
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
        status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
        status = U_ZERO_ERROR;
        ucnv_setSubstChars(converter.get(), "?", 1, &status);

        char ascii[128];
        for (int i = 0; i < 128; ++i) ascii[i] = char(i);
        UChar wide[256];
        status = U_ZERO_ERROR;
        int32_t n = ucnv_toUChars(converter.get(), wide, 256, ascii, 128, &status);
        ascii_compatible = U_SUCCESS(status) && n == 128;
        for (int i = 0; ascii_compatible && i < 128; ++i) ascii_compatible = wide[i] == UChar(i);
        ucnv_reset(converter.get());
    }
};

CodePageState& state() {
    // Never destroyed, as every cache the modules' end may reach: an exit() from outside the program
    // runs that end after the destructors of statics made since start-up.
    static CodePageState& s = *new CodePageState;
    return s;
}

void append_utf8(std::string& out, UChar32 c) {
    char buf[U8_MAX_LENGTH];
    int32_t n = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buf), n, U8_MAX_LENGTH, c, error);
    if (!error) out.append(buf, std::size_t(n));
}

} // namespace

const std::string& ansi_code_page() { return state().name; }

std::u16string ansi_to_utf16(std::string_view ansi) {
    std::u16string out;
    if (ansi.empty()) return out;
    UConverter* c = state().converter.get();
    if (!c) {
        // Without ICU data every byte is taken as Latin-1 so text is still visible.
        for (unsigned char b : ansi) out.push_back(char16_t(b));
        return out;
    }
    ucnv_reset(c);
    out.resize(ansi.size() * 2 + 2);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), ansi.data(),
                              int32_t(ansi.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return {};
    out.resize(std::size_t(n));
    return out;
}

std::string ansi_to_utf8(std::string_view ansi) {
    std::string out;
    bool plain = true;
    for (unsigned char b : ansi) {
        if (b >= 0x80) {
            plain = false;
            break;
        }
    }
    // Most of the program's text is ASCII, which needs no converter in the usual code pages.
    if (plain && state().ascii_compatible) return std::string(ansi);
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

std::string utf16_to_ansi(std::u16string_view utf16) {
    std::string out;
    if (utf16.empty()) return out;
    UConverter* c = state().converter.get();
    if (!c) {
        for (char16_t u : utf16) out.push_back(u < 0x100 ? char(u) : '?');
        return out;
    }
    ucnv_reset(c);
    out.resize(utf16.size() * 4 + 4);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(c, out.data(), int32_t(out.size()), reinterpret_cast<const UChar*>(utf16.data()),
                                int32_t(utf16.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return {};
    out.resize(std::size_t(n));
    return out;
}

std::string utf8_to_ansi(std::string_view utf8) {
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
    return utf16_to_ansi(wide);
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
