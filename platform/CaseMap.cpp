#include "platform/CaseMap.h"

#include "platform/CodePage.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {

namespace {

using Table = std::array<char, 256>;

// The byte for a character, when the code page holds exactly that character.
bool byte_for(char16_t ch, char& out) {
    const std::string bytes = utf16_to_ansi(std::u16string(1, ch));
    if (bytes.size() != 1) return false;
    // The converter writes '?' for what it cannot represent, and may map look-alikes on a
    // best-fit basis: only a byte that converts back to the same character counts.
    const std::u16string back = ansi_to_utf16(bytes);
    if (back.size() != 1 || back[0] != ch) return false;
    out = bytes[0];
    return true;
}

struct Tables {
    Table lower;
    Table upper;

    Tables() {
        for (int b = 0; b < 256; ++b) {
            lower[b] = upper[b] = static_cast<char>(b);
            const std::u16string wide = ansi_to_utf16(std::string(1, static_cast<char>(b)));
            if (wide.size() != 1 || wide[0] == 0xFFFD) continue;
            const UChar32 ch = wide[0];
            const UChar32 lo = u_tolower(ch);
            const UChar32 up = u_toupper(ch);
            if (lo != ch && lo <= 0xFFFF) byte_for(static_cast<char16_t>(lo), lower[b]);
            if (up != ch && up <= 0xFFFF) byte_for(static_cast<char16_t>(up), upper[b]);
        }
    }
};

// The code page is chosen once for the life of the program, so one pair of tables serves.
const Tables& tables() {
    static const Tables t;
    return t;
}

std::size_t map_buffer(char* buffer, std::size_t length, const Table& table) {
    if (buffer == nullptr) return 0;
    for (std::size_t i = 0; i < length; ++i) buffer[i] = table[static_cast<std::uint8_t>(buffer[i])];
    return length;
}

std::size_t zero_terminated_length(const std::string& text) { return std::min(text.find('\0'), text.size()); }

} // namespace

char to_lower_char(char c) { return tables().lower[static_cast<std::uint8_t>(c)]; }
char to_upper_char(char c) { return tables().upper[static_cast<std::uint8_t>(c)]; }

void char_lower(std::string& text) { map_buffer(text.data(), zero_terminated_length(text), tables().lower); }
void char_upper(std::string& text) { map_buffer(text.data(), zero_terminated_length(text), tables().upper); }

std::size_t char_lower_buff(char* buffer, std::size_t length) { return map_buffer(buffer, length, tables().lower); }
std::size_t char_upper_buff(char* buffer, std::size_t length) { return map_buffer(buffer, length, tables().upper); }

} // namespace platform
