#include "elements/FormPlacement.h"

#include "platform/IniFile.h"
#include "platform/ProgramPath.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::string_view kIniMark = ".ini\\";

bool on_some_screen(const platform::Rect& r, const std::vector<platform::Rect>& screens) {
    if (screens.empty())
        return true;
    return std::any_of(screens.begin(), screens.end(),
                       [&](const platform::Rect& s) { return !r.intersect(s).is_empty(); });
}

struct StoredBounds {
    std::optional<int> left, top, width, height;
};

platform::Rect apply(const StoredBounds& stored, const platform::Rect& current,
                     const std::vector<platform::Rect>& screens) {
    const int left = stored.left.value_or(current.left);
    const int top = stored.top.value_or(current.top);
    const int width = stored.width && *stored.width > 0 ? *stored.width : current.width();
    const int height = stored.height && *stored.height > 0 ? *stored.height : current.height();
    const platform::Rect candidate = platform::Rect::from_xywh(left, top, width, height);
    return on_some_screen(candidate, screens) ? candidate : current;
}

} // namespace

TPlacementTarget ResolvePlacementKey(std::string_view key) {
    TPlacementTarget target;
    if (key.empty())
        return target;
    const auto mark = key.find(kIniMark);
    if (mark == std::string_view::npos) {
        target.Kind = TPlacementKind::Settings;
        target.Section = std::string(key);
        return target;
    }
    std::string file(key.substr(0, mark + 4)); // up to and including ".ini"
    std::replace(file.begin(), file.end(), '\\', '/');
    target.Kind = TPlacementKind::IniFile;
    target.File = platform::program_folder() + file;
    target.Section = std::string(key.substr(mark + kIniMark.size()));
    return target;
}

platform::Rect LoadPlacement(const TPlacementTarget& target, const platform::Rect& current,
                             const std::vector<platform::Rect>& screens) {
    StoredBounds stored;
    switch (target.Kind) {
    case TPlacementKind::None:
        return current;
    case TPlacementKind::IniFile: {
        const platform::IniFile ini = platform::IniFile::load(target.File);
        const auto read = [&](std::string_view name) -> std::optional<int> {
            const auto text = ini.value(target.Section, name);
            if (!text || text->find_first_not_of(" \t") == std::string::npos)
                return std::nullopt;
            return platform::parse_profile_int(*text, 0);
        };
        stored = {read("Left"), read("Top"), read("Width"), read("Height")};
        break;
    }
    case TPlacementKind::Settings: {
        const platform::SettingsStore store = platform::user_settings();
        const auto read = [&](std::string_view name) -> std::optional<int> {
            const auto value = store.read_dword(target.Section, name);
            if (!value)
                return std::nullopt;
            return static_cast<int>(static_cast<std::int32_t>(*value));
        };
        stored = {read("Left"), read("Top"), read("Width"), read("Height")};
        break;
    }
    }
    return apply(stored, current, screens);
}

bool SavePlacement(const TPlacementTarget& target, const platform::Rect& bounds) {
    switch (target.Kind) {
    case TPlacementKind::None:
        return false;
    case TPlacementKind::IniFile: {
        // One replacement of the file for all four values, so that a crash can never leave a
        // placement half old, half new.
        auto ini = platform::IniFile::load_for_update(target.File);
        const bool ok = ini && ini->set_value(target.Section, "Left", std::to_string(bounds.left)) &&
                        ini->set_value(target.Section, "Top", std::to_string(bounds.top)) &&
                        ini->set_value(target.Section, "Width", std::to_string(bounds.width())) &&
                        ini->set_value(target.Section, "Height", std::to_string(bounds.height()));
        return ok && ini->save(target.File);
    }
    case TPlacementKind::Settings:
        return platform::user_settings().write_dwords(
            target.Section, {{"Left", static_cast<std::uint32_t>(bounds.left)},
                             {"Top", static_cast<std::uint32_t>(bounds.top)},
                             {"Height", static_cast<std::uint32_t>(bounds.height())},
                             {"Width", static_cast<std::uint32_t>(bounds.width())}});
    }
    return false;
}
