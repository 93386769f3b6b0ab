/*
 * Wraps the embedded icon files in memory streams owned by one state object. Initialising builds
 * that object, HintIconStream lends out its streams, and finalising destroys it, so a pointer
 * obtained earlier must not be used afterwards.
 */
#include "elements/HintManagerIconData.h"

#include <array>
#include <cstdint>
#include <memory>

// Drawn by scripts/make_icon.py into elements/resources/ and embedded by the build.
extern const std::uint8_t kHintIconInformation[];
extern const std::size_t kHintIconInformation_size;
extern const std::uint8_t kHintIconWarning[];
extern const std::size_t kHintIconWarning_size;
extern const std::uint8_t kHintIconShield[];
extern const std::size_t kHintIconShield_size;
extern const std::uint8_t kHintIconError[];
extern const std::size_t kHintIconError_size;
extern const std::uint8_t kHintIconQuestion[];
extern const std::size_t kHintIconQuestion_size;

namespace {

struct IconDataState {
    std::array<std::unique_ptr<platform::MemoryStream>, kHintIconCount> streams;
};

std::unique_ptr<IconDataState> g_state;

} // namespace

void InitializeHintManagerIconData() {
    if (g_state) return;
    g_state = std::make_unique<IconDataState>();
    // The order must follow THintIcon, because HintIconStream uses the enumerator's value as the
    // index.
    const std::array<std::pair<const std::uint8_t*, std::size_t>, kHintIconCount> files{{
        {kHintIconInformation, kHintIconInformation_size},
        {kHintIconWarning, kHintIconWarning_size},
        {kHintIconShield, kHintIconShield_size},
        {kHintIconError, kHintIconError_size},
        {kHintIconQuestion, kHintIconQuestion_size},
    }};
    for (std::size_t i = 0; i < kHintIconCount; ++i)
        g_state->streams[i] = std::make_unique<platform::MemoryStream>(files[i].first, files[i].second);
}

void FinalizeHintManagerIconData() { g_state.reset(); }

platform::MemoryStream* HintIconStream(THintIcon icon) {
    const auto i = static_cast<std::size_t>(icon);
    // The state is tested first, since without it there is no array to index. The range test
    // covers a THintIcon cast from a number above 4. The caller does not own the stream.
    return g_state && i < kHintIconCount ? g_state->streams[i].get() : nullptr;
}
