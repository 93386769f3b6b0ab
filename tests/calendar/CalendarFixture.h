/*
 * Puts real calendar elements on a headless screen for the calendar tests. SetUp installs the
 * backend, freezes the local time and shows a host form; Make then builds a calendar from one row
 * of the demo table, lets the test adjust it and runs Init. Tests send mouse input through helpers
 * that pass the installed screen on to test_support, and read the outcome from the model, the
 * cells or the pixels. The calendars are built on the form while dispatch and the time source are
 * in place, so TearDown destroys them before it undoes any of those.
 */
#pragma once
// The calendar element on the headless screen: the seven calendars of the demo window with all
// their properties, a fixed local date, a host form, and input at the parts' screen points.

#include "calendar/ryxGDIPCalendar.h"
#include "platform/CodePage.h"
#include "platform/LocalTime.h"
#include "tests/calendar/DayCells.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/ListBox.h"
#include "toolkit/Menu.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace calendar_test {

using platform::Point;
using platform::Rect;

// One calendar of the demo window, as the schema sets it (colours 0x00BBGGRR).
struct DemoCalendar {
    // The rows of kDemoCalendars are filled by position, so a field added or moved here must be
    // changed in all seven rows; neighbouring ints or colours that swap places still compile.
    int left, top, width, height, spacing;
    bool visible;
    const char* font;
    int font_size;
    std::uint8_t font_style;
    std::uint32_t font_color;
    std::uint32_t bottom, day_bottom, selected_top, selected_bottom, selected_text, other_month;
    int day_round;
    bool round_corners;
    // Clockwise from the top left: {1, 0, 1, 0} rounds a day cell's top left and bottom right
    // corners.
    bool day_corners[4];
    const char* date_format;
    bool auto_text_colors, hide_on_pick;
};

// Indexed from 0, so the third calendar is kDemoCalendars[2], the one row that starts hidden and
// hides on a pick.
inline const DemoCalendar kDemoCalendars[7] = {
    {325,
     10,
     200,
     180,
     2,
     true,
     "Arial Narrow",
     8,
     0,
     0x000000,
     0x000000,
     0x808080,
     0x38C5F3,
     0xFFFFFF,
     0x000000,
     0x007979,
     25,
     true,
     {1, 0, 1, 0},
     "dd.MM.yyyy dddd",
     false,
     false},
    {10,       10,       300,           300,
     2,        true,     "Arial Black", 12,
     1,        0x000000, 0xC0C0C0,      0xC0DCC0,
     0x38C5F3, 0xFFFFFF, 0x0000FF,      0x008000,
     75,       true,     {1, 1, 1, 1},  "dd.MM.yyyy dddd",
     true,     false},
    {545,      35,       170,           150,
     1,        false,    "Arial Black", 7,
     1,        0x000000, 0xF0CAA6,      0xF0CAA6,
     0x0000FF, 0x000080, 0xFFFFFF,      0xC0C0C0,
     25,       true,     {1, 1, 0, 0},  "dd.MM.yyyy dddd",
     true,     true},
    {325,
     200,
     170,
     190,
     2,
     true,
     "Arial Narrow",
     7,
     0,
     0x000000,
     0x808000,
     0x808000,
     0x38C5F3,
     0xFFFFFF,
     0x000000,
     0x008000,
     41,
     true,
     {1, 1, 1, 1},
     "dd.MM.yyyy dddd",
     true,
     false},
    {10, 325,      200,          196,          0,        true,     "Helvetica", 8,
     0,  0x644225, 0xF0CAA6,     0xF0CAA6,     0x38C5F3, 0xFFFFFF, 0x000000,    0x808080,
     15, true,     {1, 1, 1, 1}, "dd-MM-yyyy", false,    false},
    {515, 200,      200,          196,          0,        true,     "Arial Black", 8,
     1,   0x644225, 0x000080,     0x000080,     0x38C5F3, 0xFFFFFF, 0x000000,      0x808080,
     15,  false,    {0, 0, 0, 0}, "dd-MM-yyyy", true,     false},
    {220,      400,      200,           180,
     2,        true,     "Arial Black", 8,
     1,        0x000000, 0x38C5F3,      0x38C5F3,
     0x008000, 0x00FF00, 0xFFFFFF,      0x007979,
     25,       true,     {0, 1, 0, 1},  "dd.MM.yyyy dddd",
     true,     false},
};

inline std::string Ansi(const char* utf8) { return platform::utf8_to_ansi(utf8); }

// Twelve names in one comma-separated string, January first, converted once at start-up from this
// source's UTF-8.
inline const std::string kMonthNames =
    Ansi("Январь,Февраль,Март,Апрель,Май,Июнь,Июль,Август,Сентябрь,Октябрь,Ноябрь,Декабрь");
// Monday comes first, so the label at index 5 is Saturday's and the one at index 6 Sunday's.
inline const std::string kDayNames = Ansi("Пн,Вт,Ср,Чт,Пт,Сб,Вс");

// Sets every property the schema sets on a calendar.
inline void ApplyDemo(TRyxGDIPCalendar& c, const DemoCalendar& d) {
    c.HostMode = 0;
    c.AnchorLeft = c.AnchorTop = true;
    c.Left = d.left;
    c.Top = d.top;
    c.Width = d.width;
    c.Height = d.height;
    c.Spacing = d.spacing;
    c.Visible = d.visible;
    c.Font = MakeFontRec(d.font, std::uint8_t(d.font_size), d.font_style, d.font_color, 204);
    c.SolidColor = 0xFF00000F;
    c.TopColor = 0xFFFFFF;
    c.BottomColor = d.bottom;
    c.DayTopColor = 0xFFFFFF;
    c.DayBottomColor = d.day_bottom;
    c.SelectedTopColor = d.selected_top;
    c.SelectedBottomColor = d.selected_bottom;
    c.ArrowHotColor = 0x808000;
    c.SelectedTextColor = d.selected_text;
    c.OtherMonthTextColor = d.other_month;
    c.TopAlpha = c.BottomAlpha = 255;
    c.RoundSize = 15;
    c.DayRoundSize = d.day_round;
    c.Border = c.DoubleBuffered = c.Gradient = true;
    c.RoundTopLeft = c.RoundTopRight = c.RoundBottomRight = c.RoundBottomLeft = d.round_corners;
    c.DayRoundTopLeft = d.day_corners[0];
    c.DayRoundTopRight = d.day_corners[1];
    c.DayRoundBottomRight = d.day_corners[2];
    c.DayRoundBottomLeft = d.day_corners[3];
    c.MonthNames = kMonthNames;
    c.DayNames = kDayNames;
    c.FirstYear = 2000;
    c.LastYear = 2050;
    // Make replaces this with a numeric format; a test that calls ApplyDemo itself keeps the
    // table's, where dddd stands for a weekday name.
    c.DateFormat = d.date_format;
    c.AutoTextColors = d.auto_text_colors;
    c.HideOnPick = d.hide_on_pick;
}

// Records the strings a link delivers.
struct Texts {
    std::vector<std::string> got;
    void Input(TData& data, std::uint16_t) { got.push_back(data.StrData); }
    // The link points back at this object, which has to stay in place and outlive the link's use.
    TEventLink Link() { return MakeLink(0, &Texts::Input, this); }
};

// Answers a data pull with a control, as an element's GetControl does, or with what Answer says.
struct ControlAnswer {
    toolkit::Control* control = nullptr;
    std::function<void(TData&)> answer;
    void Input(TData& data, std::uint16_t) {
        // A set answer wins and control is then ignored; with neither set, the pull is answered
        // with a null control.
        if (answer)
            answer(data);
        else
            SetObject(data, control);
    }
    TEventLink Link() { return MakeLink(0, &ControlAnswer::Input, this); }
};

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::WindowManager::instance().reset();
        screen = &toolkit::install_headless_backend();
        EnableDispatch();
        // Saturday 21 December 2024, 13:57.
        time_source.emplace([] { return platform::SystemTime{2024, 12, 6, 21, 13, 57, 5, 0}; });
        toolkit::Application::create();
        form = toolkit::new_form(nullptr, "host");
        // Large enough for all seven demo positions: the furthest right edge is 545 + 170 = 715
        // and the lowest bottom 400 + 180 = 580.
        form->set_bounds(Rect::from_xywh(0, 0, 740, 629));
        form->set_visible(true);
        Process();
    }
    void TearDown() override {
        // The calendars go first, while their host form, the dispatch and the fixed time still
        // exist.
        calendars.clear();
        DisableDispatch();
        toolkit::WindowManager::instance().reset();
        time_source.reset();
        FinalizeShare();
    }

    // A demo calendar (0..6) on the form, Init run; change lets a test adjust its properties.
    TRyxGDIPCalendar* Make(int demo, const std::function<void(TRyxGDIPCalendar&)>& change = {}) {
        auto c = std::make_unique<TRyxGDIPCalendar>(form);
        ApplyDemo(*c, kDemoCalendars[demo]);
        c->DateFormat = "dd-MM-yyyy"; // the same text in every locale
        // The change runs after the demo values and the fixed format, so it can override either,
        // and before Init, so that Init works with the final properties.
        if (change) change(*c);
        c->Init();
        // The fixture owns the calendar; the returned pointer stays good when the vector grows,
        // since only the unique_ptr moves, and dies when calendars is cleared.
        calendars.push_back(std::move(c));
        Process();
        return calendars.back().get();
    }

    static void Process() { test_support::Process(); }

    // Input at a control's client point, far in time from the input before it (so that no two
    // clicks make a double click unless a test asks for one).
    void Click(toolkit::Control* c, Point p, toolkit::MouseButton b = toolkit::MouseButton::Left) {
        test_support::Click(*screen, c, p, b);
    }
    void DoubleClick(toolkit::Control* c, Point p, toolkit::MouseButton b = toolkit::MouseButton::Left) {
        test_support::DoubleClick(*screen, c, p, b);
    }
    static Point Centre(toolkit::Control* c) { return test_support::Centre(c); }
    // Cells count from 1, row by row: with December 2024 shown, the 10th is cell 16 and the 21st
    // is cell 27.
    static toolkit::Control* Cell(TRyxGDIPCalendar* cal, int cell) { return test_support::Cell(cal, cell); }
    void ClickCell(TRyxGDIPCalendar* cal, int cell, toolkit::MouseButton b = toolkit::MouseButton::Left) {
        test_support::ClickCell(*screen, cal, cell, b);
    }
    // The cells whose "LOCK" mark is set.
    static std::vector<int> Checked(TRyxGDIPCalendar* cal) { return test_support::Checked(cal); }
    // Without leading zeros: the frozen date reads 21.12.2024, New Year's Day 1.1.2025.
    static std::string DateOf(TRyxGDIPCalendar* cal) {
        return std::to_string(cal->Model.Day()) + "." + std::to_string(cal->Model.Month()) + "." +
               std::to_string(cal->Model.Year());
    }

    toolkit::HeadlessBackend* screen = nullptr;
    toolkit::Form* form = nullptr;
    // A test may emplace another source to change the date; emplace destroys the old one before it
    // builds the new, so the two never overlap.
    std::optional<platform::ScopedLocalTimeSource> time_source;
    std::vector<std::unique_ptr<TRyxGDIPCalendar>> calendars;
};

} // namespace calendar_test
