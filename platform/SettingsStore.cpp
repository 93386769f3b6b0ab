#include "platform/SettingsStore.h"

#include "platform/IniFile.h"
#include "platform/ProgramPath.h"

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view kValuesFile = ".values";
constexpr std::string_view kValuesSection = "Values";
constexpr std::string_view kDwordPrefix = "dword:";

std::optional<std::filesystem::path>& root_override() {
    static std::optional<std::filesystem::path> value;
    return value;
}

std::string dword_text(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08x", value);
    return std::string(kDwordPrefix) + buffer;
}

std::optional<std::uint32_t> parse_dword(std::string_view text) {
    if (!text.starts_with(kDwordPrefix)) return std::nullopt;
    text.remove_prefix(kDwordPrefix.size());
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

bool valid_value_name(std::string_view name) {
    // The name becomes an INI key; the registry's own rules allow more, our callers need less.
    return !name.empty() && name.find_first_of("=\r\n[;") == std::string_view::npos &&
           name.find_first_not_of(" \t") != std::string_view::npos;
}

} // namespace

std::filesystem::path SettingsStore::default_root(std::string_view program_folder) {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || !*home) return {};
        base = std::filesystem::path(home) / ".config";
    }
    return base / encode_component(program_folder.empty() ? std::string_view("ryx") : program_folder);
}

std::string SettingsStore::encode_component(std::string_view component) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < component.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(component[i]);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || (c == '.' && i > 0);
        if (keep) {
            out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::filesystem::path SettingsStore::key_folder(std::string_view key_path) const {
    std::filesystem::path folder = m_root;
    while (!key_path.empty()) {
        const auto sep = key_path.find_first_of("\\/");
        const std::string_view part = key_path.substr(0, sep);
        if (!part.empty()) folder /= encode_component(part);
        key_path = sep == std::string_view::npos ? std::string_view() : key_path.substr(sep + 1);
    }
    return folder;
}

bool SettingsStore::key_exists(std::string_view key_path) const {
    if (m_root.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_directory(key_folder(key_path), ec);
}

std::optional<std::uint32_t> SettingsStore::read_dword(std::string_view key_path, std::string_view name) const {
    if (m_root.empty() || !valid_value_name(name)) return std::nullopt;
    const auto text = IniFile::load(key_folder(key_path) / kValuesFile).value(kValuesSection, name);
    return text ? parse_dword(*text) : std::nullopt;
}

bool SettingsStore::write_dword(std::string_view key_path, std::string_view name, std::uint32_t value) const {
    return write_dwords(key_path, {{name, value}});
}

bool SettingsStore::write_dwords(std::string_view key_path, std::initializer_list<Dword> values) const {
    if (m_root.empty()) return false;
    for (const Dword& v : values)
        if (!valid_value_name(v.name)) return false;
    const std::filesystem::path folder = key_folder(key_path);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return false;

    const std::filesystem::path file = folder / kValuesFile;
    auto ini = IniFile::load_for_update(file);
    if (!ini) return false;
    for (const Dword& v : values)
        if (!ini->set_value(kValuesSection, v.name, dword_text(v.value))) return false;
    return ini->save(file);
}

SettingsStore user_settings() {
    if (root_override()) return SettingsStore(*root_override());
    return SettingsStore(SettingsStore::default_root(program_name()));
}

void set_user_settings_root_override(std::optional<std::filesystem::path> root) { root_override() = std::move(root); }

} // namespace platform
