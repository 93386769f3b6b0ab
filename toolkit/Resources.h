#pragma once
// The program's own resources, in place of a module's resource section: a module registers named
// bytes (an icon file, say) at start-up, and LoadIcon finds them by name, case-insensitively as
// Windows does. The main form's and the "Cal" button's icon "RYXA" comes from here.

#include "platform/DC.h" // platform::Icon

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace toolkit {

// The bytes must outlive the program (they are normally a static array in the binary).
void register_resource(std::string_view name, std::span<const std::uint8_t> bytes);
// Empty when no resource has that name.
std::span<const std::uint8_t> find_resource(std::string_view name);

// Turns the bytes of an .ico file into the image of the wanted size (the nearest one the file
// holds). The platform's ICO reader (platform::read_icon) serves unless another is set here.
using IconDecoder = std::function<platform::Icon(std::span<const std::uint8_t> ico, int size)>;
void set_icon_decoder(IconDecoder decoder);

// The toolkit's stock icons, in place of the system's icon library (which this platform does
// not have): icon 87 is a clock face, drawn by scripts/make_icon.py. An id the set does not hold
// gives a null icon, as a failed load does.
inline constexpr int kStockIconClock = 87;
platform::Icon load_stock_icon(int id, int size = 32);

// LoadIcon / LoadImage of an icon resource at size × size pixels (32 by default; 16 for small
// icons). A missing resource or an undecodable one gives a null icon.
platform::Icon load_icon(std::string_view name, int size = 32);

// Icon handles (HICON): an icon kept by the toolkit under a number, so that it can travel where
// only an integer goes (a setting, a link's value). Handles are never reused, and no handle is
// below kFirstIconHandle, so small numbers (kinds, indexes) are never taken for one.
using HICON = std::uint32_t;
inline constexpr HICON kFirstIconHandle = 0x10000;
HICON create_icon_handle(const platform::Icon& icon); // 0 for a null icon
// The icon of a handle; null when the number is no live icon handle.
const platform::Icon* icon_from_handle(HICON handle);
bool destroy_icon(HICON handle); // DestroyIcon: false when it was no live handle

} // namespace toolkit
