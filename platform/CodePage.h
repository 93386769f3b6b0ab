#pragma once
// The system's ANSI code page. Text inside the program is 8-bit in this code page; it is
// converted at the drawing, clipboard and message-box boundaries only.
//
// The code page is Windows-1251 unless the environment variable RYX_CODEPAGE names another
// ICU converter ("windows-1252", "cp1251", ...) whose bytes 0 to 127 are ASCII. Any other value
// falls back to Windows-1251, with a one-line warning on standard error.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view default_code_page = "windows-1251";

// The code page a value of RYX_CODEPAGE stands for: the value itself when it names an
// ASCII-compatible converter, else the default, with warning saying why (in words for a person,
// without the program's name). Null or empty: the default, no warning.
struct CodePageSetting {
    std::string name;
    std::string warning;
};
CodePageSetting code_page_setting(const char* value);

// The code page in force, e.g. "windows-1251".
const std::string& ansi_code_page();

// Every byte maps to a character; bytes the code page leaves undefined become U+FFFD.
std::string ansi_to_utf8(std::string_view ansi);
std::u16string ansi_to_utf16(std::string_view ansi);

// How a character the code page lacks is written.
enum class Fitting {
    // As its closest fit, as Windows' conversion does by default: a letter with diacritics as
    // its base letter ("é" in Windows-1251 as "e"), a typographic quote, apostrophe, dash or space
    // as the nearest one the code page has (down to ASCII), a compatibility form ("²", full-width
    // "Ａ") as its plain one; '?' where there is no fit (CJK in an 8-bit code page).
    Best,
    // As '?'.
    None,
};

// Invalid UTF-8 and lone surrogates become '?'. The clipboard's text and the locale's names
// come in with the best fit; typed characters with none (a composed letter the code page lacks
// is a '?' the user sees).
std::string utf8_to_ansi(std::string_view utf8, Fitting fitting = Fitting::Best);
std::string utf16_to_ansi(std::u16string_view utf16, Fitting fitting = Fitting::Best);

// One code page by name, for converting text to it apart from the program's own (tests, tools).
class CodePageConverter {
public:
    explicit CodePageConverter(std::string_view name); // a name code_page_setting accepts
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    bool valid() const;
    std::string from_utf16(std::u16string_view utf16, Fitting fitting = Fitting::Best) const; // as utf16_to_ansi
    std::u16string to_utf16(std::string_view bytes) const;                                    // as ansi_to_utf16

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// Whether the byte's character is drawn the same whatever stands beside it, so that the width
// of a string of such characters is the sum of their widths: not NUL (which ends the drawn
// text), not a format character (the soft hyphen shows only at a line's end), not a combining
// mark, not a letter that joins its neighbours (Arabic).
bool ansi_char_measures_alone(char c);

} // namespace platform
