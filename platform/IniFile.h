#pragma once
// INI files in the Windows private-profile format: "[Section]" lines, then "key=value" lines.
//
// Lookup follows GetPrivateProfileString: section and key names are compared without regard to
// ASCII case and to surrounding blanks, the first matching section and key win, a value loses
// its surrounding blanks and one pair of matching quotes. Lines starting with ';' are comments.
// Editing follows WritePrivateProfileString: a changed value is replaced on its own line, a new
// key goes after the last entry of its section, a new section goes at the end of the file, and
// every other line (comments, blank lines, unknown text) is kept byte for byte.
//
// A missing or unreadable file reads as an empty one. Saving replaces the file atomically
// (platform/AtomicFile.h), so a crash while saving leaves the old file or the new one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
public:
    IniFile() = default;

    // Parses text; never fails (every line is something: section, entry, comment or other).
    static IniFile parse(std::string_view text);
    // A missing, unreadable or oversized file gives an empty IniFile.
    static IniFile load(const std::filesystem::path& path);
    // For a change to be saved back: a missing file gives an empty IniFile, but a file that
    // exists and cannot be read gives nothing, so that saving never replaces what it could
    // not read.
    static std::optional<IniFile> load_for_update(const std::filesystem::path& path);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool has_section(std::string_view section) const;

    // Refuses (returns false, changes nothing) text that cannot be stored: a line break
    // anywhere, '=' in the key, ']' in the section, an empty key or one that reads as a comment
    // or section header.
    bool set_value(std::string_view section, std::string_view key, std::string_view value);
    void remove_key(std::string_view section, std::string_view key);
    void remove_section(std::string_view section);

    std::string text() const;
    bool save(const std::filesystem::path& path) const;

private:
    struct Line {
        std::string text;   // without its line ending
        std::string ending; // "\r\n", "\n", or for the last line "\r" or ""
    };

    std::optional<std::size_t> find_section(std::string_view section) const;
    // The index past the section's last line (the next section header or the end).
    std::size_t section_end(std::size_t header) const;
    std::optional<std::size_t> find_key(std::size_t header, std::string_view key) const;
    std::string new_line_ending() const;
    static void end_line(Line& line, const std::string& ending);

    std::vector<Line> m_lines;
};

// GetPrivateProfileString: the value, or the fallback when the file, section or key is missing.
std::string get_private_profile_string(std::string_view section, std::string_view key, std::string_view fallback,
                                       const std::filesystem::path& file);

// GetPrivateProfileInt: the value as an integer (optional sign, decimal digits or 0x and hex
// digits, up to the first other character; 32-bit wrap-around; no digits give 0). A missing
// file, section or key, or an empty value, gives the fallback.
std::int32_t get_private_profile_int(std::string_view section, std::string_view key, std::int32_t fallback,
                                     const std::filesystem::path& file);

// The integer reading of one profile value, as get_private_profile_int does it.
std::int32_t parse_profile_int(std::string_view value, std::int32_t fallback);

// WritePrivateProfileString: sets the value (a missing value deletes the key; a missing key
// deletes the section), creating the section and the file as needed. Returns false when the
// file could not be read or written or the text cannot be stored; the old file is then unchanged.
bool write_private_profile_string(std::string_view section, std::optional<std::string_view> key,
                                  std::optional<std::string_view> value, const std::filesystem::path& file);

} // namespace platform
