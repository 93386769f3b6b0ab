#pragma once
// Where a main form keeps its position and size between runs, chosen by its PlacementKey:
//   ""              nowhere;
//   "app.ini\Main"  the INI file app.ini beside the executable, section [Main] (the first
//                   ".ini\" splits file and section; '\' in the file part separates folders);
//   "Demo\Main"     the per-user settings store, key Demo\Main (on Windows, the registry key
//                   Demo\Main under HKEY_CURRENT_USER\Software).
// The values are "Left", "Top", "Width", "Height": the form's outer bounds.

#include "platform/Geometry.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class TPlacementKind { None, IniFile, Settings };

struct TPlacementTarget {
    TPlacementKind Kind = TPlacementKind::None;
    std::filesystem::path File; // IniFile
    std::string Section;        // IniFile: the section; Settings: the key path
};

TPlacementTarget ResolvePlacementKey(std::string_view key);

// The bounds to use after reading the stored placement over `current`. Values that are missing
// or unreadable keep the current ones. So does the whole stored placement when it would put the
// form wholly off every screen (a screen removed since the last run), and a stored width or
// height below 1. An empty `screens` list means "unknown" and accepts any position.
platform::Rect LoadPlacement(const TPlacementTarget& target, const platform::Rect& current,
                             const std::vector<platform::Rect>& screens);

// Stores the bounds; returns false when nothing was written (failures are not reported further).
bool SavePlacement(const TPlacementTarget& target, const platform::Rect& bounds);
