// The clock's ticks and dots as a record that asks for each mark gets them: one line per tick or
// one ellipse per dot, in the face's own order, checked against positions worked out here from
// the face's definition; and the same marks, in the same order, as the figures of the one path
// per size that pixels get.

#include "ClockFixture.h"

#include <cmath>
#include <numbers>
#include <sstream>

namespace {

constexpr double kTol = 1e-3;

// One mark as the face defines it: a tick from its outer end inwards, or a dot's bounding box.
struct Mark {
    double a, b, c, d;
    double width; // a tick's pen; 0 for a dot
};

// The face's marks at width W, worked out from its definition: the point at radius r on the
// angle θ (counter-clockwise from 3 o'clock) is (M + r cos θ, M - r sin θ); thirteen hour marks
// for i = 0 .. 12 at θ = 30°·i (the first and the last both at 3 o'clock), then the 48 minute
// marks for i = 0 .. 60 that are not multiples of 5, at θ = 6°·i.
std::vector<Mark> FaceMarks(double W, bool ticks) {
    const double M = W / 2 - 1, R = W / 2 - W / 30 - 1;
    auto at = [&](double r, double theta, double& x, double& y) {
        const double t = theta * std::numbers::pi / 180;
        x = M + r * std::cos(t);
        y = M - r * std::sin(t);
    };
    std::vector<Mark> out;
    auto add = [&](double theta, double length, double size) {
        double x1, y1, x2, y2;
        at(R, theta, x1, y1);
        if (ticks) {
            at(R - length, theta, x2, y2);
            out.push_back({x1, y1, x2, y2, size});
        } else {
            out.push_back({x1 - size / 2, y1 - size / 2, size, size, 0});
        }
    };
    for (int i = 0; i <= 12; ++i) add(30.0 * i, W / 15, W / 30);
    for (int i = 0; i <= 60; ++i)
        if (i % 5 != 0) add(6.0 * i, W / 30, W / 60);
    return out;
}

platform::DrawRecord RecordEachMark(TRyxGDIPClock* clock) {
    platform::DrawRecord record(platform::MarkRecording::EachMark);
    const platform::Size size = clock->Control->client_size();
    auto dc = platform::DC::create_memory(std::max(size.cx, 1), std::max(size.cy, 1));
    dc->set_record(&record);
    clock->Control->send(toolkit::WM_PRINTCLIENT, toolkit::to_wparam(dc.get()), toolkit::PRF_CLIENT);
    return record;
}

std::vector<std::string> Names(const std::vector<platform::DrawOp>& ops) {
    std::vector<std::string> out;
    for (const platform::DrawOp& op : ops) out.push_back(op.op);
    return out;
}

// The figures of a recorded path of lines or ellipses, each as its numbers (a line's two ends;
// an ellipse's box).
std::vector<std::vector<double>> Figures(const platform::DrawOp& op, const std::string& kind) {
    std::vector<std::vector<double>> out;
    std::istringstream in(op.shape);
    std::string word;
    while (in >> word) {
        if (word != kind) continue;
        std::vector<double> numbers(kind == "line" ? 4 : 6);
        for (double& v : numbers) in >> v;
        out.push_back(numbers);
    }
    return out;
}

} // namespace

TEST_F(ClockTest, EachMarkRecordedInTheFacesOrder) {
    SetTime(10, 10, 30);
    const struct {
        int width;
        std::uint8_t face, hand;
        int cap; // the ticks' pen caps by hand style: 0 flat, 2 round
    } cases[] = {
        {100, 1, 1, 2}, // the demo's
        {200, 1, 0, 0},
        {100, 0, 1, 0},
        {150, 0, 2, 0},
    };
    int x = 0;
    for (const auto& c : cases) {
        TRyxGDIPClock* clock = MakeClock(
            c.width, c.width,
            [&](TRyxGDIPClock& k) {
                k.FaceStyle = c.face;
                k.HandStyle = c.hand;
            },
            x, 0);
        x += 10;
        Process();
        const bool ticks = c.face == 1;
        const std::string what = std::to_string(c.width) + (ticks ? " ticks" : " dots");
        const std::vector<platform::DrawOp> ops = GdipOps(RecordEachMark(clock));

        // The whole face in its order: the background and its outline, 61 marks, the second,
        // minute and hour hands, the cap and its rim, the twelve numerals.
        std::vector<std::string> want = {"GdipFillPath", "GdipDrawPath"};
        want.insert(want.end(), 61, ticks ? "GdipDrawLine" : "GdipFillEllipse");
        want.insert(want.end(), 3, "GdipDrawLine");
        want.insert(want.end(), {"GdipFillEllipse", "GdipDrawArc"});
        want.insert(want.end(), 12, "GdipDrawString");
        ASSERT_EQ(Names(ops), want) << what;

        const std::vector<Mark> marks = FaceMarks(c.width, ticks);
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const platform::DrawOp& op = ops[2 + i];
            const Mark& m = marks[i];
            ASSERT_EQ(op.args.size(), 4u) << what << ", mark " << i;
            EXPECT_NEAR(op.args[0], m.a, kTol) << what << ", mark " << i;
            EXPECT_NEAR(op.args[1], m.b, kTol) << what << ", mark " << i;
            EXPECT_NEAR(op.args[2], m.c, kTol) << what << ", mark " << i;
            EXPECT_NEAR(op.args[3], m.d, kTol) << what << ", mark " << i;
            EXPECT_EQ(op.color, ops[1].color) << what << ", mark " << i; // the ink: the outline's colour, opaque
            if (!ticks) continue;
            EXPECT_NEAR(op.width, m.width, kTol) << what << ", mark " << i;
            EXPECT_EQ(op.start_cap, c.cap) << what << ", mark " << i;
            EXPECT_EQ(op.end_cap, c.cap) << what << ", mark " << i;
        }

        // The fast path draws the same marks in the same order, as the figures of a path per size.
        const std::vector<platform::DrawOp> drawn = GdipOps(Record(clock));
        const std::string kind = ticks ? "line" : "arc";
        std::vector<std::vector<double>> figures;
        for (std::size_t i = 2; i < drawn.size(); ++i) // after the background and its outline
            if (drawn[i].op == (ticks ? "GdipDrawPath" : "GdipFillPath"))
                for (auto& f : Figures(drawn[i], kind)) figures.push_back(f);
        ASSERT_EQ(figures.size(), marks.size()) << what;
        for (std::size_t i = 0; i < marks.size(); ++i)
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(figures[i][k], ops[2 + i].args[k], kTol) << what << ", figure " << i;
        Clocks.clear();
    }
}
