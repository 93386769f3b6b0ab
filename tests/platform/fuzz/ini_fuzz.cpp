// INI text from arbitrary bytes: parsing gives back the same bytes, a value that was set reads
// back, and setting or removing one key leaves every other key's value as it was.

#include "platform/IniFile.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool same_name(std::string_view a, std::string_view b) {
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// (section, key) pairs that the text seems to hold, found without the parser under test; the
// ones that are not really keys simply read as missing both before and after.
std::vector<std::pair<std::string, std::string>> some_keys(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> keys;
    std::string section;
    while (!text.empty() && keys.size() < 64) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view t = trim(line);
        if (t.starts_with('[') && t.find(']') != std::string_view::npos)
            section = std::string(t.substr(1, t.find(']') - 1));
        else if (!t.empty())
            keys.emplace_back(section, std::string(line.substr(0, line.find('='))));
    }
    return keys;
}

// The value as a reader sees it after it was stored: blanks around it and one pair of
// matching quotes are not part of it.
std::string as_read(std::string_view v) {
    v = trim(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const int action = in.in_range(0, 3);
    const std::string section = in.string(24);
    const std::string key = in.string(24);
    const std::string value = in.string(32);
    const std::string text = in.rest();

    const platform::IniFile original = platform::IniFile::parse(text);
    fuzz::check(original.text() == text);
    platform::IniFile edited = platform::IniFile::parse(text);

    switch (action) {
    case 0:
    case 1:
        if (edited.set_value(section, key, value))
            fuzz::check(edited.value(section, key) == as_read(value));
        else
            fuzz::check(edited.text() == text);
        break;
    case 2: edited.remove_key(section, key); break;
    case 3: edited.remove_section(section); break;
    }
    // What was edited in memory is what a later reader of the saved text finds.
    fuzz::check(platform::IniFile::parse(edited.text()).value(section, key) == edited.value(section, key));

    const platform::IniFile reread = platform::IniFile::parse(edited.text());
    for (const auto& [s, k] : some_keys(text)) {
        const bool touched = same_name(s, section) && (action == 3 || same_name(k, key));
        if (!touched) fuzz::check(original.value(s, k) == edited.value(s, k));
        if (!touched) fuzz::check(original.value(s, k) == reread.value(s, k));
    }
    if (const auto v = original.value(section, key)) platform::parse_profile_int(*v, 0);
    return 0;
}
