/*
 * Drives a text box through its element, by calls such as SetText and by simulated keys, and
 * checks the shown text, the caret and the events that come out. A provider function supplies the
 * value an event carries, so without one nothing is reported. Keys go to whichever control has the
 * focus, and a newly made edit takes it, so typing reaches the latest edit. Recorders declared in
 * a test are linked to the element and have to outlive it.
 */
#include "tests/elements/ElementFixture.h"

#include "elements/ryxEdit.h"
#include "toolkit/Button.h"
#include "toolkit/Edit.h"

#include <memory>
#include <string>
#include <vector>

using namespace toolkit;

namespace {

class EditElementTest : public ElementTest {
protected:
    void SetUp() override {
        ElementTest::SetUp();
        Form = MakeActiveHostForm();
    }

    // An edit element on the host form with TextValue as its provider and OnChange recorded.
    std::unique_ptr<TRyxEdit> MakeEdit(const std::function<void(TRyxEdit&)>& setup = {}) {
        auto e = std::make_unique<TRyxEdit>(Form);
        e->Left = 10;
        e->Top = 10;
        e->Width = 200;
        e->Height = 21;
        // The provider is given the element's own address, which stays the same when the
        // unique_ptr is returned. Being set before the callback, it can be replaced there.
        e->ValueProvider = {&TextValue, e.get()};
        e->OnChange = Changes.Link();
        if (setup) setup(*e);
        e->Init();
        // Without the focus, Press and Type would not reach this edit.
        if (e->Control) e->Control->set_focus();
        Process();
        return e;
    }
    static toolkit::Edit& EditOf(TRyxEdit& e) { return *static_cast<toolkit::Edit*>(e.Control); }
    // Turns the recorded values into text, so a list of expected strings checks both their order
    // and their number.
    static std::vector<std::string> Texts(const Recorder& r) {
        std::vector<std::string> out;
        for (const TData& d : r.Got) out.push_back(ToString(d));
        return out;
    }
    toolkit::Form* Form = nullptr;
    Recorder Changes;
};

// Returns a value of its own for the caller to keep in a variable, since reading a value uses it
// up.
TData StringValue(std::string_view s) {
    TData d;
    SetString(d, s);
    return d;
}
TData IntegerValue(std::int32_t v) {
    TData d;
    SetInteger(d, v);
    return d;
}

// The caret positions count characters from the start of the text. The caret is expected to stay
// where it was unless the new text is shorter: at 8 with "ab" shown it ends at 2.
struct SetTextCase {
    const char* what;
    const char* before;
    int caret;
    TData value;
    const char* source; // the answer of a connected TextSource, or null
    const char* shown;
    int caret_after;
};

TEST_F(EditElementTest, SetTextShowsTheValueKeepsTheCaretAndFiresOnChangeOnce) {
    const SetTextCase cases[] = {
        {"a date while the caret is after the fifth character", "0123456789", 5, StringValue("21-12-2024"), nullptr,
         "21-12-2024", 5},
        {"a shorter text takes the caret to its end", "0123456789", 8, StringValue("ab"), nullptr, "ab", 2},
        {"an integer shows as its digits", "x", 1, IntegerValue(5), nullptr, "5", 1},
        {"null empties the box", "0123456789", 3, TData{}, nullptr, "", 0},
        {"a connected TextSource wins over the value", "", 0, StringValue("ignored"), "from the source",
         "from the source", 0},
    };
    for (const auto& c : cases) {
        Changes.Got.clear();
        // Declared before the edit, so it is destroyed after it and the link stays valid.
        Recorder source;
        if (c.source) source.Answer = [&](TData& d) { SetString(d, c.source); };
        auto e = MakeEdit([&](TRyxEdit& e) {
            e.Text = c.before;
            if (c.source) e.TextSource = source.Link();
        });
        // Equal start and end place the caret without selecting anything.
        EditOf(*e).set_selection(c.caret, c.caret);
        // The table is const and reading uses a value up, so SetText gets a copy.
        TData value = c.value;
        e->SetText(value, 0);
        EXPECT_EQ(e->Control->text(), c.shown) << c.what;
        EXPECT_EQ(EditOf(*e).caret(), c.caret_after) << c.what;
        // The selection start matching the caret shows that the new text is not left selected.
        EXPECT_EQ(EditOf(*e).selection_start(), c.caret_after) << c.what;
        // A list of one entry proves both the reported text and that the event came once, not once
        // for emptying and again for filling.
        EXPECT_EQ(Texts(Changes), std::vector<std::string>{c.shown}) << c.what;
    }
}

TEST_F(EditElementTest, TheInitialTextAndSetTextQuietFireNothingButTheNextChangeDoes) {
    auto e = MakeEdit([](TRyxEdit& e) { e.Text = "initial"; });
    EXPECT_EQ(e->Control->text(), "initial");
    EXPECT_TRUE(Changes.Got.empty()) << "the initial text";
    // The quiet start must not leave the events switched off, or later edits would go unreported.
    EXPECT_TRUE(e->ChangeEventsEnabled);

    TData quiet = StringValue("quiet");
    e->SetTextQuiet(quiet, 0);
    EXPECT_EQ(e->Control->text(), "quiet");
    EXPECT_TRUE(Changes.Got.empty()) << "SetTextQuiet";
    // A plain SetText right after the quiet one shows that the silence covers a single call.
    TData loud = StringValue("loud");
    e->SetText(loud, 0);
    EXPECT_EQ(Texts(Changes), std::vector<std::string>{"loud"});

    TData again = StringValue("quiet"); // reading a value uses it up
    e->SetTextQuiet(again, 0);
    // Moves the caret to the end so that the typed characters are appended. Two characters give
    // two events, with the text as it stands after each.
    Press(VK_END);
    Type("!?");
    EXPECT_EQ(Texts(Changes), (std::vector<std::string>{"loud", "quiet!", "quiet!?"})) << "the user's typing after it";
}

// Enter goes to one of two events: with OnEnter connected key_down is empty, otherwise it holds
// the key code 13 and entered is empty.
struct EnterCase {
    const char* what;
    bool on_enter;
    bool clear_after_enter;
    std::vector<std::string> entered;   // OnEnter's values
    std::vector<std::int32_t> key_down; // OnKeyDown's values
    const char* text_after;
};

TEST_F(EditElementTest, EnterIsReportedAsOnEnterOrOnKeyDownAndNeverReachesTheControl) {
    const EnterCase cases[] = {
        {"OnEnter connected", true, false, {"21-12-2024"}, {}, "21-12-2024"},
        {"OnEnter connected, ClearAfterEnter", true, true, {"21-12-2024"}, {}, ""},
        {"OnEnter not connected", false, false, {}, {13}, "21-12-2024"},
        {"OnEnter not connected, ClearAfterEnter does nothing", false, true, {}, {13}, "21-12-2024"},
    };
    for (const auto& c : cases) {
        Changes.Got.clear();
        Recorder entered, keys;
        // A default button would take an Enter that the edit let through.
        Button* fallback = new_button(Form, "fallback");
        fallback->set_bounds({10, 60, 85, 83});
        fallback->set_default(true);
        int fallback_clicks = 0;
        fallback->on_click = [&](toolkit::Control&) { ++fallback_clicks; };
        auto e = MakeEdit([&](TRyxEdit& e) {
            e.Text = "21-12-2024";
            e.ClearAfterEnter = c.clear_after_enter;
            if (c.on_enter) e.OnEnter = entered.Link();
            e.OnKeyDown = keys.Link();
        });
        Press(VK_RETURN);
        // The value is the text from before the clearing, so with ClearAfterEnter the event still
        // carries the date while the box ends up empty.
        EXPECT_EQ(Texts(entered), c.entered) << c.what;
        // Keeps just the Enter codes, so other keys reported through OnKeyDown would not disturb
        // the comparison.
        std::vector<std::int32_t> enter_keys;
        for (std::int32_t k : keys.Integers())
            if (k == 13) enter_keys.push_back(k);
        EXPECT_EQ(enter_keys, c.key_down) << c.what;
        EXPECT_EQ(e->Control->text(), c.text_after) << c.what;
        EXPECT_TRUE(Changes.Got.empty()) << c.what << ": the clearing is no change";
        EXPECT_EQ(fallback_clicks, 0) << c.what;
        // After a clearing the next change is reported again.
        Type("x");
        EXPECT_EQ(Changes.Got.size(), 1u) << c.what;
        // The form outlives the round. Destroying the button here keeps an old default out of the
        // next case and ends its handler, which refers to a local counter.
        fallback->destroy();
    }
}

TEST_F(EditElementTest, PasswordReadOnlyAndAlignmentAreTheControlsOwn) {
    auto open = MakeEdit([](TRyxEdit& e) { e.Text = "secret"; });
    // The style and the display are separate matters: ES_PASSWORD is set even with Password off,
    // yet the text is readable.
    EXPECT_EQ(EditOf(*open).display_text(), "secret") << "created as a password edit, shown as typed";
    EXPECT_TRUE(open->Control->style() & ES_PASSWORD);

    auto hidden = MakeEdit([](TRyxEdit& e) {
        e.Text = "secret";
        e.Password = true;
    });
    EXPECT_EQ(EditOf(*hidden).display_text(), "******");
    // A marker text, so that any copy or cut would show up as a change. Ctrl+A first selects the
    // whole text, otherwise there would be nothing to take.
    Screen->clipboard = "before";
    Press('A', kModCtrl);
    Press('C', kModCtrl);
    Press('X', kModCtrl);
    EXPECT_EQ(Screen->clipboard, "before") << "a hidden password is neither copied nor cut";
    EXPECT_EQ(hidden->Control->text(), "secret");

    auto ro = MakeEdit([](TRyxEdit& e) {
        e.Text = "fixed";
        e.ReadOnly = true;
    });
    Type("typed");
    Press(VK_BACK);
    EXPECT_EQ(ro->Control->text(), "fixed");
    EXPECT_TRUE(ro->Control->style() & ES_READONLY);

    // The value 7 lies outside the known alignments and falls back to left.
    const std::pair<std::uint8_t, std::uint32_t> aligns[] = {{0, ES_LEFT}, {1, ES_RIGHT}, {2, ES_CENTER}, {7, ES_LEFT}};
    for (auto [align, bits] : aligns) {
        auto a = MakeEdit([&](TRyxEdit& e) { e.TextAlign = align; });
        // ES_LEFT is zero and cannot be tested as a bit, so left means that both other bits are
        // clear.
        EXPECT_EQ(a->Control->style() & (ES_RIGHT | ES_CENTER), bits) << int(align);
    }
}

TEST_F(EditElementTest, MaxLengthBindsTheUserAndKeepsALongerText) {
    auto e = MakeEdit([](TRyxEdit& e) {
        e.Text = "0123456789";
        e.MaxLength = 4;
    });
    EXPECT_EQ(e->Control->text(), "0123456789") << "the text stays";
    Press(VK_END);
    Type("a");
    EXPECT_EQ(e->Control->text(), "0123456789") << "typing is refused while it is too long";
    // Seven deletions take ten characters down to "012". With a limit of 4 there is room for one
    // more, so "a" goes in and "b" and "c" are refused.
    for (int i = 0; i < 7; ++i) Press(VK_BACK);
    Type("abc");
    EXPECT_EQ(e->Control->text(), "012a");

    auto unlimited = MakeEdit();
    EXPECT_EQ(unlimited->Control->send(EM_GETLIMITTEXT), kEditDefaultLimit) << "MaxLength 0 keeps the edit's own limit";
    // 1 << 20 is 1,048,576 characters, more than the default limit, so the paste has to be cut.
    Screen->clipboard = std::string(1 << 20, 'z');
    Press('V', kModCtrl);
    EXPECT_EQ(unlimited->Control->text().size(), std::size_t(kEditDefaultLimit)) << "a megabyte pasted is cut there";
}

TEST_F(EditElementTest, TextValueGivesTheTextAndNothingWithoutAControl) {
    auto e = MakeEdit([](TRyxEdit& e) { e.Text = "abc"; });
    TData value;
    EXPECT_TRUE(TextValue(e.get(), value));
    EXPECT_EQ(value.DataType, dtString);
    EXPECT_EQ(value.StrData, "abc");
    // Init is not called, so this element has no control. It and the null pointer both make
    // TextValue return false and leave the value null.
    TRyxEdit bare(Form);
    TData none;
    EXPECT_FALSE(TextValue(&bare, none));
    EXPECT_FALSE(TextValue(nullptr, none));
    EXPECT_EQ(none.DataType, dtNull);
    // GetControl answers the control, for the drop-down calendar to anchor to.
    TData control;
    e->GetControl(control, 0);
    EXPECT_EQ(control.ObjData, e->Control);
}

TEST_F(EditElementTest, WithoutAProviderNothingFiresAndAnEndedControlIsLeftAlone) {
    // Clears the provider that MakeEdit had set. The events are still linked, so their silence
    // comes from the missing provider, while typing itself goes on working.
    auto e = MakeEdit([](TRyxEdit& e) { e.ValueProvider = {}; });
    Recorder entered;
    e->OnEnter = entered.Link();
    Type("abc");
    Press(VK_RETURN);
    EXPECT_TRUE(Changes.Got.empty());
    EXPECT_TRUE(entered.Got.empty());
    EXPECT_EQ(e->Control->text(), "abc");

    auto gone = MakeEdit();
    // Ends the control behind the element's back. Both setters must cope with that, and Control
    // has to read null afterwards instead of pointing at the destroyed edit.
    gone->Control->destroy();
    TData value = StringValue("after");
    gone->SetText(value, 0);
    gone->SetTextQuiet(value, 0);
    EXPECT_EQ(gone->Control, nullptr);
}

} // namespace
