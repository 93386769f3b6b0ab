// GDI+ buttons, labels and panels keep their last picture between paints and put it back while
// nothing that decides their look has changed. Whatever does change, the repaint must show what
// an element drawn afresh with the same properties shows, never the kept picture.

#include "gdip/GDIPButton.h"
#include "gdip/ryxGDIPLabel.h"
#include "platform/Caches.h"
#include "platform/ImageSurface.h"
#include "platform/Scale.h"

#include "GdipFixture.h"

#include <algorithm>
#include <functional>
#include <string>

using namespace gdip_test;

namespace {

struct Change {
    const char* Name;
    std::uint8_t Mode;
    std::function<void(TRyxGDIPButton&)> Apply; // after Init
};

} // namespace

class KeptLookTest : public GdipTest {
protected:
    // At a multiple of the checker's period, so that every button has the same background.
    TRyxGDIPButton& MakeCell(int slot, std::uint8_t mode) {
        auto& b = Make<TRyxGDIPButton>();
        b.Left = 16 + 48 * (slot % 7), b.Top = 16 + 40 * (slot / 7), b.Width = 32, b.Height = 24;
        b.ButtonMode = mode;
        b.TopColor = platform::rgb(240, 240, 240);
        b.BottomColor = platform::rgb(160, 160, 160);
        b.HotColor = platform::rgb(100, 150, 250);
        b.HighlightColor = platform::rgb(250, 220, 90);
        b.HighlightTextColor = platform::rgb(0, 0, 200);
        b.TopAlpha = 255, b.BottomAlpha = 200; // the background shows through the lower part
        b.RoundSize = 8, b.RoundTopLeft = b.RoundBottomRight = true;
        b.Border = true;
        b.Caption = "15";
        b.Font = MakeFontRec("Arial", 8, 0, platform::rgb(20, 20, 20), 1);
        b.Init();
        return b;
    }
    // The button's client pixels as the screen shows them (a size change shows in the count).
    std::vector<std::uint32_t> Pixels(const TRyxWin& e) {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < e.Control->height(); ++y)
            for (int x = 0; x < e.Control->width(); ++x) out.push_back(Pixel(e.Control, x, y));
        return out;
    }
    void Repaint(TRyxWin& e) {
        e.Control->invalidate();
        Process();
    }
    // Paints an element twice (the second from its kept picture), changes it, and compares its
    // repaint with one made afresh with the change; make(slot) builds one at a slot of the grid.
    template <class T>
    void ExpectChangeShows(const char* name, const std::function<T&(int)>& make, const std::function<void(T&)>& change,
                           int& slot) {
        SCOPED_TRACE(name);
        T& kept = make(slot++);
        Process();
        Repaint(kept);
        const std::vector<std::uint32_t> before = Pixels(kept);
        change(kept);
        Repaint(kept);
        const std::vector<std::uint32_t> after = Pixels(kept);
        EXPECT_NE(after, before) << "the change shows";
        Repaint(kept);
        EXPECT_EQ(Pixels(kept), after);
        T& fresh = make(slot++);
        change(fresh);
        Process();
        EXPECT_EQ(after, Pixels(fresh));
    }
};

TEST_F(KeptLookTest, EveryChangeOfWhatDecidesTheLookShowsAtTheNextPaint) {
    const auto group = TRyxGDIPButton::ModeGroup, push = TRyxGDIPButton::ModePush;
    bool dark_parent = false;
    Host->on_paint = [&dark_parent](toolkit::Control& c, platform::DC& dc) {
        const Rect r = c.client_rect();
        for (int y = r.top; y < r.bottom; y += kCheckerSquare)
            for (int x = r.left; x < r.right; x += kCheckerSquare) {
                const std::uint32_t argb = dark_parent ? 0xFF102030 : checker_at(x, y);
                dc.fill_rect(
                    {x, y, x + kCheckerSquare, y + kCheckerSquare},
                    platform::Brush::solid(platform::rgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF)));
            }
    };
    const std::vector<Change> changes = {
        {"caption", group, [](TRyxGDIPButton& b) { b.Caption = "16"; }},
        {"top colour", group, [](TRyxGDIPButton& b) { b.TopColor = platform::rgb(200, 240, 200); }},
        {"bottom colour", group, [](TRyxGDIPButton& b) { b.BottomColor = platform::rgb(90, 90, 160); }},
        {"bottom opacity", group, [](TRyxGDIPButton& b) { b.BottomAlpha = 90; }},
        {"border", group, [](TRyxGDIPButton& b) { b.Border = false; }},
        {"corners", group,
         [](TRyxGDIPButton& b) { b.CornerSizes = MakeCornerSizes(b.RoundSize, true, true, true, true); }},
        {"font colour", group, [](TRyxGDIPButton& b) { b.Font.Color = platform::rgb(220, 0, 0); }},
        {"font size", group, [](TRyxGDIPButton& b) { b.Font.Size = 11; }},
        {"bold", group, [](TRyxGDIPButton& b) { b.Font.Style = 1; }},
        {"text from the colour", group,
         [](TRyxGDIPButton& b) {
             b.TextFromColor = true;
             b.TextBaseColor = platform::rgb(250, 250, 250);
         }},
        {"highlight (the calendar's hot day)", group, [](TRyxGDIPButton& b) { b.Highlight = true; }},
        {"checked", group, [](TRyxGDIPButton& b) { b.Control->set_prop(kLockProperty, 1); }},
        {"focus", group, [](TRyxGDIPButton& b) { b.Control->set_focus(); }},
        {"hover", push,
         [this](TRyxGDIPButton& b) {
             Screen->mouse_move(b.Control->client_to_screen({5, 5}));
             Screen->mouse_move(b.Control->client_to_screen({6, 6}));
         }},
        {"pressed", push,
         [this](TRyxGDIPButton& b) {
             Screen->mouse_down(b.Control->client_to_screen({5, 5}));
         }},
        {"size", group, [](TRyxGDIPButton& b) { b.Control->set_width(40); }},
    };
    int slot = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        TRyxGDIPButton& kept = MakeCell(slot++, change.Mode);
        Process();
        Repaint(kept); // from here on its picture is the kept one
        const std::vector<std::uint32_t> before = Pixels(kept);
        change.Apply(kept);
        Repaint(kept);
        const std::vector<std::uint32_t> after = Pixels(kept);
        Repaint(kept); // and the picture it keeps of the new look is that look
        EXPECT_EQ(Pixels(kept), after);
        EXPECT_NE(after, before) << "the change shows";
        // Focus, hover and press move to the fresh button, hence the pixels taken before. It
        // draws all of itself: no body kept for another button may stand in.
        ForgetKeptButtonBodies();
        TRyxGDIPButton& fresh = MakeCell(slot++, change.Mode);
        change.Apply(fresh);
        Process();
        EXPECT_EQ(after, Pixels(fresh));
        Screen->mouse_up({390, 290});
        Screen->mouse_move({390, 290});
        toolkit::set_focus(Host->handle());
        Process();
    }
    // The parent's picture under the buttons changes: each one shows the new background at its
    // corners and through its translucent part.
    TRyxGDIPButton& kept = MakeCell(slot++, group);
    Process();
    Repaint(kept);
    const std::vector<std::uint32_t> before = Pixels(kept);
    dark_parent = true;
    Host->invalidate_all(true);
    Process();
    ForgetKeptButtonBodies();
    TRyxGDIPButton& fresh = MakeCell(slot++, group);
    Process();
    EXPECT_NE(Pixels(kept), before);
    EXPECT_EQ(Pixels(kept), Pixels(fresh));
}

TEST_F(KeptLookTest, ARecordingCanvasGetsEveryCallOfAButtonWhosePictureIsKept) {
    TRyxGDIPButton& b = MakeCell(0, TRyxGDIPButton::ModeGroup);
    Process();
    Repaint(b);
    const std::vector<std::uint32_t> shown = Pixels(b);
    platform::DrawRecord record;
    PrintRecorded(b.Control, record);
    EXPECT_EQ(record.count("GdipFillPath"), 1u);
    EXPECT_EQ(record.count("GdipDrawString"), 1u);
    // A part of the button repainted alone is drawn, and what it shows stays the same.
    const Rect part{4, 4, 20, 16};
    toolkit::invalidate_rect(b.Control->handle(), &part, true);
    Process();
    EXPECT_EQ(Pixels(b), shown);
}

TEST_F(KeptLookTest, LabelsAndPanelsShowEveryChangeAtTheNextPaint) {
    int slot = 0;
    const std::function<TRyxGDIPLabel&(int)> label = [this](int at) -> TRyxGDIPLabel& {
        auto& l = Make<TRyxGDIPLabel>();
        l.Left = 16 + 48 * (at % 7), l.Top = 16 + 40 * (at / 7), l.Width = 40, l.Height = 24;
        l.HorzAlign = l.VertAlign = 1;
        l.Caption = "Mo";
        l.Font = MakeFontRec("Arial", 9, 0, platform::rgb(20, 20, 20), 1);
        l.HoverColor = std::int32_t(platform::rgb(0, 0, 230));
        l.Init();
        return l;
    };
    ExpectChangeShows<TRyxGDIPLabel>(
        "label caption", label, [](TRyxGDIPLabel& l) { l.Caption = "Tu"; }, slot);
    ExpectChangeShows<TRyxGDIPLabel>(
        "label hover", label,
        [this](TRyxGDIPLabel& l) {
            Screen->mouse_move(l.Control->client_to_screen({5, 5}));
            Screen->mouse_move(l.Control->client_to_screen({6, 6}));
        },
        slot);
    Screen->mouse_move({390, 290});
    ExpectChangeShows<TRyxGDIPLabel>(
        "label font", label,
        [](TRyxGDIPLabel& l) {
            l.Control->set_font({"Arial", -16, 700});
        },
        slot);
    const std::function<TRyxGDIPPanel&(int)> panel = [this](int at) -> TRyxGDIPPanel& {
        auto& p = Make<TRyxGDIPPanel>();
        p.Left = 16 + 48 * (at % 7), p.Top = 16 + 40 * (at / 7), p.Width = 40, p.Height = 32;
        p.TopColor = platform::rgb(250, 250, 250), p.BottomColor = platform::rgb(40, 90, 160);
        p.TopAlpha = 255, p.BottomAlpha = 120;
        p.Caption = "A";
        p.Init();
        return p;
    };
    ExpectChangeShows<TRyxGDIPPanel>(
        "panel caption", panel, [](TRyxGDIPPanel& p) { p.Caption = "B"; }, slot);
    ExpectChangeShows<TRyxGDIPPanel>(
        "panel disabled", panel, [](TRyxGDIPPanel& p) { p.Control->set_enabled(false); }, slot);
    // Over a parent whose picture changed, both show the new one where it shows through.
    auto& l = label(slot++);
    auto& p = panel(slot++);
    Process();
    Repaint(l), Repaint(p);
    const std::vector<std::uint32_t> label_before = Pixels(l), panel_before = Pixels(p);
    Host->on_paint = [](toolkit::Control& c, platform::DC& dc) {
        dc.fill_rect(c.client_rect(), platform::Brush::solid(platform::rgb(200, 30, 30)));
    };
    Host->invalidate_all(true);
    Process();
    auto& fresh_label = label(slot++);
    auto& fresh_panel = panel(slot++);
    Process();
    EXPECT_NE(Pixels(l), label_before);
    EXPECT_NE(Pixels(p), panel_before);
    EXPECT_EQ(Pixels(l), Pixels(fresh_label));
    EXPECT_EQ(Pixels(p), Pixels(fresh_panel));
}

// Buttons that look alike share one kept body (gradient and outline), but only over the same
// background: one moved by half a checker square shows its own background, and one with another
// caption shows its own caption over the shared body.
TEST_F(KeptLookTest, ButtonsThatLookAlikeShareABodyOnlyOverTheSameBackground) {
    const auto group = TRyxGDIPButton::ModeGroup;
    auto make = [&](int slot, int shift, const char* caption) -> TRyxGDIPButton& {
        TRyxGDIPButton& b = MakeCell(slot, group);
        b.Control->set_left(b.Control->left() + shift);
        b.Caption = caption;
        b.Control->invalidate();
        Process();
        return b;
    };
    const std::vector<std::pair<int, const char*>> looks = {{0, "15"}, {4, "15"}, {0, "16"}};
    std::vector<std::vector<std::uint32_t>> shared;
    for (std::size_t i = 0; i < looks.size(); ++i)
        shared.push_back(Pixels(make(int(i), looks[i].first, looks[i].second)));
    EXPECT_NE(shared[0], shared[1]);
    EXPECT_NE(shared[0], shared[2]);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE(i);
        ForgetKeptButtonBodies();
        EXPECT_EQ(Pixels(make(int(7 + i), looks[i].first, looks[i].second)), shared[i]);
    }
}

// The caption drawn over a kept body is kept with it: a day that comes back in another cell of
// the row (as at a month turn) is put back instead of drawn. Whatever decides the caption (its
// text, colour, face, size, weight, the focus) picks its own, and what comes back is what
// drawing shows, with or without the caches.
TEST_F(KeptLookTest, CaptionsKeptOverASharedBodyComeBackOnlyForTheSameCaption) {
    struct Look {
        const char* Name;
        std::function<void(TRyxGDIPButton&)> Apply;
    };
    const std::vector<Look> looks = {
        {"15", [](TRyxGDIPButton&) {}},
        {"16", [](TRyxGDIPButton& b) { b.Caption = "16"; }},
        {"in red", [](TRyxGDIPButton& b) { b.Font.Color = platform::rgb(220, 0, 0); }},
        {"another face", [](TRyxGDIPButton& b) { b.Font.Name = "Courier New"; }},
        {"larger", [](TRyxGDIPButton& b) { b.Font.Size = 11; }},
        {"bold", [](TRyxGDIPButton& b) { b.Font.Style = 1; }},
        {"focused", [](TRyxGDIPButton& b) { b.Control->set_focus(); }},
    };
    auto show = [&](TRyxGDIPButton& b, const Look& look) {
        b.Caption = "15";
        b.Font = MakeFontRec("Arial", 8, 0, platform::rgb(20, 20, 20), 1);
        toolkit::set_focus(Host->handle());
        look.Apply(b);
        Repaint(b);
        return Pixels(b);
    };
    // Two cells of a row, over the same background: one body for both.
    TRyxGDIPButton& first = MakeCell(0, TRyxGDIPButton::ModeGroup);
    TRyxGDIPButton& second = MakeCell(1, TRyxGDIPButton::ModeGroup);
    Process();
    std::vector<std::vector<std::uint32_t>> drawn;
    for (const Look& look : looks) drawn.push_back(show(first, look));
    for (std::size_t i = 0; i < looks.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(drawn[i], drawn[j]) << looks[i].Name << " / " << looks[j].Name;
    const std::size_t kept = KeptButtonBodyBytes();
    EXPECT_GT(kept, 0u);
    for (std::size_t i = looks.size(); i-- > 0;) {
        SCOPED_TRACE(looks[i].Name);
        EXPECT_EQ(show(second, looks[i]), drawn[i]);
    }
    EXPECT_EQ(KeptButtonBodyBytes(), kept) << "each came back from what the first cell kept";
    const platform::ScopedCaches off(false);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE(looks[i].Name);
        EXPECT_EQ(show(second, looks[i]), drawn[i]);
    }
}

// Many bodies, each with many things drawn over it, in a small store: it never takes more than
// its bound (a full one starts afresh), and each picture it puts back is what drawing shows.
TEST(KeptLooksStoreTest, StaysWithinItsBoundAndPutsBackWhatDrawingShows) {
    constexpr int W = 32, H = 16;
    constexpr std::size_t kBudget = 16u << 10;
    auto draw = [](platform::DC& dc, int body, int over) {
        if (over < 0) {
            dc.fill_rect({0, 0, W, H}, platform::Brush::solid(platform::rgb(std::uint8_t(body * 30), 0, 0)));
            dc.fill_rect({2, 2, W - 2, H - 2}, platform::Brush::solid(platform::rgb(0, std::uint8_t(body * 30), 200)));
        } else {
            dc.fill_rect(Rect::from_xywh(over % 24, over % 8, 6, 6),
                         platform::Brush::solid(platform::rgb(250, std::uint8_t(over * 6), 0)));
        }
    };
    auto dc = platform::DC::create_memory(W, H);
    auto fresh = platform::DC::create_memory(W, H);
    TKeptLooks store(kBudget);
    std::size_t most = 0;
    int put_back = 0;
    for (int body = 0; body < 6; ++body)
        for (int round = 0; round < 2; ++round)
            for (int over = 0; over < 40; ++over) {
                SCOPED_TRACE(::testing::Message() << "body " << body << ", over " << over);
                const Rect r{0, 0, W, H};
                TLookKey body_key, over_key;
                body_key.Add(body);
                over_key.Add(over);
                dc->fill_rect(r, platform::Brush::solid(platform::rgb(9, 9, 9))); // the background
                if (!store.Restore(dc.get(), r, body_key)) {
                    draw(*dc, body, -1);
                    store.Keep(dc.get(), r, body_key);
                }
                if (store.RestoreOver(dc.get(), r, over_key)) {
                    ++put_back;
                } else {
                    draw(*dc, body, over);
                    store.KeepOver(dc.get(), r, over_key);
                }
                most = std::max(most, store.Bytes());
                draw(*fresh, body, -1);
                draw(*fresh, body, over);
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) ASSERT_EQ(dc->pixel(x, y), fresh->pixel(x, y)) << x << "," << y;
            }
    EXPECT_GT(put_back, 0);
    EXPECT_GT(most, kBudget / 2) << "the store filled";
    EXPECT_LE(most, kBudget);
}

// A background of one colour (a form's fill under a calendar) is kept as that colour: the look
// comes back over exactly that colour everywhere, and over nothing else.
TEST(KeptLookUnderTest, AOneColourBackgroundHoldsOnlyWhereEveryPixelIsThatColour) {
    constexpr int W = 32, H = 16;
    const Rect r{0, 0, W, H};
    const platform::ColorRef grey = platform::rgb(240, 240, 240);
    struct Case {
        const char* what;
        std::function<void(platform::DC&)> background;
        bool restored;
    };
    const Case cases[] = {
        {"the same colour", [&](platform::DC& dc) { dc.fill_rect(r, platform::Brush::solid(grey)); }, true},
        {"another colour",
         [&](platform::DC& dc) { dc.fill_rect(r, platform::Brush::solid(platform::rgb(240, 240, 241))); }, false},
        {"one pixel off",
         [&](platform::DC& dc) {
             dc.fill_rect(r, platform::Brush::solid(grey));
             dc.fill_rect({W - 1, H - 1, W, H}, platform::Brush::solid(platform::rgb(0, 0, 0)));
         },
         false},
    };
    auto dc = platform::DC::create_memory(W, H);
    TLookKey key;
    key.Add(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TKeptLook look;
        dc->fill_rect(r, platform::Brush::solid(grey));
        ASSERT_FALSE(look.Restore(dc.get(), r, key));
        dc->fill_rect({4, 4, 12, 12}, platform::Brush::solid(platform::rgb(200, 0, 0)));
        look.Keep(dc.get(), r, key);
        c.background(*dc);
        EXPECT_EQ(look.Restore(dc.get(), r, key), c.restored);
        if (c.restored) {
            EXPECT_EQ(dc->pixel(5, 5), 0xFFC80000u);
            EXPECT_EQ(dc->pixel(0, 0), 0xFFF0F0F0u);
        }
    }
}

// At a scale such as 1.5, a look kept with its corner on a device pixel does not fit the same
// rectangle half a pixel on, over the same background: drawn there it lands on other pixels.
TEST(KeptLookUnderTest, ALookKeptAtOnePhaseOfTheDevicePixelsFitsNoOther) {
    cairo_surface_t* surface = platform::create_scaled_image(16, 8, 1.5);
    const Rect r{0, 0, 4, 4}; // 6 device pixels wide at either phase
    TLookKey key;
    key.Add(1);
    TKeptLook look;
    {
        platform::DC whole(surface);
        whole.fill_rect({0, 0, 16, 8}, platform::Brush::solid(platform::rgb(240, 240, 240)));
        platform::DC dc(surface, {0, 0}, r); // a paint of r alone, as the kept looks take
        ASSERT_FALSE(look.Restore(&dc, r, key));
        look.Keep(&dc, r, key);
        EXPECT_TRUE(look.Restore(&dc, r, key)) << "at the phase it was kept at";
    }
    platform::DC moved(surface, {1, 0}, r); // its corner at device x 1.5
    EXPECT_FALSE(look.Restore(&moved, r, key));
    platform::destroy_image(surface);
}
