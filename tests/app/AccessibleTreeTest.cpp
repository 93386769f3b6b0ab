// What a screen reader is told about the window, read from the toolkit's accessible objects on
// the headless screen (the bus itself is the Xvfb test's): roles, names, states, actions, and
// the changes a screen reader hears of.

#include "DemoFixture.h"

#include "toolkit/Accessible.h"
#include "toolkit/Edit.h"

#include <algorithm>

namespace app::test {
namespace {

using toolkit::Accessible;
using toolkit::AccessibleChange;
using toolkit::AccessibleRole;

// Hears every change, as the bus would.
struct Recorder final : toolkit::AccessibilityListener {
    // Kept in the order they were told; an object told about twice is here twice. The pointers
    // serve for comparison and are not followed. A test clears the list before a gesture so that
    // an earlier change cannot answer for a later one.
    std::vector<std::pair<Accessible*, AccessibleChange>> changes;
    void changed(Accessible& object, AccessibleChange what) override { changes.emplace_back(&object, what); }
    void gone(Accessible&) override {}
    // Says whether the change came at least once, not how often or when. The const_cast only gives
    // the pair the same type as the stored ones.
    bool heard(const Accessible* a, AccessibleChange what) const {
        return std::find(changes.begin(), changes.end(), std::pair(const_cast<Accessible*>(a), what)) != changes.end();
    }
};

class AccessibleTreeTest : public DemoTest {
protected:
    // The recorder is a local of the test body and is gone by now, so the listener is taken off
    // before the base fixture destroys the window; a change told during that would otherwise reach
    // a dead object.
    void TearDown() override {
        toolkit::set_accessibility_listener(nullptr);
        DemoTest::TearDown();
    }
    static Accessible* Frame() { return toolkit::application_accessible().child(0); }
    static std::vector<Accessible*> Children(const Accessible* a) {
        std::vector<Accessible*> out;
        for (int i = 0; i < a->child_count(); ++i) out.push_back(a->child(i));
        return out;
    }
    // Looks at direct children only and compares whole names. The first match wins, and nullptr
    // means there is none, so callers check before they use it.
    static Accessible* Named(const Accessible* parent, const std::string& name) {
        for (Accessible* c : Children(parent))
            if (c->name() == name) return c;
        return nullptr;
    }
    static Accessible* Table(TRyxGDIPCalendar* cal) { return cal->Control->accessible(); }
};

TEST_F(AccessibleTreeTest, WindowIsAFrameOfTablesAnEditAButtonAndAClock) {
    Build();
    const Accessible& app = toolkit::application_accessible();
    EXPECT_EQ(app.role(), AccessibleRole::Application);
    // Frame() takes child 0 without asking, so the count has to be right before the test goes on.
    ASSERT_EQ(app.child_count(), 1);
    Accessible* frame = Frame();
    EXPECT_EQ(frame->role(), AccessibleRole::Frame);
    EXPECT_EQ(frame->name(), "GDIPCalendar v.0 test");
    EXPECT_EQ(frame->parent(), &app);

    std::vector<AccessibleRole> roles;
    for (Accessible* c : Children(frame)) {
        roles.push_back(c->role());
        EXPECT_EQ(c->parent(), frame);
        // The role has just been added, so the size less one is this child's place: after the
        // first push, 1 - 1 = 0.
        EXPECT_EQ(c->index_in_parent(), int(roles.size()) - 1);
    }
    // One table for each of the seven calendars, the hidden drop-down included.
    EXPECT_EQ(std::count(roles.begin(), roles.end(), AccessibleRole::Table), 7);
    EXPECT_EQ(std::count(roles.begin(), roles.end(), AccessibleRole::Text), 1);

    Accessible* cal = Named(frame, "Cal");
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->role(), AccessibleRole::PushButton);
    ASSERT_EQ(cal->action_count(), 1);
    EXPECT_EQ(cal->action_name(0), "click");
    EXPECT_FALSE(cal->do_action(1)); // an index out of range does nothing

    // The clock is found by its time, which is still the fixture's start because the test has not
    // advanced the virtual clock.
    Accessible* clock = Named(frame, "10:10:30");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->role(), AccessibleRole::Clock);

    // The drop-down is there, hidden until "Cal" drops it down.
    Accessible* dropdown = Table(schema->Calendar3.get());
    EXPECT_FALSE(dropdown->states() & toolkit::kAccShowing);
    EXPECT_TRUE(cal->do_action(0));
    Process();
    EXPECT_TRUE(dropdown->states() & toolkit::kAccShowing);
    EXPECT_TRUE(Table(schema->Calendar1.get())->states() & toolkit::kAccShowing);
}

TEST_F(AccessibleTreeTest, CalendarIsATableOfDatedCellsUnderWeekdayHeaders) {
    struct Case {
        const char* locale;
        const char* table;
        const char* header;
        const char* first_cell; // row 0, column 0: Monday 30 November
        const char* today;      // Wednesday 23 December
    };
    const Case cases[] = {
        {"en_US.UTF-8", "December 2026", "Monday", "November 30, 2026", "December 23, 2026, today"},
        // ICU keeps the year and its "г." together with a narrow no-break space.
        {"ru_RU.UTF-8", "декабрь 2026\u202Fг.", "понедельник", "30 ноября 2026\u202Fг.",
         "23 декабря 2026\u202Fг., today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // The locale has to be set before Build(), so that the window is built under it.
        SetLocale(c.locale);
        Build();
        Accessible* table = Table(schema->Calendar1.get());
        EXPECT_EQ(table->role(), AccessibleRole::Table);
        EXPECT_EQ(table->name(), c.table);
        EXPECT_EQ(table->row_count(), 6);
        EXPECT_EQ(table->column_count(), 7);
        // Five navigation buttons, seven weekday headers and six weeks of seven days make 54
        // children; with the days last, they start at child 12.
        ASSERT_EQ(table->child_count(), 5 + 7 + 42);
        // The null in the middle is the caption, whose name is the shown month and so differs by
        // locale. The other four names are the same English words in both cases.
        const char* buttons[] = {"previous year", "previous month", nullptr, "next month", "next year"};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(table->child(i)->role(), AccessibleRole::PushButton);
            EXPECT_EQ(table->child(i)->name(), buttons[i] ? buttons[i] : c.table);
        }
        EXPECT_EQ(table->column_header(0)->role(), AccessibleRole::ColumnHeader);
        EXPECT_EQ(table->column_header(0)->name(), c.header);
        // Columns run from 0 to 6, so 7 is the first index with no header and gives null; the
        // cells are held to the same rule below, past the last row and before the first column.
        EXPECT_EQ(table->column_header(7), nullptr);
        EXPECT_EQ(table->cell_at(0, 0)->name(), c.first_cell);
        EXPECT_EQ(table->cell_at(6, 0), nullptr);
        EXPECT_EQ(table->cell_at(0, -1), nullptr);
        // The grid starts on 30 November, so row 3, column 2 is 3 * 7 + 2 = 23 days later: 23
        // December.
        Accessible* today = table->cell_at(3, 2);
        EXPECT_EQ(today->role(), AccessibleRole::TableCell);
        EXPECT_EQ(today->name(), c.today);
        EXPECT_EQ(today->parent(), table);
        // Minus one is no cell's position, so the comparison below holds only if the call wrote
        // both values.
        int row = -1, column = -1;
        ASSERT_TRUE(today->cell_position(row, column));
        EXPECT_EQ(std::pair(row, column), std::pair(3, 2));
        // Exactly one cell is selected: today's.
        int selected = 0;
        for (int i = 12; i < table->child_count(); ++i)
            if (table->child(i)->states() & toolkit::kAccSelected) ++selected;
        EXPECT_EQ(selected, 1);
        EXPECT_TRUE(today->states() & toolkit::kAccSelected);
        // The next round builds a new window under another locale, so this one is taken down
        // first, in the order the fixture's TearDown uses.
        schema.reset();
        toolkit::WindowManager::instance().reset();
    }
}

TEST_F(AccessibleTreeTest, ActionsAreTheUsersGesturesAndTheirChangesAreTold) {
    Build();
    Recorder recorder;
    // Set after Build(), so the changes made while the window is put together are not recorded.
    toolkit::set_accessibility_listener(&recorder);
    Accessible* table = Table(schema->Calendar1.get());

    // A cell's click selects its day as a click with the mouse does; the edit box gets the date.
    Accessible* cell = table->cell_at(4, 0); // Monday 28 December
    ASSERT_TRUE(cell->do_action(0));
    Process();
    EXPECT_TRUE(cell->states() & toolkit::kAccSelected);
    EXPECT_FALSE(table->cell_at(3, 2)->states() & toolkit::kAccSelected);
    EXPECT_EQ(EditText(), "28.12.2026 Monday");
    EXPECT_TRUE(recorder.heard(cell, AccessibleChange::States));
    Accessible* edit = schema->Edit->Control->accessible();
    EXPECT_TRUE(recorder.heard(edit, AccessibleChange::Text));

    // "next month": the table and its cells are renamed before the focus moves.
    recorder.changes.clear();
    // Child 3 is "next month" among the five buttons. It goes on from December, the month of the
    // day just chosen.
    ASSERT_TRUE(table->child(3)->do_action(0));
    Process();
    EXPECT_EQ(table->name(), "January 2027");
    // 1 January 2027 is a Friday, so the first row begins on the Monday before it, 28 December.
    EXPECT_EQ(table->cell_at(0, 0)->name(), "December 28, 2026");
    EXPECT_TRUE(recorder.heard(table, AccessibleChange::Name));
    EXPECT_TRUE(recorder.heard(table->cell_at(0, 0), AccessibleChange::Name));

    // The caption opens the month menu, which is then a menu of twelve items under it.
    ASSERT_TRUE(table->child(2)->do_action(0));
    Process();
    Accessible* caption = table->child(2);
    // The menu is reached as the caption's only child, so a menu that did not open stops the test
    // here.
    ASSERT_EQ(caption->child_count(), 1);
    Accessible* menu = caption->child(0);
    EXPECT_EQ(menu->role(), AccessibleRole::Menu);
    ASSERT_EQ(menu->child_count(), 12);
    EXPECT_EQ(menu->child(0)->role(), AccessibleRole::MenuItem);
    EXPECT_EQ(menu->child(12), nullptr);
    EXPECT_TRUE(menu->states() & toolkit::kAccShowing);
    // Its third item chooses March, as a click on it does.
    ASSERT_TRUE(menu->child(2)->do_action(0));
    Process();
    // Items count from 0, so item 2 is March; the year stays the 2027 that the arrow led to.
    EXPECT_EQ(table->name(), "March 2027");
}

TEST_F(AccessibleTreeTest, FocusListenersHearEveryRealMoveOnce) {
    Build();
    std::vector<std::pair<toolkit::Control*, toolkit::Control*>> moves;
    auto& wm = toolkit::WindowManager::instance();
    // The lambda holds moves by reference, so it must not outlive the test body; the id kept here
    // is what its removal takes.
    const int id =
        wm.add_focus_listener([&](toolkit::Control* from, toolkit::Control* to) { moves.emplace_back(from, to); });
    toolkit::Control* edit = schema->Edit->Control;
    edit->set_focus();
    edit->set_focus(); // no move
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].second, edit);
    screen->key_press(toolkit::VK_TAB);
    Process();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].first, edit);
    // Compared with the window manager's own focus instead of a named control, so the test does
    // not fix what comes after the edit box in the tab order.
    EXPECT_EQ(moves[1].second, wm.focus());
    wm.remove_focus_listener(id);
    // A real move, since Tab took the focus off the edit box; the count stays at 2 because the
    // listener is no longer there.
    edit->set_focus();
    EXPECT_EQ(moves.size(), 2u);
}

TEST_F(AccessibleTreeTest, PasswordEditHasNoTextToTell) {
    Build();
    // Made with a string of its own, so the empty name below means the text is withheld, not that
    // there is none.
    toolkit::Edit* password = toolkit::new_edit(schema->MainForm->Control, "secret", toolkit::ES_PASSWORD);
    Accessible* a = password->accessible();
    EXPECT_EQ(a->role(), AccessibleRole::PasswordText);
    EXPECT_EQ(a->name(), "");
    Accessible* plain = schema->Edit->Control->accessible();
    EXPECT_EQ(plain->role(), AccessibleRole::Text);
    EXPECT_TRUE(plain->states() & toolkit::kAccEditable);
    EXPECT_TRUE(plain->states() & toolkit::kAccSingleLine);
}

} // namespace
} // namespace app::test
