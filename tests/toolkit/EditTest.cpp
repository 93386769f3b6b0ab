/*
 * Checks a one-line text box through a headless screen: typed text, keys, mouse and clipboard go
 * in, and the tests read back the text, selection, caret, notifications and drawn pixels. Text
 * enters and leaves the screen as UTF-8, while the edit holds one byte per character in
 * Windows-1251, so positions and lengths count bytes. make_edit gives a focused edit on a new
 * form, and press and type run process() so that their effect shows at once. Mouse tests call
 * process() themselves. Table tests rebuild the window manager and screen after each case.
 */
#include "ToolkitFixture.h"

#include "platform/SystemColors.h"
#include "toolkit/Edit.h"
#include "toolkit/Menu.h"

#include <functional>

namespace toolkit_test {
namespace {

class EditTest : public ToolkitTest {
protected:
    // The edit needs the focus before keys can reach it. `form` is replaced on each call, so a
    // test that adds more edits puts them on the form of the latest call.
    Edit* make_edit(std::string_view text = {}, std::uint32_t style = ES_LEFT | ES_AUTOHSCROLL) {
        form = make_form();
        Edit* e = new_edit(form, text, style);
        e->set_bounds({10, 10, 210, 31});
        e->set_focus();
        process();
        return e;
    }
    void press(unsigned vk, unsigned mods = 0) {
        // The modifiers stay set on the screen until changed, so they are cleared after the key;
        // otherwise Shift or Ctrl would also apply to the next key or click.
        screen->set_modifiers(mods);
        screen->key_press(vk);
        screen->set_modifiers(0);
        process();
    }
    void type(std::string_view utf8) {
        screen->type_text(utf8);
        process();
    }
    // EN_CHANGE notifications the form received from the edit.
    int changes(const MessageLog& log, const Edit* e) const {
        // A WM_COMMAND from a control carries the notification code in the high word of wparam and
        // the control's handle in lparam. Both are tested, so neither other notifications nor
        // other edits on the form are counted.
        int n = 0;
        for (const Message& m : log.messages)
            if (m.msg == WM_COMMAND && hiword(m.wparam) == EN_CHANGE && m.lparam == LPARAM(to_wparam(e->handle()))) ++n;
        return n;
    }
    // System colour values are resolved to real colours first. The parts are then put in the order
    // alpha, red, green, blue, the layout of the screen's pixels, with alpha full.
    static std::uint32_t argb(ColorRef c) {
        c = platform::resolve_color(c);
        return 0xFF000000u | (std::uint32_t(platform::red_of(c)) << 16) | (std::uint32_t(platform::green_of(c)) << 8) |
               platform::blue_of(c);
    }
    Form* form = nullptr;
};

// `act` runs after the text and the starting selection are set. The expected caret is listed apart
// from the selection because it can sit at either end: Shift+Left twice from 2 selects 0 to 2 with
// the caret at 0, while Shift+End leaves it at the right end.
struct EditCase {
    const char* what;
    const char* text;
    int sel_start, sel_end;
    std::function<void()> act;
    const char* expected;
    int exp_start, exp_end, exp_caret;
};

TEST_F(EditTest, KeysEditAndMoveTheCaretAndSelection) {
    // Builds an action that runs later, in the loop below, so the key list is captured by value; a
    // reference to the parameter would dangle by then.
    auto keys = [this](std::vector<std::pair<unsigned, unsigned>> seq) {
        return [this, seq] {
            for (auto [vk, mods] : seq) press(vk, mods);
        };
    };
    auto text = [this](const char* s) { return [this, s] { type(s); }; };
    const EditCase cases[] = {
        {"typing inserts at the caret", "abcd", 2, 2, text("XY"), "abXYcd", 4, 4, 4},
        {"typing replaces the selection", "abcd", 1, 3, text("Z"), "aZd", 2, 2, 2},
        {"Backspace deletes before the caret", "abcd", 2, 2, keys({{VK_BACK, 0}}), "acd", 1, 1, 1},
        {"Backspace at the start does nothing", "abcd", 0, 0, keys({{VK_BACK, 0}}), "abcd", 0, 0, 0},
        {"Delete deletes after the caret", "abcd", 2, 2, keys({{VK_DELETE, 0}}), "abd", 2, 2, 2},
        {"Delete at the end does nothing", "abcd", 4, 4, keys({{VK_DELETE, 0}}), "abcd", 4, 4, 4},
        {"Delete removes the selection", "abcd", 1, 3, keys({{VK_DELETE, 0}}), "ad", 1, 1, 1},
        {"Shift+Left twice extends to the left", "abcd", 2, 2, keys({{VK_LEFT, kModShift}, {VK_LEFT, kModShift}}),
         "abcd", 0, 2, 0},
        {"Left collapses a selection to its start", "abcd", 1, 3, keys({{VK_LEFT, 0}}), "abcd", 1, 1, 1},
        {"Right collapses a selection to its end", "abcd", 1, 3, keys({{VK_RIGHT, 0}}), "abcd", 3, 3, 3},
        {"Right stops at the end", "abcd", 4, 4, keys({{VK_RIGHT, 0}}), "abcd", 4, 4, 4},
        {"Shift+End selects to the end", "abcd", 1, 1, keys({{VK_END, kModShift}}), "abcd", 1, 4, 4},
        {"Home, then Shift+Right", "abcd", 3, 3, keys({{VK_HOME, 0}, {VK_RIGHT, kModShift}}), "abcd", 0, 1, 1},
        {"Ctrl+A selects everything", "abcd", 2, 2, keys({{'A', kModCtrl}}), "abcd", 0, 4, 4},
        {"Ctrl+Right jumps over a word and its space", "ab cd", 0, 0, keys({{VK_RIGHT, kModCtrl}}), "ab cd", 3, 3, 3},
        {"Ctrl+Left goes to the word's start", "ab cd", 5, 5, keys({{VK_LEFT, kModCtrl}}), "ab cd", 3, 3, 3},
        {"control characters are not text", "ab", 2, 2, keys({{VK_RETURN, 0}, {VK_ESCAPE, 0}, {VK_TAB, 0}}), "ab", 2, 2,
         2},
        {"Ctrl+Z undoes the typing", "ab", 2, 2,
         [this] {
             type("c");
             press('Z', kModCtrl);
         },
         "ab", 2, 2, 2},
    };
    for (const auto& c : cases) {
        Edit* e = make_edit(c.text);
        e->set_selection(c.sel_start, c.sel_end);
        c.act();
        EXPECT_EQ(e->text(), c.expected) << c.what;
        EXPECT_EQ(e->selection_start(), c.exp_start) << c.what;
        EXPECT_EQ(e->selection_end(), c.exp_end) << c.what;
        EXPECT_EQ(e->caret(), c.exp_caret) << c.what;
        // Every case gets a new window manager and screen, so no window or focus of the last case
        // remains. `screen` must be pointed to the new backend because press and type go through
        // it.
        WindowManager::instance().reset();
        screen = &install_headless_backend();
    }
}

TEST_F(EditTest, CharactersArriveInTheCodePage) {
    Edit* e = make_edit();
    type("1\xD0\xB9z"); // "1йz" in UTF-8; й is 0xE9 in Windows-1251
    EXPECT_EQ(e->text(), "1\xE9z");
}

TEST_F(EditTest, ReadOnlyNumberAndLimitRefuseWhatTheyDoNotTake) {
    Edit* ro = make_edit("abc", ES_LEFT | ES_AUTOHSCROLL | ES_READONLY);
    ro->set_selection(1, 1);
    type("x");
    press(VK_BACK);
    press(VK_DELETE);
    EXPECT_EQ(ro->text(), "abc");
    press(VK_RIGHT);
    EXPECT_EQ(ro->caret(), 2); // it still moves and selects

    Edit* num = new_edit(form, {}, ES_LEFT | ES_AUTOHSCROLL | ES_NUMBER);
    num->set_focus();
    type("1a2-");
    EXPECT_EQ(num->text(), "12");

    Edit* lim = new_edit(form, "ab");
    MessageLog log{{WM_COMMAND}};
    log.attach(form);
    // With "ab" and a limit of 3 there is room for one more: X goes in, Y and Z are refused, and
    // the refusal is reported as EN_MAXTEXT.
    lim->send(EM_LIMITTEXT, 3);
    lim->set_focus();
    lim->set_selection(2, 2);
    type("XYZ");
    EXPECT_EQ(lim->text(), "abX");
    ASSERT_FALSE(log.messages.empty());
    EXPECT_EQ(hiword(log.messages.back().wparam), EN_MAXTEXT);
    // The limit binds the user, not the program.
    lim->set_text("longer than three");
    EXPECT_EQ(lim->text(), "longer than three");
    EXPECT_EQ(lim->send(EM_GETLIMITTEXT), 3);
}

TEST_F(EditTest, EachChangeIsReportedOnceToTheParentAndToOnChange) {
    Edit* e = make_edit("abc");
    e->set_id(42);
    MessageLog log{{WM_COMMAND}};
    log.attach(form);
    int fired = 0;
    e->on_change = [&](Edit&) { ++fired; };
    auto expect = [&](int n, const char* what) {
        EXPECT_EQ(changes(log, e), n) << what;
        EXPECT_EQ(fired, n) << what;
    };
    e->set_selection(3, 3);
    type("de");
    expect(2, "two characters typed");
    press(VK_HOME);
    press(VK_END, kModShift);
    // Home and Shift+End have selected all of "abcde", so this one key removes five characters as
    // a single change.
    press(VK_BACK, 0);
    expect(3, "navigation reports nothing, deleting the selection once");
    press(VK_BACK);
    expect(3, "Backspace in an empty box changes nothing");
    e->set_text("21-12-2024");
    expect(4, "WM_SETTEXT reports its change");
    e->set_text_quiet("quiet");
    expect(4, "set_text_quiet reports nothing");
    EXPECT_EQ(e->text(), "quiet");
    e->send(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("!"));
    expect(5, "EM_REPLACESEL");
    for (const Message& m : log.messages)
        if (hiword(m.wparam) == EN_CHANGE) { EXPECT_EQ(loword(m.wparam), 42); }
}

TEST_F(EditTest, SetTextPutsTheCaretAtTheStartAndSetSelClampsToTheNewText) {
    Edit* e = make_edit("0123456789");
    e->set_selection(5, 5);
    // Preset to a value the edit cannot return here, so the checks prove that EM_GETSEL wrote
    // both. They are 32 bits wide, as the message requires of its out parameters; the return value
    // packs the same positions into its two words.
    std::uint32_t s = 99, en = 99;
    const LRESULT packed = e->send(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&en));
    EXPECT_EQ(s, 5u);
    EXPECT_EQ(en, 5u);
    EXPECT_EQ(packed, make_lparam(5, 5));
    // What the date box does when a calendar sends it a date: keep the caret's character position.
    e->set_text("21-12-2024");
    EXPECT_EQ(e->caret(), 0);
    e->set_selection(5, 5);
    EXPECT_EQ(e->caret(), 5);
    e->set_text("ab");
    // Position 5 lies past the end of "ab" and is cut to 2. With set_selection, an end of -1 means
    // the end of the text, and a start of -1 drops the selection.
    e->set_selection(5, 5);
    EXPECT_EQ(e->caret(), 2);
    e->set_selection(0, -1);
    EXPECT_EQ(e->selection_start(), 0);
    EXPECT_EQ(e->selection_end(), 2);
    e->set_selection(-1, 0);
    EXPECT_EQ(e->selection_start(), e->selection_end());
}

TEST_F(EditTest, ClipboardRoundTripInTheCodePage) {
    Edit* e = make_edit("x\xCF\xF0\xE8y"); // "xПриy" in Windows-1251
    e->set_selection(1, 4);
    press('C', kModCtrl);
    EXPECT_EQ(screen->clipboard, "\xD0\x9F\xD1\x80\xD0\xB8"); // "При" in UTF-8
    EXPECT_EQ(e->text(), "x\xCF\xF0\xE8y");
    // Copying leaves the selection in place, so the cut takes the same three characters and puts
    // the caret where they began, at 1.
    press('X', kModCtrl);
    EXPECT_EQ(e->text(), "xy");
    EXPECT_EQ(e->caret(), 1);
    press(VK_END);
    press('V', kModCtrl);
    EXPECT_EQ(e->text(), "xy\xCF\xF0\xE8");
    // One line only: a pasted text ends at its first line break.
    screen->clipboard = "ab\r\ncd";
    press(VK_INSERT, kModShift);
    // The literal is split because a hex escape takes in every hex digit that follows: written
    // together, the a and b would become part of the escape for E8.
    EXPECT_EQ(e->text(), "xy\xCF\xF0\xE8"
                         "ab");
    // A password is neither copied nor cut.
    Edit* pw = new_edit(form, "secret", ES_LEFT | ES_AUTOHSCROLL | ES_PASSWORD);
    pw->set_focus();
    pw->set_selection(0, -1);
    screen->clipboard = "before";
    press('C', kModCtrl);
    press('X', kModCtrl);
    EXPECT_EQ(screen->clipboard, "before");
    EXPECT_EQ(pw->text(), "secret");
    EXPECT_EQ(pw->display_text(), "******");
    pw->send(EM_SETPASSWORDCHAR, 0);
    EXPECT_EQ(pw->display_text(), "secret");
}

struct PasteCase {
    const char* what;
    std::string clipboard; // UTF-8, as another program put it there
    std::string pasted;    // what the edit then holds, in the code page
};

TEST_F(EditTest, BadClipboardTextIsPastedAsFarAsItGoesAndLosesNothingElse) {
    // The first text is built with its length, since a plain literal would end at the NUL. In the
    // second, FF is never valid and C3 lacks its second byte, so each becomes one '?' and the z
    // survives. The three bytes of the Chinese letter form one character and give a single '?'.
    // The long paste stops at the limit less 2, because "<>" already takes two places.
    const PasteCase cases[] = {
        {"a NUL ends the text", std::string("ab\0cd", 5), "ab"},
        {"invalid UTF-8 becomes '?'", "a\xFF\xC3z", "a??z"},
        {"letters outside the code page become '?'", "x\xE4\xB8\xADy\xD0\x96", "x?y\xC6"}, // "x中yЖ"
        {"a megabyte is cut at the limit", std::string(1 << 20, 'm'), std::string(kEditDefaultLimit - 2, 'm')},
        {"an empty clipboard changes nothing", "", ""},
    };
    for (const auto& c : cases) {
        Edit* e = make_edit("<>");
        int fired = 0;
        e->on_change = [&](Edit&) { ++fired; };
        e->set_selection(1, 1);
        screen->clipboard = c.clipboard;
        press('V', kModCtrl);
        EXPECT_EQ(e->text(), "<" + c.pasted + ">") << c.what;
        EXPECT_EQ(e->caret(), 1 + int(c.pasted.size())) << c.what;
        EXPECT_EQ(fired, c.pasted.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(screen->clipboard, c.clipboard) << c.what << ": the clipboard keeps it all";
        // What the user sees is what the edit holds: '?' is drawn as '?'.
        EXPECT_EQ(e->display_text(), e->text()) << c.what;
        // The paste is one change: one undo takes it back.
        press('Z', kModCtrl);
        EXPECT_EQ(e->text(), "<>") << c.what;
        WindowManager::instance().reset();
        screen = &install_headless_backend();
    }
}

TEST_F(EditTest, WithoutAutoScrollALongPasteTakesWhatFitsAsTypingDoes) {
    form = make_form();
    Edit* typed = new_edit(form, {}, ES_LEFT);
    typed->set_bounds({10, 10, 60, 31});
    typed->set_focus();
    // Typing goes on past the right edge of a box 50 pixels wide, and the extra letters are
    // refused. This gives the length that a paste into a box of the same width must reach.
    for (int i = 0; i < 40; ++i) type("w");
    Edit* pasted = new_edit(form, {}, ES_LEFT);
    pasted->set_bounds({10, 40, 60, 61});
    pasted->set_focus();
    screen->clipboard = std::string(20000, 'w');
    press('V', kModCtrl);
    EXPECT_FALSE(pasted->text().empty());
    EXPECT_LT(pasted->text().size(), 40u);
    EXPECT_EQ(pasted->text(), typed->text());
}

TEST_F(EditTest, AFullBoxTakesNoMoreButKeepsWhatItHas) {
    Edit* e = make_edit(std::string(kEditDefaultLimit, 'f'));
    int fired = 0;
    e->on_change = [&](Edit&) { ++fired; };
    press(VK_END);
    type("x");
    screen->clipboard = "more";
    press('V', kModCtrl);
    EXPECT_EQ(e->text().size(), std::size_t(kEditDefaultLimit));
    EXPECT_EQ(fired, 0);
    // A selection pasted over makes room for as much as it frees.
    e->set_selection(0, 2);
    press('V', kModCtrl);
    // Two characters are freed in a full box, so only "mo" of "more" fits, followed by the first
    // remaining f.
    EXPECT_EQ(e->text().substr(0, 3), "mof");
    EXPECT_EQ(e->text().size(), std::size_t(kEditDefaultLimit));
}

TEST_F(EditTest, MouseSetsTheCaretDragsASelectionAndDoubleClickSelectsAWord) {
    Edit* e = make_edit("alpha beta");
    e->set_selection(3, 3);
    const int x3 = e->caret_rect().left;
    e->set_selection(0, 0);
    screen->click(on_screen(e, {x3, 8}));
    process();
    EXPECT_EQ(e->caret(), 3);
    EXPECT_EQ(get_capture(), kNoWindow); // released with the button

    screen->mouse_down(on_screen(e, {1, 8}));
    // The edit holds the capture while the button is down, so it still gets this move. The point
    // past the text selects up to its end, position 10.
    screen->mouse_move(on_screen(e, {e->width() + 40, 8})); // beyond the right edge
    screen->mouse_up(on_screen(e, {e->width() + 40, 8}));
    process();
    EXPECT_EQ(e->selection_start(), 0);
    EXPECT_EQ(e->selection_end(), 10);

    screen->set_modifiers(kModShift);
    screen->click(on_screen(e, {x3, 8}));
    screen->set_modifiers(0);
    process();
    EXPECT_EQ(e->selection_start(), 0); // Shift+click moves the caret end only
    EXPECT_EQ(e->selection_end(), 3);

    screen->advance_clock(1000);
    // Position 8 is inside "beta", which runs from 6 to 10. The clock step before it keeps the
    // first click from joining an earlier one, so just this pair makes the double click.
    e->set_selection(8, 8);
    const int x8 = e->caret_rect().left;
    screen->click(on_screen(e, {x8, 8}));
    screen->click(on_screen(e, {x8, 8}));
    process();
    EXPECT_EQ(e->selection_start(), 6);
    EXPECT_EQ(e->selection_end(), 10);
}

TEST_F(EditTest, ClickGivesTheFocusAndTheCaretBlinksOnlyWithIt) {
    form = make_form();
    Edit* e = new_edit(form, "abc");
    e->set_bounds({10, 10, 210, 31});
    Edit* other = new_edit(form, "xyz");
    other->set_bounds({10, 40, 210, 61});
    process();
    EXPECT_FALSE(e->caret_visible());
    screen->click(on_screen(e, {150, 8}));
    process();
    ASSERT_TRUE(e->focused());
    EXPECT_TRUE(screen->text_input);
    EXPECT_TRUE(e->caret_visible());
    EXPECT_EQ(e->caret(), 3);
    const Rect c = e->caret_rect();
    EXPECT_EQ(screen->screen_pixel(on_screen(e, {c.left, c.top + 2})), 0xFF000000u);
    // One interval hides the caret and the next shows it again, so the test moves the clock
    // instead of waiting.
    screen->advance_clock(kCaretBlinkMs);
    process();
    EXPECT_FALSE(e->caret_visible());
    EXPECT_EQ(screen->screen_pixel(on_screen(e, {c.left, c.top + 2})), argb(0x80000005)); // COLOR_WINDOW
    screen->advance_clock(kCaretBlinkMs);
    process();
    EXPECT_TRUE(e->caret_visible());
    other->set_focus();
    process();
    EXPECT_FALSE(e->caret_visible());
    EXPECT_TRUE(other->focused());
}

TEST_F(EditTest, TheInputMethodIsPlacedAtTheCaretOfTheFocusedEdit) {
    Edit* e = make_edit("abc");
    auto expected = [&] {
        // caret_rect is relative to the edit, but the input method's place is relative to the
        // top-level window, so the edit's origin is added.
        const Rect c = e->caret_rect();
        const Point o = e->client_origin_in_top_level();
        return c.offset(o.x, o.y);
    };
    e->set_selection(1, 1);
    EXPECT_EQ(screen->text_input_rect.window, form->native_window());
    EXPECT_EQ(screen->text_input_rect.rect, expected());
    const int before = screen->text_input_rect.rect.left;
    type("xy");
    EXPECT_GT(screen->text_input_rect.rect.left, before);
    EXPECT_EQ(screen->text_input_rect.rect, expected());
    // An edit without the focus leaves the place alone.
    Edit* other = new_edit(form, "other");
    const Rect placed = screen->text_input_rect.rect;
    other->set_selection(2, 2);
    EXPECT_EQ(screen->text_input_rect.rect, placed);
}

TEST_F(EditTest, TheRightClickMenuOffersWhatTheEditCanDoNow) {
    Edit* e = make_edit("alpha beta");
    e->set_selection(0, 5);
    auto open = [&](Edit* edit) {
        screen->click(on_screen(edit, {20, 8}), MouseButton::Right);
        process();
        PopupMenu* menu = edit->context_menu();
        EXPECT_TRUE(menu && menu->is_open());
        return menu;
    };
    // Enabled items by id, in menu order: Undo, Cut, Copy, Paste, Delete, Select All.
    auto enabled = [](PopupMenu* menu) {
        std::string flags;
        // Separators are left out, so the string has one digit for each command in the order given
        // above; 011011 means Cut, Copy, Delete and Select All are enabled.
        for (int pos = 0; pos < menu->item_count(); ++pos)
            if (!menu->item_separator(pos)) flags += menu->item_enabled(pos) ? '1' : '0';
        return flags;
    };
    // Finds the command by id instead of position and clicks into its row. The clock step keeps
    // this click apart from the one that opened the menu.
    auto choose = [&](PopupMenu* menu, UINT id) {
        for (int pos = 0; pos < menu->item_count(); ++pos)
            if (menu->item_id(pos) == id && !menu->item_separator(pos)) {
                const Rect r = menu->item_rect(pos);
                screen->advance_clock(1000);
                screen->click(menu->client_to_screen({r.left + 30, r.top + r.height() / 2}));
                process();
            }
    };
    screen->clipboard.clear();
    // The pointer is used again after later calls of open(e), so the edit has to reuse one menu
    // object and not build a new one each time.
    PopupMenu* menu = open(e);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(enabled(menu), "011011") << "a selection, nothing to undo or paste";
    choose(menu, WM_COPY);
    EXPECT_FALSE(menu->is_open());
    EXPECT_EQ(screen->clipboard, "alpha");
    EXPECT_TRUE(e->focused());
    e->set_selection(10, 10);
    open(e);
    EXPECT_EQ(enabled(menu), "000101");
    choose(menu, WM_PASTE);
    EXPECT_EQ(e->text(), "alpha betaalpha");
    open(e);
    // The paste can now be undone, so Undo joins Paste and Select All.
    EXPECT_EQ(enabled(menu), "100101");
    choose(menu, EM_SETSEL);
    EXPECT_EQ(e->selection_start(), 0);
    EXPECT_EQ(e->selection_end(), 15);
    open(e);
    choose(menu, WM_CLEAR);
    EXPECT_EQ(e->text(), "");
    open(e);
    choose(menu, WM_UNDO);
    EXPECT_EQ(e->text(), "alpha betaalpha");

    Edit* ro = new_edit(form, "fixed", ES_LEFT | ES_READONLY);
    ro->set_bounds({10, 40, 210, 61});
    ro->set_selection(0, 2);
    EXPECT_EQ(enabled(open(ro)), "001001") << "read-only: copy and select all only";
    ro->context_menu()->close();
    Edit* pw = new_edit(form, "secret", ES_LEFT | ES_PASSWORD);
    pw->set_bounds({10, 70, 210, 91});
    pw->set_selection(0, 2);
    EXPECT_EQ(enabled(open(pw)), "000111") << "a hidden password is not copied or cut";
}

// The edge is the Windows 10 theme's: a one-pixel border that follows the edit's state, and
// inside it a pixel of the edit's own background (grey when read-only or disabled).
TEST_F(EditTest, TheEdgeIsAThemedBorderThatFollowsTheState) {
    form = make_form();
    Edit* e = new_edit(form, "abc");
    e->set_bounds({10, 10, 210, 31});
    Edit* other = new_edit(form, "xyz");
    other->set_bounds({10, 40, 210, 61});
    process();
    // The edge is two pixels wide and lies outside the client area, so it is reached with negative
    // client points. At the other corner the client size is already one past the last client
    // pixel, which makes size + 1 the outer pixel.
    const Point outer = on_screen(e, {-2, -2}), inner = on_screen(e, {-1, -1});
    const Point outer_br = on_screen(e, {e->client_size().cx + 1, e->client_size().cy + 1});
    auto border = [&] { return screen->screen_pixel(outer); };
    EXPECT_EQ(border(), 0xFF7A7A7Au);
    EXPECT_EQ(screen->screen_pixel(outer_br), 0xFF7A7A7Au);
    EXPECT_EQ(screen->screen_pixel(inner), argb(0x80000005));
    screen->mouse_move(on_screen(e, {20, 5}));
    process();
    EXPECT_EQ(border(), 0xFF171717u) << "under the pointer";
    screen->mouse_move(on_screen(other, {20, 5}));
    process();
    EXPECT_EQ(border(), 0xFF7A7A7Au) << "the pointer left";
    e->set_focus();
    process();
    EXPECT_EQ(border(), 0xFF0078D7u) << "focused";
    EXPECT_EQ(screen->screen_pixel(outer_br), 0xFF0078D7u);
    other->set_focus();
    process();
    EXPECT_EQ(border(), 0xFF7A7A7Au) << "the focus left";
    e->send(EM_SETREADONLY, 1);
    process();
    EXPECT_EQ(screen->screen_pixel(inner), argb(0x8000000F)) << "read-only";
    e->set_enabled(false);
    process();
    EXPECT_EQ(border(), 0xFFCCCCCCu) << "disabled";
}

TEST_F(EditTest, SelectionIsHighlightedOnlyWhileFocused) {
    Edit* e = make_edit("aaaaaaaa");
    e->set_selection(0, -1);
    process();
    // After selecting all, the caret stands at the end of the text, so 3 pixels to its left is
    // inside the last selected letter. The top row is above the low letter a, so it shows
    // background and no ink.
    const Point probe = on_screen(e, {e->caret_rect().left - 3, 1}); // the top row of the text cell
    EXPECT_EQ(screen->screen_pixel(probe), argb(0x8000000D));        // COLOR_HIGHLIGHT
    set_focus(kNoWindow);
    process();
    EXPECT_EQ(screen->screen_pixel(probe), argb(0x80000005));
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInViewAndWithoutAutoScrollStopsAtTheEdge) {
    Edit* e = make_edit();
    e->set_bounds({10, 10, 60, 31}); // 46 pixels of client area
    type("a long line of text that does not fit");
    EXPECT_GT(e->scroll_x(), 0);
    const Rect c = e->caret_rect();
    EXPECT_GE(c.left, 0);
    EXPECT_LT(c.left, e->client_size().cx);
    press(VK_HOME);
    EXPECT_EQ(e->scroll_x(), 0);
    EXPECT_EQ(e->caret_rect().left, 2);

    // Without ES_AUTOHSCROLL, letters that would pass the right edge are refused, so the text
    // comes out shorter and nothing scrolls.
    Edit* fixed = new_edit(form, {}, ES_LEFT);
    fixed->set_bounds({10, 40, 60, 61});
    fixed->set_focus();
    type("a long line of text that does not fit");
    EXPECT_FALSE(fixed->text().empty());
    EXPECT_LT(fixed->text().size(), std::string("a long line of text that does not fit").size());
    EXPECT_EQ(fixed->scroll_x(), 0);
}

} // namespace
} // namespace toolkit_test
