#include "ToolkitFixture.h"

#include "toolkit/Splitter.h"

namespace toolkit_test {
namespace {

class SplitterTest : public ToolkitTest {
protected:
    // A form with a docked panel (100 thick), a splitter beside it and a filling panel.
    void build(Align side, int min_prev, int min_next) {
        form = make_form(400, 300);                // client 384 × 261
        hidden = make_panel(form, {0, 0, 30, 30}); // docked on the same axis, but hidden: it takes no room
        hidden->set_align(side == Align::Left || side == Align::Right ? Align::Right : Align::Bottom);
        hidden->set_visible(false);
        docked = make_panel(form, {0, 0, 100, 100});
        docked->set_align(side);
        bar = new_splitter(form, min_prev, min_next);
        bar->set_align(side);
        fill = make_panel(form, {0, 0, 10, 10});
        fill->set_align(Align::Client);
        process();
    }
    int size() const {
        return docked->align() == Align::Left || docked->align() == Align::Right ? docked->width() : docked->height();
    }
    // Drags the bar from its middle by (dx, dy), pressing Escape before the release when asked.
    void drag(int dx, int dy, bool escape = false) {
        const Point from = bar->client_to_screen({bar->client_size().cx / 2, bar->client_size().cy / 2});
        screen->mouse_move(from);
        screen->mouse_down(from);
        screen->mouse_move(from + Point{dx / 2, dy / 2});
        screen->mouse_move(from + Point{dx, dy});
        process();
        if (escape) screen->key_press(VK_ESCAPE);
        screen->mouse_up(from + Point{dx, dy});
        process();
    }

    Form* form = nullptr;
    Control* hidden = nullptr;
    Control* docked = nullptr;
    Splitter* bar = nullptr;
    Control* fill = nullptr;
};

struct DragCase {
    const char* what;
    Align side;
    int min_prev, min_next;
    Point by;
    int expected;
};

TEST_F(SplitterTest, DraggingResizesTheDockedControlWithinTheLimits) {
    const DragCase cases[] = {
        {"left: right grows", Align::Left, 20, 20, {50, 0}, 150},
        {"left: left shrinks", Align::Left, 20, 20, {-30, 0}, 70},
        {"left: not below min_prev", Align::Left, 40, 20, {-200, 0}, 40},
        {"left: leaves min_next for the rest", Align::Left, 20, 60, {1000, 0}, 384 - 4 - 60},
        {"right: left grows", Align::Right, 20, 20, {-50, 0}, 150},
        {"top: down grows", Align::Top, 20, 20, {5, 40}, 140},
        {"top: leaves min_next", Align::Top, 20, 50, {0, 500}, 261 - 4 - 50},
        {"bottom: up grows", Align::Bottom, 20, 20, {0, -25}, 125},
        {"bottom: not below min_prev", Align::Bottom, 30, 20, {0, 300}, 30},
    };
    for (const auto& c : cases) {
        build(c.side, c.min_prev, c.min_next);
        ASSERT_EQ(bar->sized_control(), docked) << c.what;
        drag(c.by.x, c.by.y);
        EXPECT_EQ(size(), c.expected) << c.what;
        EXPECT_FALSE(bar->dragging()) << c.what;
        // The bar and the filling panel follow the new size.
        if (c.side == Align::Left) {
            EXPECT_EQ(bar->left(), docked->bounds().right) << c.what;
            EXPECT_EQ(fill->left(), bar->bounds().right) << c.what;
        }
        if (c.side == Align::Top) { EXPECT_EQ(fill->top(), bar->bounds().bottom) << c.what; }
        WindowManager::instance().reset();
        screen = &install_headless_backend();
    }
}

TEST_F(SplitterTest, EscapeDuringTheDragPutsTheSizeBack) {
    build(Align::Left, 0, 0);
    Control* focus_before = new_panel(form);
    focus_before->set_focus();
    drag(60, 0, true);
    EXPECT_EQ(docked->width(), 100);
    EXPECT_TRUE(focus_before->focused());
    EXPECT_EQ(get_capture(), kNoWindow);
}

TEST_F(SplitterTest, ThePointerShowsTheSizingArrowOfTheAxis) {
    build(Align::Left, 0, 0);
    screen->mouse_move(bar->client_to_screen({1, 50}));
    process();
    EXPECT_EQ(screen->cursor, CursorShape::SizeWE);
    WindowManager::instance().reset();
    screen = &install_headless_backend();
    build(Align::Top, 0, 0);
    screen->mouse_move(bar->client_to_screen({50, 1}));
    process();
    EXPECT_EQ(screen->cursor, CursorShape::SizeNS);
    bar->set_cursor(IDC_HAND); // a cursor of its own wins
    screen->mouse_move(bar->client_to_screen({51, 1}));
    process();
    EXPECT_EQ(screen->cursor, CursorShape::Hand);
}

TEST_F(SplitterTest, AnUnalignedBarHasNothingToResize) {
    build(Align::Left, 0, 0);
    bar->set_align(Align::None);
    EXPECT_EQ(bar->sized_control(), nullptr);
    drag(40, 0);
    EXPECT_EQ(docked->width(), 100);
}

} // namespace
} // namespace toolkit_test
