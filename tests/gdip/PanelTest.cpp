// The GDI+ panel: what it lets through of its parent, its gradient, outline, corners, picture
// and caption, and what it does with bad input.

#include "gdip/ryxGDIPPanel.h"

#include "GdipFixture.h"
#include "tests/platform/PixelProbe.h"

using namespace gdip_test;
namespace probe = platform::probe;

namespace {
std::uint32_t Opaque(std::uint32_t bgr) { return 0xFF000000 | ToARGB(bgr, 0); }
} // namespace

class PanelTest : public GdipTest {
protected:
    TRyxGDIPPanel& MakePanel(int x, int y, int w, int h) {
        auto& p = Make<TRyxGDIPPanel>();
        p.Left = x, p.Top = y, p.Width = w, p.Height = h;
        return p;
    }
    // Every pixel of the control is the parent's checker at the control's place.
    ::testing::AssertionResult ShowsParent(toolkit::Control* c) {
        for (int y = 0; y < c->height(); ++y)
            for (int x = 0; x < c->width(); ++x)
                if (Pixel(c, x, y) != checker_at(c->left() + x, c->top() + y))
                    return ::testing::AssertionFailure() << "differs at " << x << "," << y;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PanelTest, AllZeroPanelShowsItsParentUnchanged) {
    auto& p = MakePanel(10, 10, 50, 30);
    p.Init();
    Process();
    EXPECT_TRUE(ShowsParent(p.Control));
    EXPECT_EQ(p.RoundSize, 2);
    EXPECT_EQ(p.CornerSizes, (TCornerSizes{1, 1, 1, 1}));
}

TEST_F(PanelTest, OutlineIs48DarkerThanBottomColorOnTheFourEdges) {
    struct Case {
        std::uint32_t bottom;
        std::uint32_t outline;
    };
    const Case cases[] = {
        {platform::rgb(0x80, 0xA0, 0xC0), platform::rgb(0x50, 0x70, 0x90)},
        {platform::rgb(20, 200, 40), platform::rgb(0, 152, 0)}, // clamped at 0
        {0, 0},                                                 // black stays black
    };
    int x = 4;
    for (const Case& c : cases) {
        auto& p = MakePanel(x, 20, 40, 30);
        x += 50;
        p.TopColor = platform::rgb(255, 255, 255);
        p.BottomColor = c.bottom;
        p.TopAlpha = p.BottomAlpha = 255;
        p.Border = true;
        p.Init();
        Process();
        const std::uint32_t want = Opaque(c.outline);
        const int W = 40, H = 30;
        const Point edges[] = {{W / 2, 0}, {0, H / 2}, {W - 1, H / 2}, {W / 2, H - 1}, {W / 2 + 5, 0}, {3, H - 1}};
        for (Point e : edges) EXPECT_LE(probe::distance(Pixel(p.Control, e.x, e.y), want), 2) << e.x << "," << e.y;
        // Inside, the gradient: white at the top, the bottom colour at the bottom.
        EXPECT_LE(probe::distance(Pixel(p.Control, W / 2, 1), 0xFFFFFFFF), 12);
        EXPECT_LE(probe::distance(Pixel(p.Control, W / 2, H - 2), Opaque(c.bottom)), 24);
        // Beyond the last column and row is the parent.
        EXPECT_EQ(Pixel(Host, p.Control->left() + W, 20 + H / 2), checker_at(p.Control->left() + W, 20 + H / 2));
    }
}

TEST_F(PanelTest, OutlineTakesTopAlphaSoItVanishesAtTopAlphaZero) {
    // Side by side, with and without the outline: top transparent, bottom opaque.
    TRyxGDIPPanel* panels[2];
    for (int i = 0; i < 2; ++i) {
        // 64 apart: both lie on the same squares of the parent's checker.
        auto& p = MakePanel(10 + 64 * i, 10, 50, 40);
        p.TopColor = platform::rgb(0, 0, 255);
        p.BottomColor = platform::rgb(250, 250, 250);
        p.TopAlpha = 0;
        p.BottomAlpha = 255;
        p.Border = i == 1;
        p.Init();
        panels[i] = &p;
    }
    Process();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            ASSERT_LE(probe::distance(Pixel(panels[0]->Control, x, y), Pixel(panels[1]->Control, x, y)), 1)
                << x << "," << y;
        }
    EXPECT_LE(probe::distance(Pixel(panels[1]->Control, 25, 38), 0xFFFAFAFA), 30) << "the bottom is (nearly) opaque";
    // The top row: the outline would be dark there; at TopAlpha 0 it is the parent.
    EXPECT_EQ(Pixel(panels[1]->Control, 25, 0), checker_at(74 + 25, 10));
}

// A calendar's rows: fully transparent, no caption. The screen shows the parent exactly (the
// panel draws nothing), and a recording canvas still gets the panel's fill and outline.
TEST_F(PanelTest, AFullyTransparentPanelShowsItsParentAndStillRecordsItsDrawing) {
    auto& p = MakePanel(12, 8, 40, 20);
    p.TopColor = platform::rgb(0, 0, 255);
    p.BottomColor = platform::rgb(250, 250, 250);
    p.TopAlpha = p.BottomAlpha = 0;
    p.Border = true;
    p.Init();
    Process();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(Pixel(p.Control, x, y), checker_at(12 + x, 8 + y)) << x << "," << y;
    platform::DrawRecord record;
    PrintRecorded(p.Control, record);
    EXPECT_EQ(record.count("GdipFillPath"), 1u);
    EXPECT_EQ(record.count("GdipDrawPath"), 1u);
}

TEST_F(PanelTest, CornersFollowRoundSizeAndTheFlags) {
    struct Case {
        std::int32_t round;
        bool flags;
        TCornerSizes want;
        bool corner_shows_parent; // pixel (1, 1) of an opaque panel
    };
    const Case cases[] = {
        {0, true, {1, 1, 1, 1}, false},
        {1, true, {1, 1, 1, 1}, false},
        {15, true, {7, 7, 7, 7}, true},
        {15, false, {1, 1, 1, 1}, false},
    };
    int x = 4;
    for (const Case& c : cases) {
        auto& p = MakePanel(x, 60, 30, 30);
        x += 40;
        p.TopColor = p.BottomColor = platform::rgb(0, 0, 0);
        p.TopAlpha = p.BottomAlpha = 255;
        p.RoundSize = c.round;
        p.RoundTopLeft = p.RoundTopRight = p.RoundBottomRight = p.RoundBottomLeft = c.flags;
        p.Init();
        Process();
        EXPECT_EQ(p.CornerSizes, c.want) << c.round;
        EXPECT_EQ(p.RoundSize, std::max(2, c.round));
        for (Point corner : {Point{1, 1}, Point{28, 1}, Point{28, 28}, Point{1, 28}}) {
            const std::uint32_t got = Pixel(p.Control, corner.x, corner.y);
            const std::uint32_t parent = checker_at(p.Control->left() + corner.x, 60 + corner.y);
            if (c.corner_shows_parent)
                EXPECT_LT(probe::distance(got, parent), probe::distance(got, 0xFF000000));
            else
                EXPECT_EQ(got, 0xFF000000u) << c.round << " at " << corner.x << "," << corner.y;
        }
    }
}

TEST_F(PanelTest, DisabledPanelShowsItsPictureInGreyAndItsCaptionInGreyText) {
    platform::MemoryStream red(probe::png_file(6, 6, std::vector<std::uint32_t>(36, 0xFFFF0000)));
    TRyxGDIPPanel* panels[2];
    for (int i = 0; i < 2; ++i) {
        auto& p = MakePanel(10 + 100 * i, 100, 80, 50);
        p.Picture = &red;
        p.Enabled = i == 0;
        p.Caption = "Ab";
        p.Font = MakeFontRec("Arial", 10, 0, platform::rgb(0, 0, 200), 1);
        p.Init();
        panels[i] = &p;
    }
    Process();
    EXPECT_LE(probe::distance(Pixel(panels[0]->Control, 12, 12), 0xFFFF0000), 1);
    const std::uint32_t g = Pixel(panels[1]->Control, 12, 12);
    EXPECT_LE(std::abs(probe::red(g) - 77), 1);
    EXPECT_EQ(probe::red(g), probe::blue(g));
    // The caption's colour, through the drawing record.
    for (int i = 0; i < 2; ++i) {
        platform::DrawRecord record;
        PrintRecorded(panels[i]->Control, record);
        auto texts = record.find("TextOut");
        ASSERT_EQ(texts.size(), 1u) << record.dump();
        EXPECT_EQ(texts[0]->text, "Ab");
        EXPECT_EQ(texts[0]->color, i == 0 ? 0xFF0000C8u : platform::argb_of(0x80000011)) << i;
    }
}

TEST_F(PanelTest, GradientAndOutlineStartAtTheOriginWhateverTheMarginsTheCaptionKeepsThem) {
    auto& p = MakePanel(10, 10, 100, 60);
    p.MarginLeft = 10, p.MarginTop = 4, p.MarginRight = 20, p.MarginBottom = 6;
    p.TopAlpha = p.BottomAlpha = 255;
    p.Border = true;
    p.Caption = "Hi";
    p.Init();
    platform::DrawRecord record;
    PrintRecorded(p.Control, record);
    auto fills = record.find("GdipFillPath");
    ASSERT_EQ(fills.size(), 1u) << record.dump();
    // W = 100 - 30, H = 60 - 10; the path from (0, 0).
    EXPECT_EQ(fills[0]->shape.substr(0, fills[0]->shape.find(" | ")),
              "arc 0 0 1 1 180 90; arc 68 0 1 1 270 90; arc 68 48 1 1 0 90; arc 0 48 1 1 90 90; close");
    EXPECT_EQ(record.count("GdipDrawPath"), 1u);
    auto texts = record.find("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    // Centred in (10, 4) - (80, 54) less the vertical margin of 5.
    EXPECT_GT(texts[0]->args[0], 10 + 20);
    EXPECT_LT(texts[0]->args[0], 80 - 20);
}

TEST_F(PanelTest, BadInputPaintsOnWithoutCrashing) {
    platform::MemoryStream junk(std::vector<std::uint8_t>(100, 0xAB));
    struct Case {
        int w, h;
        std::int32_t round;
        std::string caption;
        platform::MemoryStream* picture;
    };
    const Case cases[] = {
        {0, 0, 0, "zero", nullptr},
        {-5, -8, 5, "negative", nullptr},
        {22, 21, 41, "12", nullptr}, // rounding beyond the cell, as the demo's day cells
        {40, 39, 75, "31", &junk},   // and an undecodable picture
        {120, 40, 15, std::string(100000, 'x'), nullptr},
        {120, 40, 15, std::string(50000, ' ') + "a b\r\n\r\n" + std::string(50000, 'w'), nullptr},
    };
    int x = 4;
    for (const Case& c : cases) {
        auto& p = MakePanel(x, 160, c.w, c.h);
        x += 60;
        p.TopAlpha = p.BottomAlpha = 255;
        p.Border = true;
        p.RoundSize = c.round;
        p.RoundTopLeft = p.RoundBottomRight = true;
        p.Caption = c.caption;
        p.Picture = c.picture;
        p.Init();
        Process();
        platform::DrawRecord record;
        PrintRecorded(p.Control, record);
        if (p.Control->width() > 0 && p.Control->height() > 0) {
            // The rest of the paint went on: the gradient and the outline were drawn.
            EXPECT_EQ(record.count("GdipFillPath"), 1u) << c.w;
            EXPECT_EQ(record.count("GdipDrawPath"), 1u) << c.w;
        }
    }
    // A cell with rounding 41 keeps its square corners square and stays inside itself.
    auto& cell = MakePanel(300, 10, 22, 21);
    cell.TopColor = cell.BottomColor = 0;
    cell.TopAlpha = cell.BottomAlpha = 255;
    cell.RoundSize = 41;
    cell.RoundTopLeft = true;
    cell.Init();
    Process();
    EXPECT_EQ(Pixel(cell.Control, 20, 1), 0xFF000000u);
    EXPECT_EQ(Pixel(Host, 300 + 22, 15), checker_at(322, 15));
}
