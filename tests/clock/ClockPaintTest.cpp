// What the clock draws, through the drawing record: background, ticks, dots, hands, cap and
// numerals of the vector face, and the layers of the picture face, at fixed local times.

#include "ClockFixture.h"

#include "platform/Caches.h"
#include "platform/SystemColors.h"
#include "tests/platform/PixelProbe.h"

#include <cmath>
#include <numbers>
#include <sstream>

namespace {

constexpr double kTol = 1e-3;
constexpr std::uint32_t kInk = 0xFF769AC0; // (118, 154, 192): the demo's bottom colour 48 darker

using Ops = std::vector<platform::DrawOp>;

std::vector<const platform::DrawOp*> Named(const Ops& ops, const char* name) {
    std::vector<const platform::DrawOp*> out;
    for (const platform::DrawOp& op : ops)
        if (op.op == name) out.push_back(&op);
    return out;
}

void ExpectLine(const platform::DrawOp* op, double x1, double y1, double x2, double y2) {
    ASSERT_EQ(op->args.size(), 4u);
    EXPECT_NEAR(op->args[0], x1, kTol);
    EXPECT_NEAR(op->args[1], y1, kTol);
    EXPECT_NEAR(op->args[2], x2, kTol);
    EXPECT_NEAR(op->args[3], y2, kTol);
}

// The last three lines are the hands: second, minute, hour.
struct Hands {
    const platform::DrawOp* Second;
    const platform::DrawOp* Minute;
    const platform::DrawOp* Hour;
};
Hands HandsOf(const Ops& ops) {
    auto lines = Named(ops, "GdipDrawLine");
    const std::size_t n = lines.size();
    return {lines.at(n - 3), lines.at(n - 2), lines.at(n - 1)};
}

// The face angle of a hand from its tip, degrees clockwise from 12 o'clock in 0 .. 360.
double AngleOf(const platform::DrawOp* hand, double centre) {
    const double dx = hand->args[0] - centre, dy = centre - hand->args[1];
    double deg = std::atan2(dx, dy) * 180 / std::numbers::pi;
    if (deg < -1e-9) deg += 360;
    return std::abs(deg) < 1e-9 ? 0 : deg;
}

// The items of one kind ("line" or "arc") of a recorded path, each as its numbers.
std::vector<std::vector<double>> PathItems(const platform::DrawOp* op, const std::string& kind) {
    std::vector<std::vector<double>> out;
    std::istringstream in(op->shape);
    std::string word;
    while (in >> word) {
        if (word != kind) continue;
        std::vector<double> numbers(kind == "line" ? 4 : 6);
        for (double& v : numbers) in >> v;
        out.push_back(numbers);
    }
    return out;
}

// The stroked paths of line figures: the hour ticks, then the minute ticks.
std::vector<const platform::DrawOp*> TickPaths(const Ops& ops) {
    std::vector<const platform::DrawOp*> out;
    for (const platform::DrawOp* op : Named(ops, "GdipDrawPath"))
        if (op->shape.rfind("line", 0) == 0) out.push_back(op);
    return out;
}

void ExpectItem(const std::vector<double>& got, std::initializer_list<double> want) {
    ASSERT_GE(got.size(), want.size());
    std::size_t i = 0;
    for (double w : want) EXPECT_NEAR(got[i++], w, kTol);
}

double LengthOf(const platform::DrawOp* hand) {
    return std::hypot(hand->args[0] - hand->args[2], hand->args[1] - hand->args[3]);
}

} // namespace

TEST_F(ClockTest, DemoFaceAtTenPastTenAndAHalf) {
    SetTime(10, 10, 30);
    TRyxGDIPClock* clock = MakeClock();
    const auto ops = GdipOps(Record(clock));

    // The background: the rounded gradient, then its outline 48 darker with TopAlpha.
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[0].op, "GdipFillPath");
    EXPECT_EQ(ops[0].colors, (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFFA6CAF0}));
    EXPECT_EQ(ops[0].shape.rfind("arc 0 0 7 7 180 90", 0), 0u) << ops[0].shape;
    EXPECT_EQ(ops[1].op, "GdipDrawPath");
    EXPECT_EQ(ops[1].color, kInk);
    EXPECT_DOUBLE_EQ(ops[1].width, 1.0);

    // 13 hour ticks and 48 minute ticks, each a line figure from its outer end inwards, stroked
    // a size at a time; then 3 hands; all in the ink colour.
    const auto ticks = TickPaths(ops);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_GT(ticks[0], &ops[1]);
    const auto hour_ticks = PathItems(ticks[0], "line");
    const auto minute_ticks = PathItems(ticks[1], "line");
    ASSERT_EQ(hour_ticks.size(), 13u);
    ASSERT_EQ(minute_ticks.size(), 48u);
    EXPECT_EQ(ticks[0]->shape.find("close"), std::string::npos);
    ExpectItem(hour_ticks[0], {94.667, 49, 88, 49}); // 3 o'clock
    ExpectItem(hour_ticks[12], {94.667, 49, 88, 49});
    ExpectItem(hour_ticks[3], {49, 3.333, 49, 10}); // 12 o'clock
    for (const platform::DrawOp* t : ticks) {
        EXPECT_EQ(t->color, kInk);
        EXPECT_EQ(t->start_cap, 2); // round, as the hands
        EXPECT_EQ(t->end_cap, 2);
    }
    EXPECT_NEAR(ticks[0]->width, 3.333, kTol);
    EXPECT_NEAR(ticks[1]->width, 1.667, kTol);
    for (const auto& t : minute_ticks) EXPECT_NEAR(std::hypot(t[0] - t[2], t[1] - t[3]), 3.333, kTol);
    const auto lines = Named(ops, "GdipDrawLine");
    ASSERT_EQ(lines.size(), 3u);
    for (const platform::DrawOp* l : lines) EXPECT_EQ(l->color, kInk);

    // Each hand from its tip to the centre, the start cap at the tip.
    const Hands h = HandsOf(ops);
    ExpectLine(h.Second, 49, 88, 49, 49);
    ExpectLine(h.Minute, 78.926, 31.722, 49, 49);
    ExpectLine(h.Hour, 25.245, 32.366, 49, 49);
    EXPECT_NEAR(h.Second->width, 1.667, kTol);
    EXPECT_NEAR(h.Minute->width, 3.333, kTol);
    EXPECT_NEAR(h.Hour->width, 5.0, kTol);
    for (const platform::DrawOp* hand : {h.Second, h.Minute, h.Hour}) {
        EXPECT_EQ(hand->start_cap, 2);
        EXPECT_EQ(hand->end_cap, 2);
    }

    // The cap covers the hands' inner ends: filled with the ink, rimmed with the outline.
    const auto caps = Named(ops, "GdipFillEllipse");
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_EQ(caps[0]->args, (std::vector<double>{43, 43, 12, 12}));
    EXPECT_EQ(caps[0]->color, kInk);
    const auto rims = Named(ops, "GdipDrawArc");
    ASSERT_EQ(rims.size(), 1u);
    EXPECT_EQ(rims[0]->args, (std::vector<double>{43, 43, 12, 12, 0, 360}));
    EXPECT_GT(&*rims[0], &*caps[0]);
    EXPECT_GT(&*caps[0], &*h.Hour);

    // Twelve numerals, 8 pixels bold-Arial high at 96 DPI, top-left corners where the face puts them.
    const auto texts = Named(ops, "GdipDrawString");
    ASSERT_EQ(texts.size(), 12u);
    const platform::Point want[12] = {{62, 17}, {73, 28}, {77, 44}, {73, 60}, {62, 72}, {45, 76},
                                      {30, 72}, {18, 60}, {14, 44}, {18, 28}, {28, 17}, {43, 13}};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(texts[i]->text, std::to_string(i + 1));
        EXPECT_EQ(texts[i]->args[0], want[i].x) << i + 1;
        EXPECT_EQ(texts[i]->args[1], want[i].y) << i + 1;
        EXPECT_EQ(texts[i]->args[2], 0);
        EXPECT_EQ(texts[i]->args[3], 0);
        EXPECT_DOUBLE_EQ(texts[i]->font_size, 8);
        EXPECT_EQ(texts[i]->color, kInk);
        EXPECT_EQ(texts[i]->flags, 0u); // no string format
    }
    EXPECT_TRUE(clock->PositionsValid);
    EXPECT_EQ(clock->NumeralPositions[11], (platform::Point{43, 13}));
}

TEST_F(ClockTest, CapAndNumeralsScaleWithTheWidth) {
    SetTime(1, 2, 3);
    const auto at104 = GdipOps(Record(MakeClock(104, 104)));
    const auto caps = Named(at104, "GdipFillEllipse");
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_EQ(caps[0]->args, (std::vector<double>{44, 44, 13, 13}));

    const auto at200 = GdipOps(Record(MakeClock(200, 200, {}, 150, 10)));
    const auto texts = Named(at200, "GdipDrawString");
    ASSERT_EQ(texts.size(), 12u);
    const platform::Point want[12] = {{123, 34}, {146, 57}, {155, 88}, {146, 120}, {123, 143}, {91, 152},
                                      {60, 143}, {37, 120}, {28, 88},  {37, 57},   {56, 34},   {85, 25}};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(texts[i]->args[0], want[i].x) << i + 1;
        EXPECT_EQ(texts[i]->args[1], want[i].y) << i + 1;
        EXPECT_DOUBLE_EQ(texts[i]->font_size, 16);
    }
}

TEST_F(ClockTest, HandAnglesThroughTheDay) {
    TRyxGDIPClock* clock = MakeClock();
    const struct {
        int h, m, s;
        double hour, minute, second;
    } cases[] = {
        {10, 10, 0, 305, 60, 0}, {10, 11, 0, 306, 66, 0},     {10, 13, 0, 306, 78, 0}, {10, 15, 0, 308, 90, 0},
        {0, 5, 0, 2, 30, 0},     {0, 7, 0, 4, 42, 0},         {23, 59, 0, 0, 354, 0},  {12, 0, 0, 0, 0, 0},
        {3, 0, 0, 90, 0, 0},     {18, 30, 45, 195, 180, 270},
    };
    for (const auto& c : cases) {
        SetTime(c.h, c.m, c.s, 999); // the milliseconds play no part
        const Ops ops = GdipOps(Record(clock));
        const Hands h = HandsOf(ops);
        EXPECT_NEAR(AngleOf(h.Hour, 49), c.hour, kTol) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_NEAR(AngleOf(h.Minute, 49), c.minute, kTol) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_NEAR(AngleOf(h.Second, 49), c.second, kTol) << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST_F(ClockTest, HandLengthsAndCapsByStyle) {
    SetTime(4, 20, 40);
    const double W = 100, R = 45.0 + 2.0 / 3;
    const struct {
        int hand, face;
        double second, minute, hour;
        int start_cap, end_cap;
    } cases[] = {
        {0, 1, R - W / 20, R - W / 11, R - W / 6, 0, 0},
        {1, 1, R - W / 15, R - W / 9, R - W / 6, 2, 2},
        {2, 1, R - W / 24, R - W / 13, R - W / 8, 0x14, 0x12}, // arrow at the tip, round at the centre
        {3, 1, R, R, R, 0, 0},
        // The dotted face keeps its own lengths whatever the hand style.
        {0, 0, R - W / 30, R - W / 20, R - W / 10, 0, 0},
        {1, 0, R - W / 30, R - W / 20, R - W / 10, 2, 2},
        {2, 0, R - W / 30, R - W / 20, R - W / 10, 0x14, 0x12},
    };
    int x = 0;
    for (const auto& c : cases) {
        TRyxGDIPClock* clock = MakeClock(
            100, 100,
            [&](TRyxGDIPClock& k) {
                k.HandStyle = std::uint8_t(c.hand);
                k.FaceStyle = std::uint8_t(c.face);
            },
            x, 0);
        x += 5;
        const Ops ops = GdipOps(Record(clock));
        const Hands h = HandsOf(ops);
        EXPECT_NEAR(LengthOf(h.Second), c.second, kTol) << c.hand << "/" << c.face;
        EXPECT_NEAR(LengthOf(h.Minute), c.minute, kTol) << c.hand << "/" << c.face;
        EXPECT_NEAR(LengthOf(h.Hour), c.hour, kTol) << c.hand << "/" << c.face;
        for (const platform::DrawOp* hand : {h.Second, h.Minute, h.Hour}) {
            EXPECT_EQ(hand->start_cap, c.start_cap) << c.hand << "/" << c.face;
            EXPECT_EQ(hand->end_cap, c.end_cap) << c.hand << "/" << c.face;
        }
    }
}

TEST_F(ClockTest, DottedFace) {
    SetTime(8, 0, 0);
    TRyxGDIPClock* clock = MakeClock(100, 100, [](TRyxGDIPClock& c) { c.FaceStyle = 0; });
    const Ops ops = GdipOps(Record(clock));
    EXPECT_EQ(Named(ops, "GdipDrawLine").size(), 3u); // the hands alone
    EXPECT_TRUE(TickPaths(ops).empty());
    // The dots a size at a time, each a circle centred on the tick circle; then the cap.
    const auto fills = Named(ops, "GdipFillPath");
    ASSERT_EQ(fills.size(), 3u); // background, hour dots, minute dots
    const auto hours = PathItems(fills[1], "arc");
    const auto minutes = PathItems(fills[2], "arc");
    ASSERT_EQ(hours.size(), 13u);
    ASSERT_EQ(minutes.size(), 48u);
    const double d = 100.0 / 30, small = 100.0 / 60;
    ExpectItem(hours[0], {94.667 - d / 2, 49 - d / 2, d, d, 0, 360}); // 3 o'clock
    ExpectItem(hours[3], {49 - d / 2, 3.333 - d / 2, d, d, 0, 360});  // 12 o'clock
    for (const auto& m : minutes) {
        EXPECT_NEAR(m[2], small, kTol);
        EXPECT_NEAR(std::hypot(m[0] + small / 2 - 49, m[1] + small / 2 - 49), 45.667, kTol);
    }
    EXPECT_EQ(fills[1]->color, kInk);
    EXPECT_EQ(fills[2]->color, kInk);
    EXPECT_EQ(Named(ops, "GdipFillEllipse").size(), 1u);
    const auto texts = Named(ops, "GdipDrawString");
    ASSERT_EQ(texts.size(), 12u);
    const platform::Point want[12] = {{64, 12}, {78, 26}, {83, 44}, {78, 63}, {64, 76}, {45, 81},
                                      {27, 76}, {14, 63}, {9, 44},  {14, 26}, {25, 12}, {43, 7}};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(texts[i]->args[0], want[i].x) << i + 1;
        EXPECT_EQ(texts[i]->args[1], want[i].y) << i + 1;
    }
}

TEST_F(ClockTest, OtherFaceStylesDrawNeitherTicksNorDots) {
    SetTime(8, 0, 0);
    const auto ops = GdipOps(Record(MakeClock(100, 100, [](TRyxGDIPClock& c) { c.FaceStyle = 7; })));
    EXPECT_EQ(Named(ops, "GdipDrawLine").size(), 3u);
    EXPECT_TRUE(TickPaths(ops).empty());
    EXPECT_EQ(Named(ops, "GdipFillPath").size(), 1u);
    EXPECT_EQ(Named(ops, "GdipFillEllipse").size(), 1u);
    EXPECT_EQ(Named(ops, "GdipDrawString").size(), 12u);
}

TEST_F(ClockTest, WithoutNumeralsNoTextIsDrawnAndNoPositionsComputed) {
    SetTime(8, 0, 0);
    TRyxGDIPClock* clock = MakeClock(100, 100, [](TRyxGDIPClock& c) { c.Numerals = false; });
    Process();
    const auto ops = GdipOps(Record(clock));
    EXPECT_EQ(Named(ops, "GdipDrawString").size(), 0u);
    EXPECT_FALSE(clock->PositionsValid);
    for (const platform::Point& p : clock->NumeralPositions) EXPECT_EQ(p, (platform::Point{0, 0}));
}

TEST_F(ClockTest, NoBorderLeavesTheOutlineButNotTheCapRim) {
    SetTime(8, 0, 0);
    const auto ops = GdipOps(Record(MakeClock(100, 100, [](TRyxGDIPClock& c) {
        c.Border = false;
        c.TopAlpha = 128;
    })));
    EXPECT_EQ(Named(ops, "GdipDrawPath").size(), 2u); // the ticks only
    EXPECT_EQ(Named(ops, "GdipDrawPath")[0]->shape.rfind("line", 0), 0u);
    const auto rims = Named(ops, "GdipDrawArc");
    ASSERT_EQ(rims.size(), 1u);
    EXPECT_EQ(rims[0]->color, 0x80769AC0u); // the rim takes TopAlpha; the ink stays opaque
    EXPECT_EQ(Named(ops, "GdipFillEllipse")[0]->color, kInk);
}

TEST_F(ClockTest, SystemColoursAreResolvedAtInit) {
    SetTime(8, 0, 0);
    TRyxGDIPClock* clock = MakeClock(100, 100, [](TRyxGDIPClock& c) {
        c.TopColor = 0x80000005;    // COLOR_WINDOW
        c.BottomColor = 0x8000000F; // COLOR_BTNFACE
    });
    EXPECT_EQ(clock->ResolvedTopColor, platform::resolve_color(0x80000005));
    EXPECT_EQ(clock->ResolvedBottomColor, platform::resolve_color(0x8000000F));
    const auto ops = GdipOps(Record(clock));
    EXPECT_EQ(ops[0].colors[1], ToARGB(platform::resolve_color(0x8000000F), 255));
    EXPECT_EQ(Named(ops, "GdipFillEllipse")[0]->color, ToARGB(ShiftColor(0x8000000F, 48, false), 255));
}

// ---- Picture face ---------------------------------------------------------------------------------

namespace {

std::unique_ptr<platform::MemoryStream> PngStream(int w, int h, std::uint32_t argb) {
    const auto bytes = platform::probe::png_file(w, h, std::vector<std::uint32_t>(std::size_t(w) * h, argb));
    return std::make_unique<platform::MemoryStream>(bytes.data(), bytes.size());
}

} // namespace

TEST_F(ClockTest, PictureFaceRotatesTheHandLayersAboutTheCentre) {
    SetTime(3, 0, 0);
    auto face = PngStream(100, 100, 0xFF204060);
    auto hour = PngStream(13, 129, 0xFFFF0000);
    auto minute = PngStream(13, 129, 0xFF00FF00);
    auto second = PngStream(13, 129, 0xFF0000FF);
    auto cap = PngStream(13, 129, 0x80FFFFFF);
    TRyxGDIPClock* clock = MakeClock(100, 100, [&](TRyxGDIPClock& c) {
        c.FaceStyle = 2;
        c.FacePicture = face.get();
        c.HourPicture = hour.get();
        c.MinutePicture = minute.get();
        c.SecondPicture = second.get();
        c.CapPicture = cap.get();
    });
    for (const auto& b : clock->HandBitmaps) EXPECT_NE(b.get(), nullptr);
    const auto ops = GdipOps(Record(clock));
    // The face at (0, 0) at its natural size, then hour, minute, second and cap in the hand box.
    std::vector<const platform::DrawOp*> images;
    for (const platform::DrawOp& op : ops)
        if (op.op.rfind("GdipDrawImage", 0) == 0) images.push_back(&op);
    ASSERT_EQ(images.size(), 5u);
    EXPECT_EQ(images[0]->args[0], 0);
    EXPECT_EQ(images[0]->args[1], 0);
    EXPECT_EQ(images[0]->transform, (std::array<double, 6>{1, 0, 0, 1, 0, 0}));
    const std::array<double, 6> hour_turn{0, 1, -1, 0, 49, 49}; // 90 degrees clockwise about (49, 49)
    const std::array<double, 6> upright{1, 0, 0, 1, 49, 49};
    const std::array<double, 6> want[4] = {hour_turn, upright, upright, upright};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(images[i]->op, "GdipDrawImageRect");
        EXPECT_EQ(std::vector<double>(images[i]->args.begin(), images[i]->args.begin() + 4),
                  (std::vector<double>{-6, -64, 13, 129}));
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(images[i]->transform[k], want[i - 1][k], 1e-6) << i << " " << k;
    }
    // Later changes to the hand pictures do not reach the decoded layers.
    const Gdiplus::GpBitmap* before = clock->HandBitmaps[0].get();
    clock->HourPicture = nullptr;
    Record(clock);
    EXPECT_EQ(clock->HandBitmaps[0].get(), before);
}

TEST_F(ClockTest, PictureLayersMoveContinuously) {
    SetTime(10, 10, 30);
    auto hand = PngStream(13, 129, 0xFFFF0000);
    TRyxGDIPClock* clock = MakeClock(100, 100, [&](TRyxGDIPClock& c) {
        c.FaceStyle = 2;
        c.HourPicture = hand.get();
        c.MinutePicture = hand.get();
        c.SecondPicture = hand.get();
    });
    const auto ops = GdipOps(Record(clock));
    std::vector<double> angles;
    for (const platform::DrawOp& op : ops)
        if (op.op == "GdipDrawImageRect")
            angles.push_back(std::atan2(op.transform[1], op.transform[0]) * 180 / std::numbers::pi);
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_NEAR(angles[0], 305.25 - 360, 1e-3);
    EXPECT_NEAR(angles[1], 63, 1e-3);
    EXPECT_NEAR(angles[2], 180, 1e-3);
}

TEST_F(ClockTest, PictureFaceWithoutPicturesPaintsOnlyTheParentsBackground) {
    SetTime(3, 0, 0);
    TRyxGDIPClock* clock = MakeClock(100, 100, [](TRyxGDIPClock& c) { c.FaceStyle = 2; });
    Process();
    const platform::DrawRecord record = Record(clock);
    EXPECT_TRUE(GdipOps(record).empty()) << record.dump();
    EXPECT_FALSE(record.empty()); // the form's own colour, painted under the clock
    const std::uint32_t form_colour = platform::argb_of(0x00336699);
    for (platform::Point p : {platform::Point{0, 0}, {49, 49}, {99, 99}, {50, 10}})
        EXPECT_EQ(ScreenPixel(clock->Control, p), form_colour) << p.x << "," << p.y;
}

TEST_F(ClockTest, DisabledPictureFaceIsGrey) {
    SetTime(3, 0, 0);
    auto face = PngStream(100, 100, 0xFFFF0000);
    TRyxGDIPClock* clock = MakeClock(100, 100, [&](TRyxGDIPClock& c) {
        c.FaceStyle = 2;
        c.FacePicture = face.get();
        c.Enabled = false;
    });
    Process();
    const std::uint32_t p = ScreenPixel(clock->Control, {50, 50});
    EXPECT_LE(platform::probe::distance(p, 0xFF4C4C4C), 2) << std::hex << p; // 0.30 of red
}

TEST_F(ClockTest, BadPicturesLeaveTheirLayerEmptyAndTheRestDraws) {
    SetTime(3, 0, 0);
    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    platform::MemoryStream undecodable(junk, sizeof junk);
    platform::MemoryStream empty;
    auto huge = PngStream(platform::kMaxPictureSide + 1, 1, 0xFF000000);
    auto second = PngStream(13, 129, 0xFF0000FF);
    auto cap = PngStream(13, 129, 0x00FFFFFF); // decodes, shows nothing
    TRyxGDIPClock* clock = MakeClock(100, 100, [&](TRyxGDIPClock& c) {
        c.FaceStyle = 2;
        c.FacePicture = &undecodable;
        c.HourPicture = &empty;
        c.MinutePicture = huge.get();
        c.SecondPicture = second.get();
        c.CapPicture = cap.get();
    });
    EXPECT_EQ(clock->HandBitmaps[0].get(), nullptr);
    EXPECT_EQ(clock->HandBitmaps[1].get(), nullptr);
    EXPECT_NE(clock->HandBitmaps[2].get(), nullptr);
    EXPECT_NE(clock->HandBitmaps[3].get(), nullptr);
    Process();
    const auto ops = GdipOps(Record(clock));
    EXPECT_EQ(Named(ops, "GdipDrawImageRect").size(), 2u);
    // The second hand points up from the centre, in blue.
    EXPECT_LE(platform::probe::distance(ScreenPixel(clock->Control, {49, 20}), 0xFF0000FF), 2);
}

// ---- The still face kept between paints -------------------------------------------------------------

namespace {

// One paint of the clock into a fresh DC of its client size: a recorded DC gets every call of
// the face drawn live, a plain one the face's kept layers around the live hands.
std::unique_ptr<platform::DC> PrintClient(TRyxGDIPClock* clock, bool recorded) {
    const platform::Size size = clock->Control->client_size();
    auto dc = platform::DC::create_memory(std::max(size.cx, 1), std::max(size.cy, 1));
    platform::DrawRecord record;
    if (recorded) dc->set_record(&record);
    clock->Control->send(toolkit::WM_PRINTCLIENT, toolkit::to_wparam(dc.get()), toolkit::PRF_CLIENT);
    dc->set_record(nullptr);
    return dc;
}

// The largest channel difference between the two paints, and where.
struct Difference {
    int most = 0;
    platform::Point at;
};
Difference Compare(const platform::DC& a, const platform::DC& b) {
    Difference d;
    const platform::Size size = a.surface_size();
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            if (const int n = platform::probe::distance(a.pixel(x, y), b.pixel(x, y)); n > d.most) d = {n, {x, y}};
    return d;
}

// Kept layers and the live drawing differ only by rounding where anti-aliased edges are blended
// through a transparent layer instead of straight onto the background.
constexpr int kLayerTolerance = 3;

void ExpectSameAsLive(TRyxGDIPClock* clock, const std::string& what) {
    auto cached = PrintClient(clock, false);
    auto live = PrintClient(clock, true);
    const Difference d = Compare(*cached, *live);
    EXPECT_LE(d.most, kLayerTolerance) << what << " at " << d.at.x << "," << d.at.y << ": " << std::hex
                                       << cached->pixel(d.at.x, d.at.y) << " vs " << live->pixel(d.at.x, d.at.y);
}

} // namespace

TEST_F(ClockTest, KeptFaceLooksLikeTheLiveDrawing) {
    SetTime(10, 10, 30);
    const struct {
        const char* what;
        int width;
        std::function<void(TRyxGDIPClock&)> configure;
    } cases[] = {
        {"demo face", 100, {}},
        {"flat border", 100, [](TRyxGDIPClock& c) { c.Ctl3D = 1, c.Color = 0xFF00000F; }},
        {"dots, arrow hands", 100, [](TRyxGDIPClock& c) { c.FaceStyle = 0, c.HandStyle = 2; }},
        {"no numerals, no border", 100, [](TRyxGDIPClock& c) { c.Numerals = false, c.Border = false; }},
        {"translucent, wide", 200, [](TRyxGDIPClock& c) { c.TopAlpha = 90, c.BottomAlpha = 160; }},
        {"full-radius hands", 104, [](TRyxGDIPClock& c) { c.FaceStyle = 3; }},
    };
    for (const auto& c : cases) {
        TRyxGDIPClock* clock = MakeClock(c.width, c.width, c.configure);
        Process();
        ExpectSameAsLive(clock, c.what);
        Live(1000); // the hands move on over the same kept face
        ExpectSameAsLive(clock, std::string(c.what) + ", a second later");
        Clocks.clear();
    }
}

// The kept face is made anew whenever what it shows changes: a stale one would keep the old
// colours, marks, numerals or size under the new hands.
TEST_F(ClockTest, KeptFaceFollowsResizesAndPropertyChanges) {
    SetTime(10, 10, 30);
    TRyxGDIPClock* clock = MakeClock();
    Process();
    PrintClient(clock, false);
    const struct {
        const char* what;
        std::function<void(TRyxGDIPClock&)> change;
    } changes[] = {
        {"resized", [](TRyxGDIPClock& c) { c.Control->set_size(140, 140); }},
        {"bottom colour", [](TRyxGDIPClock& c) { c.BottomColor = 0x2020C0; }},
        {"dots", [](TRyxGDIPClock& c) { c.FaceStyle = 0; }},
        {"flat hands", [](TRyxGDIPClock& c) { c.FaceStyle = 1, c.HandStyle = 0; }},
        {"numerals off", [](TRyxGDIPClock& c) { c.Numerals = false; }},
        {"numerals on", [](TRyxGDIPClock& c) { c.Numerals = true; }},
        {"no border", [](TRyxGDIPClock& c) { c.Border = false; }},
        {"opacity", [](TRyxGDIPClock& c) { c.TopAlpha = 40; }},
        {"rounder corners",
         [](TRyxGDIPClock& c) { c.CornerSizes = MakeCornerSizes(c.RoundSize = 60, true, true, true, true); }},
        {"margins", [](TRyxGDIPClock& c) { c.MarginLeft = 10, c.MarginBottom = 7; }},
        {"smaller again", [](TRyxGDIPClock& c) { c.Control->set_size(64, 64); }},
    };
    for (const auto& c : changes) {
        c.change(*clock);
        Process();
        ExpectSameAsLive(clock, c.what);
    }
}

// The hands are kept as drawn at each place: the second hand's sixty, the minute and hour hands'
// latest. Through a minute's turn and the hour hand's step, kept and live still agree.
TEST_F(ClockTest, KeptHandsFollowTheTimeAsTheLiveDrawing) {
    const struct {
        const char* what;
        std::function<void(TRyxGDIPClock&)> configure;
    } cases[] = {
        {"round hands", {}},
        {"arrow hands on dots", [](TRyxGDIPClock& c) { c.FaceStyle = 0, c.HandStyle = 2; }},
    };
    for (const auto& c : cases) {
        SetTime(10, 11, 55); // the hour hand steps at 10:12 (306 to 306) and 10:13 (to 307)
        TRyxGDIPClock* clock = MakeClock(100, 100, c.configure);
        Process();
        for (int s = 0; s < 75; ++s) {
            ExpectSameAsLive(clock, std::string(c.what) + ", second " + std::to_string(s));
            Live(1000);
        }
        Clocks.clear();
    }
}

// The second hands are made as they are first needed: the first paint of a face makes the one it
// shows, the next paint the rest. Whatever second the face is first shown at, and after a resize
// makes the face anew mid-minute, every second shows on the screen the very pixels of a clock
// that keeps nothing and draws each hand afresh.
TEST_F(ClockTest, SecondHandsMadeOnFirstNeedShowEachSecondAsDrawnAfresh) {
    const auto screen_of = [this](TRyxGDIPClock* clock) {
        std::vector<std::uint32_t> pixels;
        const platform::Size size = clock->Control->client_size();
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) pixels.push_back(ScreenPixel(clock->Control, {x, y}));
        return pixels;
    };
    // Sixty-one seconds of the clock on the screen from the given time, resized at the tenth
    // when asked.
    const auto run = [&](bool caches, int start_second, bool resize) {
        const platform::ScopedCaches switch_(caches);
        SetTime(10, 11, start_second, 500); // mid-second: each second's tick lands well inside it
        TRyxGDIPClock* clock = MakeClock();
        Process();
        std::vector<std::vector<std::uint32_t>> seconds;
        for (int s = 0; s <= 60; ++s) {
            if (resize && s == 10) {
                clock->Control->set_size(120, 120);
                Process();
            }
            seconds.push_back(screen_of(clock));
            Live(1000);
        }
        Clocks.clear();
        Process();
        return seconds;
    };
    const struct {
        int start_second;
        bool resize;
    } cases[] = {{0, false}, {37, false}, {59, false}, {23, true}};
    for (const auto& c : cases) {
        const auto afresh = run(false, c.start_second, c.resize);
        const auto kept = run(true, c.start_second, c.resize);
        ASSERT_EQ(kept.size(), afresh.size());
        for (std::size_t s = 0; s < kept.size(); ++s)
            EXPECT_TRUE(kept[s] == afresh[s]) << "first shown at second " << c.start_second
                                              << (c.resize ? ", resized" : "") << ": differs " << s << " s later";
    }
}

// Where the face does not cover the control (its rounded corners), each tick shows what the
// parent paints there now, and the clock's own colour where the parent paints nothing.
TEST_F(ClockTest, TheCornersShowTheBackgroundOfEachTick) {
    SetTime(10, 10, 30, 500); // a tick in each second lived
    int shade = 0;
    Form->on_paint = [&shade](toolkit::Control& c, platform::DC& dc) {
        dc.fill_rect(c.client_rect(), platform::Brush::solid(platform::rgb(10 * shade, 40, 200 - 10 * shade)));
    };
    TRyxGDIPClock* clock = MakeClock();
    Process();
    for (shade = 1; shade <= 3; ++shade) {
        Live(1000);
        const std::uint32_t want = 0xFF000000u | std::uint32_t(10 * shade) << 16 | 40 << 8 | (200 - 10 * shade);
        for (platform::Point corner : {platform::Point{0, 0}, {99, 0}, {0, 99}, {99, 99}})
            EXPECT_EQ(ScreenPixel(clock->Control, corner), want) << shade << " at " << corner.x << "," << corner.y;
        EXPECT_LE(platform::probe::distance(ScreenPixel(clock->Control, {70, 8}), 0xFFFFFFFF), 24); // the face
    }
    // A parent that paints nothing leaves the clock's erase: its own colour, changed here.
    Form->on_paint = [](toolkit::Control&, platform::DC&) {};
    Form->set_color(platform::kNoColor);
    for (platform::ColorRef colour : {platform::rgb(200, 0, 0), platform::rgb(0, 200, 0)}) {
        clock->Control->set_color(colour);
        Live(1000);
        EXPECT_EQ(ScreenPixel(clock->Control, {0, 0}), 0xFF000000u | platform::red_of(colour) << 16 |
                                                           platform::green_of(colour) << 8 | platform::blue_of(colour));
    }
}
