#include "ToolkitFixture.h"

#include "toolkit/Button.h"
#include "toolkit/Tracker.h"

namespace toolkit_test {
namespace {

class TrackerTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        form = make_form();
        panel = make_panel(form, {10, 10, 200, 100});
        button = new_button(panel, "Cal");
        button->set_bounds({5, 5, 80, 28});
        process();
    }
    void click_button() {
        screen->advance_clock(1000);
        screen->click(on_screen(button, {10, 10}));
        process();
    }

    Form* form = nullptr;
    Control* panel = nullptr;
    Button* button = nullptr;
};

// A click handler ends some window; trackers made before the click, and one made inside the
// handler, say which survived. By then the ended objects are freed: the sanitizer build sees
// any read of them.
TEST_F(TrackerTest, TrackersSayWhichWindowsACallbackEnded) {
    struct Case {
        const char* what;
        int ends; // 0 nothing, 1 the button itself, 2 its parent, 3 the form
        bool form_lives, panel_lives, button_lives;
    };
    const Case cases[] = {
        {"nothing ended", 0, true, true, true},
        {"the button ends itself", 1, true, true, false},
        {"the button's parent ended", 2, true, false, false},
        {"the form ended", 3, false, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        const Tracker form_t(form), panel_t(panel), button_t(button);
        bool inner_deleted = false, inner_seen = false;
        button->on_click = [&](Control& self) {
            const Tracker inner(&self); // nested in button_t
            Control* victims[] = {nullptr, &self, panel, form};
            if (Control* v = victims[c.ends]) v->destroy();
            inner_deleted = inner.deleted();
            inner_seen = true;
        };
        click_button();
        ASSERT_TRUE(inner_seen) << c.what;
        EXPECT_EQ(form_t.exists(), c.form_lives) << c.what;
        EXPECT_EQ(panel_t.exists(), c.panel_lives) << c.what;
        EXPECT_EQ(button_t.exists(), c.button_lives) << c.what;
        EXPECT_EQ(inner_deleted, !c.button_lives) << c.what;
        EXPECT_EQ(button_t.control(), c.button_lives ? button : nullptr) << c.what;
        TearDown();
    }
}

// A message whose handler ended its control gets none of the control's own processing: the
// press notification of a button ended by its message handler never fires.
TEST_F(TrackerTest, AControlEndedByItsHandlerGetsNoProcessingAfterIt) {
    const Tracker t(button);
    int presses = 0;
    button->on_mouse_down = [&](Control&, MouseData&) { ++presses; };
    button->set_message_handler([this](Message& m, LRESULT&) {
        if (m.msg == WM_LBUTTONDOWN) button->destroy();
        return false;
    });
    screen->mouse_move(on_screen(button, {10, 10}));
    screen->mouse_down(on_screen(button, {10, 10}));
    process();
    EXPECT_TRUE(t.deleted());
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(get_capture(), kNoWindow);
}

// A new control in an ended one's place is another control to its tracker; no control at all
// counts as ended from the start.
TEST_F(TrackerTest, AReusedPlaceIsNotTheEndedControl) {
    const Tracker old(button);
    button->destroy();
    process(); // the ended object is freed here
    Button* again = new_button(panel, "Again");
    EXPECT_TRUE(old.deleted());
    EXPECT_EQ(old.control(), nullptr);
    EXPECT_TRUE(Tracker(again).exists());
    EXPECT_TRUE(Tracker(nullptr).deleted());
}

} // namespace
} // namespace toolkit_test
