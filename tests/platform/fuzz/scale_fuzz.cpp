// The screen settings from arbitrary bytes: an X resource database as the X server hands it over
// (Xft.dpi), and RYX_SCALE and RYX_DPI as the environment does.

#include "platform/DC.h"
#include "platform/Scale.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::string text = in.rest();
    const double dpi = platform::xft_dpi_of(text);
    fuzz::check(dpi == 0 || (dpi > 0 && dpi < 10000));
    const double from_dpi = platform::nearest_scale(dpi / 96);
    fuzz::check(std::count(platform::kScales.begin(), platform::kScales.end(), from_dpi) == 1);
    if (const auto f = platform::scale_from_text(text, false))
        fuzz::check(std::count(platform::kScales.begin(), platform::kScales.end(), *f) == 1);
    const platform::DpiSetting dpi_set = platform::dpi_setting(text.c_str());
    fuzz::check(dpi_set.dpi >= 48 && dpi_set.dpi <= 480);
    // Whatever the factor, logical edges map to device pixels in order and back.
    for (double f : platform::kScales)
        for (int v : {-7, 0, 1, 3, 724}) {
            fuzz::check(platform::to_device(v, f) <= platform::to_device(v + 1, f));
            fuzz::check(platform::to_logical(platform::to_device(v, f), f) == v);
        }
    return 0;
}
