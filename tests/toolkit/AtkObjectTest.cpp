// The ATK objects a screen reader's requests reach (through atk-bridge, not loaded here): what
// they answer, what they refuse, and the events they send as the controls change.

#include "ToolkitFixture.h"

#include "platform/CodePage.h"
#include "toolkit/Accessible.h"
#include "toolkit/Button.h"
#include "toolkit/Edit.h"
#include "toolkit/accessibility/AtkTree.h"
#include "toolkit/accessibility/Keys.h"

#include <string>
#include <vector>

namespace toolkit_test {
namespace {

namespace a11y = toolkit::accessibility;

// What the objects' signals told; stops listening before it goes (the objects outlive it).
struct Heard {
    std::vector<std::string> events;
    std::vector<gpointer> sources;
    void listen(gpointer obj, const char* signal, GCallback fn) {
        g_signal_connect(obj, signal, fn, this);
        sources.push_back(obj);
    }
    ~Heard() {
        for (gpointer obj : sources) g_signal_handlers_disconnect_by_data(obj, this);
    }
};

void on_insert(AtkText*, gint pos, gint len, gchar* text, gpointer data) {
    static_cast<Heard*>(data)->events.push_back("insert " + std::to_string(pos) + " " + std::to_string(len) + " " +
                                                text);
}
void on_remove(AtkText*, gint pos, gint len, gchar* text, gpointer data) {
    static_cast<Heard*>(data)->events.push_back("remove " + std::to_string(pos) + " " + std::to_string(len) + " " +
                                                text);
}
void on_caret(AtkText*, gint pos, gpointer data) {
    static_cast<Heard*>(data)->events.push_back("caret " + std::to_string(pos));
}
void on_state(AtkObject*, gchar* name, gboolean on, gpointer data) {
    static_cast<Heard*>(data)->events.push_back(std::string("state ") + name + (on ? " on" : " off"));
}

class AtkObjectTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        toolkit::set_accessibility_listener(&a11y::atk_listener());
    }
    void TearDown() override {
        toolkit::set_accessibility_listener(nullptr);
        a11y::atk_forget_all();
        ToolkitTest::TearDown();
    }
    static std::string take(gchar* s) {
        std::string out = s ? s : "";
        g_free(s);
        return out;
    }
};

TEST_F(AtkObjectTest, TextRequestsAreClampedAndEditsGoThroughTheEdit) {
    Form* f = make_form();
    Edit* e = new_edit(f, "12.01.2027");
    AtkObject* obj = a11y::atk_object_of(e->accessible());
    ASSERT_TRUE(ATK_IS_TEXT(obj));
    ASSERT_TRUE(ATK_IS_EDITABLE_TEXT(obj));
    AtkText* text = ATK_TEXT(obj);
    struct Case {
        int start, end;
        const char* want;
    };
    // ATK itself turns away a negative start and an end before the start.
    const Case cases[] = {{0, -1, "12.01.2027"},
                          {3, 5, "01"},
                          {8, 100, "27"},
                          {-5, 2, ""},
                          {7, 3, ""},
                          {50, 60, ""},
                          {0, 0, ""},
                          {INT32_MIN, INT32_MAX, ""},
                          {2, INT32_MAX, ".01.2027"}};
    for (const Case& c : cases)
        EXPECT_EQ(take(atk_text_get_text(text, c.start, c.end)), c.want) << c.start << " " << c.end;
    EXPECT_EQ(atk_text_get_character_count(text), 10);
    EXPECT_EQ(atk_text_get_character_at_offset(text, 10), gunichar(0));
    EXPECT_EQ(atk_text_get_character_at_offset(text, -1), gunichar(0));
    EXPECT_FALSE(atk_text_set_caret_offset(text, 11));
    EXPECT_TRUE(atk_text_set_caret_offset(text, 2));
    EXPECT_EQ(e->caret(), 2);
    EXPECT_FALSE(atk_text_set_selection(text, 1, 0, 2)); // there is one selection at most
    gint s = 0, t = 0;
    EXPECT_EQ(take(atk_text_get_string_at_offset(text, 4, ATK_TEXT_GRANULARITY_CHAR, &s, &t)), "1");
    EXPECT_EQ(take(atk_text_get_string_at_offset(text, 99, ATK_TEXT_GRANULARITY_LINE, &s, &t)), "");

    Heard heard;
    heard.listen(obj, "text-insert", G_CALLBACK(on_insert));
    heard.listen(obj, "text-remove", G_CALLBACK(on_remove));
    // Edits from the screen reader: in range, out of range, not UTF-8.
    gint at = 2;
    atk_editable_text_insert_text(ATK_EDITABLE_TEXT(obj), "ж", -1 + 3, &at);
    EXPECT_EQ(at, 3);
    gint bad = 99;
    atk_editable_text_insert_text(ATK_EDITABLE_TEXT(obj), "x", 1, &bad);
    gint zero = 0;
    atk_editable_text_insert_text(ATK_EDITABLE_TEXT(obj), "\xFF\xFE", 2, &zero);
    atk_editable_text_delete_text(ATK_EDITABLE_TEXT(obj), 0, 3);
    atk_editable_text_delete_text(ATK_EDITABLE_TEXT(obj), 40, -7);
    EXPECT_EQ(e->text(), platform::utf8_to_ansi(".01.2027"));
    EXPECT_EQ(heard.events, (std::vector<std::string>{"insert 2 1 ж", "remove 0 3 12ж"}));

    // The user's typing is told the same way, with the caret after it.
    heard.events.clear();
    heard.listen(obj, "text-caret-moved", G_CALLBACK(on_caret));
    e->set_focus();
    e->set_selection(0, 0);
    heard.events.clear();
    screen->type_text("9");
    process();
    EXPECT_EQ(heard.events, (std::vector<std::string>{"insert 0 1 9", "caret 1"}));
}

TEST_F(AtkObjectTest, PasswordEditsAndButtonsOfferOnlyWhatTheyCanAnswer) {
    Form* f = make_form();
    Edit* password = new_edit(f, "secret", ES_PASSWORD);
    AtkObject* p = a11y::atk_object_of(password->accessible());
    EXPECT_FALSE(ATK_IS_TEXT(p));
    EXPECT_EQ(atk_object_get_role(p), ATK_ROLE_PASSWORD_TEXT);

    Button* b = new_button(f, "Go");
    int clicks = 0;
    b->on_click = [&](Control&) { ++clicks; };
    AtkObject* button = a11y::atk_object_of(b->accessible());
    EXPECT_EQ(atk_object_get_role(button), ATK_ROLE_PUSH_BUTTON);
    EXPECT_STREQ(atk_object_get_name(button), "Go");
    EXPECT_EQ(atk_object_get_parent(button), a11y::atk_object_of(f->accessible()));
    ASSERT_EQ(atk_action_get_n_actions(ATK_ACTION(button)), 1);
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(button), 0), "click");
    EXPECT_EQ(atk_action_get_name(ATK_ACTION(button), 1), nullptr);
    for (int index : {-1, 1, 1000}) EXPECT_FALSE(atk_action_do_action(ATK_ACTION(button), index));
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(button), 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ATK_IS_TABLE(button));
    EXPECT_EQ(atk_object_ref_accessible_child(button, 0), nullptr);

    // A destroyed control's object stays a valid object for whoever holds it, and says it is gone.
    g_object_ref(button);
    b->destroy();
    process();
    AtkStateSet* states = atk_object_ref_state_set(button);
    EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_DEFUNCT));
    g_object_unref(states);
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(button), 0));
    EXPECT_EQ(atk_object_get_n_accessible_children(button), 0);
    g_object_unref(button);
}

TEST_F(AtkObjectTest, FocusAndVisibilityAreToldAsStateChanges) {
    Form* f = make_form();
    Edit* first = new_edit(f, "a");
    Edit* second = new_edit(f, "b");
    AtkObject* a = a11y::atk_object_of(first->accessible());
    AtkObject* b = a11y::atk_object_of(second->accessible());
    Heard heard;
    heard.listen(a, "state-change", G_CALLBACK(on_state));
    heard.listen(b, "state-change", G_CALLBACK(on_state));
    first->set_focus();
    a11y::atk_focus_moved(nullptr, first);
    second->set_focus();
    a11y::atk_focus_moved(first, second);
    // Hidden, it loses the focus too: one change of three states.
    second->set_visible(false);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"state focused on", "state focused off", "state focused on",
                                                      "state visible off", "state showing off", "state focused off"}));
}

TEST_F(AtkObjectTest, KeysReachTheScreenReaderAsX11Symbols) {
    struct Case {
        unsigned vk, modifiers;
        unsigned keysym, state;
        const char* string;
    };
    const Case cases[] = {
        {'A', 0, 'a', 0, "a"},
        {'A', kModShift, 'A', 1, "A"},
        {VK_TAB, 0, 0xFF09, 0, "Tab"},
        {VK_RIGHT, kModCtrl, 0xFF53, 4, "Right"},
        {VK_INSERT, 0, 0xFF63, 0, "Insert"},
        {VK_SPACE, kModAlt, 0x20, 8, " "},
        {'7', 0, '7', 0, "7"},
        {0xE5, 0, 0, 0, ""}, // a key without a symbol is not forwarded
    };
    for (const Case& c : cases) {
        const a11y::KeyDescription k = a11y::describe_key(c.vk, c.modifiers);
        EXPECT_EQ(k.keysym, c.keysym) << c.vk;
        EXPECT_EQ(k.state, c.state) << c.vk;
        EXPECT_EQ(k.string, c.string) << c.vk;
    }
}

} // namespace
} // namespace toolkit_test
