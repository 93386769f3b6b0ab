/*
 * Drives a push button with simulated mouse and key input and checks three results: the on_click
 * callback, the WM_COMMAND messages that reach its form, and the pixels it draws. The fixture
 * builds a form with one button for each test and holds the click counter and message log that the
 * checks read. A test injects input at screen points, lets process() handle it and paint, and then
 * reads the state; a direct click() takes effect without that step. Later tests change the style
 * bits, the image and the default-button role and repeat the same kinds of check.
 */
#include "ToolkitFixture.h"

#include "platform/DrawRecord.h"
#include "platform/SystemColors.h"
#include "toolkit/Button.h"
#include "toolkit/Edit.h"
#include "toolkit/Resources.h"

namespace toolkit_test {
namespace {

class ButtonTest : public ToolkitTest {
protected:
    // The bounds are left, top, right and bottom, so the button is 75 by 23 pixels. The final
    // process() paints it, because some tests read pixels as their first step.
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
    // The whole wparam is compared with the id 7, so its high word, the notification code, must be
    // 0, which is BN_CLICKED. The lparam must be this button's handle, which keeps other buttons
    // out of the count.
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
    // The button is 75 pixels wide, so x = 60 is inside while 100 and -10 are outside.
    const MouseCase cases[] = {
        {"press and release inside", {10, 10}, {60, 15}, 1},
        {"release outside", {10, 10}, {100, 10}, 0},
        {"press outside, release inside", {-10, 10}, {10, 10}, 0},
    };
    for (const auto& c : cases) {
        clicks = 0;
        log.messages.clear();
        // A second passes between cases, so a press cannot pair with the one before it as a double
        // click.
        screen->advance_clock(1000);
        screen->mouse_move(at(c.down.x, c.down.y));
        screen->mouse_down(at(c.down.x, c.down.y));
        screen->mouse_move(at(c.up.x, c.up.y));
        screen->mouse_up(at(c.up.x, c.up.y));
        process();
        EXPECT_EQ(clicks, c.expected) << c.what;
        EXPECT_EQ(commands(), c.expected) << c.what;
        EXPECT_FALSE(button->pushed()) << c.what;
        // A release outside must also end the press and give the capture back, or later mouse
        // input would still go to this button.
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
    // x = 120 is beyond the button's right edge at 75. The button still holds the press, so it
    // only looks released there, and coming back to x = 12 presses it again; the release inside
    // then counts as one click.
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

TEST_F(ButtonTest, TheHotFaceIsShownWhileThePointerIsOver) {
    Button* other = new_button(form, "Other");
    other->set_bounds({20, 60, 95, 83});
    process();
    const std::uint32_t cold = pixel({10, 10});
    screen->mouse_move(at(10, 10));
    process();
    EXPECT_TRUE(button->hot());
    EXPECT_EQ(pixel({10, 10}), 0xFFE5F1FBu) << "the Windows 10 hot face";
    screen->mouse_move(on_screen(other, {10, 10}));
    process();
    EXPECT_FALSE(button->hot());
    EXPECT_EQ(pixel({10, 10}), cold) << "the pointer left";
}

TEST_F(ButtonTest, TwoQuickClicksAreTwoClicks) {
    // No clock step separates these clicks, so the second comes within the double-click time; it
    // must still count as a click of its own.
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
    // The press goes to `button` but the release to `other`, which did not see Space go down.
    // Losing the focus therefore has to clear the pushed state itself.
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
    // click() goes past the input path, so the button itself must refuse it while disabled.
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
    // The image is stored and handed back even without BS_ICON; the style decides only whether it
    // is drawn.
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
    // A plain BS_CHECKBOX leaves the check state to its owner, so a click is reported but nothing
    // gets checked.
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

TEST_F(ButtonTest, EnterInTheFormClicksTheDefaultButtonUnlessTheFocusUsesIt) {
    Edit* edit = new_edit(form, "text");
    edit->set_bounds({20, 60, 120, 81});
    Button* other = new_button(form, "Other");
    other->set_bounds({20, 100, 95, 123});
    int other_clicks = 0;
    other->on_click = [&](Control&) { ++other_clicks; };
    const std::uint32_t plain_border = pixel({0, 10});
    button->set_default(true);
    edit->set_focus();
    process();
    EXPECT_TRUE(button->is_default());
    EXPECT_EQ(pixel({0, 10}), 0xFF0078D7u) << "the default button wears the accent border";
    screen->key_press(VK_RETURN);
    process();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(commands(), 1);
    EXPECT_EQ(edit->text(), "text");

    // A button with the focus takes Enter for itself, and the default one looks plain meanwhile.
    other->set_focus();
    process();
    EXPECT_EQ(pixel({0, 10}), plain_border);
    screen->key_press(VK_RETURN);
    process();
    EXPECT_EQ(other_clicks, 1);
    EXPECT_EQ(clicks, 1);

    // Neither a disabled nor a hidden default button, nor one no longer default, is clicked.
    edit->set_focus();
    button->set_enabled(false);
    screen->key_press(VK_RETURN);
    button->set_enabled(true);
    button->set_visible(false);
    screen->key_press(VK_RETURN);
    button->set_visible(true);
    button->set_default(false);
    screen->key_press(VK_RETURN);
    process();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->is_default());

    // A default button that is gone leaves Enter alone.
    other->set_default(true);
    other->destroy();
    edit->set_focus();
    screen->key_press(VK_RETURN);
    process();
    EXPECT_EQ(form->default_button(), nullptr);
}

TEST_F(ButtonTest, TheStockSetHoldsIconEightySevenAtBothSizes) {
    for (int size : {32, 16}) {
        const platform::Icon icon = load_stock_icon(kStockIconClock, size);
        ASSERT_FALSE(icon.is_null()) << size;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
        // A round face: the corners are clear, the middle is drawn.
        EXPECT_EQ(icon.pixels.front() >> 24, 0u);
        // Row size/2, column size/2 of the row-by-row pixels: for 16 this is 8 * 16 + 8 = 136. The
        // top byte is the alpha.
        EXPECT_EQ(icon.pixels[std::size_t(size / 2 * size + size / 2)] >> 24, 0xFFu);
    }
    for (int id : {0, 1, 86, 88, -1}) EXPECT_TRUE(load_stock_icon(id).is_null()) << id;
    button->set_style(button->style() | BS_ICON);
    button->set_image(load_stock_icon(kStockIconClock));
    button->set_bounds({20, 20, 80, 70});
    process();
    EXPECT_EQ(pixel({button->client_size().cx / 2 - 8, button->client_size().cy / 2 + 8}), 0xFFFFFFFFu) << "the dial";
}

TEST_F(ButtonTest, AFlatButtonIsDrawnWithoutTheTheme) {
    // These colour values name a system colour by index, so they are resolved first; the drawn
    // pixels can then be compared with the current system colours.
    auto argb = [](ColorRef c) { return platform::argb_of(platform::resolve_color(c)); };
    button->set_style(button->style() | BS_FLAT);
    screen->mouse_move(at(60, 4)); // under the pointer: no hot look
    process();
    EXPECT_EQ(pixel({0, 10}), argb(0x80000006)) << "the window frame";
    EXPECT_EQ(pixel({1, 10}), argb(0x8000000F)) << "one pixel of frame without the focus";
    EXPECT_EQ(pixel({60, 4}), argb(0x8000000F));
    screen->mouse_down(at(60, 4));
    process();
    EXPECT_EQ(pixel({60, 4}), argb(0x80000010)) << "pressed: the shadow colour";
    EXPECT_EQ(pixel({1, 10}), argb(0x80000006)) << "focused: two pixels of frame";
    screen->mouse_up(at(60, 4));
    process();
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace toolkit_test
