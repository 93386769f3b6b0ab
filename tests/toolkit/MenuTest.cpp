/*
 * Opens a popup menu on the headless screen and follows it through placement, highlighting,
 * choice, dismissal and drawing. A choice is reported twice, as a WM_COMMAND carrying the item's
 * id to the owner panel and as an on_item call carrying its position, and the tests watch both. An
 * open menu has the focus and swallows clicks outside it, so the edit and the panel behind it
 * serve as witnesses that nothing leaked through. SetUp builds these anew for each test, and
 * results are read after process() has handled the injected input.
 */
#include "ToolkitFixture.h"

#include "platform/DrawRecord.h"
#include "toolkit/Edit.h"
#include "toolkit/Menu.h"

namespace toolkit_test {
namespace {

class MenuTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        form = make_form();
        owner = make_panel(form, {10, 10, 200, 40});
        under = make_panel(form, {10, 100, 390, 260}); // where the menu's outside clicks land
        edit = new_edit(form, "x");
        edit->set_bounds({10, 50, 100, 71});
        // With the focus here before the menu opens, tests can see it come back and see that the
        // menu's keys typed nothing.
        edit->set_focus();
        menu = new_popup_menu(owner);
        // Ids and positions differ, and the separator takes a position too: 101 is at 0, 102 at 1,
        // the separator at 2, 103 at 3 and 104 at 4.
        menu->append(101, "January");
        menu->append(102, "February", MF_CHECKED);
        menu->append_separator();
        menu->append(103, "March", MF_GRAYED);
        menu->append(104, "April");
        log.attach(owner);
        under_log.attach(under);
        menu->on_item = [this](PopupMenu&, int pos) { chosen.push_back(pos); };
        process();
    }
    // The log takes in WM_COMMAND alone, so each wparam is an item id, in order of arrival.
    std::vector<WPARAM> commands() const {
        std::vector<WPARAM> ids;
        for (const Message& m : log.messages) ids.push_back(m.wparam);
        return ids;
    }
    // Gives the screen point 30 pixels into the item and halfway down, as the mouse calls need it.
    // It depends on where the menu is, so open the menu first.
    Point item_point(int pos) const {
        const Rect r = menu->item_rect(pos);
        return menu->client_to_screen({r.left + 30, r.top + r.height() / 2});
    }
    // Drops the menu from the owner's lower left corner, the panel being 30 high. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void open() {
        ASSERT_TRUE(menu->track(owner->client_to_screen({0, 30})));
        process();
    }

    Form* form = nullptr;
    Control* owner = nullptr;
    Control* under = nullptr;
    Edit* edit = nullptr;
    PopupMenu* menu = nullptr;
    MessageLog log{{WM_COMMAND}};
    MessageLog under_log{kButtonMessages};
    std::vector<int> chosen;
};

TEST_F(MenuTest, ItOpensAsAPopupWindowAtThePoint) {
    open();
    EXPECT_TRUE(menu->is_open());
    const Point at = owner->client_to_screen({0, 30});
    EXPECT_EQ(menu->bounds().left, at.x);
    EXPECT_EQ(menu->bounds().top, at.y);
    const auto* w = screen->window(menu->native_window());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->desc.kind, NativeWindowKind::Popup);
    EXPECT_TRUE(w->desc.visible);
    EXPECT_TRUE(menu->item_checked(1));
    EXPECT_FALSE(menu->item_enabled(3));
    // The pointer over an item highlights it in the Windows 10 colour.
    screen->mouse_move(item_point(0));
    process();
    EXPECT_EQ(menu->hot_item(), 0);
    const Rect r = menu->item_rect(0);
    EXPECT_EQ(screen->screen_pixel(menu->client_to_screen({r.left + 2, r.top + 1})), 0xFF91C9F7u);
}

TEST_F(MenuTest, AClickOnAnItemSendsItsIdToTheOwnerAndClosesTheMenu) {
    open();
    screen->click(item_point(4));
    process();
    EXPECT_EQ(commands(), std::vector<WPARAM>{104});
    EXPECT_EQ(chosen, std::vector<int>{4});
    EXPECT_FALSE(menu->is_open());
    // Closing hides the native window without destroying it, and the same menu can be tracked
    // again.
    EXPECT_FALSE(screen->window(menu->native_window())->desc.visible);
    EXPECT_TRUE(edit->focused()); // the focus is back where it was
    EXPECT_EQ(get_capture(), kNoWindow);
    EXPECT_TRUE(under_log.seen.empty());
}

TEST_F(MenuTest, SeparatorsAndGreyedItemsCannotBeChosen) {
    open();
    screen->click(item_point(2));
    screen->click(item_point(3));
    process();
    // A click on an item that cannot be chosen leaves the menu open, unlike a click outside it.
    EXPECT_TRUE(menu->is_open());
    EXPECT_TRUE(commands().empty());
    // This takes the id, whereas item_point() takes the position, and it works on a menu that is
    // already open.
    menu->enable_item(103, true);
    screen->click(item_point(3));
    process();
    EXPECT_EQ(commands(), std::vector<WPARAM>{103});
}

// One way to dismiss the menu; what names it in a failure message. The panel is passed in so that
// the lambdas need no captures.
struct DismissCase {
    const char* what;
    std::function<void(HeadlessBackend&, Control* under)> act;
};

TEST_F(MenuTest, EscapeAnOutsideClickOrTheLostFocusCloseItWithNothingChosen) {
    const DismissCase cases[] = {
        {"Escape", [](HeadlessBackend& s, Control*) { s.key_press(VK_ESCAPE); }},
        {"Alt", [](HeadlessBackend& s, Control*) { s.key_press(VK_MENU); }},
        {"a click outside",
         [](HeadlessBackend& s, Control* u) {
             s.click(u->client_to_screen({50, 50}));
         }},
        {"a right click outside",
         [](HeadlessBackend& s, Control* u) {
             s.click(u->client_to_screen({50, 50}), MouseButton::Right);
         }},
    };
    // The logs are not cleared between rounds, so a stray choice in one case makes the later ones
    // fail as well.
    for (const auto& c : cases) {
        open();
        c.act(*screen, under);
        process();
        EXPECT_FALSE(menu->is_open()) << c.what;
        EXPECT_TRUE(commands().empty()) << c.what;
        EXPECT_TRUE(chosen.empty()) << c.what;
        EXPECT_TRUE(under_log.seen.empty()) << c.what << ": the closing click is the menu's";
        EXPECT_TRUE(edit->focused()) << c.what;
        EXPECT_EQ(edit->text(), "x") << c.what << ": no character reached the edit";
    }
    // The form losing the focus takes the menu with it.
    open();
    screen->focus_window(form->native_window(), false);
    process();
    EXPECT_FALSE(menu->is_open());
    EXPECT_TRUE(commands().empty());
    // When the form comes back the focus goes where it was before the menu opened.
    screen->focus_window(form->native_window(), true);
    process();
    EXPECT_TRUE(edit->focused());
}

TEST_F(MenuTest, AClosedMenuNeverKeepsTheFocus) {
    open();
    EXPECT_TRUE(menu->focused());
    edit->set_enabled(false); // the control the focus would go back to can no longer take it
    screen->key_press(VK_ESCAPE);
    process();
    EXPECT_FALSE(menu->is_open());
    // With the edit disabled the focus goes to no window at all, since a hidden menu would go on
    // taking the keys.
    EXPECT_EQ(get_focus(), kNoWindow);
}

TEST_F(MenuTest, KeysMoveOverSeparatorsAndGreyedItemsAndEnterChooses) {
    open();
    // Nothing is highlighted at first, so Down goes to 0, then 1, then over 2 and 3 to 4.
    for (int i = 0; i < 3; ++i) screen->key_press(VK_DOWN); // January, February, April
    process();
    EXPECT_EQ(menu->hot_item(), 4);
    screen->key_press(VK_DOWN); // round to the first
    screen->key_press(VK_UP);   // and back
    screen->key_press(VK_RETURN);
    process();
    EXPECT_EQ(commands(), std::vector<WPARAM>{104});
    EXPECT_EQ(edit->text(), "x"); // Enter was the menu's
}

TEST_F(MenuTest, AMenuNearTheScreenEdgeStaysOnTheScreen) {
    ASSERT_TRUE(menu->track({1915, 1075}));
    const Rect b = menu->bounds();
    EXPECT_LE(b.right, 1920);
    // Downwards the menu flips, so that its bottom edge sits exactly on the point asked for.
    EXPECT_EQ(b.bottom, 1075);         // above the point
    EXPECT_FALSE(menu->track({0, 0})); // open already
    // track() refuses while the menu is open, so it has to be closed before the next call.
    menu->close();
    // A right-aligned menu ends at the point.
    ASSERT_TRUE(menu->track({500, 300}, TPM_RIGHTALIGN));
    EXPECT_EQ(menu->bounds().right, 500);
}

TEST_F(MenuTest, TheMenuGoesWithItsOwner) {
    open();
    // The menu is destroyed along with its owner, so only its saved handle may be used afterwards.
    const HWND h = menu->handle();
    owner->destroy();
    process();
    EXPECT_FALSE(is_window(h));
    EXPECT_EQ(get_capture(), kNoWindow);
    EXPECT_TRUE(edit->focused());
    // A menu without items does not open. It hangs on the form because the owner is gone.
    PopupMenu* empty = new_popup_menu(form);
    EXPECT_FALSE(empty->track({10, 10}));
}

// Texts as AppendMenu takes them: the mnemonic's '&' is not drawn, and an accelerator after a tab
// starts in one column for every item, right of the longest label.
TEST_F(MenuTest, MnemonicMarksAreHiddenAndAcceleratorsShareAColumn) {
    PopupMenu* m = new_popup_menu(form);
    m->append(1, "&Open");
    m->append(2, "Save &As...\tCtrl+Shift+S");
    m->append(3, "Fish && Chips");
    m->append(4, "E&xit\tAlt+F4");
    // A lone '&' at the end has no letter to mark; it is dropped and the space before it stays.
    m->append(5, "Trailing &");
    ASSERT_TRUE(m->track(form->client_to_screen({0, 0})));
    process();
    auto dc = DC::create_memory(m->width(), m->height());
    platform::DrawRecord record;
    // Recording the drawing calls gives the exact strings and their x positions, which pixels
    // could not.
    dc->set_record(&record);
    m->send(WM_PRINTCLIENT, to_wparam(dc.get()), PRF_CLIENT);
    std::vector<std::pair<std::string, int>> texts;
    for (const auto& op : record.ops())
        if (op.op == "TextOut" && !op.text.empty()) texts.push_back({op.text, int(op.args[0])});
    // Five labels and two accelerators, in item order with each accelerator after its label, so 2
    // and 5 are the accelerators. The checks below index up to 6 and need all seven.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0].first, "Open");
    EXPECT_EQ(texts[1].first, "Save As...");
    EXPECT_EQ(texts[2].first, "Ctrl+Shift+S");
    EXPECT_EQ(texts[3].first, "Fish & Chips");
    EXPECT_EQ(texts[4].first, "Exit");
    EXPECT_EQ(texts[5].first, "Alt+F4");
    EXPECT_EQ(texts[6].first, "Trailing ");
    // Labels start together; both accelerators start together, past the widest label.
    for (int i : {1, 3, 4, 6}) EXPECT_EQ(texts[std::size_t(i)].second, texts[0].second) << texts[std::size_t(i)].first;
    EXPECT_EQ(texts[5].second, texts[2].second);
    const int widest_label = dc->text_extent("Save As...").cx;
    EXPECT_GT(texts[2].second, texts[0].second + widest_label);
    // The menu is wide enough for the accelerator column.
    EXPECT_GE(m->client_size().cx, texts[2].second + dc->text_extent("Ctrl+Shift+S").cx);
}

} // namespace
} // namespace toolkit_test
