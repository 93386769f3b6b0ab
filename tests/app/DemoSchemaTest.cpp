#include "tests/app/DemoFixture.h"

#include "toolkit/Control.h"

using namespace app::test;

namespace {

constexpr const char* kFields[] = {"MainForm",    "Calendar1", "Calendar2", "Calendar3", "Edit",      "CalButton",
                                   "PlainObject", "Calendar4", "Clock",     "Calendar5", "Calendar6", "Calendar7"};

// A day of the current month in the grid: December 2026 starts on a Tuesday, so cell 2 is the
// 1st and cell 24 the 23rd (today).
constexpr int kCellOf15th = 16;

} // namespace

TEST_F(DemoTest, ObjectsAreMadeInTheWindowsOrderAndFreedInReverse) {
    std::vector<std::string> made, freed;
    SetSchemaObserver([&](std::string_view field, bool m) { (m ? made : freed).emplace_back(field); });
    Build();
    // Each window element is made with its control in place before the next one starts.
    EXPECT_EQ(made, std::vector<std::string>(std::begin(kFields), std::end(kFields)));
    EXPECT_EQ(CurrentSchema(), schema.get());
    schema.reset();
    SetSchemaObserver(nullptr);
    EXPECT_EQ(freed, std::vector<std::string>(std::rbegin(kFields), std::rend(kFields)));
    EXPECT_EQ(CurrentSchema(), nullptr);
}

TEST_F(DemoTest, TheWindowShowsEverythingButTheDropDownCalendar) {
    Build();
    toolkit::Control* form = schema->MainForm->Control;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->text(), "GDIPCalendar v.0 test");
    EXPECT_EQ(form->width(), 740);
    EXPECT_EQ(form->height(), 629);
    EXPECT_EQ(form->client_rect().width(), 724);
    EXPECT_EQ(form->client_rect().height(), 590);
    EXPECT_TRUE(form->visible());
    for (TRyxGDIPCalendar* cal : Calendars()) EXPECT_EQ(cal->Control->visible(), cal != schema->Calendar3.get());
    EXPECT_TRUE(schema->Edit->Control->visible());
    EXPECT_TRUE(schema->CalButton->Control->visible());
    EXPECT_EQ(schema->CalButton->Control->text(), "Cal");
    EXPECT_TRUE(schema->Clock->Control->visible());
    EXPECT_EQ(schema->Clock->Control->bounds(), platform::Rect::from_xywh(540, 440, 100, 100));
    // Nothing a calendar fired while the window was built reached the edit box.
    EXPECT_EQ(EditText(), "");
    // Every calendar opens on today, with today's cell the one checked.
    for (TRyxGDIPCalendar* cal : Calendars()) EXPECT_EQ(Checked(cal), std::vector<int>{24});
}

// Each calendar's date goes into the edit box in its own picture: the short numeric one for
// Calendar5 and Calendar6, the long one with the weekday name in the user's language for the
// rest.
TEST_F(DemoTest, EveryCalendarWritesItsDateIntoTheEditBoxInItsPicture) {
    struct Case {
        const char* locale;
        int calendar;     // 1..7
        const char* text; // UTF-8
    };
    const Case cases[] = {
        {"en_US.UTF-8", 1, "15.12.2026 Tuesday"}, {"en_US.UTF-8", 2, "15.12.2026 Tuesday"},
        {"en_US.UTF-8", 4, "15.12.2026 Tuesday"}, {"en_US.UTF-8", 5, "15-12-2026"},
        {"en_US.UTF-8", 6, "15-12-2026"},         {"en_US.UTF-8", 7, "15.12.2026 Tuesday"},
        {"ru_RU.UTF-8", 1, "15.12.2026 Вторник"}, {"ru_RU.UTF-8", 5, "15-12-2026"},
        {"ru_RU.UTF-8", 7, "15.12.2026 Вторник"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " calendar " + std::to_string(c.calendar));
        SetLocale(c.locale);
        Build();
        int changes = 0;
        schema->Edit->OnChange = MakeLink(
            0, +[](void* n, TData&, std::uint16_t) { ++*static_cast<int*>(n); }, &changes);
        TRyxGDIPCalendar* cal = Calendars()[std::size_t(c.calendar - 1)];
        ClickCell(cal, kCellOf15th);
        EXPECT_EQ(platform::ansi_to_utf8(EditText()), c.text);
        EXPECT_EQ(changes, 1) << "SetText fires the edit box's own change once";
        EXPECT_EQ(Checked(cal), std::vector<int>{kCellOf15th});
        schema.reset();
    }
}

TEST_F(DemoTest, CalDropsTheThirdCalendarUnderTheEditBoxAndHidesItAgain) {
    Build();
    toolkit::Control* edit = schema->Edit->Control;
    toolkit::Control* drop = schema->Calendar3->Control;
    toolkit::Control* button = schema->CalButton->Control;
    Click(button, Centre(button));
    ASSERT_TRUE(drop->visible());
    // Under the edit box, left edges aligned, above the other calendars.
    platform::Point drop_origin = drop->client_to_screen({0, 0});
    platform::Point edit_bottom_left = edit->client_to_screen({0, 0});
    edit_bottom_left.y += edit->height();
    EXPECT_EQ(drop_origin.x, edit_bottom_left.x);
    EXPECT_GE(drop_origin.y, edit_bottom_left.y);
    toolkit::Control* on_top = toolkit::WindowManager::instance().from_handle(
        toolkit::window_from_point(drop->client_to_screen(Centre(drop))));
    while (on_top && on_top != drop) on_top = on_top->parent();
    EXPECT_EQ(on_top, drop) << "the dropped calendar lies over the calendar under it";
    Click(button, Centre(button));
    EXPECT_FALSE(drop->visible());
    EXPECT_TRUE(edit->focused()) << "hiding the drop-down gives the focus back to the edit box";
}

// In the drop-down calendar a day's date goes into the edit box without the edit box's change
// event, and a double click on a day writes it and closes the drop-down.
TEST_F(DemoTest, ThePickInTheDropDownWritesTheDateAndHidesIt) {
    Build();
    int changes = 0;
    schema->Edit->OnChange = MakeLink(
        0, +[](void* n, TData&, std::uint16_t) { ++*static_cast<int*>(n); }, &changes);
    toolkit::Control* button = schema->CalButton->Control;
    TRyxGDIPCalendar* drop = schema->Calendar3.get();
    Click(button, Centre(button));
    ASSERT_TRUE(drop->Control->visible());
    ClickCell(drop, kCellOf15th);
    EXPECT_EQ(EditText(), "15.12.2026 Tuesday");
    EXPECT_EQ(changes, 0) << "the drop-down's date comes in quietly";
    EXPECT_TRUE(drop->Control->visible());
    DoubleClick(Cell(drop, 31), Centre(Cell(drop, 31))); // 30 December
    EXPECT_EQ(EditText(), "30.12.2026 Wednesday");
    EXPECT_FALSE(drop->Control->visible());
    EXPECT_EQ(Checked(drop), std::vector<int>{31});
}

// The arrows of one calendar move only that calendar.
TEST_F(DemoTest, AnArrowMovesItsOwnCalendarOnly) {
    Build();
    TRyxGDIPCalendar* first = schema->Calendar1.get();
    Click(first->NextMonthLabel, Centre(first->NextMonthLabel));
    EXPECT_EQ(first->Model.Month(), 1);
    EXPECT_EQ(first->Model.Year(), 2027);
    EXPECT_EQ(EditText(), "01.01.2027 Friday") << "an arrow moves to the 1st";
    for (TRyxGDIPCalendar* other : Calendars())
        if (other != first) { EXPECT_EQ(other->Model.Month(), 12); }
}

// Tab walks the window's controls in the order they were made; each calendar's day cells are
// one stop, the checked day, as a group of radio buttons is. The hidden drop-down is passed over.
TEST_F(DemoTest, TabVisitsEachCalendarOnceAtItsCheckedDay) {
    Build();
    TRyxGDIPCalendar* first = schema->Calendar1.get();
    ClickCell(first, kCellOf15th); // the check moves, and the stop with it
    toolkit::Control* edit = schema->Edit->Control;
    toolkit::set_focus(edit->handle());
    auto walk = [&](bool backwards) {
        std::vector<toolkit::Control*> visited;
        for (int i = 0; i < 8; ++i) {
            if (backwards) screen->set_modifiers(toolkit::kModShift);
            screen->key_press(toolkit::VK_TAB);
            screen->set_modifiers(0);
            Process();
            visited.push_back(toolkit::WindowManager::instance().focus());
        }
        return visited;
    };
    const std::vector<toolkit::Control*> forwards{schema->CalButton->Control,        Cell(schema->Calendar4.get(), 24),
                                                  Cell(schema->Calendar5.get(), 24), Cell(schema->Calendar6.get(), 24),
                                                  Cell(schema->Calendar7.get(), 24), Cell(first, kCellOf15th),
                                                  Cell(schema->Calendar2.get(), 24), edit};
    EXPECT_EQ(walk(false), forwards);
    std::vector<toolkit::Control*> backwards(forwards.rbegin() + 1, forwards.rend());
    backwards.push_back(edit);
    EXPECT_EQ(walk(true), backwards);
}
