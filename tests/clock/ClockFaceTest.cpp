// The clock face's numbers: centre, radius, ticks, hands, cap and numerals by width and time.

#include "clock/ClockFace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Expected values below are written to three decimals, so their own rounding error stays under
// 0.0005 and fits within this tolerance.
constexpr double kTol = 1e-3;

// Both checks are non-fatal, so a wrong X still lets Y be reported.
void ExpectPoint(const TFacePoint& p, double x, double y) {
    EXPECT_NEAR(p.X, x, kTol);
    EXPECT_NEAR(p.Y, y, kTol);
}

// Only the time of day varies; the date is fixed. The casts keep values up to 65535 unchanged,
// which lets a test pass impossible hours or seconds through.
platform::SystemTime At(int h, int m, int s, int ms = 0) {
    platform::SystemTime t{2026, 12, 3, 23};
    t.hour = std::uint16_t(h);
    t.minute = std::uint16_t(m);
    t.second = std::uint16_t(s);
    t.milliseconds = std::uint16_t(ms);
    return t;
}

} // namespace

TEST(ClockFace, RoundingIsToNearestWithTiesToEven) {
    // Exact halves go to the even neighbour: 12.5 gives 12 but 13.5 gives 14. Values beyond the
    // int range stop at its limits; the lowest int is spelled as a subtraction because 2147483648
    // does not fit an int literal.
    const struct {
        double x;
        int want;
    } cases[] = {
        {12.5, 12},
        {13.5, 14},
        {6.5, 6},
        {2.5, 2},
        {3.5, 4},
        {29.5, 30},
        {12.49, 12},
        {12.51, 13},
        {-0.5, 0},
        {-1.5, -2},
        {0.125, 0},
        {1e300, 2147483647},
        {-1e300, -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.want) << c.x;
}

TEST(ClockFace, SizesAtWidth100) {
    // At width 100 the centre is 100 / 2 - 1 = 49, and the tick radius is 49 - 100 / 30 = 45.667.
    const TClockFace f(100);
    EXPECT_DOUBLE_EQ(f.Centre(), 49);
    EXPECT_NEAR(f.TickRadius(), 45.667, kTol);
    EXPECT_NEAR(f.HourTickLength(), 6.667, kTol);
    EXPECT_NEAR(f.HourTickWidth(), 3.333, kTol);
    EXPECT_NEAR(f.MinuteTickLength(), 3.333, kTol);
    EXPECT_NEAR(f.MinuteTickWidth(), 1.667, kTol);
    EXPECT_NEAR(f.SecondHandWidth(), 1.667, kTol);
    EXPECT_NEAR(f.MinuteHandWidth(), 3.333, kTol);
    EXPECT_NEAR(f.HourHandWidth(), 5.0, kTol);
}

TEST(ClockFace, TicksRunCounterClockwiseFromThreeOClockOutsideIn) {
    const TClockFace f(100);
    // Neighbouring entries are 30 degrees apart. Y grows downwards, so index 3, a quarter turn on,
    // has the smaller Y: 49 - 45.667 = 3.333.
    const auto hours = f.HourTicks();
    ExpectPoint(hours[0].From, 94.667, 49);
    ExpectPoint(hours[0].To, 88, 49);
    ExpectPoint(hours[12].From, 94.667, 49);     // the thirteenth falls on the first
    ExpectPoint(hours[3].From, 49, 49 - 45.667); // 12 o'clock
    ExpectPoint(hours[6].To, 49 - 39, 49);       // 9 o'clock
    const auto minutes = f.MinuteTicks();
    // i = 1: six degrees above 3 o'clock; the last is i = 59, six degrees below it.
    const TFacePoint first = minutes[0].From;
    EXPECT_GT(first.X, 94);
    EXPECT_LT(first.Y, 49);
    // The 48 entries skip the multiples of five, where the hour ticks stand, so index 47 is i =
    // 59. It lies 45.667 * sin(6°) = 4.77 below the centre, just inside the limit of 5.
    EXPECT_LT(minutes[47].From.Y - 49, 5.0);
    EXPECT_GT(minutes[47].From.Y, 49);
    for (const TFaceLine& t : minutes) {
        // Distance from the centre does not depend on the angle, so one pair of numbers checks all
        // the minute ticks.
        const double outer = std::hypot(t.From.X - 49, t.From.Y - 49);
        const double inner = std::hypot(t.To.X - 49, t.To.Y - 49);
        EXPECT_NEAR(outer, 45.667, kTol);
        EXPECT_NEAR(outer - inner, 3.333, kTol);
    }
    // The dots sit on the ticks' outer ends.
    const auto dots = f.MinuteDots();
    for (std::size_t i = 0; i < dots.size(); ++i) ExpectPoint(dots[i], minutes[i].From.X, minutes[i].From.Y);
    ExpectPoint(f.HourDots()[3], 49, 49 - 45.667);
}

TEST(ClockFace, HandsAtTenPastTenAndAHalf) {
    const TClockFace f(100);
    // Second 30 * 6 = 180; minute 10 * 6 = 60, with the 30 seconds ignored; hour 10 * 30 +
    // Round(10 / 2) = 305.
    const THandAngles a = VectorHandAngles(ClockTimeOf(At(10, 10, 30)));
    EXPECT_DOUBLE_EQ(a.Second, 180);
    EXPECT_DOUBLE_EQ(a.Minute, 60);
    EXPECT_DOUBLE_EQ(a.Hour, 305);
    // An inset shortens the hand from the tick radius. For the second hand, 45.667 - 100 / 15 =
    // 39, so at 180 degrees its tip is at Y = 49 + 39 = 88.
    const THandInsets in = HandInsets(100, 1, 1);
    const TFaceLine second = f.Hand(in.Second, a.Second);
    const TFaceLine minute = f.Hand(in.Minute, a.Minute);
    const TFaceLine hour = f.Hand(in.Hour, a.Hour);
    ExpectPoint(second.From, 49, 88);
    ExpectPoint(minute.From, 78.926, 31.722);
    ExpectPoint(hour.From, 25.245, 32.366);
    // From is the tip and To the centre, an order that matters to whoever gives the two ends
    // different caps.
    for (const TFaceLine* h : {&second, &minute, &hour}) ExpectPoint(h->To, 49, 49);
}

TEST(ClockFace, HourHandMovesInWholeDegrees) {
    // The hour angle is 30 per hour plus half the minutes rounded to even, so 10:11 (5.5) and
    // 10:13 (6.5) both give 306. It is not reduced to one turn: 23:59 gives 690 + Round(29.5) =
    // 720.
    const struct {
        int h, m, s;
        double hour, minute, second;
    } cases[] = {
        {10, 10, 0, 305, 60, 0}, {10, 11, 0, 306, 66, 0}, {10, 13, 0, 306, 78, 0}, // Round(6.5) = 6
        {10, 15, 0, 308, 90, 0}, {0, 5, 0, 2, 30, 0},     {0, 7, 0, 4, 42, 0},     {23, 59, 0, 720, 354, 0},
        {12, 0, 0, 360, 0, 0},   {3, 0, 0, 90, 0, 0},     {0, 0, 59, 0, 0, 354},
    };
    for (const auto& c : cases) {
        const THandAngles a = VectorHandAngles(ClockTimeOf(At(c.h, c.m, c.s)));
        EXPECT_DOUBLE_EQ(a.Hour, c.hour) << c.h << ":" << c.m;
        EXPECT_DOUBLE_EQ(a.Minute, c.minute) << c.h << ":" << c.m;
        EXPECT_DOUBLE_EQ(a.Second, c.second) << c.h << ":" << c.m;
    }
    // 23:59 and 12:00:00 point straight up; 3:00:00 points the hour hand right.
    const TClockFace f(100);
    // With an inset of 0 the hand reaches the full tick radius.
    ExpectPoint(f.Hand(0, 720).From, 49, 49 - 45.667);
    ExpectPoint(f.Hand(0, 360).From, 49, 49 - 45.667);
    ExpectPoint(f.Hand(10, 90).From, 49 + 35.667, 49);
}

TEST(ClockFace, PictureHandsMoveOnEverySecond) {
    const THandAngles three = PictureHandAngles(ClockTimeOf(At(3, 0, 0)));
    EXPECT_FLOAT_EQ(float(three.Hour), 90);
    EXPECT_FLOAT_EQ(float(three.Minute), 0);
    EXPECT_FLOAT_EQ(float(three.Second), 0);
    // Here the smaller units count: minute 60 + 30 / 10 = 63, and hour 300 + 10.5 / 2 = 305.25.
    const THandAngles a = PictureHandAngles(ClockTimeOf(At(10, 10, 30)));
    EXPECT_FLOAT_EQ(float(a.Second), 180);
    EXPECT_FLOAT_EQ(float(a.Minute), 63);
    EXPECT_FLOAT_EQ(float(a.Hour), 305.25);
}

TEST(ClockFace, HandInsetsByStyle) {
    // A double, so that W / 11 is 10.909 and not an integer quotient.
    const double W = 120;
    const struct {
        int hand, face;
        double second, minute, hour;
    } cases[] = {
        {0, 1, W / 20, W / 11, W / 6},
        {1, 1, W / 15, W / 9, W / 6},
        {2, 1, W / 24, W / 13, W / 8},
        {3, 1, 0, 0, 0},
        {255, 1, 0, 0, 0},
        // The dotted face has its own lengths whatever the hand style.
        {0, 0, W / 30, W / 20, W / 10},
        {1, 0, W / 30, W / 20, W / 10},
        {2, 0, W / 30, W / 20, W / 10},
        {7, 0, W / 30, W / 20, W / 10},
    };
    for (const auto& c : cases) {
        const THandInsets in = HandInsets(int(W), std::uint8_t(c.hand), std::uint8_t(c.face));
        EXPECT_DOUBLE_EQ(in.Second, c.second) << c.hand << "/" << c.face;
        EXPECT_DOUBLE_EQ(in.Minute, c.minute) << c.hand << "/" << c.face;
        EXPECT_DOUBLE_EQ(in.Hour, c.hour) << c.hand << "/" << c.face;
    }
}

TEST(ClockFace, CapBoxRoundsItsSizeToEven) {
    // The size is an eighth of the width: 108 / 8 = 13.5 rounds to 14, and 1 / 8 rounds to 0. The
    // single x column serves both coordinates, as the box's corner lies on the diagonal.
    const struct {
        int w, x, size;
    } cases[] = {
        {100, 43, 12}, // Round(12.5) = 12
        {104, 44, 13}, {108, 46, 14}, {200, 86, 25}, {8, 2, 1}, {1, -1, 0}, {0, -1, 0},
    };
    for (const auto& c : cases) {
        const TCapBox b = TClockFace(c.w).CapBox();
        EXPECT_EQ(b.X, c.x) << c.w;
        EXPECT_EQ(b.Y, c.x) << c.w;
        EXPECT_EQ(b.Size, c.size) << c.w;
    }
}

TEST(ClockFace, NumeralPositions) {
    using P = platform::Point;
    // Entry i belongs to numeral i + 1, clockwise from 1. The points are top-left corners, not
    // centres, so left and right do not mirror: at width 100, 11 starts at 28 while 7 starts at
    // 30.
    const struct {
        int w, face;
        std::vector<P> want;
    } cases[] = {
        {100,
         1,
         {{62, 17},
          {73, 28},
          {77, 44},
          {73, 60},
          {62, 72},
          {45, 76},
          {30, 72},
          {18, 60},
          {14, 44},
          {18, 28},
          {28, 17},
          {43, 13}}},
        {100,
         0,
         {{64, 12},
          {78, 26},
          {83, 44},
          {78, 63},
          {64, 76},
          {45, 81},
          {27, 76},
          {14, 63},
          {9, 44},
          {14, 26},
          {25, 12},
          {43, 7}}},
        {200,
         1,
         {{123, 34},
          {146, 57},
          {155, 88},
          {146, 120},
          {123, 143},
          {91, 152},
          {60, 143},
          {37, 120},
          {28, 88},
          {37, 57},
          {56, 34},
          {85, 25}}},
    };
    for (const auto& c : cases) {
        const TNumeralPositions got = TClockFace(c.w).NumeralPositions(std::uint8_t(c.face));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(got[i], c.want[i]) << "W " << c.w << " face " << c.face << " numeral " << i + 1;
    }
    // The size grows in proportion to the argument: 8 * 120 / 96 = 10.
    EXPECT_DOUBLE_EQ(TClockFace(100).NumeralSize(96), 8);
    EXPECT_DOUBLE_EQ(TClockFace(100).NumeralSize(120), 10);
}

TEST(ClockFace, OutOfRangeTimesAreHeldAtTheirEnds) {
    // Each field is limited on its own, without carrying into the next. Milliseconds stop at 999,
    // so the wait is 1 and cannot become zero or negative.
    platform::SystemTime t = At(99, 77, 65535, 65535);
    const TClockTime c = ClockTimeOf(t);
    EXPECT_EQ(c.Hour, 23);
    EXPECT_EQ(c.Minute, 59);
    EXPECT_EQ(c.Second, 59);
    EXPECT_EQ(MsToNextSecond(t), 1);
}

TEST(ClockFace, MillisecondsToTheNextWholeSecond) {
    // The wait is 1000 - ms, from 1 to 1000. On an exact second it is a full 1000, so a timer set
    // from it does not get a zero delay.
    const struct { int ms, want; } cases[] = {{0, 1000}, {1, 999}, {500, 500}, {998, 2}, {999, 1}};
    for (const auto& c : cases) EXPECT_EQ(MsToNextSecond(At(1, 2, 3, c.ms)), c.want) << c.ms;
}

TEST(ClockFace, TinyWidthsStayFinite) {
    for (int w : {0, 1, 2}) {
        const TClockFace f(w);
        for (const TFaceLine& t : f.HourTicks()) EXPECT_TRUE(std::isfinite(t.From.X) && std::isfinite(t.To.Y));
        // Integer points cannot hold infinity or NaN, so a small bound on the coordinates takes
        // the place of the finiteness check.
        for (const platform::Point& p : f.NumeralPositions(1)) EXPECT_LE(std::abs(p.x) + std::abs(p.y), 4);
    }
}
