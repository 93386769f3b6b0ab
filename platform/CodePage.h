#pragma once
// The system's ANSI code page. Text inside the program is 8-bit in this code page; it is
// converted at the drawing, clipboard and message-box boundaries only.
//
// The code page is Windows-1251 unless the environment variable RYX_CODEPAGE names another
// ICU converter ("windows-1252", "cp1251", ...). An unknown name falls back to Windows-1251.

#include <string>
#include <string_view>

namespace platform {

// The converter name in force, e.g. "windows-1251".
const std::string& ansi_code_page();

// Every byte maps to a character; bytes the code page leaves undefined become U+FFFD.
std::string ansi_to_utf8(std::string_view ansi);
std::u16string ansi_to_utf16(std::string_view ansi);

// Characters the code page cannot represent become '?'. Invalid UTF-8 becomes '?' too.
std::string utf8_to_ansi(std::string_view utf8);
std::string utf16_to_ansi(std::u16string_view utf16);

// Whether the byte's character is drawn the same whatever stands beside it, so that the width
// of a string of such characters is the sum of their widths: not NUL (which ends the drawn
// text), not a format character (the soft hyphen shows only at a line's end), not a combining
// mark, not a letter that joins its neighbours (Arabic).
bool ansi_char_measures_alone(char c);

} // namespace platform
