// The calendar element: its sizes, what each gesture does to the date, the pick and the
// drop-down, on the headless screen at Saturday 21 December 2024.

#include "CalendarFixture.h"

namespace calendar_test {
namespace {

using toolkit::MouseButton;

// The expected numbers pin the arithmetic. For 200 x 180 with spacing 2, a row gets (180 - 40) / 6
// = 23, the 40 being the two 20-pixel rows on top, and a cell loses the spacing above and below:
// 23 - 4 = 19. A column is 200 / 7 = 28, which leaves a cell 26 wide. The outer size is then built
// up again from these whole numbers, 7 * 28 + 2 = 198 by 40 + 6 * 23 = 178, so remainders are
// dropped.
TEST(CalendarLayout, RowsAndCellsOfEverySetSize) {
    struct Case {
        // A negative spacing counts as 0, so -3 gives cells of the full 200 / 7 = 28. With
        // INT32_MAX the width would be 7 * 306783378 + 2, one more than an int holds, and the
        // expected value stops at INT32_MAX instead of wrapping.
        int w, h, b;
        TCalendarLayout want; // row height, cell width, cell height, width, height
    } cases[] = {
        {200, 180, 2, {23, 26, 19, 198, 178}},
        {300, 300, 2, {43, 40, 39, 296, 298}},
        {170, 150, 1, {18, 23, 16, 169, 148}},
        {170, 190, 2, {25, 22, 21, 170, 190}},
        {200, 196, 0, {26, 28, 26, 196, 196}},
        // Too small for rows or cells: no size rather than a negative one.
        {200, 39, 2, {0, 26, 0, 198, 40}},
        {13, 180, 2, {23, 0, 19, 16, 178}},
        {0, 0, 0, {0, 0, 0, 0, 40}},
        {200, 180, -3, {23, 28, 23, 196, 178}},
        {INT32_MAX, INT32_MAX, 2, {357913934, 306783376, 357913930, INT32_MAX, 2147483644}},
    };
    for (const Case& c : cases) EXPECT_EQ(CalendarLayout(c.w, c.h, c.b), c.want) << c.w << "x" << c.h << " b=" << c.b;
}

class CalendarElementTest : public CalendarTest {};

// Every demo calendar after Init: its size, its rows and its cells, where the toolkit's
// alignment put them.
TEST_F(CalendarElementTest, TheDemoCalendarsGetTheSizesOfTheirTable) {
    struct Want {
        int width, height, row, cell_w, cell_h;
    } want[7] = {{198, 178, 23, 26, 19}, {296, 298, 43, 40, 39}, {169, 148, 18, 23, 16}, {170, 190, 25, 22, 21},
                 {196, 196, 26, 28, 26}, {196, 196, 26, 28, 26}, {198, 178, 23, 26, 19}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i + 1);
        TRyxGDIPCalendar* cal = Make(i);
        const int b = kDemoCalendars[i].spacing;
        EXPECT_EQ(cal->Control->width(), want[i].width);
        EXPECT_EQ(cal->Control->height(), want[i].height);
        EXPECT_EQ(cal->RowHeight, want[i].row);
        EXPECT_EQ(cal->CellWidth, want[i].cell_w);
        EXPECT_EQ(cal->Control->visible(), kDemoCalendars[i].visible);
        int top = 0;
        // Panels stack without gaps: two of 20 pixels for the header and the weekday names, then
        // six rows of days. The running top catches a wrong height in one panel at the next one as
        // well.
        for (int row = 0; row < 8; ++row) {
            const Rect r = cal->Panels[std::size_t(row)]->Control->bounds();
            const int h = row < 2 ? 20 : want[i].row;
            EXPECT_EQ(r, Rect::from_xywh(0, top, want[i].width, h)) << "panel " << row;
            top += h;
        }
        // A step of 8 goes down one row and right one column, so the cells 1, 9, 17, 25, 33 and 41
        // check every row and the first six columns. Bounds are relative to the cell's own row
        // panel, which is why the top is b in each of them.
        for (int c = 1; c <= kGridCells; c += 8) {
            const int k = (c - 1) % 7;
            EXPECT_EQ(Cell(cal, c)->bounds(),
                      Rect::from_xywh(b + k * (want[i].cell_w + b), b, want[i].cell_w, want[i].cell_h))
                << "cell " << c;
        }
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(cal->WeekdayLabels[std::size_t(k)]->Control->bounds(),
                      Rect::from_xywh(b + k * (want[i].cell_w + b), b, want[i].cell_w, 20 - 2 * b));
        // The header reads "<<", "<", caption, ">", ">>" from left to right.
        std::vector<toolkit::Label*> order{cal->PreviousYearLabel, cal->PreviousMonthLabel, cal->CaptionLabel,
                                           cal->NextMonthLabel, cal->NextYearLabel};
        for (std::size_t j = 1; j < order.size(); ++j) EXPECT_LT(order[j - 1]->left(), order[j]->left());
        EXPECT_EQ(cal->PreviousYearLabel->bounds(), Rect::from_xywh(b, b, 16, 20 - 2 * b));
        EXPECT_EQ(cal->NextYearLabel->bounds(), Rect::from_xywh(want[i].width - b - 16, b, 16, 20 - 2 * b));
        // Two arrows of 16 pixels and three gaps lie on either side of the caption. For the first
        // calendar, with spacing 2 and width 198, it runs from 38 to 160. The four numbers here
        // are edges, not a position with a size.
        EXPECT_EQ(cal->CaptionLabel->bounds(), Rect(3 * b + 32, b, want[i].width - 3 * b - 32, 20 - b));
    }
}

TEST_F(CalendarElementTest, InitShowsTodaySelectedWithTheRussianHeaderAndRedWeekend) {
    TRyxGDIPCalendar* cal = Make(0);
    EXPECT_EQ(DateOf(cal), "21.12.2024");
    // Cell 1 is Monday 25 November, so 1 December is cell 7 and the 21st is cell 27. DayCells
    // counts from 0, hence index 26 below for the same day.
    EXPECT_EQ(Checked(cal), std::vector<int>{27});
    EXPECT_EQ(cal->CaptionLabel->text(), Ansi("Декабрь  2024"));
    EXPECT_EQ(cal->DayCells[26]->Caption, "21");
    EXPECT_TRUE(cal->DayCells[26]->Highlight);
    EXPECT_EQ(cal->DayCells[0]->Caption, "25"); // 25 November
    EXPECT_EQ(cal->DayCells[41]->Caption, "5"); // 5 January
    EXPECT_EQ(cal->WeekdayLabels[0]->Caption, Ansi("Пн"));
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(cal->WeekdayLabels[std::size_t(k)]->Control->font_color(), k >= 5 ? 0x0000FFu : 0u) << k;
    EXPECT_TRUE(Cell(cal, 27)->focused());
}

TEST_F(CalendarElementTest, ReleasesOfAnyButtonOnCellsAndArrowsNavigate) {
    TRyxGDIPCalendar* cal = Make(0);
    Texts changes;
    // The link is given the address of the local recorder, which has to stay in place for as long
    // as the calendar can still fire.
    cal->OnChange = changes.Link();
    ClickCell(cal, 16, MouseButton::Right); // 10 December
    EXPECT_EQ(DateOf(cal), "10.12.2024");
    // Month and year arrows land on the first of the month, so the 10th is lost here: 10 December
    // becomes 1 November. The button makes no difference, which is why the clicks vary it.
    Click(cal->PreviousMonthLabel, {8, 5}, MouseButton::Right);
    EXPECT_EQ(DateOf(cal), "1.11.2024");
    Click(cal->NextYearLabel, {8, 5}, MouseButton::Middle);
    EXPECT_EQ(DateOf(cal), "1.11.2025");
    Click(cal->PreviousYearLabel, {8, 5});
    Click(cal->NextMonthLabel, {8, 5});
    EXPECT_EQ(DateOf(cal), "1.12.2024");
    ClickCell(cal, 2); // 26 November, of the month before
    EXPECT_EQ(DateOf(cal), "26.11.2024");
    // The list also covers the step back to 1 November 2024, which has no date check of its own
    // above. Each navigation fires exactly once.
    EXPECT_EQ(changes.got, (std::vector<std::string>{"10-12-2024", "01-11-2024", "01-11-2025", "01-11-2024",
                                                     "01-12-2024", "26-11-2024"}));
    // Comparing the whole list, not just looking for the right cell, also fails when an earlier
    // day keeps its mark after the month has turned.
    EXPECT_EQ(Checked(cal), std::vector<int>{cal->Model.SelectedCell()});
}

TEST_F(CalendarElementTest, ArrowsTakeTheHotColourUnderTheMouse) {
    TRyxGDIPCalendar* cal = Make(4); // font colour 0x644225
    toolkit::Label* arrow = cal->PreviousMonthLabel;
    EXPECT_EQ(arrow->font_color(), 0u); // the header's font comes from an empty record
    screen->mouse_move(arrow->client_to_screen({8, 5}));
    Process();
    EXPECT_EQ(arrow->font_color(), 0x808000u);
    // Leaving the arrow for the caption gives it the calendar's own font colour, not the 0 it had
    // at the start, so the first hover changes the resting colour for good.
    screen->mouse_move(cal->CaptionLabel->client_to_screen({20, 5}));
    Process();
    EXPECT_EQ(arrow->font_color(), 0x644225u);
}

TEST_F(CalendarElementTest, DoubleClickOnANextMonthDayMovesThereSelectsItAndEmitsIt) {
    TRyxGDIPCalendar* cal = Make(0);
    Texts changes, picks;
    cal->OnChange = changes.Link();
    cal->OnDblClick = picks.Link();
    // The first release already turns the page to January 2025, whose grid starts on Monday 30
    // December. The 1st is then cell 3, while cell 38 under the pointer has become 5 February. The
    // second release must therefore not select again, or the date would jump a month further.
    DoubleClick(Cell(cal, 38), {10, 10}); // 1 January 2025
    EXPECT_EQ(DateOf(cal), "1.1.2025");
    EXPECT_EQ(changes.got, std::vector<std::string>{"01-01-2025"});
    EXPECT_EQ(picks.got, std::vector<std::string>{"01-01-2025"});
    // The double click's second release on cell 38 (5 February by now) changes nothing.
    EXPECT_EQ(Checked(cal), std::vector<int>{3});
    // A separate click, far enough in time from the last one, does select the cell, so the double
    // click leaves nothing behind that swallows later releases.
    ClickCell(cal, 38);
    EXPECT_EQ(DateOf(cal), "5.2.2025");
}

TEST_F(CalendarElementTest, MonthMenuOpensUnderTheHeaderAndItsThirdEntryGivesTheFirstOfMarch) {
    TRyxGDIPCalendar* cal = Make(0);
    Texts changes;
    cal->OnChange = changes.Link();
    // The caption answers by position: a click near its left end opens the month menu, one near
    // its right end the year list.
    Click(cal->CaptionLabel, {5, 5});
    ASSERT_NE(cal->MonthMenu, nullptr);
    ASSERT_TRUE(cal->MonthMenu->is_open());
    ASSERT_EQ(cal->MonthMenu->item_count(), 12);
    EXPECT_EQ(cal->MonthMenu->item_text(2), Ansi("Март"));
    const Point caption = cal->CaptionLabel->client_to_screen({0, 0});
    EXPECT_EQ(cal->MonthMenu->bounds().left, caption.x + 2 - 8);
    // The caption starts 2 pixels below the header's top, by the spacing, so 20 - 2 further down
    // is the header's lower edge.
    EXPECT_EQ(cal->MonthMenu->bounds().top, caption.y + 20 - 2);
    // Items count from 0, so item 2 is March. The offsets 20 and 3 put the point inside the entry
    // instead of on its border.
    Click(cal->MonthMenu, {20, cal->MonthMenu->item_rect(2).top + 3});
    EXPECT_FALSE(cal->MonthMenu->is_open());
    // Choosing a month keeps the year and goes to the first day, as the arrows do.
    EXPECT_EQ(DateOf(cal), "1.3.2024");
    EXPECT_EQ(changes.got, std::vector<std::string>{"01-03-2024"});
    // Escape or a click elsewhere closes it with nothing chosen.
    Click(cal->CaptionLabel, {5, 5});
    ASSERT_TRUE(cal->MonthMenu->is_open());
    screen->key_press(0x1B);
    Process();
    EXPECT_FALSE(cal->MonthMenu->is_open());
    // Still the single change from March: closing the menu with Escape must not report a date
    // again.
    EXPECT_EQ(changes.got.size(), 1u);
    EXPECT_EQ(Checked(cal), std::vector<int>{cal->Model.SelectedCell()});
}

TEST_F(CalendarElementTest, YearListTogglesUnderTheCaptionAndAPickedYearIsShownOnce) {
    TRyxGDIPCalendar* cal = Make(0);
    Texts changes;
    cal->OnChange = changes.Link();
    toolkit::Label* caption = cal->CaptionLabel;
    Click(caption, {caption->width() - 5, 5});
    toolkit::ListBox* list = cal->YearList;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->visible());
    // Both ends of the range are in the list: 2000 to 2050 makes 51 entries, and the shown year is
    // the current one when the list opens.
    EXPECT_EQ(list->count(), 51);
    EXPECT_EQ(list->item_text(list->current()), "2024");
    EXPECT_EQ(list->bounds(),
              Rect::from_xywh(caption->left(), caption->top() + caption->height(), caption->width(), 137)); // 178 / 1.3
    // The same point that opened the list closes it. No year was chosen, so the recorder, read
    // further down, must hold nothing from this.
    Click(caption, {caption->width() - 5, 5});
    EXPECT_FALSE(list->visible());

    Click(caption, {caption->width() - 5, 5});
    ASSERT_TRUE(list->visible());
    // The year 2024 is entry 24, so two entries up is 2022. The rectangle is taken while the list
    // is open and scrolled to its current entry.
    const Rect item = list->item_rect(list->current() - 2); // 2022
    DoubleClick(list, {item.left + 5, item.top + 2});
    EXPECT_FALSE(list->visible());
    EXPECT_EQ(DateOf(cal), "1.12.2022");
    // The gesture has two presses and releases, yet one change is allowed. The month stays
    // December and the day becomes the 1st.
    EXPECT_EQ(changes.got, std::vector<std::string>{"01-12-2022"});
    EXPECT_EQ(Checked(cal), std::vector<int>{cal->Model.SelectedCell()});
}

TEST_F(CalendarElementTest, SpaceOnAFocusedCellSelectsItsDay) {
    TRyxGDIPCalendar* cal = Make(0);
    Cell(cal, 20)->set_focus(); // 14 December, in another row than the selected 21st
    screen->key_press(0x20);
    Process();
    EXPECT_EQ(DateOf(cal), "14.12.2024");
    // The mark has to leave cell 27 although it belongs to another row panel, so clearing it
    // cannot depend on the cells sharing a parent.
    EXPECT_EQ(Checked(cal), std::vector<int>{20});
}

// A target that answers the drop-down's pull, as the edit box's GetControl does.
class DropDownTest : public CalendarTest {
protected:
    void SetUp() override {
        // The base class creates the form that the panel below is placed on, so it has to run
        // first.
        CalendarTest::SetUp();
        edit = toolkit::new_panel(form);
        // The lower edge is 10 + 20 = 30 and the left edge 545; the drop-down tests expect the
        // calendar at exactly that corner.
        edit->set_bounds(Rect::from_xywh(545, 10, 145, 20));
        target.control = edit;
    }
    toolkit::Control* edit = nullptr;
    ControlAnswer target;
};

TEST_F(DropDownTest, DropDownShowsTheCalendarUnderTheTargetThenHidesItWithTheFocusBack) {
    // Demo calendar 2 is the one that starts hidden. Its own top is 35, so finding it at 30 later
    // proves that DropDown moved it under the target.
    TRyxGDIPCalendar* cal = Make(2, [&](TRyxGDIPCalendar& c) { c.TargetControl = target.Link(); });
    EXPECT_FALSE(cal->Control->visible());
    TData none;
    cal->DropDown(none, 0);
    EXPECT_TRUE(cal->Control->visible());
    EXPECT_EQ(cal->Control->bounds().left, 545);
    EXPECT_EQ(cal->Control->bounds().top, 30);
    EXPECT_EQ(form->children().back(), cal->Control); // in front
    Process();
    // The same call toggles: with the calendar on screen it hides it and hands the focus to the
    // target.
    cal->DropDown(none, 0);
    EXPECT_FALSE(cal->Control->visible());
    EXPECT_TRUE(edit->focused());
}

TEST_F(DropDownTest, APickWritesTheTargetAndHidesTheCalendarOnlyWithHideOnPick) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide);
        TRyxGDIPCalendar* cal = Make(2, [&](TRyxGDIPCalendar& c) {
            c.TargetControl = target.Link();
            c.HideOnPick = hide;
            // This demo calendar starts hidden, so it is shown from the start here to let the
            // double click reach a cell without a DropDown first.
            c.Visible = true;
        });
        Texts picks;
        cal->OnDblClick = picks.Link();
        DoubleClick(Cell(cal, 16), {10, 8}); // 10 December
        EXPECT_EQ(edit->text(), "10-12-2024");
        EXPECT_EQ(picks.got, std::vector<std::string>{"10-12-2024"});
        EXPECT_EQ(cal->Control->visible(), !hide);
        if (hide) { EXPECT_TRUE(edit->focused()); }
        // The calendar goes while the recorder it links to still exists, since the recorder ends
        // with this pass of the loop.
        calendars.clear();
        // Emptied so that the second pass has to write the date itself and cannot succeed on the
        // text left by the first.
        edit->set_text("");
    }
}

TEST_F(DropDownTest, WithoutATargetControlDropDownDoesNothingAndAPickOnlyFires) {
    const std::function<void(TData&)> answers[] = {
        {},                                     // not linked at all
        [](TData& d) { SetString(d, "edit"); }, // a text
        [](TData& d) { SetInteger(d, 12345); }, // a number
        [](TData& d) {
            // Static, so that the address is still valid after the answer has returned and the
            // calendar looks at the object.
            static int x;
            SetObject(d, &x);
        }, // an object that is no control
    };
    for (std::size_t i = 0; i < std::size(answers); ++i) {
        SCOPED_TRACE(i);
        ControlAnswer odd;
        odd.answer = answers[i];
        TRyxGDIPCalendar* cal = Make(2, [&](TRyxGDIPCalendar& c) {
            if (i > 0) c.TargetControl = odd.Link();
        });
        TData none;
        cal->DropDown(none, 0);
        EXPECT_FALSE(cal->Control->visible());
        // Shown directly, because DropDown has just been seen to refuse without a control to open
        // under.
        cal->Control->set_visible(true);
        Process();
        Texts picks;
        cal->OnDblClick = picks.Link();
        DoubleClick(Cell(cal, 16), {10, 8});
        EXPECT_EQ(picks.got, std::vector<std::string>{"10-12-2024"});
        EXPECT_TRUE(cal->Control->visible()); // HideOnPick needs a target
        EXPECT_EQ(edit->text(), "");
        // DropDownAt alone still works: closing gives the focus to nobody.
        SetInteger(none, (200 << 16) | 300);
        // The number packs a screen point, y in the high 16 bits and x in the low 16, here (300,
        // 200). The calendar is visible, so this call hides it, but it still moves to the point,
        // converted to the form's coordinates.
        cal->DropDownAt(none, 0);
        EXPECT_FALSE(cal->Control->visible());
        EXPECT_EQ(cal->Control->bounds().left, form->screen_to_client({300, 200}).x);
        EXPECT_EQ(cal->Control->bounds().top, form->screen_to_client({300, 200}).y);
        calendars.clear();
    }
}

// Counts every window there is.
int WindowCount() {
    int n = 0;
    // A std::function, because the walk calls itself for the children and a plain lambda has no
    // name to do so.
    std::function<void(toolkit::Control*)> walk = [&](toolkit::Control* c) {
        ++n;
        for (toolkit::Control* k : c->children()) walk(k);
    };
    for (toolkit::Control* t : toolkit::WindowManager::instance().top_levels()) walk(t);
    return n;
}

TEST_F(CalendarElementTest, ShowingNewDatesMakesAndEndsNoWindows) {
    TRyxGDIPCalendar* cal = Make(0);
    const int before = WindowCount();
    // Fifteen steps go from December 2024 to March 2026, across two turns of the year. Cell 3 is
    // then 25 February, so the click below turns the month back, and ShowDate jumps years ahead
    // without any gesture.
    for (int i = 0; i < 15; ++i) Click(cal->NextMonthLabel, {8, 5});
    ClickCell(cal, 3);
    cal->Model.ShowDate(EncodeDate(2031, 2, 28));
    Process();
    EXPECT_EQ(WindowCount(), before);
}

// At the end of the message loop the toolkit ends every window before the schema frees the
// elements: the calendar then only forgets its parts, with the pointer still over an arrow and
// its menu and year list made.
TEST_F(CalendarElementTest, WindowsEndedByTheToolkitFirstAreOnlyForgotten) {
    TRyxGDIPCalendar* cal = Make(0);
    Click(cal->CaptionLabel, {cal->CaptionLabel->width() - 3, 5});
    Click(cal->CaptionLabel, {3, 3});
    screen->mouse_move(cal->NextMonthLabel->client_to_screen({5, 5}));
    Process();
    toolkit::WindowManager::instance().destroy_all();
    // The pointer must be cleared when the window ends, so that the destructor run by the next
    // line has no dead window to touch.
    EXPECT_EQ(cal->Control, nullptr);
    calendars.clear();
}

TEST_F(CalendarElementTest, BadPropertiesGiveTheLeastSurprisingCalendar) {
    // Unknown picture letters are copied; no picture gives no text.
    TRyxGDIPCalendar* odd = Make(0, [](TRyxGDIPCalendar& c) {
        // The result "Qq 01" below shows two rules: letters that mean nothing go through as they
        // are, and the first letter of the finished text is made a capital.
        c.DateFormat = "qq dd";
        c.MonthNames = "Jan,Feb";
        c.DayNames = "Mo,Tu,We,Th,Fr,Sa,Su,Extra,More";
        c.FirstYear = 2050;
        c.LastYear = 2000;
    });
    Texts changes;
    odd->OnChange = changes.Link();
    Click(odd->PreviousYearLabel, {8, 5});
    EXPECT_EQ(changes.got, std::vector<std::string>{"Qq 01"});
    EXPECT_EQ(odd->CaptionLabel->text(), "Feb  2023"); // December: the last name repeats
    EXPECT_EQ(odd->WeekdayLabels[6]->Caption, "Su");   // names past the seventh are left out
    Click(odd->CaptionLabel, {odd->CaptionLabel->width() - 3, 5});
    ASSERT_NE(odd->YearList, nullptr);
    // A first year after the last gives an empty list with no current entry, not a list counting
    // backwards.
    EXPECT_EQ(odd->YearList->count(), 0);
    EXPECT_EQ(odd->YearList->current(), -1);

    TRyxGDIPCalendar* empty = Make(1, [](TRyxGDIPCalendar& c) {
        c.DateFormat = "";
        c.MonthNames = "";
        c.DayNames = "";
    });
    Texts empty_changes;
    empty->OnChange = empty_changes.Link();
    ClickCell(empty, 30);
    // An empty format still fires the change, with an empty text. The caption likewise keeps its
    // two separating spaces before the year, and the menu its twelve entries without names.
    EXPECT_EQ(empty_changes.got, std::vector<std::string>{""});
    EXPECT_EQ(empty->CaptionLabel->text(), "  2024");
    Click(empty->CaptionLabel, {3, 3});
    ASSERT_NE(empty->MonthMenu, nullptr);
    EXPECT_EQ(empty->MonthMenu->item_count(), 12);

    // Too small for rows or cells: the calendar keeps its header and gets rows of no height.
    for (auto [w, h, b] :
         {std::tuple{200, 30, 2}, std::tuple{10, 180, 2}, std::tuple{1, 1, 5}, std::tuple{100, 100, -4}}) {
        TRyxGDIPCalendar* small = Make(0, [&](TRyxGDIPCalendar& c) {
            c.Width = w;
            c.Height = h;
            c.Spacing = b;
        });
        // The element must take its size from the same function the table test checks, for
        // instance 16 pixels of width when 10 were asked for with spacing 2.
        const TCalendarLayout l = CalendarLayout(w, h, b);
        EXPECT_EQ(small->Control->width(), l.Width);
        EXPECT_EQ(small->Control->height(), l.Height);
        // A cell may have no area here, so the click may land on something else. The check is
        // therefore not for a certain date but for exactly one marked cell, the one the model
        // names.
        ClickCell(small, 27);
        Click(small->NextMonthLabel, {1, 1});
        EXPECT_EQ(Checked(small), std::vector<int>{small->Model.SelectedCell()});
    }
}

} // namespace
} // namespace calendar_test
