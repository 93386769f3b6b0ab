/*
 * Turns a time and a control width into hand angles, line ends, dot centres and numeral corners,
 * without drawing. Ticks, dots and hands all get their points from PointAt, which relies on
 * SinCosDeg to fold angles outside one turn, so callers pass negative angles or several turns. A
 * TClockFace keeps only values fixed by its width, so a new width needs a new object.
 */
#include "clock/ClockFace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Sine and cosine of degrees, exact on the quarter turns so that hands and ticks on 12, 3, 6
// and 9 o'clock lie on whole coordinates.
void SinCosDeg(double deg, double& s, double& c) {
    double r = std::fmod(deg, 360.0);
    // fmod keeps the sign of its argument: the last hour tick's -270 becomes 90 here and hits the
    // exact case below.
    if (r < 0) r += 360.0;
    if (r == 0) {
        s = 0, c = 1;
        return;
    }
    if (r == 90) {
        s = 1, c = 0;
        return;
    }
    if (r == 180) {
        s = 0, c = -1;
        return;
    }
    if (r == 270) {
        s = -1, c = 0;
        return;
    }
    const double rad = r * std::numbers::pi / 180.0;
    s = std::sin(rad);
    c = std::cos(rad);
}

} // namespace

int RoundHalfEven(double x) {
    if (!(x == x)) return 0; // NaN
    // Converting a double beyond int's range is undefined, so the value is clamped first; NaN
    // would pass through the clamp and is caught above.
    x = std::clamp(x, -2147483648.0, 2147483647.0);
    const double f = std::floor(x);
    const double d = x - f;
    if (d < 0.5) return int(f);
    if (d > 0.5) return int(f + 1);
    return int(std::fmod(f, 2.0) == 0 ? f : f + 1);
}

TClockTime ClockTimeOf(const platform::SystemTime& t) {
    TClockTime c;
    c.Hour = std::min<int>(t.hour, 23);
    c.Minute = std::min<int>(t.minute, 59);
    c.Second = std::min<int>(t.second, 59);
    return c;
}

int MsToNextSecond(const platform::SystemTime& t) { return 1000 - std::min<int>(t.milliseconds, 999); }

THandAngles VectorHandAngles(const TClockTime& t) {
    THandAngles a;
    a.Second = 6.0 * t.Second;
    a.Minute = 6.0 * t.Minute;
    // The hour is not reduced to 12: 23:59 gives 690 + 30 = 720, which PointAt treats as 0. Ties
    // to even make the steps uneven: 2:05 gives 62, 2:07 gives 64.
    a.Hour = 30.0 * t.Hour + RoundHalfEven(t.Minute / 2.0);
    return a;
}

THandAngles PictureHandAngles(const TClockTime& t) {
    const float second = 6.0f * float(t.Second);
    // At 3:30:30 the minute hand is at 183 degrees and the hour hand at 105.25.
    const float minute = 6.0f * float(t.Minute) + second / 60.0f;
    const float hour = 30.0f * float(t.Hour) + minute / 12.0f;
    return {second, minute, hour};
}

THandInsets HandInsets(int width, std::uint8_t hand_style, std::uint8_t face_style) {
    const double W = width;
    if (face_style == FaceDots) return {W / 30, W / 20, W / 10};
    switch (hand_style) {
    case HandsFlat: return {W / 20, W / 11, W / 6};
    case HandsRound: return {W / 15, W / 9, W / 6};
    case HandsArrow: return {W / 24, W / 13, W / 8};
    // An unknown style gives hands of the full radius R.
    default: return {0, 0, 0};
    }
}

TClockFace::TClockFace(int width) : m_W(width), m_M(width / 2.0 - 1), m_R(width / 2.0 - width / 30.0 - 1) {}

TFacePoint TClockFace::PointAt(double r, double phi) const {
    double s, c;
    SinCosDeg(phi, s, c);
    return {m_M + r * s, m_M - r * c};
}

std::array<TFaceLine, 13> TClockFace::HourTicks() const {
    std::array<TFaceLine, 13> out;
    for (int i = 0; i <= 12; ++i) {
        const double phi = 90.0 - 30.0 * i;
        out[i] = {PointAt(m_R, phi), PointAt(m_R - HourTickLength(), phi)};
    }
    return out;
}

std::array<TFaceLine, 48> TClockFace::MinuteTicks() const {
    std::array<TFaceLine, 48> out;
    std::size_t n = 0;
    for (int i = 0; i <= 60; ++i) {
        // Every fifth step belongs to an hour mark; skipping 13 of the 61 fills the array's 48
        // places exactly.
        if (i % 5 == 0) continue;
        const double phi = 90.0 - 6.0 * i;
        out[n++] = {PointAt(m_R, phi), PointAt(m_R - MinuteTickLength(), phi)};
    }
    return out;
}

std::array<TFacePoint, 13> TClockFace::HourDots() const {
    std::array<TFacePoint, 13> out;
    for (int i = 0; i <= 12; ++i) out[i] = PointAt(m_R, 90.0 - 30.0 * i);
    return out;
}

std::array<TFacePoint, 48> TClockFace::MinuteDots() const {
    std::array<TFacePoint, 48> out;
    std::size_t n = 0;
    for (int i = 0; i <= 60; ++i)
        if (i % 5 != 0) out[n++] = PointAt(m_R, 90.0 - 6.0 * i);
    return out;
}

TFaceLine TClockFace::Hand(double inset, double phi) const { return {PointAt(m_R - inset, phi), {m_M, m_M}}; }

TCapBox TClockFace::CapBox() const {
    const int a = RoundHalfEven(m_W / 8.0);
    // For width 100, a is 12 and p is 43, so the cap's centre is 49, the same as M.
    const int p = (m_W - a) / 2 - 1;
    return {p, p, a};
}

TNumeralPositions TClockFace::NumeralPositions(std::uint8_t face_style) const {
    const double W = m_W;
    const double l = W / 2.5;
    // These centres lie left of and above M because the results are top-left corners, not numeral
    // centres.
    const double mx = l + l / 7;
    const double my = l + l / 9.5;
    const double k = face_style == FaceTicks ? 12 : 35;
    const double rho = l - W / k;
    TNumeralPositions out;
    for (int i = 1; i <= 12; ++i) {
        // Moves 12, 11 and 6 left, by 9, 6 and about 1.4 pixels at width 300.
        double shift = 0;
        if (i == 12)
            shift = 0.06 * W / 2;
        else if (i == 11)
            shift = 0.06 * W / 3;
        else if (i == 6)
            shift = 0.06 * W / 13;
        double s, c;
        // This angle runs counter-clockwise from 3 o'clock, so cosine gives x and sine gives y,
        // the reverse of PointAt.
        SinCosDeg(90.0 - 30.0 * i, s, c);
        out[i - 1] = {RoundHalfEven(mx + rho * c - shift), RoundHalfEven(my - rho * s)};
    }
    return out;
}
