// The program's fonts as text made ready on a thread beside other work leaves them, or as text
// made where it is first used does: with "beside" the thread is started first and the fonts are
// asked for at once, while it may still run. Prints each font's metrics and a digest of the
// pixels it draws; both ways must print the same.
//   text_start_check [beside]

#include "platform/DC.h"
#include "platform/FontData.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// FNV-1a over the drawn pixels.
std::uint64_t digest(const platform::DC& dc) {
    std::uint64_t h = 14695981039346656037ull;
    const platform::Size size = dc.surface_size();
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            h ^= dc.pixel(x, y);
            h *= 1099511628211ull;
        }
    return h;
}

void print(const char* what, const platform::FontData& f) {
    const platform::TextMetrics& m = f.metrics();
    std::printf("%s: %s em %.4f ascent %d descent %d height %d leading %d average %d widest %d shift %.3f\n", what,
                f.family().c_str(), f.em_pixels(), m.ascent, m.descent, m.height, m.internal_leading, m.ave_char_width,
                m.max_char_width, f.baseline_shift());
}

} // namespace

int main(int argc, char** argv) {
    const bool beside = argc > 1 && std::string_view(argv[1]) == "beside";
    // Some of the fonts below are made ready, some are not.
    if (beside)
        platform::prepare_text_beside({{"Arial Narrow", 8, false}, {"Arial Black", 12, true}, {"Helvetica", 7, false}});
    struct Face {
        const char* face;
        double em;
        int style;
    };
    for (const Face& f : {Face{"Arial Narrow", 32.0 / 3, 0}, Face{"Arial Black", 16, 1}, Face{"Helvetica", 28.0 / 3, 0},
                          Face{"Courier New", 12, 1}, Face{"Verdana", 11, 2}, Face{"Times New Roman", 15, 0}})
        print(f.face, *platform::font_for_em(f.face, f.em, f.style));
    for (const platform::LogFont& lf :
         {platform::LogFont{"MS Sans Serif", -11}, platform::LogFont{"Tahoma", 13, 700},
          platform::LogFont{"Arial Narrow", -9}, platform::LogFont{"Segoe UI", -12, 400, true}}) {
        const platform::Font font(lf);
        print(lf.face.c_str(), *font.data());
        auto dc = platform::DC::create_memory(160, 24);
        dc->select_font(font);
        dc->text_out(2, 2, "Mo Tu 27 Wg 0123456789");
        std::printf("%s drawn: %016llx\n", lf.face.c_str(), static_cast<unsigned long long>(digest(*dc)));
    }
    platform::wait_for_text();
    return 0;
}
