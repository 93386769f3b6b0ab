#include "ToolkitFixture.h"

#include "toolkit/ListBox.h"

#include <string>

namespace toolkit_test {
namespace {

class ListBoxTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        form = make_form();
        list = new_list_box(form);
        list->set_bounds({10, 10, 130, 110});
        list->set_id(5);
        for (int i = 0; i < 20; ++i) list->add(std::to_string(2000 + i));
        log.attach(form);
        list->on_sel_change = [this](ListBox&) { ++sel_changes; };
        list->on_item_dblclk = [this](ListBox& l) { dblclk_items.push_back(l.current()); };
        process();
    }
    int notifications(int code) const {
        int n = 0;
        for (const Message& m : log.messages)
            if (m.msg == WM_COMMAND && loword(m.wparam) == 5 && hiword(m.wparam) == code) ++n;
        return n;
    }
    // A client point in the middle of the row-th visible row.
    Point row(int r) const { return list->client_to_screen({20, r * list->item_height() + list->item_height() / 2}); }

    Form* form = nullptr;
    ListBox* list = nullptr;
    MessageLog log{{WM_COMMAND}};
    int sel_changes = 0;
    std::vector<int> dblclk_items;
};

// The Windows 10 theme's list box border, with a pixel of the list's colour inside it.
TEST_F(ListBoxTest, TheEdgeIsAThemedBorder) {
    const Size cs = list->client_size();
    for (Point p : {Point{-2, -2}, Point{cs.cx + 1, -2}, Point{-2, cs.cy + 1}, Point{cs.cx + 1, cs.cy + 1}})
        EXPECT_EQ(screen->screen_pixel(list->client_to_screen(p)), 0xFF828790u) << p.x << "," << p.y;
    EXPECT_EQ(screen->screen_pixel(list->client_to_screen({-1, 5})), 0xFFFFFFFFu);
    EXPECT_EQ(screen->screen_pixel(list->client_to_screen({5, cs.cy})), 0xFFFFFFFFu);
}

TEST_F(ListBoxTest, AClickSelectsTheItemUnderItAndReportsOnlyAChange) {
    ASSERT_GT(list->item_height(), 0);
    ASSERT_TRUE(list->scroll_bar_shown());
    screen->click(row(2));
    process();
    EXPECT_EQ(list->current(), 2);
    EXPECT_EQ(list->send(LB_GETCURSEL), 2);
    EXPECT_TRUE(list->focused());
    EXPECT_EQ(sel_changes, 1);
    EXPECT_EQ(notifications(LBN_SELCHANGE), 1);
    screen->advance_clock(1000);
    screen->click(row(2)); // the same item again
    process();
    EXPECT_EQ(sel_changes, 1);
    // What the program selects is not reported.
    list->set_current(7);
    EXPECT_EQ(list->current(), 7);
    EXPECT_EQ(sel_changes, 1);
    EXPECT_EQ(list->send(LB_SETCURSEL, 99), LB_ERR);
    EXPECT_EQ(list->current(), -1);
}

TEST_F(ListBoxTest, TheWheelScrollsThreeItemsANotchWithinTheList) {
    const int rows = list->visible_rows();
    ASSERT_LT(rows, 20);
    screen->wheel(row(1), -1); // towards the user: down the list
    process();
    EXPECT_EQ(list->top_index(), 3);
    EXPECT_EQ(list->send(LB_GETTOPINDEX), 3);
    screen->wheel(row(1), 1);
    process();
    EXPECT_EQ(list->top_index(), 0);
    screen->wheel(row(1), 1);
    process();
    EXPECT_EQ(list->top_index(), 0);
    screen->wheel(row(1), -20);
    process();
    EXPECT_EQ(list->top_index(), 20 - rows);
    // A click now hits the item shown in that row.
    screen->click(row(0));
    process();
    EXPECT_EQ(list->current(), 20 - rows);
}

TEST_F(ListBoxTest, ADoubleClickOnAnItemIsReportedWithThatItemCurrent) {
    list->set_top_index(10);
    screen->click(row(1));
    screen->click(row(1));
    process();
    EXPECT_EQ(dblclk_items, std::vector<int>{11});
    EXPECT_EQ(notifications(LBN_DBLCLK), 1);
    EXPECT_EQ(list->item_text(list->current()), "2011");
    // Below the last item there is none to report.
    list->send(LB_RESETCONTENT);
    list->add("only");
    screen->advance_clock(1000);
    screen->click(row(4));
    screen->click(row(4));
    process();
    EXPECT_EQ(dblclk_items.size(), 1u);
}

TEST_F(ListBoxTest, TheScrollBarArrowsAndThumbScroll) {
    const Rect bar = list->scroll_bar_rect();
    ASSERT_FALSE(bar.is_empty());
    const int x = bar.left + bar.width() / 2;
    screen->click(list->client_to_screen({x, bar.bottom - 3})); // the down arrow
    process();
    EXPECT_EQ(list->top_index(), 1);
    screen->advance_clock(1000);
    screen->click(list->client_to_screen({x, 3})); // the up arrow
    process();
    EXPECT_EQ(list->top_index(), 0);
    // The thumb dragged to the bottom shows the last items.
    screen->mouse_move(list->client_to_screen({x, bar.top + 20}));
    screen->mouse_down(list->client_to_screen({x, bar.top + 20}));
    screen->mouse_move(list->client_to_screen({x, bar.bottom + 50}));
    screen->mouse_up(list->client_to_screen({x, bar.bottom + 50}));
    process();
    EXPECT_EQ(list->top_index(), 20 - list->visible_rows());
    EXPECT_EQ(list->current(), -1); // scrolling selects nothing
    EXPECT_EQ(sel_changes, 0);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndScrollItIntoView) {
    list->set_focus();
    screen->key_press(VK_DOWN);
    process();
    EXPECT_EQ(list->current(), 0);
    screen->key_press(VK_END);
    process();
    EXPECT_EQ(list->current(), 19);
    EXPECT_EQ(list->top_index(), 20 - list->visible_rows());
    screen->key_press(VK_HOME);
    screen->key_press(VK_UP);
    process();
    EXPECT_EQ(list->current(), 0);
    EXPECT_EQ(list->top_index(), 0);
    EXPECT_EQ(sel_changes, 3);
}

TEST_F(ListBoxTest, ItemsKeepTheirOrderDataAndTheSelectionThroughEdits) {
    ListBox* sorted = new_list_box(form, LBS_NOTIFY | LBS_SORT);
    for (const char* s : {"pear", "Apple", "fig"}) sorted->add(s);
    EXPECT_EQ(sorted->item_text(0), "Apple");
    EXPECT_EQ(sorted->item_text(2), "pear");
    EXPECT_EQ(sorted->send(LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("FIG")), 1);

    list->set_current(5);
    list->send(LB_SETITEMDATA, 5, 1234);
    list->send(LB_DELETESTRING, 2);
    EXPECT_EQ(list->current(), 4);
    EXPECT_EQ(list->send(LB_GETITEMDATA, 4), 1234);
    char buf[16] = {};
    EXPECT_EQ(list->send(LB_GETTEXT, 4, reinterpret_cast<LPARAM>(buf)), 4);
    EXPECT_STREQ(buf, "2005");
    EXPECT_EQ(list->send(LB_GETTEXT, 40, reinterpret_cast<LPARAM>(buf)), LB_ERR);
    list->send(LB_DELETESTRING, 4);
    EXPECT_EQ(list->current(), -1);

    list->send(LB_SETITEMHEIGHT, 0, 20);
    EXPECT_EQ(list->item_height(), 20);
    EXPECT_EQ(list->visible_rows(), list->client_size().cy / 20);
    EXPECT_EQ(list->item_at({10, 45}), 2);
}

} // namespace
} // namespace toolkit_test
