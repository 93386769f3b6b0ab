#include "ToolkitFixture.h"

namespace toolkit_test {
namespace {

class InputTest : public ToolkitTest {};

TEST_F(InputTest, ClickSendsDownThenUpInClientCoordinates) {
    Form* f = make_form();
    Control* p = make_panel(f, {10, 20, 110, 80});
    MessageLog log{kButtonMessages};
    log.attach(p);
    screen->click(on_screen(p, {5, 7}));
    process();
    ASSERT_EQ(log.seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(get_x_lparam(log.messages[0].lparam), 5);
    EXPECT_EQ(get_y_lparam(log.messages[0].lparam), 7);
    EXPECT_EQ(log.messages[0].wparam & MK_LBUTTON, MK_LBUTTON); // held during the press
    EXPECT_EQ(log.messages[1].wparam & MK_LBUTTON, 0u);         // released
}

// Releases of every button reach the release notification, with the button and the point.
TEST_F(InputTest, AReleaseOfAnyButtonReachesTheReleaseNotification) {
    Form* f = make_form();
    Control* p = make_panel(f, {10, 20, 110, 80});
    std::vector<std::pair<int, Point>> released;
    p->on_mouse_up = [&](Control&, MouseData& m) { released.push_back({m.button, Point{m.x, m.y}}); };
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
        screen->click(on_screen(p, {5, 7}), b);
    process();
    const std::vector<std::pair<int, Point>> expected{{1, {5, 7}}, {2, {5, 7}}, {3, {5, 7}}};
    EXPECT_EQ(released, expected);
}

struct DoubleClickCase {
    const char* what;
    std::uint32_t class_style;
    int delay_ms;
    int dx;
    std::vector<UINT> expected;
};

TEST_F(InputTest, DoubleClickNeedsTheClassStyleAndASecondPressCloseInTimeAndPlace) {
    const std::vector<UINT> dbl{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
    const std::vector<UINT> two{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP};
    const DoubleClickCase cases[] = {
        {"CS_DBLCLKS, at once, same place", CS_DBLCLKS, 0, 0, dbl},
        {"CS_DBLCLKS, 500 ms later, 2 px off", CS_DBLCLKS, 500, 2, dbl},
        {"CS_DBLCLKS, 501 ms later", CS_DBLCLKS, 501, 0, two},
        {"CS_DBLCLKS, 3 px off", CS_DBLCLKS, 0, 3, two},
        {"class without CS_DBLCLKS", 0, 0, 0, two},
    };
    Form* f = make_form();
    for (const auto& c : cases) {
        register_class({c.class_style ? "WithDbl" : "WithoutDbl", c.class_style});
        Control* ctl = new_control(f, c.class_style ? "WithDbl" : "WithoutDbl");
        ctl->set_bounds({10, 10, 60, 60});
        MessageLog log{kButtonMessages};
        log.attach(ctl);
        screen->advance_clock(10'000); // far from any earlier click
        screen->click(on_screen(ctl, {20, 20}));
        process();
        screen->advance_clock(c.delay_ms);
        screen->click(on_screen(ctl, {20 + c.dx, 20}));
        process();
        EXPECT_EQ(log.seen, c.expected) << c.what;
        ctl->destroy();
    }
}

TEST_F(InputTest, ADisabledChildLetsTheMouseThroughToItsParent) {
    Form* f = make_form();
    Control* parent = make_panel(f, {10, 10, 110, 110});
    Control* child = make_panel(parent, {20, 20, 60, 60});
    child->set_enabled(false);
    MessageLog lp{kButtonMessages}, lc{kButtonMessages};
    lp.attach(parent);
    lc.attach(child);
    screen->click(on_screen(child, {5, 5}));
    process();
    EXPECT_TRUE(lc.seen.empty());
    ASSERT_EQ(lp.seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(get_x_lparam(lp.messages[0].lparam), 25); // the parent's client coordinates
    EXPECT_EQ(window_from_point(on_screen(child, {5, 5})), parent->handle());
}

TEST_F(InputTest, ThirdQuickClickIsAPlainPress) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 50, 50}); // panels have CS_DBLCLKS
    MessageLog log{kButtonMessages};
    log.attach(p);
    for (int i = 0; i < 3; ++i) screen->click(on_screen(p, {5, 5}));
    process();
    EXPECT_EQ(log.seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                           WM_LBUTTONUP}));
}

TEST_F(InputTest, CaptureKeepsTheMouseOnTheCapturingControl) {
    Form* f = make_form();
    Control* a = make_panel(f, {0, 0, 50, 50});
    Control* b = make_panel(f, {100, 0, 150, 50});
    MessageLog la{{WM_MOUSEMOVE, WM_LBUTTONUP}}, lb{{WM_MOUSEMOVE, WM_LBUTTONUP}};
    la.attach(a);
    lb.attach(b);
    a->on_mouse_down = [](Control& c, MouseData&) { set_capture(c.handle()); };
    screen->mouse_down(on_screen(a, {10, 10}));
    screen->mouse_move(on_screen(b, {5, 5}));
    screen->mouse_up(on_screen(b, {5, 5}));
    process();
    EXPECT_TRUE(lb.seen.empty());
    ASSERT_EQ(la.seen, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONUP}));
    EXPECT_EQ(get_x_lparam(la.messages[0].lparam), 105); // a's client coordinates, outside a
    EXPECT_EQ(get_capture(), a->handle());

    release_capture();
    screen->mouse_move(on_screen(b, {6, 6}));
    process();
    EXPECT_EQ(lb.seen, (std::vector<UINT>{WM_MOUSEMOVE}));
}

TEST_F(InputTest, EnterAndLeaveAreReportedOncePerCrossing) {
    Form* f = make_form();
    Control* a = make_panel(f, {0, 0, 50, 50});
    Control* b = make_panel(f, {50, 0, 100, 50});
    std::vector<std::string> events;
    for (auto [c, n] : {std::pair{a, "a"}, std::pair{b, "b"}}) {
        std::string name = n;
        c->on_mouse_enter = [&events, name](Control&) { events.push_back("enter " + name); };
        c->on_mouse_leave = [&events, name](Control&) { events.push_back("leave " + name); };
    }
    for (Point p : {Point{10, 10}, Point{20, 20}, Point{49, 49}, Point{60, 10}, Point{70, 10}, Point{150, 150}})
        screen->mouse_move(on_screen(f, p));
    process();
    EXPECT_EQ(events, (std::vector<std::string>{"enter a", "leave a", "enter b", "leave b"}));
}

// While a control holds the capture no other control gets the mouse, so none is entered; the
// capturing one is left and entered as the pointer crosses its edge, and after the release the
// control under the pointer is entered on the next move.
TEST_F(InputTest, UnderCaptureOnlyTheCapturingControlIsEnteredAndLeft) {
    Form* f = make_form();
    Control* a = make_panel(f, {0, 0, 50, 50});
    Control* inner = make_panel(a, {10, 10, 30, 30});
    Control* b = make_panel(f, {50, 0, 100, 50});
    std::vector<std::string> events;
    for (auto [c, n] : {std::pair{a, "a"}, std::pair{inner, "inner"}, std::pair{b, "b"}}) {
        std::string name = n;
        c->on_mouse_enter = [&events, name](Control&) { events.push_back("enter " + name); };
        c->on_mouse_leave = [&events, name](Control&) { events.push_back("leave " + name); };
    }
    a->on_mouse_down = [](Control& c, MouseData&) { set_capture(c.handle()); };
    a->on_mouse_up = [](Control&, MouseData&) { release_capture(); };
    screen->mouse_move(on_screen(f, {5, 5}));
    screen->mouse_down(on_screen(f, {5, 5}));
    for (Point p : {Point{60, 10}, Point{70, 10}, Point{20, 20}, Point{5, 5}, Point{60, 10}, Point{0, -10}})
        screen->mouse_move(on_screen(f, p));
    screen->mouse_up(on_screen(f, {60, 10}));
    screen->mouse_move(on_screen(f, {61, 10}));
    process();
    EXPECT_EQ(events, (std::vector<std::string>{"enter a", "leave a", "enter a", "leave a", "enter b"}));
}

// A control is hot from its enter to its leave, so at most one is; under a capture only the
// capturing one, while the pointer is over it or a child of it. The notifications already see
// the new state.
TEST_F(InputTest, HotFollowsThePointerAsEnterAndLeaveDo) {
    Form* f = make_form();
    Control* a = make_panel(f, {0, 0, 50, 50});
    Control* inner = make_panel(a, {10, 10, 30, 30});
    Control* b = make_panel(f, {50, 0, 100, 50});
    const std::pair<Control*, std::string> named[] = {{f, "form"}, {a, "a"}, {inner, "inner"}, {b, "b"}};
    std::vector<std::string> wrong;
    for (const auto& [c, name] : named) {
        c->on_mouse_enter = [&wrong, name](Control& c) {
            if (!c.hot()) wrong.push_back("entered, not hot: " + name);
        };
        c->on_mouse_leave = [&wrong, name](Control& c) {
            if (c.hot()) wrong.push_back("left, still hot: " + name);
        };
    }
    a->on_mouse_down = [](Control& c, MouseData&) { set_capture(c.handle()); };
    a->on_mouse_up = [](Control&, MouseData&) { release_capture(); };
    enum Kind { Move, Down, Up };
    struct Step {
        const char* what;
        Kind kind;
        Point at; // in the form's client area
        const char* hot;
    };
    const Step steps[] = {
        {"over a", Move, {5, 5}, "a"},
        {"over a's child", Move, {20, 20}, "inner"},
        {"over b", Move, {60, 10}, "b"},
        {"over the form", Move, {150, 150}, "form"},
        {"off the form", Move, {0, -10}, ""},
        {"a takes the capture", Down, {5, 5}, "a"},
        {"held, over b", Move, {60, 10}, ""},
        {"held, over a's child", Move, {20, 20}, "a"},
        {"held, off the form", Move, {0, -10}, ""},
        {"held, back on a", Move, {5, 5}, "a"},
        {"let go over b", Up, {60, 10}, ""},
        {"moved after the release", Move, {61, 10}, "b"},
    };
    for (const Step& s : steps) {
        const Point p = on_screen(f, s.at);
        if (s.kind == Move)
            screen->mouse_move(p);
        else if (s.kind == Down)
            screen->mouse_down(p);
        else
            screen->mouse_up(p);
        process();
        std::string hot;
        for (const auto& [c, name] : named)
            if (c->hot()) hot += (hot.empty() ? "" : " ") + name;
        EXPECT_EQ(hot, s.hot) << s.what;
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

TEST_F(InputTest, MouseOverTestCanRefuseThePointer) {
    Form* f = make_form();
    Control* a = make_panel(f, {0, 0, 100, 50});
    int enters = 0, leaves = 0;
    a->on_mouse_enter = [&](Control&) { ++enters; };
    a->on_mouse_leave = [&](Control&) { ++leaves; };
    a->on_test_mouse_over = [](Control&, Point p) { return p.x < 50; }; // only the left half counts
    for (int x : {10, 60, 20, 70}) screen->mouse_move(on_screen(a, {x, 10}));
    process();
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(leaves, 2);
}

TEST_F(InputTest, KeyStateWordCarriesButtonsShiftControlAndAlt) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 50, 50});
    MessageLog log{{WM_MOUSEMOVE, WM_MOUSEWHEEL}};
    log.attach(p);
    screen->set_modifiers(kModAlt);
    screen->mouse_move(on_screen(p, {1, 1}));
    screen->set_modifiers(kModShift | kModCtrl);
    screen->mouse_move(on_screen(p, {2, 2}));
    screen->wheel(on_screen(p, {2, 2}), -1);
    screen->set_modifiers(0);
    screen->wheel(on_screen(p, {2, 2}), 2);
    process();
    ASSERT_EQ(log.messages.size(), 4u);
    EXPECT_EQ(log.messages[0].wparam, MK_ALT);
    EXPECT_EQ(log.messages[1].wparam, MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(get_wheel_delta(log.messages[2].wparam), -120);
    EXPECT_EQ(log.messages[2].wparam & 0xFFFF, MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(get_wheel_delta(log.messages[3].wparam), 240);
}

TEST_F(InputTest, WheelGoesUpToTheFirstControlThatWantsIt) {
    Form* f = make_form();
    Control* outer = make_panel(f, {0, 0, 100, 100});
    Control* inner = make_panel(outer, {10, 10, 50, 50});
    int delta = 0;
    outer->on_mouse_wheel = [&](Control&, MouseData& d) { delta = get_wheel_delta(d.keys); };
    screen->wheel(on_screen(inner, {5, 5}), 1);
    process();
    EXPECT_EQ(delta, 120);
}

TEST_F(InputTest, KeysGoToTheFocusWithCharactersInTheCodePage) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 50, 50});
    p->set_tab_stop(true);
    p->set_focus();
    MessageLog log{{WM_KEYDOWN, WM_KEYUP, WM_CHAR}};
    log.attach(p);
    screen->key_press('A');
    screen->type_text("\xD0\x96"); // Ж, 0xC6 in Windows-1251
    screen->key_press(VK_RETURN);
    process();
    ASSERT_EQ(log.seen, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_EQ(log.messages[0].wparam, WPARAM('A'));
    EXPECT_EQ(log.messages[2].wparam, 0xC6u);
    EXPECT_EQ(log.messages[4].wparam, WPARAM('\r'));
}

TEST_F(InputTest, SwallowedKeyDownMakesNoCharacter) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 50, 50});
    p->set_focus();
    p->on_key_down = [](Control&, int& key, unsigned) { key = 0; };
    MessageLog log{{WM_CHAR}};
    log.attach(p);
    screen->key_press(VK_RETURN);
    process();
    EXPECT_TRUE(log.seen.empty());
}

TEST_F(InputTest, TabAndShiftTabFollowTheTabOrder) {
    Form* f = make_form();
    f->set_tabulate(true);
    Control* a = make_panel(f, {0, 0, 10, 10});
    Control* b = make_panel(f, {20, 0, 30, 10});
    Control* c = make_panel(f, {40, 0, 50, 10});
    Control* hidden = make_panel(f, {60, 0, 70, 10});
    Control* excluded = make_panel(f, {80, 0, 90, 10});
    for (Control* x : {a, b, c, hidden, excluded}) x->set_tab_stop(true);
    hidden->set_visible(false);
    excluded->set_tab_order(-1);
    c->set_tab_order(0); // c first, then a, b (they move up by one)
    std::vector<HWND> focus;
    for (Control* x : {a, b, c}) x->on_key_down = nullptr;
    c->set_focus();
    for (int i = 0; i < 3; ++i) {
        screen->key_press(VK_TAB);
        process();
        focus.push_back(get_focus());
    }
    screen->set_modifiers(kModShift);
    screen->key_press(VK_TAB);
    process();
    focus.push_back(get_focus());
    EXPECT_EQ(focus, (std::vector<HWND>{a->handle(), b->handle(), c->handle(), b->handle()}));
}

// The focused control may have stopped being a stop (a day cell whose check moved on while it
// kept the focus): Tab goes on from its place in the walk, not from the first stop.
TEST_F(InputTest, TabFromAFocusedControlThatIsNoStopGoesOnFromItsPlace) {
    Form* f = make_form();
    f->set_tabulate(true);
    Control* a = make_panel(f, {0, 0, 10, 10});
    Control* b = make_panel(f, {20, 0, 30, 10});
    Control* c = make_panel(f, {40, 0, 50, 10});
    for (Control* x : {a, c}) x->set_tab_stop(true);
    for (Control* x : {a, b, c}) x->on_key_down = nullptr;
    for (auto [modifiers, expected] : {std::pair{0u, c}, std::pair{kModShift, a}}) {
        b->set_focus();
        screen->set_modifiers(modifiers);
        screen->key_press(VK_TAB);
        screen->set_modifiers(0);
        process();
        EXPECT_EQ(get_focus(), expected->handle()) << "modifiers " << modifiers;
    }
}

TEST_F(InputTest, AControlThatKeepsTabForItselfKeepsTheFocus) {
    Form* f = make_form();
    f->set_tabulate(true);
    Control* a = make_panel(f, {0, 0, 10, 10});
    Control* b = make_panel(f, {20, 0, 30, 10});
    a->set_tab_stop(true);
    b->set_tab_stop(true);
    a->set_tab_leaves(false);
    MessageLog log{{WM_CHAR}};
    log.attach(a);
    a->set_focus();
    screen->key_press(VK_TAB);
    process();
    EXPECT_EQ(get_focus(), a->handle());
    EXPECT_EQ(log.seen, (std::vector<UINT>{WM_CHAR})); // it gets the tab character instead
}

TEST_F(InputTest, PopupsShowWithoutTakingActivationAndTakeClicks) {
    Form* f = make_form();
    Control* popup = new_popup(f, Rect::from_xywh(150, 150, 80, 40));
    popup->set_visible(true);
    process();
    EXPECT_EQ(get_active_window(), f->handle());
    EXPECT_EQ(window_from_point({160, 160}), popup->handle());
    MessageLog log{kButtonMessages};
    log.attach(popup);
    screen->click({160, 160});
    process();
    EXPECT_EQ(log.seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));

    // A topmost popup stays above its form when the form is raised.
    f->activate();
    screen->click({161, 161});
    process();
    EXPECT_EQ(log.seen.size(), 4u);
}

TEST_F(InputTest, FocusChangeSendsKillFocusThenSetFocus) {
    Form* f = make_form();
    Control* a = make_panel(f, {0, 0, 10, 10});
    Control* b = make_panel(f, {20, 0, 30, 10});
    std::vector<std::pair<HWND, UINT>> seen;
    for (Control* x : {a, b})
        x->set_message_handler([&seen, x](Message& m, LRESULT&) {
            if (m.msg == WM_SETFOCUS || m.msg == WM_KILLFOCUS) seen.push_back({x->handle(), m.msg});
            return false;
        });
    a->set_focus();
    b->set_focus();
    EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{
                        {a->handle(), WM_SETFOCUS}, {a->handle(), WM_KILLFOCUS}, {b->handle(), WM_SETFOCUS}}));
}

TEST_F(InputTest, DragMoveCommandMovesTheFormWithThePointer) {
    Form* f = make_form();
    f->on_mouse_down = [](Control& c, MouseData&) {
        release_capture();
        c.send(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
    };
    const Point start = on_screen(f, {50, 50});
    screen->mouse_down(start);
    screen->mouse_move(start + Point{30, 20});
    screen->mouse_up(start + Point{30, 20});
    process();
    EXPECT_EQ(f->bounds(), Rect::from_xywh(130, 120, 400, 300));
    EXPECT_EQ(screen->window(f->native_window())->desc.client.left, 138);
}

TEST_F(InputTest, CursorFollowsTheControlUnderThePointer) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 50, 50});
    Control* child = make_panel(p, {0, 0, 10, 10});
    p->set_cursor(IDC_SIZEWE);
    screen->mouse_move(on_screen(child, {1, 1}));
    process();
    EXPECT_EQ(screen->cursor, CursorShape::SizeWE);
    screen->mouse_move(on_screen(f, {200, 200}));
    process();
    EXPECT_EQ(screen->cursor, CursorShape::Arrow);
}

} // namespace
} // namespace toolkit_test
