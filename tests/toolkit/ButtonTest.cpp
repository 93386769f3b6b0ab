#include "ToolkitFixture.h"

#include "platform/SystemColors.h"
#include "toolkit/Button.h"

namespace toolkit_test {
namespace {

class ButtonTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        form = make_form();
        button = new_button(form, "Cal");
        button->set_bounds({20, 20, 95, 43});
        button->set_id(7);
        log.attach(form);
        button->on_click = [this](Control&) { ++clicks; };
        process();
    }
    int commands() const {
        int n = 0;
        for (const Message& m : log.messages)
            if (m.msg == WM_COMMAND && m.wparam == WPARAM(7) && m.lparam == LPARAM(to_wparam(button->handle()))) ++n;
        return n;
    }
    std::uint32_t pixel(Point client) const { return screen->screen_pixel(button->client_to_screen(client)); }
    Point at(int x, int y) { return on_screen(button, {x, y}); }

    Form* form = nullptr;
    Button* button = nullptr;
    MessageLog log{{WM_COMMAND}};
    int clicks = 0;
};

struct MouseCase {
    const char* what;
    Point down, up; // client points of the press and the release
    int expected;
};

TEST_F(ButtonTest, AMouseClickNeedsThePressAndTheReleaseInside) {
    const MouseCase cases[] = {
        {"press and release inside", {10, 10}, {60, 15}, 1},
        {"release outside", {10, 10}, {100, 10}, 0},
        {"press outside, release inside", {-10, 10}, {10, 10}, 0},
    };
    for (const auto& c : cases) {
        clicks = 0;
        log.messages.clear();
        screen->advance_clock(1000);
        screen->mouse_move(at(c.down.x, c.down.y));
        screen->mouse_down(at(c.down.x, c.down.y));
        screen->mouse_move(at(c.up.x, c.up.y));
        screen->mouse_up(at(c.up.x, c.up.y));
        process();
        EXPECT_EQ(clicks, c.expected) << c.what;
        EXPECT_EQ(commands(), c.expected) << c.what;
        EXPECT_FALSE(button->pushed()) << c.what;
        EXPECT_EQ(get_capture(), kNoWindow) << c.what;
    }
}

TEST_F(ButtonTest, ThePressedLookFollowsThePointerWhileTheButtonIsHeld) {
    const std::uint32_t released = pixel({2, 10});
    screen->mouse_move(at(10, 10));
    screen->mouse_down(at(10, 10));
    process();
    EXPECT_TRUE(button->pushed());
    EXPECT_TRUE(button->focused());
    EXPECT_NE(pixel({2, 10}), released);
    EXPECT_EQ(pixel({2, 10}), 0xFFCCE4F7u); // the Windows 10 pressed face
    screen->mouse_move(at(120, 10));
    process();
    EXPECT_FALSE(button->pushed());
    screen->mouse_move(at(12, 10));
    process();
    EXPECT_TRUE(button->pushed());
    screen->mouse_up(at(12, 10));
    process();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TwoQuickClicksAreTwoClicks) {
    screen->click(at(10, 10));
    screen->click(at(10, 10));
    process();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, SpaceClicksOnReleaseAndEnterAtOnce) {
    button->set_focus();
    screen->key_down(VK_SPACE);
    process();
    EXPECT_TRUE(button->pushed());
    EXPECT_EQ(clicks, 0);
    screen->key_up(VK_SPACE);
    process();
    EXPECT_FALSE(button->pushed());
    EXPECT_EQ(clicks, 1);
    screen->key_press(VK_RETURN);
    process();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(commands(), 2);
    // Space let go after the focus left is no click.
    Button* other = new_button(form, "Other");
    screen->key_down(VK_SPACE);
    process();
    other->set_focus();
    screen->key_up(VK_SPACE);
    process();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button->pushed());
}

TEST_F(ButtonTest, ADisabledButtonIsNeverClicked) {
    button->set_focus();
    button->set_enabled(false);
    process();
    screen->click(at(10, 10));
    screen->key_press(VK_SPACE);
    screen->key_press(VK_RETURN);
    process();
    button->click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(commands(), 0);
    EXPECT_EQ(pixel({2, 10}), 0xFFCCCCCCu);
    button->set_enabled(true);
    button->click(); // BM_CLICK
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AnIconShowsOnlyWithBsIcon) {
    platform::Icon red{16, 16, std::vector<std::uint32_t>(256, 0xFFFF0000u)};
    button->set_image(red);
    process();
    const Point centre{button->client_size().cx / 2, button->client_size().cy / 2};
    EXPECT_NE(pixel(centre), 0xFFFF0000u);
    EXPECT_EQ(reinterpret_cast<const platform::Icon*>(button->send(BM_GETIMAGE, IMAGE_ICON))->width, 16);
    button->set_style(button->style() | BS_ICON);
    button->invalidate();
    process();
    EXPECT_EQ(pixel(centre), 0xFFFF0000u);
}

TEST_F(ButtonTest, ThePushLikeCheckBoxOfTheElementBaseClicksLikeAPushButton) {
    EXPECT_TRUE(button->style() & BS_PUSHLIKE); // as the toolkit makes its buttons
    button->set_style(button->style() | BS_CHECKBOX | BS_MULTILINE);
    screen->click(at(10, 10));
    process();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->send(BM_GETCHECK), BST_UNCHECKED);
    EXPECT_FALSE(button->pushed());
    // An automatic one checks itself and then stays down.
    button->set_style((button->style() & ~BS_TYPEMASK) | BS_AUTOCHECKBOX);
    screen->advance_clock(1000);
    screen->click(at(10, 10));
    process();
    EXPECT_EQ(button->send(BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(pixel({2, 10}), 0xFFCCE4F7u);
}

} // namespace
} // namespace toolkit_test
