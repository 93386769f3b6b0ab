/*
 * Checks the behaviour that visual elements share: how Init turns properties into a control, how
 * window messages become events and pulls, and how element and control end in either order. A test
 * builds elements on a host form, links recorders to their events, sends messages or changes the
 * control, and compares what was recorded with the resulting state. Properties that Init reads go
 * in through the setup callback, while links are added afterwards. Dispatch and the splitter and
 * hint hooks are global, so tests that change the hooks put them back.
 */
#include "tests/elements/ElementFixture.h"

#include <memory>

using namespace toolkit;
using platform::Rect;

namespace {

// The host form is held by a plain pointer and is made anew for each test, while the elements
// belong to the test through unique pointers. Elements built on another element's control are
// declared after it, so they are destroyed first.
class WinTest : public ElementTest {
protected:
    void SetUp() override {
        ElementTest::SetUp();
        Form = MakeHostForm();
    }

    // An element on the host form at (10, 20), 100 × 50, with the schema's usual anchors.
    std::unique_ptr<TTestElement> MakeElement(toolkit::Control* parent,
                                              const std::function<void(TTestElement&)>& setup = {}) {
        // The callback runs between the defaults and Init, so it can override any of them.
        // Changing a property such as Width on the element afterwards would come too late for
        // Init; tests that resize later act on the control.
        auto e = std::make_unique<TTestElement>(parent);
        e->Left = 10;
        e->Top = 20;
        e->Width = 100;
        e->Height = 50;
        e->AnchorLeft = true;
        e->AnchorTop = true;
        if (setup) setup(*e);
        e->Init();
        return e;
    }

    toolkit::Control* Form = nullptr;
};

} // namespace

TEST_F(WinTest, InitAppliesTheCommonProperties) {
    // Set before the element is made, because an element without a colour of its own takes the
    // parent's colour during Init.
    Form->set_color(0x00123456);
    auto e = MakeElement(Form, [](TTestElement& e) {
        e.Height = 0; // keeps the control's own height
        e.MarginLeft = 1, e.MarginTop = 2, e.MarginRight = 3, e.MarginBottom = 4;
        e.Spacing = 6;
        e.Cursor = IDC_HAND;
        e.Font = MakeFontRec("Arial", 8, fsBold | fsItalic, 0x0000FF, 204);
        e.TabOrder = 1;
        e.Enabled = false;
        e.Flat = true;
    });
    toolkit::Control* c = e->Control;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(e->Color, 0x00123456u); // the parent's colour by default
    EXPECT_EQ(c->color(), 0x00123456u);
    EXPECT_EQ(c->left(), 10);
    EXPECT_EQ(c->top(), 20);
    EXPECT_EQ(c->width(), 100);
    EXPECT_EQ(c->margins(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(c->spacing(), 6);
    EXPECT_EQ(c->cursor(), IDC_HAND);
    EXPECT_EQ(c->font().face, "Arial");
    // The height is 8 × 96 / 72 = 10.67, rounded to 11. It is negative because Windows fonts use
    // the minus sign for character height without the internal leading.
    EXPECT_EQ(c->font().height, -11); // 8 points at 96 pixels per inch
    EXPECT_EQ(c->font().weight, 700);
    EXPECT_TRUE(c->font().italic);
    EXPECT_EQ(c->font().char_set, 204);
    EXPECT_EQ(c->font().quality, 4);
    EXPECT_EQ(c->font_color(), 0x0000FFu);
    // A TabOrder of 1 makes the control a tab stop, while the -1 given to the second element below
    // takes it out of the tab sequence.
    EXPECT_TRUE(c->tab_stop());
    EXPECT_FALSE(c->enabled());
    EXPECT_TRUE(c->style() & BS_FLAT);
    EXPECT_TRUE(c->visible());
    // The control carries the address of its element as a window property, so the element can be
    // found from a bare handle. The address is valid only as long as the element lives.
    EXPECT_EQ(get_prop(c->handle(), "WINCTRL_"), reinterpret_cast<std::uintptr_t>(e.get()));
    // The provider is a callable that hands out the control when asked, so its holder asks for the
    // control each time and does not keep a pointer to it.
    EXPECT_EQ((*e->GetControlProvider())(), c);

    auto hidden = MakeElement(Form, [](TTestElement& e) {
        e.Visible = false;
        e.TabOrder = -1;
        e.ParentFont = true;
    });
    EXPECT_FALSE(hidden->Control->visible());
    EXPECT_FALSE(hidden->Control->tab_stop());
    // With ParentFont the whole font record equals the form's, and no font needs to be given.
    EXPECT_EQ(hidden->Control->font(), Form->font());
}

TEST_F(WinTest, AnchorsFollowTheParentsEdges) {
    // An edge that is anchored keeps its distance from the parent's edge. One anchored side moves
    // the control, two opposite ones stretch it, and the two directions are worked out separately.
    struct Case {
        bool left, top, right, bottom;
        Rect expected; // after the parent grows from 400 × 300 to 450 × 340
    } cases[] = {
        {true, true, false, false, Rect::from_xywh(10, 20, 100, 50)},
        {false, true, true, false, Rect::from_xywh(60, 20, 100, 50)}, // right only: moves 50
        {true, true, true, false, Rect::from_xywh(10, 20, 150, 50)},  // left and right: widens 50
        {true, false, false, true, Rect::from_xywh(10, 60, 100, 50)}, // bottom only: moves 40
        {true, true, false, true, Rect::from_xywh(10, 20, 100, 90)},  // top and bottom: grows 40
        {false, false, true, true, Rect::from_xywh(60, 60, 100, 50)},
        {true, true, true, true, Rect::from_xywh(10, 20, 150, 90)},
    };
    for (const Case& c : cases) {
        // Parent and child are made anew for each case, and the parent has its full 400 × 300
        // before the child appears. The growth is therefore exactly 50 and 40, with nothing
        // carried over from the case before.
        auto parent = MakeElement(Form, [](TTestElement& p) { p.Left = 0, p.Top = 0, p.Width = 400, p.Height = 300; });
        auto child = MakeElement(parent->Control, [&](TTestElement& e) {
            e.AnchorLeft = c.left, e.AnchorTop = c.top, e.AnchorRight = c.right, e.AnchorBottom = c.bottom;
        });
        parent->Control->set_size(450, 340);
        EXPECT_EQ(child->Control->bounds(), c.expected)
            << "anchors L" << c.left << " T" << c.top << " R" << c.right << " B" << c.bottom;
    }
}

TEST_F(WinTest, AlignedControlsAreNotReanchored) {
    auto parent = MakeElement(Form, [](TTestElement& p) { p.Left = 0, p.Top = 0, p.Width = 400, p.Height = 300; });
    auto child = MakeElement(parent->Control, [](TTestElement& e) {
        // Alignment wins over anchors. Anchored on the right only, the child would move 50 when
        // the parent grows, but as a left-aligned control it has to stay at 0 with its width
        // unchanged.
        e.Align = 1; // left
        e.AnchorRight = true;
        e.AnchorLeft = false;
    });
    const int width = child->Control->width();
    parent->Control->set_size(450, 300);
    EXPECT_EQ(child->Control->left(), 0);
    EXPECT_EQ(child->Control->width(), width);
}

TEST_F(WinTest, SizeLimitsApplyAfterReanchoring) {
    // A limit of 0 means no limit. Without one, both anchored sides take the width from 120 to 80.
    // A minimum of 100 lifts that to 100, a minimum of 50 has no effect, and a maximum of 60 cuts
    // it to 60.
    struct Case {
        int min_width, max_width;
        int expected_width; // left and right anchored, 120 wide, parent shrinks by 40
    } cases[] = {{100, 0, 100}, {0, 0, 80}, {50, 0, 80}, {0, 60, 60}};
    for (const Case& c : cases) {
        auto parent = MakeElement(Form, [](TTestElement& p) { p.Left = 0, p.Top = 0, p.Width = 400, p.Height = 300; });
        auto child = MakeElement(parent->Control, [&](TTestElement& e) {
            e.Width = 120;
            e.AnchorRight = true;
            e.MinWidth = c.min_width;
            e.MaxWidth = c.max_width;
        });
        parent->Control->set_size(360, 300);
        EXPECT_EQ(child->Control->width(), c.expected_width) << c.min_width << "/" << c.max_width;
    }
}

TEST_F(WinTest, MouseEventsCarryButtonsAndTheHeldButtonOfTheNotificationBefore) {
    // A move event reports the button held in the notification before it, and only when that
    // button was held alone; with Shift or Alt added, or with nothing held, it is -1. Presses and
    // releases report their own button at once. The order of the messages below therefore matters:
    // removing or moving one changes the answer of the move after it.
    auto e = MakeElement(Form);
    Recorder down, up, move, dbl;
    e->OnMouseDown = down.Link();
    e->OnMouseUp = up.Link();
    e->OnMouseMove = move.Link();
    e->OnDblClick = dbl.Link();
    toolkit::Control* c = e->Control;

    SendMouse(c, WM_MOUSEMOVE, 0);                     // nothing held before: -1
    SendMouse(c, WM_LBUTTONDOWN, MK_LBUTTON);          // down: 0
    SendMouse(c, WM_MOUSEMOVE, MK_LBUTTON);            // only left held before: 0
    SendMouse(c, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT); // still 0: judged by the one before
    SendMouse(c, WM_MOUSEMOVE, MK_LBUTTON);            // left with Shift before: -1
    SendMouse(c, WM_LBUTTONUP, 0);                     // up: 0
    SendMouse(c, WM_RBUTTONDOWN, MK_RBUTTON);          // down: 1
    SendMouse(c, WM_MOUSEMOVE, MK_RBUTTON);            // 1
    SendMouse(c, WM_MBUTTONDOWN, MK_MBUTTON);          // down: 2
    SendMouse(c, WM_MOUSEMOVE, MK_MBUTTON);            // 2
    SendMouse(c, WM_MBUTTONDOWN, MK_MBUTTON | MK_ALT);
    SendMouse(c, WM_MOUSEMOVE, MK_MBUTTON);     // Alt held before: -1
    SendMouse(c, WM_RBUTTONDBLCLK, MK_RBUTTON); // double click: 1, not stored
    SendMouse(c, WM_MOUSEMOVE, 0);              // judged by the move before the double click: 2

    // Eight moves, each judged by the message before. The last is 2 because the double click
    // leaves the stored state alone; had it been stored, the right button would have made it 1.
    EXPECT_EQ(move.Integers(), (std::vector<std::int32_t>{-1, 0, 0, -1, 1, 2, -1, 2}));
    // The last press has Alt held and still reports 2, since the rule about other keys applies to
    // moves only.
    EXPECT_EQ(down.Integers(), (std::vector<std::int32_t>{0, 1, 2, 2}));
    EXPECT_EQ(up.Integers(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(dbl.Integers(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(e->LastMouse.X, 5);
    EXPECT_EQ(e->LastMouse.Y, 5);
}

TEST_F(WinTest, WheelTowardsTheUserIsNegative) {
    auto e = MakeElement(Form);
    Recorder wheel;
    e->OnMouseWheel = wheel.Link();
    // Packs the turn into the high word as a signed 16-bit number, so -120 becomes 0xFF88 there.
    // The cast through an unsigned 16-bit type keeps the sign from spreading into the upper bits
    // of a wider WPARAM.
    const auto wheel_word = [](int delta, WPARAM keys) {
        return (WPARAM(std::uint16_t(std::int16_t(delta))) << 16) | keys;
    };
    // Wheel messages carry screen coordinates, unlike the other mouse messages, so the point has
    // to be converted first.
    const Point p = e->Control->client_to_screen({5, 5});
    send_message(e->Control->handle(), WM_MOUSEWHEEL, wheel_word(-120, 0), make_lparam(p.x, p.y));
    send_message(e->Control->handle(), WM_MOUSEWHEEL, wheel_word(-120, MK_CONTROL), make_lparam(p.x, p.y));
    send_message(e->Control->handle(), WM_MOUSEWHEEL, wheel_word(240, MK_SHIFT), make_lparam(p.x, p.y));
    // Held keys change nothing about the value, and a turn of two notches arrives as one event
    // with 240, not as two.
    EXPECT_EQ(wheel.Integers(), (std::vector<std::int32_t>{-120, -120, 240}));
}

TEST_F(WinTest, CaptureMouseHoldsTheMouseFromPressToRelease) {
    auto e = MakeElement(Form, [](TTestElement& e) { e.CaptureMouse = true; });
    SendMouse(e->Control, WM_LBUTTONDOWN, MK_LBUTTON);
    // While the capture is held, the release reaches this control even if the mouse has left it.
    // The release has to give the capture up, or later mouse input would keep going here.
    EXPECT_EQ(get_capture(), e->Control->handle());
    SendMouse(e->Control, WM_LBUTTONUP, 0);
    EXPECT_EQ(get_capture(), HWND{});

    // The property is off by default, and then a press must leave the capture alone.
    auto plain = MakeElement(Form);
    SendMouse(plain->Control, WM_LBUTTONDOWN, MK_LBUTTON);
    EXPECT_EQ(get_capture(), HWND{});
}

TEST_F(WinTest, SizeDeltaPullsAdjustOrVetoAResize) {
    // Each case asks for a width of 150 from 100, a change of 50. An integer answer replaces that
    // change, so 10 gives 110 and -20 gives 80. When there is no usable answer, because nothing is
    // linked, dispatch is off or the answer is a string, the full change goes through.
    struct Case {
        const char* name;
        bool connected;
        bool dispatch;
        std::function<void(TData&)> answer;
        int expected_width;
    } cases[] = {
        {"answer 0 keeps the width", true, true, [](TData& d) { SetInteger(d, 0); }, 100},
        {"answer 10 of 50", true, true, [](TData& d) { SetInteger(d, 10); }, 110},
        {"answer -20 shrinks", true, true, [](TData& d) { SetInteger(d, -20); }, 80},
        {"unchanged answer", true, true, nullptr, 150},
        {"a string answer is ignored", true, true, [](TData& d) { SetString(d, "0"); }, 150},
        {"not connected", false, true, nullptr, 150},
        {"dispatch off", true, false, [](TData& d) { SetInteger(d, 0); }, 150},
    };
    for (const Case& c : cases) {
        auto e = MakeElement(Form);
        Recorder pull;
        pull.Answer = c.answer;
        if (c.connected) e->WidthDelta = pull.Link();
        // Switched only after the element exists and back on straight after the resize, so the
        // setting of one case affects neither the making of the element nor the next case.
        c.dispatch ? EnableDispatch() : DisableDispatch();
        // Only the width changes: SWP_NOMOVE makes the two zeros for the position meaningless, and
        // 50 is the height the element already has.
        set_window_pos(e->Control->handle(), HWND_TOP, 0, 0, 150, 50, SWP_NOMOVE | SWP_NOZORDER);
        EnableDispatch();
        EXPECT_EQ(e->Control->width(), c.expected_width) << c.name;
        if (c.connected && c.dispatch) {
            ASSERT_EQ(pull.Got.size(), 1u) << c.name;
            EXPECT_EQ(ToInteger(pull.Got[0]), 50) << c.name; // asked with the requested change
        }
    }
}

TEST_F(WinTest, HeightDeltaIsAskedOnlyWhenTheHeightChanges) {
    auto e = MakeElement(Form);
    Recorder height, width;
    // Halves the request: going from 50 to 90 asks for 40, so 20 is granted and the height ends at
    // 70.
    height.Answer = [](TData& d) { SetInteger(d, ToInteger(d) / 2); };
    e->HeightDelta = height.Link();
    e->WidthDelta = width.Link();
    set_window_pos(e->Control->handle(), HWND_TOP, 0, 0, 100, 90, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(e->Control->height(), 70);
    EXPECT_EQ(e->Control->width(), 100);
    // The width pull is linked but is not asked, because the requested width of 100 is the one the
    // control already has.
    EXPECT_EQ(width.Got.size(), 0u);
    // A pure move: with SWP_NOSIZE the zeros for the size are ignored. Taking them as a real
    // height of 0 would ask the pull a second time.
    set_window_pos(e->Control->handle(), HWND_TOP, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(height.Got.size(), 1u);
}

TEST_F(WinTest, BorderLookAndBorderStyle) {
    // Ctl3D decides first. At 2 the styles stay as created, whatever BorderStyle says. At 1 the
    // control gets a plain border and loses its sunken edge, again without regard to BorderStyle.
    // Only at 0 does BorderStyle choose the edge, and then a plain border that was there is
    // removed.
    struct Case {
        std::uint8_t ctl3d, border_style;
        std::uint32_t style_in, ex_in;
        bool border;
        std::uint32_t ex;
    } cases[] = {
        {2, 2, WS_BORDER, WS_EX_CLIENTEDGE, true, WS_EX_CLIENTEDGE}, // left as created
        {2, 0, 0, 0, false, 0},
        {1, 2, 0, WS_EX_CLIENTEDGE, true, 0},          // flat; BorderStyle needs Ctl3D 0
        {0, 0, WS_BORDER, 0, false, WS_EX_CLIENTEDGE}, // sunken
        {0, 1, WS_BORDER, 0, false, 0},
        {0, 2, 0, 0, false, WS_EX_STATICEDGE},
        {0, 3, 0, 0, false, WS_EX_DLGMODALFRAME},
        {0, 4, 0, 0, false, WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE},
        {0, 5, 0, 0, false, WS_EX_CLIENTEDGE},
    };
    for (const Case& c : cases) {
        auto e = MakeElement(Form, [&](TTestElement& e) {
            e.Ctl3D = c.ctl3d;
            e.BorderStyle = c.border_style;
            // The styles the control is created with, so that each case can start with a border or
            // edge that Init has to keep, add or take away.
            e.CreateStyle = WS_VISIBLE | c.style_in;
            e.CreateExStyle = c.ex_in;
        });
        EXPECT_EQ((e->Control->style() & WS_BORDER) != 0, c.border) << int(c.ctl3d) << "/" << int(c.border_style);
        // Only the three edge bits are compared, so other extended style bits on the control do
        // not matter here.
        EXPECT_EQ(e->Control->ex_style() & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME), c.ex)
            << int(c.ctl3d) << "/" << int(c.border_style);
    }
}

TEST_F(WinTest, ParentSeesKeysFirstAndCanSwallowThem) {
    auto parent = MakeElement(Form, [](TTestElement& p) { p.Left = 0, p.Top = 0, p.Width = 400, p.Height = 300; });
    auto child = MakeElement(parent->Control);
    std::vector<std::string> log;
    Recorder parent_keys, child_keys, child_chars;
    parent_keys.Answer = [&](TData& d) { log.push_back("parent " + ToString(d)); };
    child_keys.Answer = [&](TData& d) { log.push_back("child " + ToString(d)); };
    parent->OnKeyDown = parent_keys.Link();
    child->OnKeyDown = child_keys.Link();
    child->OnChar = child_chars.Link();

    const auto key_down = [&](unsigned vk) {
        // The message is a local variable handed straight to dispatch, so the change made to its
        // wparam can be read afterwards. Sending it would return only the result and not the key.
        Message m{child->Control->handle(), WM_KEYDOWN, vk, 0};
        child->Control->dispatch(m);
        return m.wparam; // the key the control goes on with
    };

    EXPECT_EQ(key_down('A'), WPARAM('A'));
    EXPECT_EQ(log, (std::vector<std::string>{"parent 65", "child 65"}));

    // A parent that zeroes the key stops it before the child.
    log.clear();
    // The slot gets the key by reference, and setting it to 0 means that the key is used up. The
    // log then shows neither the child nor a parent entry with the key number.
    parent->OnKeyDownSlot = [&](int& key) {
        log.push_back("parent swallows");
        key = 0;
    };
    EXPECT_EQ(key_down('B'), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"parent swallows"}));

    // Without the preview only the child is asked.
    log.clear();
    child->ParentKeyPreview = false;
    EXPECT_EQ(key_down('C'), WPARAM('C'));
    EXPECT_EQ(log, (std::vector<std::string>{"child 67"}));

    // KeyOverride replaces the key; a key the child swallows takes its character with it.
    child->OnKeyDownSlot = [&](int&) { child->KeyOverride = 'Z'; };
    EXPECT_EQ(key_down('D'), WPARAM('Z'));
    child->OnKeyDownSlot = [&](int& key) { key = 0; };
    EXPECT_EQ(key_down('E'), 0u);
    send_message(child->Control->handle(), WM_CHAR, 'e', 0);
    EXPECT_EQ(child_chars.Got.size(), 0u);
    // The character is held back only for the key that was swallowed. The next key passes
    // normally, so its character arrives again, as text and not as a number.
    child->OnKeyDownSlot = nullptr;
    key_down('F');
    send_message(child->Control->handle(), WM_CHAR, 'f', 0);
    ASSERT_EQ(child_chars.Got.size(), 1u);
    EXPECT_EQ(child_chars.Got[0].StrData, "f");
}

TEST_F(WinTest, KeyUpAndCharacterFollowTheSamePreviewAndOverride) {
    enum class ParentDoes { Passes, Zeroes };
    // Out is the wparam left after dispatch, and log shows who was asked. A key zeroed by the
    // parent stops there, so the child is missing from the log. With preview off, the parent's
    // wish to zero the key has no effect because it is not asked. For characters, only the low
    // byte of the override counts: 0x142 gives 0x42, which is 'B'.
    struct Case {
        const char* name;
        UINT msg;
        WPARAM in;
        ParentDoes parent;
        std::int32_t child_override; // -1: the child's operation sets none
        bool preview;
        WPARAM out;
        std::vector<std::string> log;
    } cases[] = {
        {"key up", WM_KEYUP, 'A', ParentDoes::Passes, -1, true, 'A', {"parent", "child"}},
        {"key up swallowed by the parent", WM_KEYUP, 'A', ParentDoes::Zeroes, -1, true, 0, {"parent"}},
        {"key up replaced", WM_KEYUP, 'A', ParentDoes::Passes, 'Z', true, 'Z', {"parent", "child"}},
        {"key up without preview", WM_KEYUP, 'A', ParentDoes::Zeroes, -1, false, 'A', {"child"}},
        {"character", WM_CHAR, 'a', ParentDoes::Passes, -1, true, 'a', {"parent", "child"}},
        {"character swallowed by the parent", WM_CHAR, 'a', ParentDoes::Zeroes, -1, true, 0, {"parent"}},
        {"character replaced by the low byte", WM_CHAR, 'a', ParentDoes::Passes, 0x142, true, 'B', {"parent", "child"}},
        {"character without preview", WM_CHAR, 'a', ParentDoes::Zeroes, -1, false, 'a', {"child"}},
    };
    for (const Case& c : cases) {
        auto parent = MakeElement(Form, [](TTestElement& p) { p.Left = 0, p.Top = 0, p.Width = 400, p.Height = 300; });
        auto child = MakeElement(parent->Control, [&](TTestElement& e) { e.ParentKeyPreview = c.preview; });
        std::vector<std::string> log;
        // Taking the key as auto& lets one lambda fill both the key slot and the character slot,
        // whatever type each of them uses for its argument.
        const auto parent_slot = [&](auto& key) {
            log.push_back("parent");
            if (c.parent == ParentDoes::Zeroes) key = 0;
        };
        const auto child_slot = [&](auto&) {
            log.push_back("child");
            // An override is set only for cases that name one, so that for the others the child's
            // slot merely records the call.
            if (c.child_override >= 0) child->KeyOverride = c.child_override;
        };
        parent->OnKeyUpSlot = parent_slot;
        parent->OnCharSlot = parent_slot;
        child->OnKeyUpSlot = child_slot;
        child->OnCharSlot = child_slot;
        Message m{child->Control->handle(), c.msg, c.in, 0};
        child->Control->dispatch(m);
        EXPECT_EQ(m.wparam, c.out) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
    }
}

TEST_F(WinTest, TheHandlerFoundOnTheControlSeesEveryMessageAfterTheElement) {
    std::vector<std::string> log;
    auto e = MakeElement(Form, [&](TTestElement& e) {
        // Stands for a handler that was on the control before the element put its own there.
        // Returning false lets the message go on to the default handling, while returning true
        // ends it with r as the answer.
        e.PreInitHandler = [&](Message& m, LRESULT& r) {
            if (m.msg == WM_MOVE) log.push_back("previous handler");
            if (m.msg == WM_DESTROY) log.push_back("previous handler told of the end");
            if (m.msg != WM_USER + 5) return false;
            r = 42;
            return true;
        };
    });
    Recorder move;
    move.Answer = [&](TData&) { log.push_back("OnMove"); };
    e->OnMove = move.Link();
    log.clear(); // what Init's own moves showed it
    e->Control->set_position({30, 40});
    // The order matters: the element raises its event first and then passes the message on, so the
    // earlier handler sees it with the event already raised.
    EXPECT_EQ(log, (std::vector<std::string>{"OnMove", "previous handler"}));
    EXPECT_EQ(send_message(e->Control->handle(), WM_USER + 5), 42); // its answer is the control's

    // The destructor ends the window without it: it belongs to a derived element, which is
    // already gone by then.
    log.clear();
    // The handler writes to the log on WM_DESTROY, so an empty log proves that it had been
    // detached before the window was ended.
    e.reset();
    EXPECT_TRUE(log.empty());
}

namespace {

// Keeps the arguments of the latest factory call. It has to be a global, as do the variables
// below, because the factories are plain functions and cannot capture a test's locals.
struct CompanionCall {
    void* parent = nullptr;
    std::int32_t param1 = 0, param2 = 0;
    std::uint32_t color = 0;
    std::int32_t size = 0;
};
CompanionCall g_companion_call;
toolkit::Control* g_companion = nullptr;

// Makes a real panel in the given parent, so that the layout has a control to place. The panel is
// handed back as an untyped pointer, and the element ends it later.
void* MakeCompanion(void* parent, std::int32_t param1, std::int32_t param2, std::uint32_t color, std::int32_t size) {
    g_companion_call = {parent, param1, param2, color, size};
    g_companion = new_panel(static_cast<toolkit::Control*>(parent));
    return g_companion;
}

std::vector<TSplitterSettings> g_splitters;

class FakeSplitter : public TRyxSplitterObject {};

std::unique_ptr<TRyxSplitterObject> MakeSplitter(toolkit::Control*, const TSplitterSettings& settings) {
    g_splitters.push_back(settings);
    return std::make_unique<FakeSplitter>();
}

} // namespace

TEST_F(WinTest, ACompanionTakesItsRoomBesideAnAlignedControl) {
    // The room taken is 6 + 4 = 10, off the width for alignments 1 and 3 and off the height for 2
    // and 4. Alignments 0 and 5 give up nothing, and the companion stays hidden. A hidden element
    // still gives up its room, but its companion is not shown either.
    struct Case {
        std::uint8_t align;
        bool visible;
        int less_width, less_height; // than the same control without a companion (spacing 6 + size 4)
        bool companion_shown;
    } cases[] = {
        {0, true, 0, 0, false}, {1, true, 10, 0, true}, {3, true, 10, 0, true},   {2, true, 0, 10, true},
        {4, true, 0, 10, true}, {5, true, 0, 0, false}, {1, false, 10, 0, false},
    };
    for (const Case& c : cases) {
        struct Made {
            // Members are destroyed in reverse order, so the element goes before the parent that
            // holds its control.
            std::unique_ptr<TTestElement> parent, element;
        };
        // Builds the same pair with or without a companion. Each pair has its own parent, so the
        // two do not compete for room, and any difference in size is due to the companion alone.
        const auto make = [&](bool with_companion) {
            Made m;
            m.parent = MakeElement(Form, [](TTestElement& p) {
                p.Left = 0, p.Top = 0, p.Width = 400, p.Height = 300;
                p.Spacing = 6;
            });
            m.element = MakeElement(m.parent->Control, [&](TTestElement& e) {
                e.Align = c.align;
                e.Visible = c.visible;
                if (with_companion) e.CompanionFactory = &MakeCompanion;
                e.CompanionParam1 = 7, e.CompanionParam2 = 8, e.CompanionColor = 0x123456, e.CompanionSize = 4;
            });
            return m;
        };
        // Cleared so that the check below proves that this case called the factory, and does not
        // find the panel of the case before.
        g_companion = nullptr;
        const Made plain = make(false);
        Made with = make(true);
        ASSERT_NE(g_companion, nullptr);
        const TTestElement& e = *with.element;
        EXPECT_EQ(e.Companion, g_companion);
        EXPECT_EQ(g_companion_call.parent, with.parent->Control);
        EXPECT_EQ(g_companion_call.param1, 7);
        EXPECT_EQ(g_companion_call.param2, 8);
        EXPECT_EQ(g_companion_call.color, 0x123456u);
        EXPECT_EQ(g_companion_call.size, 4);
        EXPECT_EQ(plain.element->Control->width() - e.Control->width(), c.less_width) << int(c.align);
        EXPECT_EQ(plain.element->Control->height() - e.Control->height(), c.less_height) << int(c.align);
        EXPECT_EQ(g_companion->visible(), c.companion_shown) << int(c.align) << " visible " << c.visible;

        // The element takes its companion with it.
        const HWND companion = g_companion->handle();
        with.element.reset();
        EXPECT_FALSE(is_window(companion));
    }

    // A companion that the toolkit has ended on its own is not ended again.
    auto parent = MakeElement(Form, [](TTestElement& p) { p.Left = 0, p.Top = 0, p.Width = 400, p.Height = 300; });
    auto e = MakeElement(parent->Control, [](TTestElement& e) {
        e.Align = 1;
        e.CompanionFactory = &MakeCompanion;
    });
    g_companion->destroy();
    // Lets any outstanding work from the destruction finish, so that the element has had its
    // chance to learn of it before it is destroyed itself.
    Process();
    e.reset(); // the sanitizer build sees any touch of the ended companion
    EXPECT_TRUE(is_window(parent->Control->handle()));
}

TEST_F(WinTest, ASplitterIsMadeOnlyBesideAnAlignedElementThatAsksForOne) {
    // The factory is global, so it is taken out again at the end. While it is set, an element
    // needs both SplitterEnabled and an alignment other than 0 before it is called.
    SetSplitterFactory(&MakeSplitter);
    struct Case {
        bool enabled;
        std::uint8_t align;
        bool made;
    } cases[] = {{true, 1, true}, {true, 4, true}, {true, 0, false}, {false, 1, false}};
    for (const Case& c : cases) {
        // Emptied for each case so that the size check counts only the calls made by this element:
        // exactly one, or none.
        g_splitters.clear();
        auto e = MakeElement(Form, [&](TTestElement& e) {
            e.SplitterEnabled = c.enabled;
            e.Align = c.align;
            e.SplitterStyle = 2, e.SplitterSize = 5, e.SplitterCenterColor = 0x10, e.SplitterEdgeColor = 0x20;
            e.SplitterGripColor = 0x30, e.SplitterMinPrev = 40, e.SplitterMinNext = 50;
        });
        EXPECT_EQ(e->Splitter != nullptr, c.made) << c.enabled << "/" << int(c.align);
        ASSERT_EQ(g_splitters.size(), c.made ? 1u : 0u);
        if (c.made) {
            // The settings in order: the alignment, the style, the size, the centre, edge and grip
            // colours, and the least sizes before and after the splitter.
            const TSplitterSettings expected{c.align, 2, 5, 0x10, 0x20, 0x30, 40, 50};
            EXPECT_EQ(g_splitters[0], expected);
        }
    }
    SetSplitterFactory(nullptr);
}

TEST_F(WinTest, WindowNotificationsBecomeEventsOnlyWhileDispatchIsOn) {
    auto e = MakeElement(Form);
    Recorder focus, unfocus, move, resize, show, hide;
    e->OnSetFocus = focus.Link();
    e->OnKillFocus = unfocus.Link();
    e->OnMove = move.Link();
    e->OnResize = resize.Link();
    e->OnShow = show.Link();
    e->OnHide = hide.Link();

    send_message(e->Control->handle(), WM_SETFOCUS);
    send_message(e->Control->handle(), WM_KILLFOCUS);
    e->Control->set_position({30, 30});
    e->Control->set_size(120, 60);
    // Hidden first because the element starts out visible. This way each of the two calls is a
    // real change and raises exactly one event.
    e->Control->set_visible(false);
    e->Control->set_visible(true);
    for (const Recorder* r : {&focus, &unfocus, &move, &resize, &show, &hide}) EXPECT_EQ(r->Got.size(), 1u);
    // The event carries no data: it only says that a move happened, and a listener has to ask the
    // control for its position.
    EXPECT_EQ(move.Got[0].DataType, dtNull);

    DisableDispatch();
    send_message(e->Control->handle(), WM_SETFOCUS);
    // The control still moves while dispatch is off. Only the event is dropped, and it is not kept
    // for later.
    e->Control->set_position({40, 40});
    EXPECT_EQ(focus.Got.size(), 1u);
    EXPECT_EQ(move.Got.size(), 1u);
}

TEST_F(WinTest, InputsMoveTheControlAndAnswerIt) {
    auto e = MakeElement(Form);
    TData value;
    // An input takes a number given as text as well as an integer, so "42" moves the control to
    // 42.
    SetString(value, "42");
    e->SetLeft(value, 0);
    SetInteger(value, 17);
    e->SetTop(value, 0);
    EXPECT_EQ(e->Control->left(), 42);
    EXPECT_EQ(e->Control->top(), 17);

    // Links a pull to the element's own method, the way another element would ask for its control,
    // and reads the object that comes back.
    TEventLink pull = MakeLink(0, &TRyxWin::GetControl, e.get());
    EXPECT_EQ(ReadObject(pull, ""), e->Control);
}

TEST_F(WinTest, TheDestructorDestroysTheControlOnlyWhenTheToolkitHasNot) {
    auto e = MakeElement(Form);
    const HWND h = e->Control->handle();
    e.reset();
    EXPECT_FALSE(is_window(h));

    // The toolkit ends the window first: the element only forgets it.
    auto parent = MakeElement(Form, [](TTestElement& p) { p.Left = 0, p.Top = 0, p.Width = 400, p.Height = 300; });
    auto child = MakeElement(parent->Control);
    Recorder hide;
    child->OnHide = hide.Link();
    // Destroying the host form ends the windows nested in it while both elements live on. Each one
    // marks its control as destroyed and clears its pointer.
    Form->destroy();
    EXPECT_TRUE(parent->ControlDestroyed);
    EXPECT_TRUE(child->ControlDestroyed);
    EXPECT_EQ(child->Control, nullptr);
    // Asking for the control now gives a null object, so whoever receives it has to check before
    // using it.
    TData data;
    child->GetControl(data, 0);
    EXPECT_EQ(data.ObjData, nullptr);
    child->SetLeft(data, 0); // nothing to move, nothing to crash on
    child.reset();
    parent.reset();
    // Neither the end of the window nor the destructors may look like a hide, although dispatch is
    // still on.
    EXPECT_EQ(hide.Got.size(), 0u);
}

TEST_F(WinTest, HintAndLayoutManagers) {
    std::vector<std::string> log;
    THintApi hints;
    // Returns the control as its registration handle, so the test can recognise it in HintHandle
    // later. The element keeps that handle and gives it back when it unregisters.
    hints.Register = [&](toolkit::Control* c, const std::string& text) -> void* {
        log.push_back("register " + text);
        return c;
    };
    hints.Unregister = [&](void*) { log.push_back("unregister"); };

    // With no manager and no hint nothing happens, not even with a global manager.
    SetGlobalHintApi(&hints);
    auto quiet = MakeElement(Form);
    quiet->SetHintManager(nullptr);
    EXPECT_EQ(quiet->HintManager, nullptr);
    quiet.reset();
    EXPECT_TRUE(log.empty());

    // A hint text goes to the global manager, and is taken back by the destructor.
    auto hinted = MakeElement(Form, [](TTestElement& e) { e.Hint = "Title|Body"; });
    // A null manager means the global one, but only because a hint text is present; the element
    // without a text above made no call at all.
    hinted->SetHintManager(nullptr);
    EXPECT_EQ(hinted->HintHandle, hinted->Control);
    hinted.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"register Title|Body", "unregister"}));

    // Without a global manager a hint text registers nowhere.
    SetGlobalHintApi(nullptr);
    auto orphan = MakeElement(Form, [](TTestElement& e) { e.Hint = "x"; });
    orphan->SetHintManager(nullptr);
    EXPECT_EQ(orphan->HintHandle, nullptr);

    // Layout managers: the manager's own record is told; a shared one is freed by the last user.
    log.clear();
    TLayoutManager own;
    own.Register = [&](toolkit::Control*, std::int32_t a, std::int32_t b) {
        log.push_back("layout " + std::to_string(a) + "," + std::to_string(b));
    };
    own.Unregister = [&](toolkit::Control*) { log.push_back("layout gone"); };
    // The two parameters are read when the manager is set and are passed on as they are. The
    // record lives on the stack with its default count, so the element may tell it goodbye but
    // must not free it.
    auto laid = MakeElement(Form, [](TTestElement& e) { e.LayoutParam1 = 3, e.LayoutParam2 = 4; });
    laid->SetLayoutManager(&own);
    laid.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"layout 3,4", "layout gone"}));

    auto* shared = new TLayoutManager;
    // The count is set by hand to the number of users. Setting the manager does not raise it, as
    // the value of 1 after the first release shows; a count that is too low would free the record
    // while an element still uses it. No callbacks are set either, so the element has to do
    // without them.
    shared->RefCount = 2;
    auto a = MakeElement(Form);
    auto b = MakeElement(Form);
    a->SetLayoutManager(shared);
    b->SetLayoutManager(shared);
    a.reset();
    EXPECT_EQ(shared->RefCount, 1);
    b.reset(); // frees the record (checked by the sanitizer build)
}

TEST_F(WinTest, RebarBandMode) {
    auto e = MakeElement(Form, [](TTestElement& e) {
        e.HostMode = 2;
        e.BandText = "Band";
    });
    const auto info = reinterpret_cast<const TRbCtrl*>(get_prop(e->Control->handle(), "REBAR_"));
    // The property points at the record inside the element and not at a copy, and the control's
    // user data holds the same address. Both are good only while the element lives.
    ASSERT_EQ(info, &e->RebarInfo);
    EXPECT_EQ(info->Flag, 1);
    EXPECT_EQ(info->BandText, "Band");
    EXPECT_EQ(info->Control, e->Control);
    EXPECT_EQ(e->Control->user_data(), reinterpret_cast<std::intptr_t>(info));
    // An answer of 1 to this message means that the background has been dealt with, so nothing
    // else erases it.
    EXPECT_EQ(send_message(e->Control->handle(), WM_ERASEBKGND, 0, 0), 1);
}
