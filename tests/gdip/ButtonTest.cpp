// The GDI+ button: push, toggle and group modes with the "LOCK" property, the order of its
// events, keys, its looks, the picture's place and the caption's font.

#include "gdip/GDIPButton.h"

#include "GdipFixture.h"
#include "tests/platform/PixelProbe.h"

using namespace gdip_test;
namespace probe = platform::probe;

namespace {
std::uint32_t Opaque(std::uint32_t bgr) { return 0xFF000000 | ToARGB(bgr, 0); }
} // namespace

class ButtonTest : public GdipTest {
protected:
    TRyxGDIPButton& MakeButton(int x, int y, int w = 30, int h = 20, std::uint8_t mode = TRyxGDIPButton::ModePush,
                               toolkit::Control* parent = nullptr) {
        auto& b = Make<TRyxGDIPButton>(parent);
        b.Left = x, b.Top = y, b.Width = w, b.Height = h;
        b.ButtonMode = mode;
        b.TopColor = platform::rgb(240, 240, 240);
        b.BottomColor = platform::rgb(160, 160, 160);
        b.HotColor = platform::rgb(100, 150, 250);
        b.TopAlpha = b.BottomAlpha = 255;
        return b;
    }
    // Named recorders on one log for a button's state and click events.
    void Watch(TRyxGDIPButton& b, const std::string& name) {
        auto& click = Recorders.emplace_back(std::make_unique<Recorder>());
        click->Log = &Log, click->Name = name + " click";
        b.OnClick = click->Link();
        auto& state = Recorders.emplace_back(std::make_unique<Recorder>());
        state->Log = &Log, state->Name = name + " state";
        b.OnStateChange = state->Link();
    }
    // Press and release with a paint between them, as a user's click always has.
    void PressRelease(toolkit::Control* c, int x = 5, int y = 5) {
        Screen->mouse_move(c->client_to_screen({x, y}));
        Screen->mouse_down(c->client_to_screen({x, y}));
        Process();
        Screen->mouse_up(c->client_to_screen({x, y}));
        Process();
    }
    static std::uintptr_t Lock(const TRyxGDIPButton& b) { return b.Control->prop(kLockProperty); }

    std::vector<std::string> Log;
    std::vector<std::unique_ptr<Recorder>> Recorders;
};

TEST_F(ButtonTest, GroupChecksOneAndTellsTheOthersInOrder) {
    TRyxGDIPButton* b[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = &MakeButton(10 + 40 * i, 10, 30, 20, TRyxGDIPButton::ModeGroup);
        b[i]->Checked = i == 0;
        b[i]->Init();
        Watch(*b[i], "b" + std::to_string(i + 1));
    }
    Process();
    EXPECT_EQ(Lock(*b[0]), 1u);
    EXPECT_EQ(Lock(*b[1]), 0u);

    // An unchecked button is pressed-looking only while checked, so it fires no click.
    PressRelease(b[1]->Control);
    EXPECT_EQ(Log, (std::vector<std::string>{"b2 state 1", "b1 state 0", "b3 state 0"}));
    EXPECT_EQ(Lock(*b[0]), 0u);
    EXPECT_EQ(Lock(*b[1]), 1u);
    EXPECT_EQ(Lock(*b[2]), 0u);

    // Clicked again it stays checked, clicks, and tells everybody again.
    Log.clear();
    PressRelease(b[1]->Control);
    EXPECT_EQ(Log, (std::vector<std::string>{"b2 click -", "b2 state 1", "b1 state 0", "b3 state 0"}));
    EXPECT_EQ(Lock(*b[1]), 1u);
    Process();
    EXPECT_TRUE(b[1]->CheckedState);
    EXPECT_FALSE(b[0]->CheckedState);
}

TEST_F(ButtonTest, LockIsTheAuthorityAPaintReadsItIntoTheLook) {
    auto& b = MakeButton(10, 10, 30, 20, TRyxGDIPButton::ModeGroup);
    b.Init();
    Process();
    const std::uint32_t released = Pixel(b.Control, 15, 3);
    toolkit::set_prop(b.Control->handle(), kLockProperty, 1);
    b.Control->invalidate();
    Process();
    EXPECT_TRUE(b.CheckedState);
    // Checked: upside down, so the top now holds the hot colour's end of the gradient.
    const std::uint32_t checked = Pixel(b.Control, 15, 3);
    EXPECT_LT(probe::distance(checked, Opaque(b.HotColor)), probe::distance(released, Opaque(b.HotColor)));
    toolkit::set_prop(b.Control->handle(), kLockProperty, 0);
    b.Control->invalidate();
    Process();
    EXPECT_FALSE(b.CheckedState);
    EXPECT_EQ(Pixel(b.Control, 15, 3), released);
}

TEST_F(ButtonTest, PushAndToggleButtonsBesideAGroupAreNotMovedByIt) {
    auto& group = MakeButton(10, 10, 30, 20, TRyxGDIPButton::ModeGroup);
    auto& push = MakeButton(50, 10, 30, 20, TRyxGDIPButton::ModePush);
    auto& toggle = MakeButton(90, 10, 30, 20, TRyxGDIPButton::ModeToggle);
    toggle.Checked = true;
    for (TRyxGDIPButton* b : {&group, &push, &toggle}) b->Init();
    Watch(push, "push");
    Watch(toggle, "toggle");
    auto& gs = Recorders.emplace_back(std::make_unique<Recorder>());
    group.OnStateChange = gs->Link();
    Process();
    auto look = [&](TRyxGDIPButton& b) {
        std::vector<std::uint32_t> px;
        for (int y = 0; y < 20; y += 3)
            for (int x = 0; x < 30; x += 3) px.push_back(Pixel(b.Control, x, y));
        return px;
    };
    const auto push_before = look(push), toggle_before = look(toggle);
    PressRelease(group.Control);
    EXPECT_EQ(gs->Got.size(), 1u);
    EXPECT_TRUE(Log.empty()) << Log.front();
    EXPECT_EQ(Lock(push), 0u);
    EXPECT_EQ(Lock(toggle), 0u);
    EXPECT_TRUE(toggle.CheckedState);
    // The pointer has moved away from them: both show what they showed before.
    Screen->mouse_move({390, 290});
    Process();
    EXPECT_EQ(look(push), push_before);
    EXPECT_EQ(look(toggle), toggle_before);
}

TEST_F(ButtonTest, ToggleFlipsOnEachReleaseAndClicksOnlyWhenItWasChecked) {
    auto& t = MakeButton(10, 10, 30, 20, TRyxGDIPButton::ModeToggle);
    t.Init();
    Watch(t, "t");
    Process();
    PressRelease(t.Control);
    PressRelease(t.Control);
    EXPECT_EQ(Log, (std::vector<std::string>{"t state 1", "t click -", "t state 0"}));
    EXPECT_FALSE(t.CheckedState);
}

TEST_F(ButtonTest, SpaceIsAClickOtherKeysAreLeftToTheControl) {
    auto& b = MakeButton(10, 10);
    b.Init();
    Watch(b, "b");
    Recorder keys;
    b.OnKeyDown = keys.Link();
    std::vector<toolkit::UINT> base_saw;
    b.PrevMessageHandler = [&](toolkit::Message& m, toolkit::LRESULT&) {
        if (m.msg == toolkit::WM_KEYDOWN || m.msg == toolkit::WM_KEYUP) base_saw.push_back(toolkit::UINT(m.wparam));
        return false;
    };
    b.Control->set_focus();
    Process();
    Screen->key_down(toolkit::VK_SPACE);
    Process();
    EXPECT_TRUE(b.Pressed);
    Screen->key_up(toolkit::VK_SPACE);
    Process();
    EXPECT_EQ(Log, (std::vector<std::string>{"b click -"}));
    EXPECT_FALSE(b.Pressed);
    EXPECT_EQ(base_saw, (std::vector<toolkit::UINT>{toolkit::VK_SPACE, toolkit::VK_SPACE}));

    Screen->key_press('A');
    Process();
    EXPECT_EQ(Log.size(), 1u);
    EXPECT_FALSE(b.Pressed);
    EXPECT_EQ(base_saw.size(), 2u) << "the base does not see other keys";
    // The control's own key notification still reports them.
    ASSERT_EQ(keys.Got.size(), 2u);
    EXPECT_EQ(ToInteger(keys.Got[1]), 'A');
}

TEST_F(ButtonTest, DoubleClickOnAPushButtonClicksOnceThenDoubleClicks) {
    auto& b = MakeButton(10, 10);
    b.Init();
    Watch(b, "b");
    auto& dbl = Recorders.emplace_back(std::make_unique<Recorder>());
    dbl->Log = &Log, dbl->Name = "b dblclick";
    b.OnDblClick = dbl->Link();
    Process();
    PressRelease(b.Control);
    PressRelease(b.Control); // within the double-click time and box: a double click
    EXPECT_EQ(Log, (std::vector<std::string>{"b click -", "b dblclick 0"}));
}

TEST_F(ButtonTest, ClickFiresClickDataByReference) {
    auto& b = MakeButton(10, 10);
    SetInteger(b.ClickData, 7);
    b.Init();
    struct Writer {
        void Input(TData& d, std::uint16_t) { SetInteger(d, ToInteger(d) + 1); }
    } writer;
    b.OnClick = MakeLink(0, &Writer::Input, &writer);
    Process();
    PressRelease(b.Control);
    PressRelease(b.Control, 5, 5);
    EXPECT_EQ(ToInteger(b.ClickData), 8) << "the second press was a double click";
}

TEST_F(ButtonTest, PressedOutlineIs48DarkerThanHotColorReleasedThanTheBottom) {
    auto& b = MakeButton(10, 10, 40, 24);
    b.Border = true;
    b.Init();
    Process();
    const Point edge{20, 0};
    EXPECT_LE(probe::distance(Pixel(b.Control, edge.x, edge.y), Opaque(ShiftColor(b.BottomColor, 48, false))), 2);
    Screen->mouse_move(b.Control->client_to_screen({20, 12}));
    Screen->mouse_down(b.Control->client_to_screen({20, 12}));
    Process();
    EXPECT_TRUE(b.Pressed);
    const std::uint32_t hot_dark = Opaque(ShiftColor(b.HotColor, 48, false));
    for (Point e : {Point{20, 0}, Point{0, 12}, Point{39, 12}, Point{20, 23}})
        EXPECT_LE(probe::distance(Pixel(b.Control, e.x, e.y), hot_dark), 2) << e.x << "," << e.y;
    Screen->mouse_up(b.Control->client_to_screen({20, 12}));
    Process();
    // Released while hovered and focused: the bottom is the hot colour, outlined 48 darker.
    EXPECT_LE(probe::distance(Pixel(b.Control, 20, 23), hot_dark), 2);
    Screen->mouse_move({390, 290});
    Process();
    // Still focused after the pointer left: hot.
    EXPECT_EQ(b.CurrentBottomColor, b.HotColor);
}

TEST_F(ButtonTest, PictureLargerThanTheButtonIsCentredAtNegativeCoordinatesAndClipped) {
    // 40 x 40: a 10-pixel red frame around green.
    std::vector<std::uint32_t> px(1600);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            px[y * 40 + x] = (x < 10 || y < 10 || x >= 30 || y >= 30) ? 0xFFFF0000 : 0xFF00FF00;
    platform::MemoryStream picture(probe::png_file(40, 40, px));
    auto& b = MakeButton(100, 100, 30, 20);
    b.Picture = &picture;
    b.ShowPicture = true;
    b.PicturePosition = 4;
    b.TopAlpha = b.BottomAlpha = 0;
    b.Init();
    Process();
    EXPECT_EQ(b.PictureX, -5);
    EXPECT_EQ(b.PictureY, -10);
    EXPECT_EQ(b.PictureWidth, 40);
    // Button (0, 0) is picture (5, 10): red frame; (6, 1) is picture (11, 11): green.
    EXPECT_LE(probe::distance(Pixel(b.Control, 0, 0), 0xFFFF0000), 1);
    EXPECT_LE(probe::distance(Pixel(b.Control, 6, 1), 0xFF00FF00), 1);
    // Outside the button the parent shows, though the picture reaches there.
    EXPECT_EQ(Pixel(Host, 98, 105), checker_at(98, 105));
    EXPECT_EQ(Pixel(Host, 110, 121), checker_at(110, 121));
}

TEST_F(ButtonTest, PictureLayoutByPosition) {
    platform::MemoryStream picture(probe::png_file(8, 6, std::vector<std::uint32_t>(48, 0xFF0000FF)));
    struct Case {
        std::uint8_t position;
        Point want;
    };
    // 40 x 30 button, margin 3.
    const Case cases[] = {{0, {3, 12}}, {1, {16, 3}}, {2, {29, 12}}, {3, {16, 21}}, {4, {16, 12}}, {9, {0, 0}}};
    int x = 0;
    for (const Case& c : cases) {
        auto& b = MakeButton(x, 200, 40, 30);
        x += 45;
        b.Picture = &picture;
        b.ShowPicture = true;
        b.PictureMargin = 3;
        b.PicturePosition = c.position;
        b.Init();
        EXPECT_EQ((Point{b.PictureX, b.PictureY}), c.want) << int(c.position);
    }
}

TEST_F(ButtonTest, PressedPictureMovesByThePressOffsetDisabledOneStaysInGrey) {
    platform::MemoryStream picture(probe::png_file(4, 4, std::vector<std::uint32_t>(16, 0xFFFF0000)));
    auto& push = MakeButton(10, 10, 30, 20);
    auto& off = MakeButton(50, 10, 30, 20);
    off.Enabled = false;
    for (TRyxGDIPButton* b : {&push, &off}) {
        b->Picture = &picture;
        b->ShowPicture = true;
        b->PicturePosition = 4;
        b->Init();
    }
    Process();
    EXPECT_EQ(push.PressOffset, 1);
    push.Pressed = true;
    off.Pressed = true;
    platform::DrawRecord rp, ro;
    PrintRecorded(push.Control, rp);
    PrintRecorded(off.Control, ro);
    ASSERT_EQ(rp.count("GdipDrawImageRectI"), 1u) << rp.dump();
    EXPECT_EQ(rp.find("GdipDrawImageRectI")[0]->args[0], 13 + 1);
    EXPECT_EQ(rp.find("GdipDrawImageRectI")[0]->args[1], 8 + 1);
    ASSERT_EQ(ro.count("GdipDrawImageRectRectI"), 1u) << ro.dump();
    EXPECT_EQ(ro.find("GdipDrawImageRectRectI")[0]->args[0], 13);
    EXPECT_EQ(ro.find("GdipDrawImageRectRectI")[0]->args[1], 8);
}

TEST_F(ButtonTest, CaptionFontIsDpiScaledAndBoldOnlyForStyleOne) {
    TRyxGDIPButton* b[3];
    const std::uint8_t styles[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        b[i] = &MakeButton(10 + 64 * i, 60, 50, 30);
        b[i]->TopColor = b[i]->BottomColor = platform::rgb(255, 255, 255);
        b[i]->Caption = "28";
        b[i]->Font = MakeFontRec("Arial", 8, styles[i], 0, 1);
        b[i]->Init();
    }
    Process();
    platform::DrawRecord record;
    PrintRecorded(b[0]->Control, record);
    auto texts = record.find("GdipDrawString");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0]->font_size, 8 * 96 / 72.0, 1e-4); // 10.67 pixels
    EXPECT_EQ(texts[0]->text, "28");
    EXPECT_EQ(texts[0]->flags, 1u | (1u << 8)) << "centred both ways";
    ASSERT_GE(texts[0]->args.size(), 4u);
    EXPECT_EQ(std::vector<double>(texts[0]->args.begin(), texts[0]->args.begin() + 4),
              (std::vector<double>{0, 0, 50, 30}));
    auto ink = [&](TRyxGDIPButton& btn) {
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 50; ++x) n += probe::red(Pixel(btn.Control, x, y)) < 128;
        return n;
    };
    std::vector<std::uint32_t> regular, bold_italic;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) {
            regular.push_back(Pixel(b[0]->Control, x, y));
            bold_italic.push_back(Pixel(b[2]->Control, x, y));
        }
    EXPECT_EQ(regular, bold_italic) << "bold and italic draws regular";
    EXPECT_GT(ink(*b[1]), ink(*b[0]) + 5) << "style 1 draws bold";
}

TEST_F(ButtonTest, CaptionColourFromTheBaseOrTheHighlight) {
    auto& b = MakeButton(10, 10, 40, 20);
    b.Caption = "5";
    b.Font = MakeFontRec("Arial", 8, 0, platform::rgb(1, 2, 3), 1);
    b.Init();
    auto colour = [&] {
        platform::DrawRecord record;
        PrintRecorded(b.Control, record);
        auto t = record.find("GdipDrawString");
        return t.empty() ? 0u : t[0]->color;
    };
    EXPECT_EQ(colour(), 0xFF010203u);
    b.TextFromColor = true;
    b.TextBaseColor = platform::rgb(100, 50, 20);
    EXPECT_EQ(colour(), 0xFF340200u);
    b.Highlight = true;
    b.HighlightTextColor = 0x800000FF; // taken as its low bytes, not resolved
    EXPECT_EQ(colour(), 0xFFFF0000u);
    // A face that cannot be had: no caption, the rest drawn.
    b.Font.Name = "";
    platform::DrawRecord record;
    PrintRecorded(b.Control, record);
    EXPECT_EQ(record.count("GdipFillPath"), 1u);
}

TEST_F(ButtonTest, HoverMakesAPushButtonHotAndReportsEnterAndLeaveOnce) {
    auto& b = MakeButton(10, 10);
    b.Init();
    Recorder enter, leave;
    b.OnMouseEnter = enter.Link();
    b.OnMouseLeave = leave.Link();
    Process();
    Screen->mouse_move(b.Control->client_to_screen({5, 5}));
    Screen->mouse_move(b.Control->client_to_screen({6, 6}));
    Process();
    EXPECT_EQ(enter.Got.size(), 1u);
    EXPECT_EQ(b.CurrentBottomColor, b.HotColor);
    Screen->mouse_move({390, 290});
    Screen->mouse_move({391, 290});
    Process();
    EXPECT_EQ(leave.Got.size(), 1u);
    EXPECT_EQ(b.CurrentBottomColor, b.BottomColor) << "not focused";
}

TEST_F(ButtonTest, AnInputThatFreesTheButtonOnClickEndsTheReleaseQuietly) {
    auto& b = MakeButton(10, 10, 30, 20, TRyxGDIPButton::ModeGroup);
    b.Checked = true;
    b.Init();
    struct Freer {
        std::vector<std::unique_ptr<TRyxWin>>* elements;
        void Input(TData&, std::uint16_t) { elements->clear(); }
    } freer{&Elements};
    b.OnClick = MakeLink(0, &Freer::Input, &freer);
    Process();
    toolkit::Control* c = b.Control;
    Screen->mouse_move(c->client_to_screen({5, 5}));
    Screen->mouse_down(c->client_to_screen({5, 5}));
    Process();
    Screen->mouse_up(c->client_to_screen({5, 5}));
    Process();
    EXPECT_TRUE(Elements.empty());
}

// A checked look already takes the hot colour, so toggle and group buttons show the focus with a
// dotted rectangle inside themselves, 3 pixels in, in the caption's colour; a push button keeps
// showing it in its hot colour alone.
TEST_F(ButtonTest, ToggleAndGroupButtonsDrawTheFocusAsADottedRectangle) {
    for (std::uint8_t mode : {TRyxGDIPButton::ModeGroup, TRyxGDIPButton::ModeToggle, TRyxGDIPButton::ModePush}) {
        SCOPED_TRACE(int(mode));
        auto& b = MakeButton(10 + 50 * mode, 10, 40, 30, mode);
        b.Font = MakeFontRec("Arial", 8, 0, platform::rgb(200, 0, 0), 1);
        b.Init();
        Process();
        // Along the rectangle's top edge every other pixel is the caption's red.
        auto reds = [&] {
            int n = 0;
            for (int x = 3; x < 37; ++x) n += probe::distance(Pixel(b.Control, x, 3), 0xFFC80000) < 60;
            return n;
        };
        EXPECT_EQ(reds(), 0);
        b.Control->set_focus();
        Process();
        if (mode == TRyxGDIPButton::ModePush)
            EXPECT_EQ(reds(), 0);
        else
            EXPECT_GE(reds(), 15);
        toolkit::set_focus(Host->handle());
        Process();
        EXPECT_EQ(reds(), 0) << "the rectangle goes with the focus";
    }
}
