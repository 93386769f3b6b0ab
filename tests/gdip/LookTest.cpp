// The drawn controls together as a user sees them: panels with each corner combination,
// translucent over the patterned parent, a label with its reflection under the mouse, and a row
// of group buttons with one checked. The window is saved as a PNG (gdip_look.png in the test's
// temporary folder, or where RYX_LOOK_PNG says) to be looked at, and probed.

#include "gdip/GDIPButton.h"
#include "gdip/ryxGDIPLabel.h"
#include "gdip/ryxGDIPPanel.h"

#include "GdipFixture.h"
#include "tests/platform/PixelProbe.h"

#include <cairo.h>

#include <cstdlib>

using namespace gdip_test;
namespace probe = platform::probe;

namespace {

// A 24 x 24 picture: a yellow disc on a transparent ground with a dark blue bar below it.
platform::MemoryStream Badge() {
    std::vector<std::uint32_t> px(24 * 24, 0);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const int dx = x - 12, dy = y - 10;
            if (dx * dx + dy * dy <= 64) px[y * 24 + x] = 0xFFF0D020;
            if (y >= 20 && x >= 4 && x < 20) px[y * 24 + x] = 0xFF203080;
        }
    return platform::MemoryStream(probe::png_file(24, 24, px));
}

} // namespace

TEST_F(GdipTest, TheControlsTogetherLookAsTheyShould) {
    // Panels: one per corner alone, all four, none; translucent blue to white with an outline.
    struct Corners {
        bool tl, tr, br, bl;
    };
    const Corners corners[] = {{true, false, false, false}, {false, true, false, false}, {false, false, true, false},
                               {false, false, false, true}, {true, true, true, true},    {false, false, false, false}};
    std::vector<TRyxGDIPPanel*> panels;
    for (int i = 0; i < 6; ++i) {
        auto& p = Make<TRyxGDIPPanel>();
        p.Left = 8 + 58 * i, p.Top = 8, p.Width = 52, p.Height = 44;
        p.TopColor = platform::rgb(40, 90, 200);
        p.BottomColor = platform::rgb(250, 250, 255);
        p.TopAlpha = 110, p.BottomAlpha = 210;
        p.RoundSize = 24;
        p.Border = true;
        p.RoundTopLeft = corners[i].tl, p.RoundTopRight = corners[i].tr;
        p.RoundBottomRight = corners[i].br, p.RoundBottomLeft = corners[i].bl;
        p.Caption = std::to_string(i + 1);
        p.Font = MakeFontRec("Arial", 10, 1, platform::rgb(20, 20, 60), 1);
        p.Init();
        panels.push_back(&p);
    }
    // A label with its picture and reflection, and one with a two-line caption, both hovered
    // in turn; the second stays under the mouse.
    platform::MemoryStream badge = Badge();
    auto& label = Make<TRyxGDIPLabel>();
    label.Left = 8, label.Top = 64, label.Width = 150, label.Height = 50;
    label.Picture = &badge;
    label.Reflection = true;
    label.Caption = "Reflected";
    label.VertAlign = 0;
    label.HoverColor = platform::rgb(200, 0, 0);
    label.HoverUnderline = true;
    label.Font = MakeFontRec("Arial", 10, 0, platform::rgb(0, 0, 0), 1);
    label.Init();
    auto& title = Make<TRyxGDIPLabel>();
    title.Left = 170, title.Top = 64, title.Width = 180, title.Height = 60;
    title.Caption = "Title line\r\nsecond line";
    title.HoverColor = platform::rgb(0, 120, 0);
    title.HoverUnderline = true;
    title.Font = MakeFontRec("Arial", 8, 0, platform::rgb(0, 0, 0), 1);
    title.Init();
    // A row of seven group buttons on a transparent panel, the fourth checked.
    auto& row = Make<TRyxGDIPPanel>();
    row.Left = 8, row.Top = 130, row.Width = 7 * 26 + 4, row.Height = 26;
    row.Init();
    std::vector<TRyxGDIPButton*> days;
    for (int d = 0; d < 7; ++d) {
        auto& b = Make<TRyxGDIPButton>(row.Control);
        b.Left = 2 + 26 * d, b.Top = 2, b.Width = 24, b.Height = 22;
        b.ButtonMode = TRyxGDIPButton::ModeGroup;
        b.Checked = d == 3;
        b.Caption = std::to_string(10 + d);
        b.TopColor = platform::rgb(250, 250, 250);
        b.BottomColor = platform::rgb(200, 210, 230);
        b.HotColor = platform::rgb(120, 170, 250);
        b.TopAlpha = b.BottomAlpha = 255;
        b.Border = true;
        b.RoundSize = 41;
        b.RoundTopLeft = b.RoundTopRight = b.RoundBottomRight = b.RoundBottomLeft = true;
        b.Font = MakeFontRec("Arial", 8, 1, platform::rgb(0, 0, 0), 1);
        b.Init();
        days.push_back(&b);
    }
    Process();
    Screen->mouse_move(label.Control->client_to_screen({60, 10}));
    Process();
    Screen->mouse_move(title.Control->client_to_screen({60, 10}));
    Process();

    const char* env = std::getenv("RYX_LOOK_PNG");
    const std::string path = env && *env ? env : ::testing::TempDir() + "gdip_look.png";
    const toolkit::HeadlessBackend::Window* window = Screen->window(Form->native_window());
    ASSERT_TRUE(window && window->pixels);
    EXPECT_EQ(cairo_surface_write_to_png(window->pixels, path.c_str()), CAIRO_STATUS_SUCCESS) << path;

    // Probes: a square corner is outlined at (0, 0), a rounded one shows the parent there.
    for (int i = 0; i < 6; ++i) {
        toolkit::Control* c = panels[std::size_t(i)]->Control;
        const std::uint32_t at = Pixel(c, 0, 0), parent = checker_at(c->left(), 8);
        if (corners[i].tl)
            EXPECT_EQ(at, parent) << i;
        else
            EXPECT_GT(probe::distance(at, parent), 20) << i;
        // Translucent: the checker shows through the middle of every panel.
        const std::uint32_t a = Pixel(c, 20, 12), b = Pixel(c, 24, 12); // neighbouring squares
        EXPECT_GT(probe::distance(a, b), 10) << i;
    }
    // The label left: its caption back in black; the title under the mouse: green.
    EXPECT_EQ(label.Control->font_color(), platform::rgb(0, 0, 0));
    EXPECT_EQ(title.Control->font_color(), platform::rgb(0, 120, 0));
    // The badge's disc and, below the picture, its faded reflection.
    EXPECT_LE(probe::distance(Pixel(label.Control, 12, 10), 0xFFF0D020), 2);
    EXPECT_GT(probe::distance(Pixel(label.Control, 12, 24), checker_at(20, 64 + 24)), 10);
    // The checked day is sunken: its top is the hot colour's end.
    const std::uint32_t checked_top = Pixel(days[3]->Control, 12, 2), plain_top = Pixel(days[2]->Control, 12, 2);
    EXPECT_LT(probe::distance(checked_top, 0xFF78AAFA), probe::distance(plain_top, 0xFF78AAFA));
    // Between the day cells the row panel lets the checker through.
    EXPECT_EQ(Pixel(row.Control, 1, 12), checker_at(9, 142));
}
