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

// One stored value of a placement.
enum class TPlacementField { Left, Top, Width, Height };
struct TPlacementValue {
    TPlacementField Field;
    int Value;
};

// The values found in the store, in the order they are applied: Left, Top, Width, Height from
// an INI file; Left, Top, Height, Width from the settings store, as the registry placement has
// them. Missing and unreadable values are left out; a width or height below 1 too, so that it
// keeps the current one.
std::vector<TPlacementValue> ReadPlacement(const TPlacementTarget& target);

// Where a form whose stored placement put it at `placed` (outer bounds) ends, so that the user can
// reach it: when no part of its caption row (the top 20 pixels, at least 50 of them wide, or the
// whole row of a narrower form) lies on a screen, it keeps the position it had `before` the
// placement (and the size too, if only that hid the caption). When the caption's close box (the
// caption button at its right end, `close_box` wide, inside the right frame of `frame`) is not on a
// screen, the form moves left until it is on the screen that shows most of its caption; a form
// wider than that screen is centred on it. An empty `screens` list means "unknown": no change.
platform::Rect ReachablePlacement(const platform::Rect& placed, const platform::Rect& before,
                                  const platform::Rect& frame, int close_box,
                                  const std::vector<platform::Rect>& screens);

// Stores the bounds; returns false when nothing was written (failures are not reported further).
bool SavePlacement(const TPlacementTarget& target, const platform::Rect& bounds);
