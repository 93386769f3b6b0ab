/*
 * Drives hint registration, hovering and tooltip drawing against the headless screen. Most tests
 * follow one of two paths. Drawing tests build a tooltip directly, render it into a drawing record
 * and compare sizes, coordinates and pixels; hover tests register a panel, move the simulated
 * mouse and advance the clock in 100 ms steps. The fixture holds the manager, the host form and
 * the record that the helpers share. Each simulated input must be followed by processing the
 * pending messages before its effect is checked, which the helpers do.
 */
#include "tests/elements/ElementFixture.h"

#include "elements/HintManagerIconData.h"
#include "elements/ryxHintManager.h"
#include "platform/DrawRecord.h"
#include "platform/Picture.h"
#include "toolkit/Resources.h"

#include <memory>
#include <string>

using namespace toolkit;
using platform::DrawOp;
using platform::Rect;

namespace {

// The default fill in the form the tooltip constructor takes. The record and the picture hold ARGB
// values, so comparisons pass it through argb_of first.
constexpr std::uint32_t kInfoBk = 0x80000018;

class HintTest : public ElementTest {
protected:
    // The base setup comes first because it resets the window manager and installs the headless
    // screen on which the host form is then shown. Pending messages are handled at the end, so a
    // test starts with an empty queue.
    void SetUp() override {
        ElementTest::SetUp();
        InitializeHintManagerIconData();
        Manager = std::make_unique<TRyxHintManager>();
        Manager->SetDefaults();
        Application::create();
        Host = new_form(nullptr, "host");
        Host->set_bounds(Rect::from_xywh(100, 100, 640, 480)); // client from (108, 131)
        Host->set_visible(true);
        Process();
    }
    // Setup is undone from the inside out: the manager goes while the controls and the toolkit
    // still exist, and the base resets the window manager last.
    void TearDown() override {
        Manager.reset();
        FinalizeHintManagerModule();
        FinalizeHintManagerIconData();
        ElementTest::TearDown();
    }

    // A registered panel at client (x, y) of the host, 100 × 30.
    toolkit::Control* Registered(const std::string& hint, int x = 20, int y = 20) {
        // The panel is a child of the host and is not owned by the caller; a test that wants it
        // gone calls destroy(). The handle is compared with RegistrationHandle(c) because
        // Unregister takes that value, not the control.
        toolkit::Control* c = new_panel(Host);
        c->set_bounds(Rect::from_xywh(x, y, 100, 30));
        EXPECT_EQ(Manager->Register(c, hint), TRyxHintManager::RegistrationHandle(c));
        Process();
        return c;
    }
    void MoveTo(toolkit::Control* c, Point client = {10, 10}) {
        // The screen takes screen coordinates, so the client point is converted first. With the
        // host at its first place, a panel at (20, 20) and the default (10, 10) give 108 + 20 + 10
        // = 138 and 131 + 20 + 10 = 161.
        Screen->mouse_move(c->client_to_screen(client));
        Process();
    }
    void MoveAway() {
        // This point is still on the host but far from the panels, so the mouse leaves the control
        // without leaving the form.
        Screen->mouse_move(Host->client_to_screen({600, 400}));
        Process();
    }
    // n timer ticks of 100 ms.
    void Ticks(int n) {
        // The clock moves one step at a time with the messages handled in between, so that the
        // ticks arrive singly. One jump of n × 100 ms would not test the counting.
        for (int i = 0; i < n; ++i) {
            Screen->advance_clock(100);
            Process();
        }
    }
    bool TipShown() {
        toolkit::Control* w = TipWindow();
        return w->visible();
    }

    // A tooltip of the manager's defaults rendered with a drawing record.
    std::unique_ptr<TToolTipsEx> Rendered(toolkit::Control* c, const std::string& text, std::uint32_t kind) {
        auto tip = std::make_unique<TToolTipsEx>(c, Manager->Font, Manager->TopColor, Manager->BottomColor,
                                                 Manager->BorderColor, text, kind);
        // Clearing first makes the counts and Texts() describe the last tooltip rendered and
        // nothing before it. The pointer is taken back after Render, so later work on the returned
        // tooltip adds nothing to the record.
        Record.clear();
        tip->Record = &Record;
        tip->Render();
        tip->Record = nullptr;
        return tip;
    }
    // Width and height of a text in Tahoma 8, as DrawText measures it.
    static platform::Size Measure(const std::string& text, bool bold, unsigned flags = 0, int wrap = 1000) {
        // DT_CALCRECT only measures and adjusts the rectangle, so a 1 × 1 bitmap is enough. The
        // expected sizes thus come from the same text code as the drawing and not from fixed pixel
        // numbers.
        auto dc = platform::DC::create_memory(1, 1);
        platform::LogFont lf;
        lf.face = "Tahoma";
        lf.height = PointsToPixels(8);
        lf.weight = bold ? 700 : 400;
        dc->select_font(platform::Font(lf));
        // The width given here matters for wrapping only when the flags ask for word breaks;
        // otherwise the measured width replaces it.
        Rect r{0, 0, wrap, 0};
        dc->draw_text(text, r, platform::DT_CALCRECT | flags);
        return {r.width(), r.height()};
    }
    // The operations belong to Record, so the pointers are to be used before it is next cleared.
    std::vector<const DrawOp*> Texts() const { return Record.find("DrawText"); }

    std::unique_ptr<TRyxHintManager> Manager;
    toolkit::Form* Host = nullptr;
    platform::DrawRecord Record;
};

} // namespace

// The manager stores lines joined by bars, whichever separator was registered, and hands the
// tooltip CR LF. Both spellings must therefore give the same drawing and size, not just the same
// stored text.
TEST_F(HintTest, CrLfAndBarSeparateTheSameLines) {
    toolkit::Control* a = Registered("Title\r\nFirst line\r\nSecond");
    toolkit::Control* b = Registered("Title|First line|Second", 20, 100);
    ASSERT_EQ(Manager->Hints.size(), 2u);
    EXPECT_EQ(Manager->Hints[0].Text, "Title|First line|Second");
    EXPECT_EQ(Manager->Hints[1].Text, Manager->Hints[0].Text);
    std::string drawn[2];
    int sizes[2][2];
    for (int i = 0; i < 2; ++i) {
        Manager->ShowHint(i == 0 ? a : b);
        ASSERT_NE(Manager->Tips, nullptr);
        EXPECT_EQ(Manager->Tips->Text, "Title\r\nFirst line\r\nSecond");
        // The record is attached only after ShowHint, so it holds just the Render below. It may
        // stay attached: TearDown ends the manager, and its tooltip, before the fixture's members
        // go.
        Record.clear();
        Manager->Tips->Record = &Record;
        Manager->Tips->Render();
        drawn[i] = Record.dump();
        sizes[i][0] = Manager->Tips->Width, sizes[i][1] = Manager->Tips->Height;
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_EQ(sizes[0][0], sizes[1][0]);
    EXPECT_EQ(sizes[0][1], sizes[1][1]);
}

TEST_F(HintTest, AOneLineHintHasNoIconAndFitsItsText) {
    toolkit::Control* c = Registered("Save the file");
    const int w = Measure("Save the file", false).cx;
    // No icon, a built-in icon and an icon handle in turn. Without a title line the kind must make
    // no difference.
    for (std::uint32_t kind : {0u, 4u, 9u}) {
        auto tip = Rendered(c, "Save the file", kind);
        EXPECT_EQ(tip->Height, 19) << kind; // 2 × 8 + 3
        // The text starts at x = 5; it and its margin fit whatever the kind says.
        EXPECT_EQ(tip->Width, w + 11) << kind;
        EXPECT_EQ(Record.count("DrawIconEx"), 0u) << kind;
        ASSERT_EQ(Texts().size(), 1u) << kind;
        // The arguments are left, top, right and bottom. The right side, w + 11, is the tooltip's
        // full width: 5 pixels before the text and 6 after it.
        EXPECT_EQ(Texts()[0]->args, (std::vector<double>{5, 0, double(w + 11), 19})) << kind;
        EXPECT_EQ(Texts()[0]->text, "Save the file");
        EXPECT_EQ(Texts()[0]->flags, 0u);
    }
}

// With a first line and a body the layout changes: the 16-pixel icon covers x from 5 to 21, the
// title starts clear of it at 32, and the body goes below both.
TEST_F(HintTest, ATitledHintShowsIconTitleAndBodyWhereTheyBelong) {
    toolkit::Control* c = Registered("x");
    auto tip = Rendered(c, "Information\r\nThe file was saved.", 4);
    ASSERT_EQ(Record.count("DrawIconEx"), 1u);
    EXPECT_EQ(Record.find("DrawIconEx")[0]->args, (std::vector<double>{5, 5, 16, 16}));
    ASSERT_EQ(Texts().size(), 2u);
    const DrawOp& title = *Texts()[0];
    const DrawOp& body = *Texts()[1];
    EXPECT_EQ(title.text, "Information");
    EXPECT_EQ(title.args[0], 32);
    EXPECT_EQ(title.args[1], 5);
    EXPECT_EQ(body.text, "The file was saved.");
    EXPECT_EQ(body.args[0], 11); // size + 3
    EXPECT_EQ(body.args[1], 27); // 3 × size + 3
    // Everything drawn is inside the tooltip: the body's lines below 27 too.
    const platform::Size t = Measure("Information", true), b = Measure("The file was saved.", false);
    // The wider of the two lines decides, each counted from its own left edge. The title is
    // measured bold, which makes it wider than the same text in the body's font.
    EXPECT_GE(tip->Width, std::max(32 + t.cx, 11 + b.cx));
    EXPECT_GE(tip->Height, 27 + b.cy);
    // The upper bound allows at most 8 pixels below the body, so a height that is merely large
    // enough does not pass.
    EXPECT_LE(tip->Height, 27 + b.cy + 8);
    // The picture holds the information icon: its blue letter in the middle of the bubble.
    const platform::DC* picture = TipPicture();
    ASSERT_NE(picture, nullptr);
    // The icon's corner is at (5, 5) and half its size is 8, so this reads the picture at (13,
    // 13). Masking keeps one colour byte: red must be below 0x40 and blue above 0xA0.
    const std::uint32_t letter = picture->pixel(5 + 8, 5 + 8);
    EXPECT_LT(letter & 0xFF0000, 0x400000u) << std::hex << letter; // little red
    EXPECT_GT(letter & 0xFF, 0xA0u) << std::hex << letter;         // much blue
}

TEST_F(HintTest, ABodyOfManyLinesIsMeasuredWhole) {
    toolkit::Control* c = Registered("x");
    auto tip = Rendered(c, "Title\r\nOne\r\nTwo\r\nThree\r\nFour", 0);
    // One line's height is the unit: four body lines need at least 27 + 4 × line. A tooltip
    // measured from the first body line alone would be too low.
    const int line = Measure("One", false).cy;
    EXPECT_GE(tip->Height, 27 + 4 * line);
    // The four body lines are drawn by a single call, so there are two texts and not five.
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[0]->args[0], 11); // no icon: the title starts at size + 3
    EXPECT_EQ(Record.count("DrawIconEx"), 0u);
}

TEST_F(HintTest, IconKindsFiveAndAboveAreIconHandles) {
    toolkit::Control* c = Registered("x");
    auto none = Rendered(c, "Title\r\nBody", 9);
    // Any such value is stored as kind 5, and the value itself is kept in IconHandle.
    EXPECT_EQ(none->IconKind, 5);
    EXPECT_EQ(none->IconHandle, 9u);
    EXPECT_EQ(Texts()[0]->args[0], 32); // room for the icon, though 9 is no icon
    // Point (12, 12) lies inside the icon's square. Read while nothing is drawn there, it shows
    // what the pixel is without an icon, for the comparison with red below.
    const std::uint32_t background = TipPicture()->pixel(12, 12);

    platform::Icon red{16, 16, std::vector<std::uint32_t>(256, 0xFFFF0000)};
    const HICON handle = create_icon_handle(red);
    // Handles must start high enough not to be taken for a built-in kind.
    ASSERT_GE(handle, kFirstIconHandle);
    auto shown = Rendered(c, "Title\r\nBody", handle);
    EXPECT_EQ(shown->IconKind, 5);
    EXPECT_EQ(TipPicture()->pixel(12, 12), 0xFFFF0000u);
    EXPECT_NE(background, 0xFFFF0000u);
    // The tooltip only borrowed the handle.
    shown.reset();
    // The tooltip is gone by now, yet the handle must still resolve. The test created the icon, so
    // the test destroys it.
    EXPECT_NE(icon_from_handle(handle), nullptr);
    destroy_icon(handle);
}

TEST_F(HintTest, TheBuiltInKindsLoadTheirIcons) {
    // 1 error (red), 2 shield, 3 warning (yellow), 4 information.
    toolkit::Control* c = Registered("x");
    // Loading happens in the constructor: the image is there without any Render.
    for (std::uint32_t kind = 1; kind <= 4; ++kind) {
        TToolTipsEx tip(c, Manager->Font, kInfoBk, kInfoBk, 0x808080, "T\r\nB", kind);
        EXPECT_EQ(tip.IconImage.width, 16) << kind;
        EXPECT_EQ(tip.IconImage.height, 16) << kind;
    }
    TToolTipsEx error(c, Manager->Font, kInfoBk, kInfoBk, 0x808080, "T|B", 1);
    TToolTipsEx warning(c, Manager->Font, kInfoBk, kInfoBk, 0x808080, "T|B", 3);
    // Pixels are stored row by row, 16 to a row. 8 × 16 + 2 is row 8, column 2, near the left rim
    // of the disc; 13 × 16 + 3 is row 13, column 3, in the lower left corner of the triangle.
    const std::uint32_t e = error.IconImage.pixels[8 * 16 + 2], w = warning.IconImage.pixels[13 * 16 + 3];
    EXPECT_GT((e >> 16) & 0xFF, 0xB0u) << std::hex << e; // red disc
    EXPECT_LT(e & 0xFF, 0x60u) << std::hex << e;
    // In 0xAARRGGBB a shift by 8 gives green. Much green with little blue tells yellow from the
    // red of the error icon.
    EXPECT_GT((w >> 8) & 0xFF, 0xB0u) << std::hex << w; // yellow triangle
    EXPECT_LT(w & 0xFF, 0x40u) << std::hex << w;
}

TEST_F(HintTest, TheDefaultGradientIsFlatAndTheBorderGrey) {
    toolkit::Control* c = Registered("x");
    auto tip = Rendered(c, "Title\r\nBody", 0);
    const auto fills = Record.find("FillRect");
    // The gradient is painted as one filled rectangle for each row. Both end colours are the same
    // by default, so every row must have that one colour.
    ASSERT_EQ(fills.size(), std::size_t(tip->Height + 1)); // rows 0 to the height
    for (const DrawOp* f : fills) EXPECT_EQ(f->color, platform::argb_of(kInfoBk));
    EXPECT_EQ(fills.back()->args[1], tip->Height); // the last row falls just outside
    ASSERT_EQ(Record.count("Rectangle"), 1u);
    EXPECT_EQ(Record.find("Rectangle")[0]->color, 0xFF808080u);
    // Column 0 is the border. The next point is two pixels in from the left and from the bottom,
    // so it shows the fill.
    EXPECT_EQ(TipPicture()->pixel(0, 5), 0xFF808080u);
    EXPECT_EQ(TipPicture()->pixel(2, tip->Height - 2), platform::argb_of(kInfoBk));

    // Two colours: the rows run from one to the other.
    TToolTipsEx shaded(c, Manager->Font, 0x000000, 0x0000FF, 0x808080, "Title\r\nBody", 0);
    Record.clear();
    shaded.Record = &Record;
    shaded.Render();
    const auto rows = Record.find("FillRect");
    // Colours are given with red in the low byte and recorded as ARGB, so 0x0000FF comes back as
    // 0xFFFF0000. Only red changes here, which lets the middle row be compared as a plain number.
    EXPECT_EQ(rows.front()->color, 0xFF000000u);
    EXPECT_EQ(rows.back()->color, 0xFFFF0000u);
    EXPECT_LT(rows[rows.size() / 2]->color, 0xFFFF0000u);
    EXPECT_GT(rows[rows.size() / 2]->color, 0xFF000000u);
}

TEST_F(HintTest, TheTooltipGoesBelowOrAwayFromTheScreenEdges) {
    // The host's client area starts at (108, 131); the screen is 1920 × 1080.
    struct Case {
        const char* what;
        Rect host;
        Point control;
        // These say which screen edge is in the way, and so which of the two coordinates departs
        // from the usual place below the control.
        bool right_edge, bottom_edge;
    } cases[] = {
        {"in the open", Rect::from_xywh(100, 100, 640, 480), {20, 20}, false, false},
        {"near the right edge", Rect::from_xywh(1700, 100, 220, 200), {150, 20}, true, false},
        {"near the bottom edge", Rect::from_xywh(100, 900, 640, 180), {20, 120}, false, true},
    };
    // Remembered before the first tooltip, for the check after the loop that none of them became
    // the active form.
    const toolkit::Control* active = WindowManager::instance().active_form();
    for (const Case& k : cases) {
        Host->set_bounds(k.host);
        toolkit::Control* c = Registered("A rather long hint text|with a body line", k.control.x, k.control.y);
        Manager->ShowHint(c);
        Manager->Tips->Render();
        Manager->Tips->Place();
        Rect cr, tr;
        get_window_rect(c->handle(), cr);
        get_window_rect(TipWindow()->handle(), tr);
        // The size is read after Render, which works it out.
        const int w = Manager->Tips->Width, h = Manager->Tips->Height;
        EXPECT_EQ(tr.width(), w) << k.what;
        EXPECT_EQ(tr.height(), h) << k.what;
        // Near the right edge the control starts at 1700 + 8 + 150 = 1858, leaving 62 pixels, so
        // the tooltip is pushed left until it ends 2 pixels before 1920.
        EXPECT_EQ(tr.left, k.right_edge ? 1920 - w - 2 : cr.left) << k.what;
        // Near the bottom the control covers 900 + 31 + 120 = 1051 to 1081, so there is no room
        // below it and the tooltip ends 2 pixels above it.
        EXPECT_EQ(tr.top, k.bottom_edge ? cr.top - h - 2 : cr.bottom + 2) << k.what;
        EXPECT_TRUE(TipWindow()->visible()) << k.what;
        EXPECT_TRUE(TipWindow()->ex_style() & WS_EX_TOPMOST) << k.what;
        EXPECT_FALSE(Host->is_ancestor_of(TipWindow())) << k.what;
        // The next case registers a new panel on the moved host, so the old tooltip and control
        // must be out of the way.
        Manager->HideHint();
        c->destroy();
    }
    // Showing it never took the activation from the form.
    EXPECT_EQ(WindowManager::instance().active_form(), active);
}

TEST_F(HintTest, HoverShowsAtTheEleventhTickAndHidesAtTheSixtyFirst) {
    toolkit::Control* c = Registered("Hello|World");
    MoveTo(c);
    ASSERT_TRUE(Manager->HintActive);
    EXPECT_EQ(Manager->Current, c);
    // Ten ticks make 1000 ms, which is not yet enough; the eleventh brings Elapsed to 1100 and
    // shows the tooltip.
    Ticks(10);
    EXPECT_FALSE(Manager->Shown);
    EXPECT_FALSE(TipShown());
    Ticks(1);
    EXPECT_TRUE(Manager->Shown);
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(Manager->Elapsed, 1100);
    // The tooltip window shows the rendered picture.
    const Rect tr = TipWindow()->bounds();
    // The left column is border, so the default grey on the screen itself proves that the picture
    // reached the window.
    EXPECT_EQ(Screen->screen_pixel({tr.left, tr.top + 3}), 0xFF808080u);
    // 11 + 49 = 60 ticks, the last at which the tooltip is still up. One more makes 6100 ms and
    // hides it.
    Ticks(49);
    EXPECT_TRUE(TipShown());
    Ticks(1);
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(Manager->Elapsed, 6100);
    // Nothing more happens until the mouse leaves and comes back.
    Ticks(30);
    EXPECT_FALSE(TipShown());
    // The hover outlives the tooltip. It stays active while the mouse rests on the control, and
    // that keeps the tooltip from starting again.
    EXPECT_TRUE(Manager->HintActive);
    MoveAway();
    EXPECT_FALSE(Manager->HintActive);
    MoveTo(c, {20, 10});
    Ticks(11);
    EXPECT_TRUE(TipShown());
}

TEST_F(HintTest, AClickHidesTheTooltipUntilTheMouseLeavesAndComesBack) {
    toolkit::Control* c = Registered("Hello|World");
    std::vector<std::string> seen;
    // Both handlers are set before the hover begins, so they are what the manager finds on the
    // control and has to keep working while it watches the mouse.
    c->on_mouse_down = [&seen](toolkit::Control&, MouseData& m) { seen.push_back("down " + std::to_string(m.button)); };
    c->on_mouse_leave = [&seen](toolkit::Control&) { seen.push_back("leave"); };
    MoveTo(c);
    Ticks(11);
    ASSERT_TRUE(TipShown());
    Screen->mouse_down(c->client_to_screen({10, 10}));
    Screen->mouse_up(c->client_to_screen({10, 10}));
    Process();
    EXPECT_FALSE(TipShown());
    // Twenty ticks are well past the eleven that a new hover would need, so a restarted count
    // would show up here.
    Ticks(20);
    EXPECT_FALSE(TipShown());
    MoveTo(c, {30, 12}); // moving about on the control brings nothing back
    Ticks(20);
    EXPECT_FALSE(TipShown());
    MoveAway();
    EXPECT_FALSE(Manager->HintActive);
    // The control's own handlers were called and are its own again.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 1", "leave"}));
    MoveTo(c);
    Ticks(11);
    EXPECT_TRUE(TipShown());
    MoveAway();
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(seen.back(), "leave");
}

TEST_F(HintTest, OnlyOneHoverAtATime) {
    toolkit::Control* a = Registered("A|a");
    toolkit::Control* b = Registered("B|b", 20, 60);
    toolkit::Control* plain = new_panel(Host);
    plain->set_bounds(Rect::from_xywh(300, 20, 50, 50));
    MoveTo(plain);
    EXPECT_FALSE(Manager->HintActive); // not registered
    MoveTo(a);
    EXPECT_EQ(Manager->Current, a);
    MoveTo(b); // a's hover ends as the mouse leaves it; b's starts with the next move on it
    MoveTo(b, {12, 12});
    EXPECT_EQ(Manager->Current, b);
    // The full eleven ticks are counted from the start of the hover on b, and the text proves that
    // the tooltip is b's and not a's.
    Ticks(11);
    EXPECT_EQ(Manager->Tips->Text, "B\r\nb");
}

TEST_F(HintTest, UpdateUnregisterAndEmptyTexts) {
    toolkit::Control* c = Registered("Old|text");
    // An empty text is refused with a null handle, but the existing entry stays, as the update on
    // the next line shows.
    EXPECT_EQ(Manager->Register(c, ""), nullptr);
    Manager->UpdateHint(c, "New\r\ntext");
    EXPECT_EQ(Manager->Hints.at(0).Text, "New|text");
    EXPECT_EQ(Manager->Register(c, "Newer|text"),
              TRyxHintManager::RegistrationHandle(c)); // again: one entry, the newer text
    ASSERT_EQ(Manager->Hints.size(), 1u);
    EXPECT_EQ(Manager->Hints[0].Text, "Newer|text");

    toolkit::Control* other = new_panel(Host);
    Manager->UpdateHint(other, "x"); // not registered: nothing
    // Asking for the hint of an unknown control must not even create a tooltip.
    Manager->ShowHint(other);
    EXPECT_EQ(Manager->Tips, nullptr);
    Manager->HideHint(); // before any hover: only hides

    Manager->Unregister(TRyxHintManager::RegistrationHandle(c));
    EXPECT_TRUE(Manager->Hints.empty());
    // Unregistering also takes the manager's hook off the control, so that a later mouse move
    // cannot start a hover.
    EXPECT_FALSE(c->on_test_mouse_over);
    MoveTo(c);
    EXPECT_FALSE(Manager->HintActive);
}

TEST_F(HintTest, ADestroyedControlLeavesNoEntryBehind) {
    toolkit::Control* gone = Registered("Gone|text");
    // Taken while the control is alive, because it is needed after the control has gone.
    void* const gone_handle = TRyxHintManager::RegistrationHandle(gone);
    gone->destroy();
    Process();
    toolkit::Control* later = new_panel(Host);
    later->set_bounds(Rect::from_xywh(20, 20, 100, 30));
    Manager->ShowHint(later); // even at the same address, a later control is not the old one
    EXPECT_EQ(Manager->Tips, nullptr);
    EXPECT_EQ(Manager->Register(later, "Later|text"), TRyxHintManager::RegistrationHandle(later));
    EXPECT_EQ(Manager->Hints.size(), 1u);
    // The old control's element, freed only now, unregisters what was its own: nothing is left
    // of that, and the later control keeps its entry.
    Manager->Unregister(gone_handle);
    // If the handle were no more than the control's address, a reused address would make the call
    // above remove the later control's entry.
    ASSERT_EQ(Manager->Hints.size(), 1u);
    EXPECT_EQ(Manager->Hints[0].Control, later);
}

TEST_F(HintTest, DestroyingTheHoveredControlEndsTheHover) {
    // The control is destroyed once while the delay is still running, after 3 ticks, and once with
    // the tooltip up, after 11. No mouse leave comes first in either case.
    for (bool shown : {false, true}) {
        toolkit::Control* c = Registered("Hovered|text");
        MoveTo(c);
        Ticks(shown ? 11 : 3);
        ASSERT_EQ(TipShown(), shown);
        c->destroy();
        Process();
        EXPECT_FALSE(Manager->HintActive) << shown;
        EXPECT_EQ(Manager->Current, nullptr) << shown;
        EXPECT_FALSE(TipShown()) << shown;
        EXPECT_TRUE(Manager->Hints.empty()) << shown;
        // Another registered control gets its tooltip as before.
        toolkit::Control* next = Registered("Next|text", 20, 100);
        MoveTo(next);
        Ticks(11);
        EXPECT_TRUE(TipShown()) << shown;
        MoveAway();
        // Without this the second round would find a leftover entry when it expects Hints to be
        // empty.
        next->destroy();
        Process();
    }
}

TEST_F(HintTest, AnElementFreedWhileHoveredEndsTheHover) {
    auto e = std::make_unique<TTestElement>(Host);
    e->Left = 20, e->Top = 20, e->Width = 100, e->Height = 30;
    e->Hint = "Element|hint";
    e->Init();
    // The hint manager is given after Init, since the registration is for the control that Init
    // creates. The element keeps the handle in HintHandle.
    e->SetHintManager(Manager->GetApi());
    ASSERT_EQ(e->HintHandle, TRyxHintManager::RegistrationHandle(e->Control));
    MoveTo(e->Control);
    Ticks(11);
    ASSERT_TRUE(TipShown());
    // Freeing the element must end the hover, hide the tooltip and remove the entry, though the
    // mouse has not moved.
    e.reset(); // the element clears its control's handlers before it ends it
    Process();
    EXPECT_FALSE(Manager->HintActive);
    EXPECT_FALSE(TipShown());
    EXPECT_TRUE(Manager->Hints.empty());
}

TEST_F(HintTest, HugeTextsAreCappedToTheScreen) {
    toolkit::Control* c = Registered("x");
    std::string many_lines = "Title";
    for (int i = 0; i < 400; ++i) many_lines += "|Line " + std::to_string(i);
    // A word with no place to break, against the many short words below that can be wrapped: the
    // two reach the width and height limits in different ways.
    std::string long_line(100000, 'W');
    std::string long_words;
    for (int i = 0; i < 20000; ++i) long_words += "word ";
    const std::string texts[] = {
        long_line, "Title|" + long_line, many_lines, "Title|" + long_words, std::string(300, '|'), "|", ""};
    for (const std::string& text : texts) {
        // Register refuses an empty text, so "x" stands in for it. The same control is registered
        // each time, which replaces its text and adds no entry.
        Manager->Register(c, text.empty() ? "x" : text);
        Manager->ShowHint(c);
        ASSERT_NE(Manager->Tips, nullptr);
        Manager->Tips->Render();
        Manager->Tips->Place();
        // A failure prints the length of the text, as the text itself may have 100000 characters.
        EXPECT_LE(Manager->Tips->Width, 1920) << text.size();
        EXPECT_LE(Manager->Tips->Height, 1080) << text.size();
        EXPECT_GT(Manager->Tips->Width, 0) << text.size();
        const Rect tr = TipWindow()->bounds();
        // A tooltip as large as the screen has no room beside its control, so its corner must be
        // held at zero or above and not be pushed off the screen.
        EXPECT_GE(tr.left, 0);
        EXPECT_GE(tr.top, 0);
    }
}
