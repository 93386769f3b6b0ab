#pragma once
// A calendar's day cells as the tests of the calendar and of the demo window find them.

#include "calendar/ryxGDIPCalendar.h"
#include "tests/toolkit/ScreenInput.h"

#include <vector>

namespace test_support {

// Cell 1..42, row by row.
inline toolkit::Control* Cell(const TRyxGDIPCalendar* cal, int cell) {
    return cal->DayCells[std::size_t(cell - 1)]->Control;
}

inline void ClickCell(toolkit::HeadlessBackend& screen, const TRyxGDIPCalendar* cal, int cell,
                      toolkit::MouseButton b = toolkit::MouseButton::Left) {
    Click(screen, Cell(cal, cell), Centre(Cell(cal, cell)), b);
}

// The cells whose "LOCK" mark is set.
inline std::vector<int> Checked(const TRyxGDIPCalendar* cal) {
    std::vector<int> out;
    for (int c = 1; c <= kGridCells; ++c)
        if (Cell(cal, c)->prop("LOCK")) out.push_back(c);
    return out;
}

} // namespace test_support
