#include "platform/IniFile.h"

#include "platform/AtomicFile.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

// The name inside "[...]", or nothing when the line is not a section header.
std::optional<std::string_view> section_name(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return line.substr(1, close - 1);
}

bool is_comment(std::string_view line) {
    line = trim(line);
    return !line.empty() && line.front() == ';';
}

bool is_entry(std::string_view line) { return !trim(line).empty() && !is_comment(line) && !section_name(line); }

// An entry line without '=' is a key with an empty value.
std::string_view entry_key(std::string_view line) { return trim(line.substr(0, line.find('='))); }

std::string_view entry_value(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return {};
    std::string_view v = trim(line.substr(eq + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// Text that would break the line structure (or the key/section syntax) cannot be stored.
bool storable(std::string_view section, std::string_view key, std::string_view value) {
    const auto has_break = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
    return !has_break(section) && !has_break(key) && !has_break(value) && section.find(']') == std::string_view::npos &&
           key.find('=') == std::string_view::npos && !trim(key).empty() && !trim(key).starts_with(';') &&
           !trim(key).starts_with('[');
}

} // namespace

IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    ini.m_lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 2);
    if (text.starts_with("\xEF\xBB\xBF")) {
        // Keep the byte-order mark on a line of its own so that it survives a save.
        ini.m_lines.push_back({"\xEF\xBB\xBF", ""});
        text.remove_prefix(3);
    }
    while (!text.empty()) {
        const auto nl = text.find('\n');
        Line line;
        if (nl == std::string_view::npos) {
            // A CR at the very end ends the last line as a CR LF would: the line keeps that
            // meaning when a line is added after it and the LF completes the pair.
            const bool cr = text.back() == '\r';
            line.text = std::string(text.substr(0, text.size() - (cr ? 1 : 0)));
            line.ending = cr ? "\r" : "";
            text = {};
        } else {
            std::string_view body = text.substr(0, nl);
            if (!body.empty() && body.back() == '\r') {
                body.remove_suffix(1);
                line.ending = "\r\n";
            } else {
                line.ending = "\n";
            }
            line.text = std::string(body);
            text.remove_prefix(nl + 1);
        }
        ini.m_lines.push_back(std::move(line));
    }
    return ini;
}

IniFile IniFile::load(const std::filesystem::path& path) {
    const auto bytes = read_whole_file(path);
    return bytes ? parse(*bytes) : IniFile{};
}

std::optional<IniFile> IniFile::load_for_update(const std::filesystem::path& path) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec) || ec;
    const auto bytes = read_whole_file(path);
    if (bytes) return parse(*bytes);
    if (exists) return std::nullopt;
    return IniFile{};
}

std::optional<std::size_t> IniFile::find_section(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = section_name(m_lines[i].text);
        if (name && same_name(*name, section)) return i;
    }
    return std::nullopt;
}

std::size_t IniFile::section_end(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < m_lines.size() && !section_name(m_lines[i].text)) ++i;
    return i;
}

std::optional<std::size_t> IniFile::find_key(std::size_t header, std::string_view key) const {
    const std::size_t end = section_end(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (is_entry(m_lines[i].text) && same_name(entry_key(m_lines[i].text), key)) return i;
    return std::nullopt;
}

std::string IniFile::new_line_ending() const {
    for (const Line& line : m_lines)
        if (!line.ending.empty()) return line.ending == "\r" ? "\r\n" : line.ending;
    return "\n";
}

// The last line gets a line ending before another line follows it.
void IniFile::end_line(Line& line, const std::string& ending) {
    if (line.ending.empty())
        line.ending = ending;
    else if (line.ending == "\r")
        line.ending = "\r\n";
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const auto header = find_section(section);
    if (!header) return std::nullopt;
    const auto line = find_key(*header, key);
    if (!line) return std::nullopt;
    return std::string(entry_value(m_lines[*line].text));
}

bool IniFile::has_section(std::string_view section) const { return find_section(section).has_value(); }

bool IniFile::set_value(std::string_view section, std::string_view key, std::string_view value) {
    if (!storable(section, key, value)) return false;
    const std::string ending = new_line_ending();
    const std::string name(trim(key));
    const auto header = find_section(section);
    if (!header) {
        if (!m_lines.empty()) end_line(m_lines.back(), ending);
        m_lines.push_back({"[" + std::string(trim(section)) + "]", ending});
        m_lines.push_back({name + "=" + std::string(value), ending});
        return true;
    }
    // One pass over the section finds both the key and, for a new key, the line after the
    // section's last entry, so that trailing blank lines and comments stay between this section
    // and the next.
    const std::size_t end = section_end(*header);
    std::size_t at = *header + 1;
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (!is_entry(m_lines[i].text)) continue;
        if (same_name(entry_key(m_lines[i].text), key)) {
            // Keep the key as the file spells it.
            const std::string existing(entry_key(m_lines[i].text));
            m_lines[i].text = existing + "=" + std::string(value);
            return true;
        }
        at = i + 1;
    }
    end_line(m_lines[at - 1], ending);
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(at), Line{name + "=" + std::string(value), ending});
    return true;
}

void IniFile::remove_key(std::string_view section, std::string_view key) {
    const auto header = find_section(section);
    if (!header) return;
    if (const auto line = find_key(*header, key)) m_lines.erase(m_lines.begin() + std::ptrdiff_t(*line));
}

void IniFile::remove_section(std::string_view section) {
    const auto header = find_section(section);
    if (!header) return;
    m_lines.erase(m_lines.begin() + std::ptrdiff_t(*header), m_lines.begin() + std::ptrdiff_t(section_end(*header)));
}

std::string IniFile::text() const {
    std::string out;
    for (const Line& line : m_lines) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

bool IniFile::save(const std::filesystem::path& path) const { return write_file_atomically(path, text()); }

std::string get_private_profile_string(std::string_view section, std::string_view key, std::string_view fallback,
                                       const std::filesystem::path& file) {
    const auto v = IniFile::load(file).value(section, key);
    return v ? *v : std::string(fallback);
}

std::int32_t parse_profile_int(std::string_view value, std::int32_t fallback) {
    value = trim(value);
    if (value.empty()) return fallback;
    bool negative = false;
    if (value.front() == '-' || value.front() == '+') {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    unsigned base = 10;
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        base = 16;
        value.remove_prefix(2);
    }
    std::uint32_t result = 0;
    for (char c : value) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            break;
        result = result * base + digit;
    }
    if (negative) result = 0u - result;
    return static_cast<std::int32_t>(result);
}

std::int32_t get_private_profile_int(std::string_view section, std::string_view key, std::int32_t fallback,
                                     const std::filesystem::path& file) {
    const auto v = IniFile::load(file).value(section, key);
    return v ? parse_profile_int(*v, fallback) : fallback;
}

bool write_private_profile_string(std::string_view section, std::optional<std::string_view> key,
                                  std::optional<std::string_view> value, const std::filesystem::path& file) {
    auto ini = IniFile::load_for_update(file);
    if (!ini) return false;
    if (!key)
        ini->remove_section(section);
    else if (!value)
        ini->remove_key(section, *key);
    else if (!ini->set_value(section, *key, *value))
        return false;
    return ini->save(file);
}

} // namespace platform
