#pragma once
// What a user's gesture on a day cell does to the calendar, as one table: the input side of a day
// cell, kept apart from its drawing (the cell is a group-mode GDI+ button, gdip/GDIPButton).
//
// The cell reports every gesture to the calendar through its element events (OnMouseDown,
// OnMouseUp, OnKeyUp, OnDblClick), whatever the mouse button. Before that the cell, as a GDI+
// button, has run its own press and release on the left button and Space (the pressed flag,
// the focus, OnClick, the checked marks of its row); the calendar's clearing and marking of the
// checked cell then decide what every cell shows.
//
// The one thing the calendar remembers between gestures is which cell's double click it has
// picked: the release that ends that double click must not select again, since the first
// release may have moved to another month and the cell under the pointer shows another day.

#include <cstdint>
#include <span>

enum class TDayGesture : std::uint8_t {
    Press,       // a mouse button went down on the cell (the second press of a double click is DoubleClick)
    Release,     // a mouse button came up over the cell
    SpaceUp,     // the Space key came up while the cell had the focus
    OtherKeyUp,  // any other key came up while the cell had the focus
    DoubleClick, // the second press of a double click
};

// The calendar's answer to a gesture.
enum class TDayAction : std::uint8_t {
    Nothing,
    SelectDay, // the cell's day becomes the date (of the month before or after for their cells): OnChange
    KeepDate,  // the date stays; only the selected cell's mark comes back (the marks were cleared)
    Pick,      // the date's text goes to the target control, and out through OnDblClick
};

// Whether the rule looks at the remembered pick.
enum class TPickCondition : std::uint8_t {
    Any,
    EndsPick,    // the gesture is on the cell whose double click was picked
    NotEndsPick, // on any other cell, or no pick remembered
};

// What the calendar remembers of the pick after the gesture.
enum class TPickMemory : std::uint8_t {
    Forget,      // no pick
    Keep,        // as it was
    RememberThis // this cell's double click was picked
};

struct TDayCellRule {
    TDayGesture Gesture;
    TPickCondition When;
    TDayAction Action;
    TPickMemory Then;
};

// The rules, in the order they are looked up: the first row of the gesture whose condition holds.
std::span<const TDayCellRule> DayCellRules();

// The rule for a gesture, given whether it is on the cell whose double click was picked.
const TDayCellRule& DayCellRuleFor(TDayGesture gesture, bool ends_pick);
