// A main form's stored placement from hostile files: the INI file beside the program or the
// settings store's values file holds arbitrary bytes, the section or key path is arbitrary.
// Reading gives only sizes above 0, saving then reading gives back what was saved, and nothing is written outside the
// program's folder and the store.

#include "elements/FormPlacement.h"

#include "platform/ProgramPath.h"
#include "platform/SettingsStore.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzSandbox.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& sandbox() { return fuzz::sandbox("placement-fuzz"); }

// File names as a schema writes them: plain letters, digits and dots.
std::string file_name(fuzz::Input& in) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.";
    std::string name;
    const int length = in.in_range(1, 8);
    for (int i = 0; i < length; ++i) name += kLetters[in.in_range<int>(0, sizeof kLetters - 2)];
    return name == "." || name == ".." ? "app" : name;
}

platform::Rect bounds(fuzz::Input& in) {
    return platform::Rect::from_xywh(in.integral<std::int32_t>(), in.integral<std::int32_t>(),
                                     in.in_range<int>(-10, 5000), in.in_range<int>(-10, 5000));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const bool in_ini = in.flag();
    const std::string file = file_name(in);
    const platform::Rect saved = bounds(in);
    const std::string section = in.string(48);
    const std::string stored = in.rest();

    std::error_code ec;
    std::filesystem::remove_all(sandbox() / "bin", ec);
    std::filesystem::remove_all(sandbox() / "config", ec);
    std::filesystem::create_directories(sandbox() / "bin");
    platform::set_program_path_override((sandbox() / "bin" / "demo").string());
    platform::set_user_settings_root_override(sandbox() / "config");

    // A schema's key is the program's own text; only the section or key path part may be
    // anything. (A key path with ".ini\\" in it names a file, which the schema chooses.)
    if (!in_ini && section.find(".ini\\") != std::string::npos) return 0;
    const std::string key = in_ini ? file + ".ini\\" + section : section;
    const TPlacementTarget target = ResolvePlacementKey(key);
    if (target.Kind == TPlacementKind::IniFile) {
        std::ofstream(target.File, std::ios::binary) << stored;
    } else if (target.Kind == TPlacementKind::Settings) {
        const auto folder = platform::user_settings().key_folder(target.Section);
        std::filesystem::create_directories(folder, ec);
        std::ofstream(folder / ".values", std::ios::binary) << stored;
    }

    for (const TPlacementValue& v : ReadPlacement(target))
        if (v.Field == TPlacementField::Width || v.Field == TPlacementField::Height) fuzz::check(v.Value > 0);
    const platform::Rect before = platform::Rect::from_xywh(50, 60, 300, 200);
    const std::vector<platform::Rect> screens = {{0, 0, 1920, 1080}};
    ReachablePlacement(saved, before, {8, 31, 8, 8}, 46, screens);

    if (SavePlacement(target, saved)) {
        int left = before.left, top = before.top, width = before.width(), height = before.height();
        for (const TPlacementValue& v : ReadPlacement(target)) {
            switch (v.Field) {
            case TPlacementField::Left: left = v.Value; break;
            case TPlacementField::Top: top = v.Value; break;
            case TPlacementField::Width: width = v.Value; break;
            case TPlacementField::Height: height = v.Value; break;
            }
        }
        fuzz::check(left == saved.left && top == saved.top);
        if (saved.width() > 0) fuzz::check(width == saved.width());
        if (saved.height() > 0) fuzz::check(height == saved.height());
    }
    for (const auto& e : std::filesystem::directory_iterator(sandbox()))
        fuzz::check(e.path() == sandbox() / "bin" || e.path() == sandbox() / "config");
    for (const auto& e : std::filesystem::directory_iterator(sandbox() / "bin"))
        fuzz::check(e.path().filename().string().starts_with(file) ||
                    e.path().filename().string().starts_with("." + file));
    return 0;
}
