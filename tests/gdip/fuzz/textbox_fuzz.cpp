// Random texts, options, alignments, margins, selections and rectangles through every operation
// of the text box, on one memory DC. Besides crashes and sanitizer findings it checks that Draw
// gives the caller's clip region back and that measurements are never negative widths.

#include "gdip/TKTextBox.h"
#include "platform/Canvas.h"
#include "platform/DC.h"

#include "tests/fuzz/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using platform::Rect;

struct World {
    std::unique_ptr<platform::DC> dc = platform::DC::create_memory(160, 120);
    platform::Canvas canvas{dc.get()};
};

World& world() {
    static World w;
    return w;
}

// Mostly values near the drawing surface, now and then anything at all.
int coordinate(fuzz::Input& in) {
    if (in.in_range<int>(0, 15) == 0) return in.integral<int>();
    return in.in_range<int>(-300, 300);
}

Rect rect(fuzz::Input& in) { return {coordinate(in), coordinate(in), coordinate(in), coordinate(in)}; }

} // namespace

// fontconfig keeps the patterns of every font it has matched for the life of the process; those
// are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    World& w = world();
    platform::DC& dc = *w.dc;
    platform::Canvas& canvas = w.canvas;

    static const char* const faces[] = {"Courier New", "Arial", "", "Times New Roman"};
    platform::LogFont lf;
    lf.face = faces[in.in_range<int>(0, 3)];
    lf.height = in.in_range<int>(-40, 40);
    canvas.set_font(lf);
    canvas.set_font_color(in.integral<std::uint32_t>());
    canvas.set_brush_color(in.integral<std::uint32_t>());
    dc.set_window_origin({in.in_range<int>(-50, 50), in.in_range<int>(-50, 50)});
    dc.set_viewport_origin({in.in_range<int>(-50, 50), in.in_range<int>(-50, 50)});
    std::optional<platform::Region> clip;
    if (in.flag()) clip = platform::Region(rect(in));
    dc.select_clip_region(clip);

    gdip::TRyxTextBox box;
    box.Options = in.integral<std::uint16_t>();
    box.HorzAlign = in.integral<std::uint8_t>() % 4;
    box.VertAlign = in.integral<std::uint8_t>() % 4;
    box.HorzMargin = coordinate(in);
    box.VertMargin = coordinate(in);
    box.TabSize = in.flag() ? in.integral<int>() : in.in_range<int>(-2, 12);
    box.SelStart = in.in_range<int>(-2, 80);
    box.SelEnd = in.in_range<int>(-2, 80);
    box.BackColor = in.integral<std::uint32_t>();
    box.SelBackColor = in.integral<std::uint32_t>();
    box.SelTextColor = in.integral<std::uint32_t>();
    const Rect r = rect(in);
    const platform::Point point{coordinate(in), coordinate(in)};
    const int index = in.in_range<int>(-2, 100);
    box.SetText(in.rest());

    int width = -1, height = 0;
    box.Measure(canvas, r, width, height);
    fuzz::check(width >= 0);
    const int hit = box.HitTest(canvas, r, point);
    fuzz::check(hit == -1 || (hit >= 1 && hit <= static_cast<int>(box.Text().size()) + 1));
    Rect charRect;
    box.GetCharRect(canvas, r, index, charRect);
    box.Draw(canvas, r);
    fuzz::check(dc.clip_region() == clip);
    return 0;
}
