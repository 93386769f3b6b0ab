#pragma once
// The per-user settings store: what HKEY_CURRENT_USER\Software is to a Windows program.
//
// A key path such as "Demo\Main" names a key; each key holds 32-bit (DWORD) values by name.
// Keys are folders under the store's root, one folder per path component, and a key's values
// live in the file ".values" inside its folder, in the private-profile format
// (platform/IniFile.h), section [Values], as "Name=dword:0000002a". Key and value names compare
// without regard to ASCII case, as in the registry.
//
// The root is $XDG_CONFIG_HOME/<program folder> ($XDG_CONFIG_HOME defaults to ~/.config).
// Key paths come from outside the store and must never reach a file outside it, so each path
// component is encoded before it becomes a folder name: ASCII letters are lowered, letters,
// digits, '-', '_' and inner dots are kept, every other byte (and a leading dot, so that "."
// and ".." are plain names) becomes %XX. '\' and '/' separate components; empty components
// are skipped. The value files are replaced atomically.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path root) : m_root(std::move(root)) {}

    // $XDG_CONFIG_HOME/<program_folder>, or ~/.config/<program_folder>; a relative
    // XDG_CONFIG_HOME is ignored, as the XDG rules say. Empty when no home is known.
    static std::filesystem::path default_root(std::string_view program_folder);

    const std::filesystem::path& root() const { return m_root; }

    // The folder that holds the key; always inside root().
    std::filesystem::path key_folder(std::string_view key_path) const;

    // RegOpenKeyEx: whether the key exists.
    bool key_exists(std::string_view key_path) const;

    // RegQueryValueEx of a REG_DWORD: nothing when the key, the value or its DWORD form is
    // missing.
    std::optional<std::uint32_t> read_dword(std::string_view key_path, std::string_view name) const;

    // RegCreateKeyEx + RegSetValueEx: creates the key as needed. Returns false when nothing was
    // written.
    bool write_dword(std::string_view key_path, std::string_view name, std::uint32_t value) const;

    // Several values of one key in one atomic replacement of its file.
    struct Dword {
        std::string_view name;
        std::uint32_t value = 0;
    };
    bool write_dwords(std::string_view key_path, std::initializer_list<Dword> values) const;

    // The encoding of one key path component into a folder name (see above).
    static std::string encode_component(std::string_view component);

private:
    std::filesystem::path m_root;
};

// The store of this program: default_root(program_name()) unless a test has set another root.
SettingsStore user_settings();
void set_user_settings_root_override(std::optional<std::filesystem::path> root);

} // namespace platform
