// The X11 PRIMARY selection follows what the user selects in an edit, and a middle click pastes
// it where it points; a paste from another program is cut at the limit as typing is.

#include "ToolkitFixture.h"

#include "toolkit/Edit.h"
#include "toolkit/Menu.h"

#include <functional>
#include <string>

namespace toolkit_test {
namespace {

class EditPrimaryTest : public ToolkitTest {
protected:
    // Gives a focused edit, 201 by 21 or so in its form, with the primary selection emptied last,
    // so whatever a test finds there afterwards came from its own actions.
    Edit* make_edit(std::string_view text, std::uint32_t style = ES_LEFT | ES_AUTOHSCROLL) {
        Form* form = make_form();
        Edit* e = new_edit(form, text, style);
        e->set_bounds({10, 10, 210, 31});
        e->set_focus();
        process();
        screen->primary_selection.clear();
        return e;
    }
    // Modifiers are put back to 0 after the key, so a later press or click in the same test does
    // not inherit Shift or Ctrl.
    void press(unsigned vk, unsigned mods = 0) {
        screen->set_modifiers(mods);
        screen->key_press(vk);
        screen->set_modifiers(0);
        process();
    }
    // Measures where a character position lies by placing the caret there, then restores the
    // selection, so it can be called in the middle of a drag. It selects through set_selection,
    // which leaves the primary selection alone, as the last case of the first test checks.
    int x_of(Edit* e, int pos) {
        const int s = e->selection_start(), t = e->selection_end();
        e->set_selection(pos, pos);
        const int x = e->caret_rect().left;
        e->set_selection(s, t);
        return x;
    }
};

TEST_F(EditPrimaryTest, WhatTheUserSelectsBecomesThePrimarySelection) {
    const struct {
        const char* what;
        std::function<void(Edit*)> act;
        const char* primary; // UTF-8
    } cases[] = {
        {"a drag",
         [this](Edit* e) {
             // Positions 6 to 10 of "alpha beta ..." hold "beta"; the height of 8 only has to fall
             // within the edit.
             screen->mouse_down(on_screen(e, {x_of(e, 6), 8}));
             screen->mouse_move(on_screen(e, {x_of(e, 10), 8}));
             screen->mouse_up(on_screen(e, {x_of(e, 10), 8}));
             process();
         },
         "beta"},
        {"Shift+End",
         [this](Edit* e) {
             // From 6 to the end is "beta " and three Cyrillic letters: three bytes in the edit's
             // code page, six in the UTF-8 expected here.
             e->set_selection(6, 6);
             press(VK_END, kModShift);
         },
         "beta \xD0\x96\xD1\x83\xD0\xBA"},
        {"Shift+Left twice",
         [this](Edit* e) {
             // From 5, two steps left reach 3, which leaves "ha"; a primary selection taken only
             // at the first step would be "a".
             e->set_selection(5, 5);
             press(VK_LEFT, kModShift);
             press(VK_LEFT, kModShift);
         },
         "ha"},
        {"Ctrl+A", [this](Edit*) { press('A', kModCtrl); }, "alpha beta \xD0\x96\xD1\x83\xD0\xBA"},
        {"a double click",
         [this](Edit* e) {
             const Point p = on_screen(e, {x_of(e, 2), 8});
             // Moving the virtual clock on first keeps the pair from being joined to an earlier
             // press; the two clicks then share one moment and count as a double click.
             screen->advance_clock(1000);
             screen->click(p);
             screen->click(p);
             process();
         },
         "alpha"},
        {"a click without a drag",
         [this](Edit* e) {
             screen->click(on_screen(e, {x_of(e, 3), 8}));
             process();
         },
         ""},
        {"a selection by the program", [](Edit* e) { e->set_selection(0, 5); }, ""},
    };
    for (const auto& c : cases) {
        Edit* e = make_edit("alpha beta \xC6\xF3\xEA"); // "Жук" in Windows-1251
        c.act(e);
        EXPECT_EQ(screen->primary_selection, c.primary) << c.what;
        // Each case gets a new form and edit, so no selection or focus carries over.
        destroy_window(e->parent()->handle());
        process();
    }
}

TEST_F(EditPrimaryTest, APasswordEditGivesNothingAway) {
    Edit* e = make_edit("secret", ES_LEFT | ES_AUTOHSCROLL | ES_PASSWORD);
    press('A', kModCtrl);
    // Shows that Ctrl+A did select all six characters, so the empty primary selection below is not
    // merely the result of nothing being selected.
    EXPECT_EQ(e->selection_end(), 6);
    EXPECT_EQ(screen->primary_selection, "");
}

TEST_F(EditPrimaryTest, AMiddleClickPastesThePrimarySelectionWhereItPoints) {
    Edit* e = make_edit("alpha beta");
    int changes = 0;
    e->on_change = [&](Edit&) { ++changes; };
    screen->primary_selection = "caf\xC3\xA9 \xC3\xB1\nsecond line"; // "café ñ"
    // A selection away from the click shows that the paste goes to the pointed position and does
    // not replace what is selected: "al" survives.
    e->set_selection(0, 2);
    screen->click(on_screen(e, {x_of(e, 6), 8}), MouseButton::Middle);
    process();
    EXPECT_EQ(e->text(), "alpha cafe nbeta") << "one line, with the code page's closest letters";
    // Six characters, "cafe n", went in at position 6, so the caret stands at 12, after them.
    EXPECT_EQ(e->caret(), 12);
    EXPECT_EQ(e->selection_start(), e->selection_end());
    // The whole paste is reported as one change, not one for each character.
    EXPECT_EQ(changes, 1);
    press('Z', kModCtrl);
    EXPECT_EQ(e->text(), "alpha beta") << "undone as a paste is";

    screen->primary_selection.clear();
    screen->click(on_screen(e, {x_of(e, 2), 8}), MouseButton::Middle);
    process();
    EXPECT_EQ(e->text(), "alpha beta") << "nothing selected anywhere: nothing pasted";

    screen->primary_selection = "x";
    // A point 40 pixels beyond the edit's right edge. The left button stays down from the press
    // inside until the last release, so the middle press falls within the drag.
    const Point outside = on_screen(e, {e->width() + 40, 8});
    screen->mouse_down(on_screen(e, {x_of(e, 1), 8}));
    screen->mouse_move(outside);
    screen->mouse_down(outside, MouseButton::Middle); // reaches the edit through the drag's capture
    screen->mouse_up(outside, MouseButton::Middle);
    screen->mouse_up(outside);
    process();
    EXPECT_EQ(e->text(), "alpha beta") << "a middle press outside the edit during a drag";

    e->send(EM_SETREADONLY, 1);
    // Filled again because the drag above selects text in the edit and may have replaced it; with
    // an empty primary selection this check would pass even on a writable edit.
    screen->primary_selection = "x";
    screen->click(on_screen(e, {x_of(e, 2), 8}), MouseButton::Middle);
    process();
    EXPECT_EQ(e->text(), "alpha beta") << "read-only";
}

TEST_F(EditPrimaryTest, ALargePasteIsCutAtTheLimitAsTypingWould) {
    for (const bool primary : {false, true}) {
        Edit* e = make_edit("");
        // 1 << 20 is 1048576 characters. The size must equal the limit exactly, so a paste refused
        // outright would fail as surely as one let through whole.
        const std::string megabyte(1 << 20, 'w');
        if (primary) {
            screen->primary_selection = megabyte;
            // The edit is empty, so the click can only point at position 0.
            screen->click(on_screen(e, {2, 8}), MouseButton::Middle);
        } else {
            // Ctrl+V reads the clipboard, which the backend holds apart from the primary
            // selection.
            screen->clipboard = megabyte;
            press('V', kModCtrl);
        }
        process();
        EXPECT_EQ(e->text().size(), std::size_t(kEditDefaultLimit)) << (primary ? "middle click" : "Ctrl+V");
        destroy_window(e->parent()->handle());
        process();
    }
}

} // namespace
} // namespace toolkit_test
