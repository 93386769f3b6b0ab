// The settings store with a hostile key path, value name and values file: nothing is ever read
// or written outside the store's root, a value that was written reads back, and writing one
// value leaves the others of its key as they were.

#include "platform/SettingsStore.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzSandbox.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// One folder for the whole run, in memory where there is a tmpfs: the root of the store and,
// beside it, nothing at all.
const std::filesystem::path& sandbox() { return fuzz::sandbox("settings-fuzz"); }

bool inside(const std::filesystem::path& root, const std::filesystem::path& p) {
    const auto rel = p.lexically_normal().lexically_relative(root.lexically_normal());
    return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint32_t value = in.integral<std::uint32_t>();
    const bool seed_file = in.flag();
    const std::string key = in.string(64);
    const std::string name = in.string(24);
    const std::string other = in.string(24);
    const std::string values_file = in.rest();

    const std::filesystem::path root = sandbox() / "store";
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    const platform::SettingsStore store(root);
    const std::filesystem::path folder = store.key_folder(key);
    fuzz::check(folder == root || inside(root, folder));

    if (seed_file) {
        std::filesystem::create_directories(folder, ec);
        std::ofstream(folder / ".values", std::ios::binary) << values_file;
    }
    store.key_exists(key);
    store.read_dword(key, name);
    const auto other_before = store.read_dword(key, other);
    if (store.write_dword(key, name, value)) {
        fuzz::check(store.key_exists(key));
        fuzz::check(store.read_dword(key, name) == value);
        // A name that is the same but for ASCII case is the same value.
        bool same = other.size() == name.size();
        for (std::size_t i = 0; same && i < name.size(); ++i)
            same =
                std::tolower(static_cast<unsigned char>(other[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (!same && other.find_first_of(" \t") == std::string::npos && name.find_first_of(" \t") == std::string::npos)
            fuzz::check(store.read_dword(key, other) == other_before);
    }
    // The sandbox holds the store's root and nothing else.
    for (const auto& e : std::filesystem::directory_iterator(sandbox())) fuzz::check(e.path() == root);
    return 0;
}
