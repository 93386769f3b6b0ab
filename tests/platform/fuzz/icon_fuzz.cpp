// Icon files from arbitrary bytes, read at every size a caller may ask for and drawn.

#include "platform/DC.h"
#include "platform/Picture.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const int asked = in.in_range<int>(-2, 300);
    const std::span<const std::uint8_t> bytes = in.rest_bytes();
    static auto dc = platform::DC::create_memory(48, 48);
    for (int size : {asked, 0, 16, 32, 48, 256}) {
        const platform::Icon icon = platform::read_icon(bytes, size);
        if (icon.is_null()) continue;
        fuzz::check(icon.width > 0 && icon.height > 0 && icon.width <= 256 && icon.height <= 256);
        fuzz::check(icon.pixels.size() == std::size_t(icon.width) * std::size_t(icon.height));
        dc->draw_icon_ex(0, 0, icon, size, size);
    }
    return 0;
}
