#pragma once
// The clock face's geometry: where the paint puts every tick, hand, the cap and the numerals,
// computed from the control's width alone (the control is kept square) and the time of day.
// Kept apart from the element so that the numbers can be checked without drawing anything.
//
// Face angles φ are degrees clockwise from 12 o'clock: the point at radius r and angle φ is
// (M + r·sin φ, M − r·cos φ). The tick loops count θ = 90° − φ instead, starting at 3 o'clock.

#include "platform/Geometry.h"
#include "platform/LocalTime.h"

#include <array>
#include <cstdint>

// Rounding to the nearest integer, ties to even (12.5 gives 12, 13.5 gives 14).
int RoundHalfEven(double x);

// The time the hands show. Fields of the local time beyond their range are held at its end,
// so a broken time source moves the hands to a wrong but drawable place.
struct TClockTime {
    int Hour = 0;   // 0 .. 23
    int Minute = 0; // 0 .. 59
    int Second = 0; // 0 .. 59
};
TClockTime ClockTimeOf(const platform::SystemTime& t);

// Milliseconds from t to the next whole second of the local time (1 .. 1000).
int MsToNextSecond(const platform::SystemTime& t);

struct TFacePoint {
    double X = 0;
    double Y = 0;
};

struct TFaceLine {
    TFacePoint From;
    TFacePoint To;
};

struct THandAngles {
    double Second = 0;
    double Minute = 0;
    double Hour = 0;
};

// The vector face's hands: second and minute hands on whole minutes and seconds, the hour hand
// in whole degrees (30·h + Round(m / 2)), so it steps half a degree per minute on average.
THandAngles VectorHandAngles(const TClockTime& t);
// The picture face's hands, in single precision as they are handed to the world transform;
// the minute and hour layers move on with every second.
THandAngles PictureHandAngles(const TClockTime& t);

// The clock's HandStyle and FaceStyle codes.
enum TClockHandStyle : std::uint8_t {
    HandsFlat = 0,  // flat ends
    HandsRound = 1, // round ends
    HandsArrow = 2, // arrow tip and round tail
};
enum TClockFaceStyle : std::uint8_t {
    FaceDots = 0,     // dots at the hours
    FaceTicks = 1,    // tick lines
    FacePictures = 2, // the face and hands are pictures
};

// How much shorter than R each hand is, by hand style and face style.
struct THandInsets {
    double Second = 0;
    double Minute = 0;
    double Hour = 0;
};
THandInsets HandInsets(int width, std::uint8_t hand_style, std::uint8_t face_style);

struct TCapBox {
    int X = 0;
    int Y = 0;
    int Size = 0;
};

using TNumeralPositions = std::array<platform::Point, 12>; // top-left corners of 1 .. 12

class TClockFace {
public:
    explicit TClockFace(int width);

    int Width() const { return m_W; }
    double Centre() const { return m_M; }     // M: both coordinates of the centre
    double TickRadius() const { return m_R; } // R: the outer ends of the ticks and dots
    double HourTickLength() const { return m_W / 15.0; }
    double HourTickWidth() const { return m_W / 30.0; } // also the hour dots' diameter
    double MinuteTickLength() const { return m_W / 30.0; }
    double MinuteTickWidth() const { return m_W / 60.0; } // also the minute dots' diameter

    // The point at radius r on face angle phi (degrees clockwise from 12 o'clock).
    TFacePoint PointAt(double r, double phi) const;
    // The thirteen hour ticks (the first and the last at 3 o'clock) and the 48 minute ticks,
    // counter-clockwise from 3 o'clock, each from the outer end inwards.
    std::array<TFaceLine, 13> HourTicks() const;
    std::array<TFaceLine, 48> MinuteTicks() const;
    // The centres of the thirteen hour dots and the 48 minute dots, in the same order.
    std::array<TFacePoint, 13> HourDots() const;
    std::array<TFacePoint, 48> MinuteDots() const;

    // A hand from its tip (radius R − inset on angle phi) to the centre.
    TFaceLine Hand(double inset, double phi) const;
    // Pen widths of the second, minute and hour hands.
    double SecondHandWidth() const { return m_W / 60.0; }
    double MinuteHandWidth() const { return m_W / 30.0; }
    double HourHandWidth() const { return m_W / 20.0; }

    TCapBox CapBox() const;

    // Where the numerals' top-left corners go: further out on the dotted face.
    TNumeralPositions NumeralPositions(std::uint8_t face_style) const;
    // Numeral em size in pixels for the screen's resolution.
    double NumeralSize(int dpi) const { return m_W * 0.06 * dpi / 72.0; }

private:
    int m_W;
    double m_M;
    double m_R;
};
