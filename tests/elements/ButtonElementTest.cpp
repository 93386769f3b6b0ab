/*
 * Puts push buttons on a host form and checks what they show, what a click delivers, which style
 * bits they carry and how Enter finds the default one. Properties are set before Init, and queued
 * work is processed before pixels or results are read. The clicks of all these buttons land in one
 * shared recorder, so a test that makes a second button has to clear it or count on from what is
 * there.
 */
#include "tests/elements/ElementFixture.h"

#include "elements/ryxButton.h"
#include "toolkit/Button.h"
#include "toolkit/Resources.h"

#include <memory>
#include <optional>

using namespace toolkit;

namespace {

class ButtonElementTest : public ElementTest {
protected:
    void SetUp() override {
        ElementTest::SetUp();
        Form = MakeActiveHostForm();
    }

    // The setup callback runs after the defaults, so it can override them, and before Init.
    // Buttons made without a new position lie on top of each other at (20, 20).
    std::unique_ptr<TRyxButton> MakeButton(const std::function<void(TRyxButton&)>& setup = {}) {
        auto b = std::make_unique<TRyxButton>(Form);
        b->Left = 20;
        b->Top = 20;
        b->Width = 60;
        b->Height = 50;
        b->Caption = "Cal";
        b->OnClick = Clicks.Link();
        if (setup) setup(*b);
        b->Init();
        Process();
        return b;
    }
    // The cast is unchecked and dereferences Control, so it holds only after Init and while the
    // control lives.
    static toolkit::Button& ButtonOf(TRyxButton& b) { return *static_cast<toolkit::Button*>(b.Control); }
    // Reads the pixel from the screen, not from the button's image, so it sees what was really
    // painted. A 60 by 50 client area is sampled at (30, 25).
    std::uint32_t Centre(TRyxButton& b) {
        const Size s = b.Control->client_size();
        return Screen->screen_pixel(b.Control->client_to_screen({s.cx / 2, s.cy / 2}));
    }

    toolkit::Form* Form = nullptr;
    Recorder Clicks;
};

// Opaque red serves as a marker: a centre pixel of this value means the given icon is on the face.
constexpr std::uint32_t kRed = 0xFFFF0000u;
const platform::Icon kRedIcon{16, 16, std::vector<std::uint32_t>(256, kRed)};

// The first three values after the label are inputs, and face is the expected result. In the table
// -1 stands for no stock icon, while 0 already selects one.
struct IconCase {
    const char* what;
    std::uint8_t show_icon;
    std::int32_t stock_icon;
    bool set_icon;
    enum { Caption, Given, Stock } face;
};

TEST_F(ButtonElementTest, TheFaceShowsTheGivenIconTheStockIconOrTheCaption) {
    // Checked for null first, because comparing two empty images later would pass without proving
    // anything. The rows with 0, 5 and 200 all expect this same clock picture.
    const platform::Icon stock = load_stock_icon(kStockIconClock, 32);
    ASSERT_FALSE(stock.is_null());
    const IconCase cases[] = {
        {"ShowIcon 1 with an icon from SetIcon", 1, -1, true, IconCase::Given},
        {"ShowIcon 0 stores the icon and shows the caption", 0, -1, true, IconCase::Caption},
        {"only the value 1 of ShowIcon counts", 2, -1, true, IconCase::Caption},
        {"ShowIcon 1 without an icon keeps the caption", 1, -1, false, IconCase::Caption},
        {"StockIcon 0", 0, 0, false, IconCase::Stock},
        {"StockIcon 5", 0, 5, false, IconCase::Stock},
        {"StockIcon 200 with ShowIcon 1 and an icon of its own", 1, 200, true, IconCase::Stock},
    };
    for (const auto& c : cases) {
        auto b = MakeButton([&](TRyxButton& b) {
            b.ShowIcon = c.show_icon;
            b.StockIcon = c.stock_icon;
            if (c.set_icon) b.SetIcon(kRedIcon);
        });
        Button& button = ButtonOf(*b);
        EXPECT_EQ(b->Control->text(), "Cal") << c.what;
        EXPECT_EQ(bool(button.style() & BS_ICON), c.face != IconCase::Caption) << c.what;
        // An icon that was set is kept even when the face shows the caption: with ShowIcon 0 the
        // red icon still yields an IconObject of size 16.
        if (c.set_icon || c.face == IconCase::Stock) {
            ASSERT_TRUE(b->IconObject) << c.what;
            EXPECT_EQ(b->IconObject->Size, c.face == IconCase::Stock ? 32 : 16) << c.what;
        }
        switch (c.face) {
        // The button may hold an image here, as long as BS_ICON is off and the caption is drawn
        // instead.
        case IconCase::Caption: EXPECT_TRUE(button.image().is_null() || !(button.style() & BS_ICON)) << c.what; break;
        case IconCase::Given: EXPECT_EQ(Centre(*b), kRed) << c.what; break;
        case IconCase::Stock: EXPECT_EQ(button.image().pixels, stock.pixels) << c.what; break;
        }
        // Matters most for the row with StockIcon 200 and a red icon of its own, where red would
        // mean that the wrong one won.
        if (c.face != IconCase::Given) { EXPECT_NE(Centre(*b), kRed) << c.what; }
    }
}

TEST_F(ButtonElementTest, SetIconTakesAnIconHandleToo) {
    const HICON handle = create_icon_handle(kRedIcon);
    auto b = MakeButton([&](TRyxButton& b) {
        b.ShowIcon = 1;
        b.StockIcon = -1;
        b.SetIcon(handle);
    });
    EXPECT_EQ(Centre(*b), kRed);
    destroy_icon(handle);
    // Forces a repaint after the handle is gone, so a button that still drew from the handle would
    // lose its red.
    b->Control->invalidate();
    Process();
    EXPECT_EQ(Centre(*b), kRed) << "the button keeps its copy";

    auto dead = MakeButton([&](TRyxButton& b) {
        b.ShowIcon = 1;
        b.StockIcon = -1;
        b.SetIcon(handle); // no longer a live icon
    });
    // A dead handle still gives an IconObject, but with a null Handle, and the face falls back to
    // the caption. The first button lies red at the same spot, so a centre that is not red also
    // shows that this one paints over it.
    ASSERT_TRUE(dead->IconObject);
    EXPECT_TRUE(dead->IconObject->Handle.is_null());
    EXPECT_EQ(dead->Control->text(), "Cal");
    EXPECT_NE(Centre(*dead), kRed);
}

TEST_F(ButtonElementTest, AClickFiresACopyOfClickData) {
    auto plain = MakeButton();
    plain->Control->send(BM_CLICK);
    ASSERT_EQ(Clicks.Got.size(), 1u) << "once";
    EXPECT_EQ(Clicks.Got[0].DataType, dtNull) << "ClickData never set";

    Clicks.Got.clear();
    // The receiver overwrites the data it is handed. If the button passed ClickData itself, the
    // second click would deliver the changed text, which is why entry 1 is the one compared.
    Clicks.Answer = [](TData& d) { SetString(d, "changed by the input"); };
    auto tagged = MakeButton([](TRyxButton& b) { SetString(b.ClickData, "cal"); });
    Screen->click(tagged->Control->client_to_screen({10, 10}));
    Screen->advance_clock(1000);
    Screen->click(tagged->Control->client_to_screen({10, 10}));
    Process();
    ASSERT_EQ(Clicks.Got.size(), 2u);
    EXPECT_EQ(Clicks.Got[1].StrData, "cal");
    EXPECT_EQ(tagged->ClickData.StrData, "cal");
}

TEST_F(ButtonElementTest, TheControlIsAWrappingPushLikeCheckBoxThatNeverChecks) {
    auto b = MakeButton([](TRyxButton& b) {
        b.Caption = "A caption long enough to wrap";
        b.Flat = true;
    });
    const std::uint32_t style = b->Control->style();
    EXPECT_EQ(style & (BS_MULTILINE | BS_PUSHLIKE | BS_FLAT), BS_MULTILINE | BS_PUSHLIKE | BS_FLAT);
    // The button type is a number within the mask, not a set of separate bits, so it is compared
    // as a whole. BS_CHECKBOX, unlike BS_AUTOCHECKBOX, leaves its check state to the owner, so a
    // click does not toggle it.
    EXPECT_EQ(style & BS_TYPEMASK, BS_CHECKBOX);
    b->Control->send(BM_CLICK);
    EXPECT_EQ(b->Control->send(BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(Clicks.Got.size(), 1u);
}

TEST_F(ButtonElementTest, EnterInTheFormClicksTheDefaultButton) {
    // Has no ClickData, so the 7 recorded below can only come from the default button.
    auto other = MakeButton([](TRyxButton& b) { b.Left = 100; });
    auto def = MakeButton([](TRyxButton& b) {
        b.DefaultButton = true;
        SetInteger(b.ClickData, 7);
    });
    EXPECT_TRUE(ButtonOf(*def).is_default());
    EXPECT_FALSE(ButtonOf(*other).is_default());
    Screen->key_press(VK_RETURN); // the form itself has the keys
    Process();
    EXPECT_EQ(Clicks.Integers(), std::vector<std::int32_t>{7});
    // A button made later as not default leaves the registration alone.
    auto later = MakeButton([](TRyxButton& b) { b.Top = 100; });
    EXPECT_TRUE(ButtonOf(*def).is_default());
    // Frees the element while the form lives on; the count staying at 1 shows that Enter no longer
    // reaches it.
    def.reset();
    Screen->key_press(VK_RETURN);
    Process();
    EXPECT_EQ(Clicks.Got.size(), 1u) << "a freed default button is not clicked";
}

} // namespace
