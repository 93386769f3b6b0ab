#pragma once
// Case mapping of 8-bit text in the ANSI code page (platform/CodePage.h), as CharLowerA and
// CharUpperBuffA do it: one byte at a time, by the simple Unicode case mapping of the character
// the byte stands for. A byte whose other case the code page cannot hold stays as it is, so the
// text keeps its length (ß and µ in Windows-1252, µ in Windows-1251, where Ё/ё and every other
// Cyrillic letter have both cases).

#include <cstddef>
#include <string>

namespace platform {

char to_lower_char(char c);
char to_upper_char(char c);

// CharLowerA / CharUpperA on a whole string, in place. They take a zero-terminated string, so
// they stop at the first zero byte; the Buff forms below do not.
void char_lower(std::string& text);
void char_upper(std::string& text);

// CharLowerBuffA / CharUpperBuffA: the first `length` bytes of `buffer`, in place (no stop at a
// zero byte). Returns the number of bytes processed; a null buffer processes none.
std::size_t char_lower_buff(char* buffer, std::size_t length);
std::size_t char_upper_buff(char* buffer, std::size_t length);

} // namespace platform
