// A kept look's pixels packed into runs: whatever the pixels, putting them back gives exactly
// what was taken, a comparison finds every single pixel that differs, and rows of one colour
// take a few words, not their area.

#include "gdip/KeptLook.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using kept_look::TRuns;

namespace {

// One test image: At gives the ARGB word for each x in 0..Width-1 and y in 0..Height-1, so a new
// case needs only a new entry in Patterns().
struct Pattern {
    const char* Name;
    int Width, Height;
    std::function<std::uint32_t(int x, int y)> At;
};

// Rows laid out with a stride wider than the rows, as in a surface, with a guard word after
// each row that nothing may read as a pixel or write.
struct Rows {
    // No pattern yields this value, so a pixel that Put leaves unwritten still shows as a
    // difference.
    static constexpr std::uint32_t kGuard = 0xDEADBEEF;
    int Width, Height;
    std::ptrdiff_t Stride;
    std::vector<std::uint32_t> Words;
    // Stride must stay declared before Words: members are initialised in declaration order, and
    // Words takes its size from Stride. A width of 37 gives a stride of 40, so three guard words
    // end each row.
    Rows(int w, int h) : Width(w), Height(h), Stride(w + 3), Words(std::size_t(Stride) * std::size_t(h), kGuard) {}
    std::uint32_t& At(int x, int y) { return Words[std::size_t(y * Stride + x)]; }
};

// Writes the pixels only; the words between Width and Stride keep kGuard.
Rows Fill(const Pattern& p) {
    Rows r(p.Width, p.Height);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) r.At(x, y) = p.At(x, y);
    return r;
}

// Repeatable, not random. The multiplier of x is odd, so within a row the low 24 bits differ for
// every x used here, and no two neighbours form a run even with alpha forced to 0xFF.
std::uint32_t Noise(int x, int y) { return std::uint32_t(x * 2654435761u ^ y * 40503u) | 0xFF000000u; }

// Built once and shared. Later tests pick entries 0, 1 and 2 by index, so add new patterns at the
// end.
const std::vector<Pattern>& Patterns() {
    static const std::vector<Pattern> patterns = {
        {"one colour", 37, 5, [](int, int) { return 0xFFF0F0F0u; }},
        {"vertical gradient", 64, 20, [](int, int y) { return 0xFF000000u | std::uint32_t(y * 0x010203); }},
        {"noise", 23, 7, Noise},
        {"pairs", 18, 3, [](int x, int) { return (x / 2) % 2 ? 0xFF0000FFu : 0xFFFF0000u; }},
        {"runs of three at the ends", 11, 4, [](int x, int y) { return x < 3 || x >= 8 ? 0xFF00FF00u : Noise(x, y); }},
        {"a body between edges, text in it", 30, 12,
         [](int x, int y) {
             if (x == 0 || x == 29) return 0xFF202020u;
             if (y > 3 && y < 9 && x > 10 && x < 17) return Noise(x, y);
             return 0xFFC0C0C0u + std::uint32_t(y);
         }},
        {"transparent", 40, 2, [](int, int) { return 0u; }},
        {"single pixel", 1, 1, [](int, int) { return 0x80402010u; }},
        {"a long run and one more", 1000, 2, [](int x, int) { return x == 999 ? 1u : 2u; }},
    };
    return patterns;
}

} // namespace

TEST(KeptRuns, PutGivesBackExactlyWhatWasTakenAndTouchesNothingElse) {
    for (const Pattern& p : Patterns()) {
        SCOPED_TRACE(p.Name);
        const Rows taken = Fill(p);
        TRuns runs;
        runs.Take(taken.Words.data(), taken.Stride, p.Width, p.Height, 1.0);
        // Starts as guard words throughout, so comparing the whole vectors below checks the gaps
        // between rows as well as the pixels.
        Rows put(p.Width, p.Height);
        runs.Put(put.Words.data(), put.Stride);
        EXPECT_EQ(put.Words, taken.Words);
        EXPECT_TRUE(runs.Holds(taken.Words.data(), taken.Stride, p.Width, p.Height, 1.0));
    }
}

TEST(KeptRuns, EveryPixelThatDiffersIsFound) {
    for (const Pattern& p : Patterns()) {
        SCOPED_TRACE(p.Name);
        Rows rows = Fill(p);
        TRuns runs;
        runs.Take(rows.Words.data(), rows.Stride, p.Width, p.Height, 1.0);
        for (int y = 0; y < p.Height; ++y)
            for (int x = 0; x < p.Width; ++x) {
                const std::uint32_t was = rows.At(x, y);
                // Each flip changes a single bit: the lowest of blue, the highest of alpha, the
                // lowest of red.
                for (const std::uint32_t flip : {1u, 0x80000000u, 0x00010000u}) {
                    rows.At(x, y) = was ^ flip;
                    EXPECT_FALSE(runs.Holds(rows.Words.data(), rows.Stride, p.Width, p.Height, 1.0))
                        << x << "," << y << " ^ " << flip;
                }
                // Restored before moving on, so exactly one pixel differs at each check.
                rows.At(x, y) = was;
            }
    }
}

TEST(KeptRuns, AnotherSizeOrScaleIsNeverHeld) {
    const Rows rows = Fill(Patterns()[0]);
    TRuns runs;
    runs.Take(rows.Words.data(), rows.Stride, 37, 5, 1.0);
    // Both smaller sizes cover pixels that still match, so only the size can cause the refusal.
    EXPECT_FALSE(runs.Holds(rows.Words.data(), rows.Stride, 36, 5, 1.0));
    EXPECT_FALSE(runs.Holds(rows.Words.data(), rows.Stride, 37, 4, 1.0));
    EXPECT_FALSE(runs.Holds(rows.Words.data(), rows.Stride, 37, 5, 2.0));
}

TEST(KeptRuns, RowsOfOneColourTakeTwoWordsEach) {
    const Pattern& gradient = Patterns()[1];
    const Rows rows = Fill(gradient);
    TRuns runs;
    runs.Take(rows.Words.data(), rows.Stride, gradient.Width, gradient.Height, 1.0);
    // 64 x 20 pixels come to 40 words instead of 1280.
    EXPECT_EQ(runs.Words.size(), std::size_t(2 * gradient.Height));
    const Pattern& noise = Patterns()[2];
    const Rows noisy = Fill(noise);
    // Reuses the same runs: words left from the gradient would count against the limit of (23 + 1)
    // * 7 = 168.
    runs.Take(noisy.Words.data(), noisy.Stride, noise.Width, noise.Height, 1.0);
    EXPECT_LE(runs.Words.size(), std::size_t((noise.Width + 1) * noise.Height)); // at most one word more a row
}
