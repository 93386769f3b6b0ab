/*
 * Turns a placement key into a target, reads and writes a form's four bounds there, and corrects a
 * rectangle that would leave the form out of the user's reach. ResolvePlacementKey comes first:
 * ReadPlacement and SavePlacement both switch on the target it returns, so they agree on where the
 * values live. ReachablePlacement is pure geometry and touches no store; it compares the bounds
 * before and after a placement with the list of screens. No state is kept between calls.
 */
#include "elements/FormPlacement.h"

#include "platform/IniFile.h"
#include "platform/ProgramPath.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <optional>

namespace {

// The first four characters still belong to the file name and the backslash only separates. The
// search is exact, so "APP.INI\Main" does not match and is taken as a settings key.
constexpr std::string_view kIniMark = ".ini\\";

// Sizes below 1 are no sizes: the form keeps its own.
void add(std::vector<TPlacementValue>& out, TPlacementField field, std::optional<int> value) {
    // Left and Top may be zero or negative, as on a screen to the left of the primary one, so only
    // sizes are filtered.
    const bool size = field == TPlacementField::Width || field == TPlacementField::Height;
    if (value && (!size || *value > 0)) out.push_back({field, *value});
}

constexpr int kCaptionRowHeight = 20;
constexpr int kCaptionRowMinWidth = 50;

// A form lower than 20 pixels is all caption: top 100 and bottom 110 give the row 100 to 110. The
// saturating sum keeps a huge stored top from wrapping round.
platform::Rect CaptionRow(const platform::Rect& r) {
    return {r.left, r.top, r.right, std::min(r.bottom, platform::add_sat(r.top, kCaptionRowHeight))};
}

// The screen showing the widest part of the caption row, when that part is wide enough to grab.
const platform::Rect* CaptionScreen(const platform::Rect& r, const std::vector<platform::Rect>& screens) {
    const platform::Rect row = CaptionRow(r);
    // A form 400 wide needs 50 visible pixels, one 30 wide needs all 30. The floor of 1 keeps a
    // form without width from ever qualifying.
    const int needed = std::max(1, std::min(kCaptionRowMinWidth, row.width()));
    const platform::Rect* best = nullptr;
    int best_width = 0;
    for (const platform::Rect& s : screens) {
        const platform::Rect part = row.intersect(s);
        // Each screen is judged alone: a caption showing 40 pixels on each of two screens does not
        // qualify. Of equally wide parts the first screen in the list wins.
        if (!part.is_empty() && part.width() >= needed && part.width() > best_width) {
            best = &s;
            best_width = part.width();
        }
    }
    return best;
}

bool CloseBoxOnScreen(const platform::Rect& r, const platform::Rect& frame, int close_box,
                      const std::vector<platform::Rect>& screens) {
    // With r from 0 to 400, a right frame of 8 and a close box of 46, the box spans 346 to 392.
    // Both edges are held at r.left or beyond, so the box cannot leave a very narrow form.
    const int right = std::max(r.left, platform::sub_sat(r.right, frame.right));
    const platform::Rect row = CaptionRow(r);
    const platform::Rect box{std::max(r.left, platform::sub_sat(right, close_box)), row.top, right, row.bottom};
    // Without a box there is nothing to bring into view, so the form is not moved for it.
    if (box.is_empty()) return true;
    return std::any_of(screens.begin(), screens.end(), [&](const platform::Rect& s) {
        const platform::Rect part = box.intersect(s);
        // The full width must lie on one screen, so a box split between two screens fails; in
        // height any overlap is enough.
        return !part.is_empty() && part.width() == box.width();
    });
}

} // namespace

platform::Rect ReachablePlacement(const platform::Rect& placed, const platform::Rect& before,
                                  const platform::Rect& frame, int close_box,
                                  const std::vector<platform::Rect>& screens) {
    if (screens.empty()) return placed;
    platform::Rect r = placed;
    if (!CaptionScreen(r, screens)) {
        r = platform::Rect::from_xywh(before.left, before.top, r.width(),
                                      r.height()); // back where it was, its new size
        // The new size can hide the caption at the old position: a form 30 wide at the screen's
        // right edge shows all it needs, but at 400 wide it would show 30 of the required 50. Then
        // the old bounds return whole. If even those were hidden, the new size at the old position
        // is kept.
        if (!CaptionScreen(r, screens)) return CaptionScreen(before, screens) ? before : r;
    }
    if (CloseBoxOnScreen(r, frame, close_box, screens)) return r;
    // Never null here, because each path to this line has passed the same test with this r.
    const platform::Rect& s = *CaptionScreen(r, screens);
    // Right-aligned on the screen, the right frame may lie beyond it, as a maximised window's does.
    int left = platform::sub_sat(platform::add_sat(s.right, frame.right), r.width());
    // On a screen from 0 to 1920 with frames of 8, a form 800 wide gets left 1928 - 800 = 1128.
    // One 2200 wide would get -272, which is below -8, so it is centred at 0 - 280 / 2 = -140.
    if (left < platform::sub_sat(s.left, frame.left))
        left = platform::sub_sat(s.left, (platform::sub_sat(r.width(), s.width())) / 2);
    return r.offset(platform::sub_sat(left, r.left), 0);
}

TPlacementTarget ResolvePlacementKey(std::string_view key) {
    TPlacementTarget target;
    if (key.empty()) return target;
    const auto mark = key.find(kIniMark);
    if (mark == std::string_view::npos) {
        target.Kind = TPlacementKind::Settings;
        target.Section = std::string(key);
        return target;
    }
    // For "cfg\app.ini\Main" the mark is at 7: the first 11 characters are the file and "Main",
    // from 12 on, is the section.
    std::string file(key.substr(0, mark + 4)); // up to and including ".ini"
    std::replace(file.begin(), file.end(), '\\', '/');
    target.Kind = TPlacementKind::IniFile;
    target.File = platform::program_folder() + file;
    target.Section = std::string(key.substr(mark + kIniMark.size()));
    return target;
}

std::vector<TPlacementValue> ReadPlacement(const TPlacementTarget& target) {
    std::vector<TPlacementValue> out;
    switch (target.Kind) {
    case TPlacementKind::None: break;
    case TPlacementKind::IniFile: {
        const platform::IniFile ini = platform::IniFile::load(target.File);
        const auto read = [&](std::string_view name) -> std::optional<int> {
            const auto text = ini.value(target.Section, name);
            // A blank entry counts as missing, so it does not reach the parser and cannot move the
            // form.
            if (!text || text->find_first_not_of(" \t") == std::string::npos) return std::nullopt;
            return platform::parse_profile_int(*text, 0);
        };
        add(out, TPlacementField::Left, read("Left"));
        add(out, TPlacementField::Top, read("Top"));
        add(out, TPlacementField::Width, read("Width"));
        add(out, TPlacementField::Height, read("Height"));
        break;
    }
    case TPlacementKind::Settings: {
        const platform::SettingsStore store = platform::user_settings();
        const auto read = [&](std::string_view name) -> std::optional<int> {
            const auto value = store.read_dword(target.Section, name);
            if (!value) return std::nullopt;
            // The store holds unsigned 32-bit values; the cast restores the sign, so 0xFFFFFFF8 is
            // read as -8.
            return static_cast<int>(static_cast<std::int32_t>(*value));
        };
        add(out, TPlacementField::Left, read("Left"));
        add(out, TPlacementField::Top, read("Top"));
        add(out, TPlacementField::Height, read("Height"));
        add(out, TPlacementField::Width, read("Width"));
        break;
    }
    }
    return out;
}

bool SavePlacement(const TPlacementTarget& target, const platform::Rect& bounds) {
    switch (target.Kind) {
    case TPlacementKind::None: return false;
    case TPlacementKind::IniFile: {
        // One replacement of the file for all four values, so that a crash can never leave a
        // placement half old, half new.
        auto ini = platform::IniFile::load_for_update(target.File);
        // The chain stops at the first failure, and save is then not called.
        const bool ok = ini && ini->set_value(target.Section, "Left", std::to_string(bounds.left)) &&
                        ini->set_value(target.Section, "Top", std::to_string(bounds.top)) &&
                        ini->set_value(target.Section, "Width", std::to_string(bounds.width())) &&
                        ini->set_value(target.Section, "Height", std::to_string(bounds.height()));
        return ok && ini->save(target.File);
    }
    case TPlacementKind::Settings:
        // Negative positions are stored as their 32-bit pattern, -8 as 0xFFFFFFF8, which
        // ReadPlacement turns back.
        return platform::user_settings().write_dwords(target.Section,
                                                      {{"Left", static_cast<std::uint32_t>(bounds.left)},
                                                       {"Top", static_cast<std::uint32_t>(bounds.top)},
                                                       {"Height", static_cast<std::uint32_t>(bounds.height())},
                                                       {"Width", static_cast<std::uint32_t>(bounds.width())}});
    }
    return false;
}
