// The message box the toolkit draws itself: its look (caption, text, buttons) and how each way
// of answering it ends it.

#include "ToolkitFixture.h"

#include "toolkit/Button.h"
#include "toolkit/MessageBox.h"

#include <functional>
#include <string>

namespace toolkit_test {

namespace {

// Finds the first visible form whose text equals the caption exactly, or null when there is none.
// The test uses both results: the box while it is open, and null as proof that it has gone.
Control* shown_box(std::string_view caption) {
    for (Control* t : WindowManager::instance().top_levels())
        if (t->is_form() && t->visible() && t->text() == caption) return t;
    return nullptr;
}

// Texts come in child order, so the comparison further down also fixes the order, message first
// and then the buttons, and fails on an extra child.
std::vector<std::string> child_texts(Control* box) {
    std::vector<std::string> texts;
    for (Control* c : box->children()) texts.push_back(c->text());
    return texts;
}

} // namespace

class DrawnMessageBoxTest : public ToolkitTest {};

TEST_F(DrawnMessageBoxTest, ShowsCaptionTextAndButtonsAndEndsAsAnsweredWithoutLeavingAWindow) {
    struct Case {
        const char* name;
        unsigned type;
        std::vector<std::string> buttons;
        std::function<void(HeadlessBackend&, Control& box)> answer;
        int expected;
    };
    // The value is captured by copy because the returned function runs long after this call has
    // ended.
    const auto key = [](unsigned vk) { return [vk](HeadlessBackend& s, Control&) { s.key_press(vk); }; };
    const auto close = [](HeadlessBackend& s, Control& box) { s.request_close(box.native_window()); };
    const auto quit = [](HeadlessBackend& s, Control&) {
        BackendEvent e;
        e.type = BackendEventType::Quit;
        s.post_event(e);
    };
    // The label must match with its ampersand, as in "&Yes"; the click lands 5 pixels inside that
    // button's client area.
    const auto click_button = [](std::string label) {
        return [label](HeadlessBackend& s, Control& box) {
            for (Control* c : box.children())
                if (c->text() == label) s.click(c->client_to_screen({5, 5}));
        };
    };
    const Case cases[] = {
        {"Enter on OK", MB_OK, {"OK"}, key(VK_RETURN), IDOK},
        {"Escape on OK alone", MB_OK, {"OK"}, key(VK_ESCAPE), IDOK},
        {"the close box on OK alone", MB_OK, {"OK"}, close, IDOK},
        {"a quit request", MB_OK, {"OK"}, quit, IDOK},
        {"Escape with Cancel", MB_OKCANCEL, {"OK", "Cancel"}, key(VK_ESCAPE), IDCANCEL},
        {"the close box with Cancel", MB_OKCANCEL, {"OK", "Cancel"}, close, IDCANCEL},
        {"a click on Cancel", MB_OKCANCEL, {"OK", "Cancel"}, click_button("Cancel"), IDCANCEL},
        {"Enter on the second default", MB_YESNO | 0x100, {"&Yes", "&No"}, key(VK_RETURN), IDNO},
        {"a click on Yes", MB_YESNOCANCEL, {"&Yes", "&No", "Cancel"}, click_button("&Yes"), IDYES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowManager::instance().reset();
        Application::create();
        std::vector<std::string> seen;
        bool answered = false;
        // drawn_message_box returns only once the box is answered, so the answer has to come from
        // a timer set beforehand that fires while the box is up. The flag makes later ticks do
        // nothing.
        set_timer(kNoWindow, 0, 50, [&] {
            if (answered) return;
            answered = true;
            Control* box = shown_box("Ryx Info");
            // A failed assertion here leaves only the timer's function, not the test.
            ASSERT_NE(box, nullptr);
            EXPECT_NE(box->native_window(), 0u);
            EXPECT_TRUE(screen->decorated(box->native_window()));
            // The texts are read before answering, because the answer ends the box.
            seen = child_texts(box);
            c.answer(*screen, *box);
        });
        EXPECT_EQ(drawn_message_box(kNoWindow, "Made in Ryx.", "Ryx Info", c.type), c.expected);
        std::vector<std::string> expected{"Made in Ryx."};
        expected.insert(expected.end(), c.buttons.begin(), c.buttons.end());
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(shown_box("Ryx Info"), nullptr);
    }
}

} // namespace toolkit_test
