// The text box's three operations (measure, draw, hit test) over Cyrillic text of 100, 1,000
// and 10,000 characters in Arial 13 px, laid out in a 300 × 200 rectangle with each option that
// changes the layout's work, and in the inverted rectangle (right of left, bottom above top)
// with break-anywhere, path ellipsis and trimming that once cost half a millisecond per
// character. The budget: 1,000 characters in 1 ms or less per operation, and cost growing no
// faster than the text (the complexity fit).

#include "gdip/TKTextBox.h"
#include "platform/Canvas.h"
#include "platform/DC.h"
#include "platform/TextCache.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using gdip::TTextBoxOption;

// CP1251 words ("Понедельник вторник ..."), a path now and then, a paragraph break every few
// words: what a long label caption holds.
std::string sample_text(std::int64_t length) {
    static const char* const kWords[] = {"\xcf\xee\xed\xe5\xe4\xe5\xeb\xfc\xed\xe8\xea",
                                         "\xe2\xf2\xee\xf0\xed\xe8\xea",
                                         "\xf1\xf0\xe5\xe4\xe0",
                                         "\xf7\xe5\xf2\xe2\xe5\xf0\xe3",
                                         "C:\\Program Files\\ryx\\app.ini",
                                         "\xef\xff\xf2\xed\xe8\xf6\xe0",
                                         "\t\xf1\xf3\xe1\xe1\xee\xf2\xe0",
                                         "2026"};
    std::string text;
    for (int i = 0; std::int64_t(text.size()) < length; ++i) {
        text += kWords[i % 8];
        text += i % 11 == 10 ? "\r\n" : " ";
    }
    text.resize(std::size_t(length));
    return text;
}

struct Setup {
    std::unique_ptr<platform::DC> dc = platform::DC::create_memory(400, 300);
    platform::Canvas canvas{dc.get()};
    Setup() {
        platform::LogFont lf;
        lf.face = "Arial";
        lf.height = -13;
        canvas.set_font(lf);
    }
};

enum class Op { Measure, Draw, HitTest };

void run(benchmark::State& state, Op op, gdip::TTextBoxOptions options, bool inverted) {
    static Setup setup;
    gdip::TRyxTextBox box;
    box.Options = options;
    box.SetText(sample_text(state.range(0)));
    const platform::Rect rect = inverted ? platform::Rect{350, 250, 50, 50} : platform::Rect{50, 50, 350, 250};
    int w = 0, h = 0;
    for (auto _ : state) {
        switch (op) {
        case Op::Measure: box.Measure(setup.canvas, rect, w, h); break;
        case Op::Draw: box.Draw(setup.canvas, rect); break;
        case Op::HitTest: benchmark::DoNotOptimize(box.HitTest(setup.canvas, rect, {200, 150})); break;
        }
        benchmark::DoNotOptimize(w);
    }
    state.SetComplexityN(state.range(0));
}

constexpr std::uint16_t kPanel = 0x0540; // MultiLine | WordWrap | TrimSpaces, as the panel and label use it

#define TEXT_BOX_BENCH(name, options, inverted)                                                                        \
    void Measure_##name(benchmark::State& s) { run(s, Op::Measure, options, inverted); }                               \
    void Draw_##name(benchmark::State& s) { run(s, Op::Draw, options, inverted); }                                     \
    void HitTest_##name(benchmark::State& s) { run(s, Op::HitTest, options, inverted); }                               \
    BENCHMARK(Measure_##name)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();           \
    BENCHMARK(Draw_##name)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();              \
    BENCHMARK(HitTest_##name)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

TEXT_BOX_BENCH(OneLine, 0, false)
TEXT_BOX_BENCH(MultiLine, TTextBoxOption::MultiLine, false)
TEXT_BOX_BENCH(WordWrap, TTextBoxOption::WordWrap, false)
TEXT_BOX_BENCH(PanelLabel, kPanel, false)
TEXT_BOX_BENCH(BreakAnywhere, TTextBoxOption::WordWrap | TTextBoxOption::BreakAnywhere, false)
TEXT_BOX_BENCH(EllipsisEnd, TTextBoxOption::MultiLine | TTextBoxOption::EllipsisEnd, false)
TEXT_BOX_BENCH(EllipsisStart, TTextBoxOption::MultiLine | TTextBoxOption::EllipsisStart, false)
TEXT_BOX_BENCH(EllipsisPath, TTextBoxOption::MultiLine | TTextBoxOption::EllipsisPath, false)
TEXT_BOX_BENCH(FillBackground, kPanel | 0x0008, false)
TEXT_BOX_BENCH(HitWholeRect, kPanel | std::uint16_t(0x0020), false)
TEXT_BOX_BENCH(Inverted,
               TTextBoxOption::BreakAnywhere | TTextBoxOption::EllipsisPath | TTextBoxOption::TrimSpaces |
                   TTextBoxOption::MultiLine,
               true)

// The case as it was found: 440 characters, every operation starting with no shaped text
// cached (a caption that changes, or a cache that other text has filled).
void ColdInverted(benchmark::State& state) {
    static Setup setup;
    gdip::TRyxTextBox box;
    box.Options = TTextBoxOption::BreakAnywhere | TTextBoxOption::EllipsisPath | TTextBoxOption::TrimSpaces |
                  TTextBoxOption::MultiLine | TTextBoxOption::WordWrap;
    box.SetText(sample_text(440));
    const platform::Rect rect{350, 250, 50, 50};
    int w = 0, h = 0;
    for (auto _ : state) {
        platform::clear_shaped_text();
        box.Measure(setup.canvas, rect, w, h);
        benchmark::DoNotOptimize(box.HitTest(setup.canvas, rect, {200, 150}));
    }
}
BENCHMARK(ColdInverted)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
