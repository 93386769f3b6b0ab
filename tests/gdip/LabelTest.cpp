// The GDI+ label: where its caption goes, the bold title line, hovering, the picture with its
// reflection, the disabled look and its click.

#include "gdip/ryxGDIPLabel.h"

#include "GdipFixture.h"
#include "tests/platform/PixelProbe.h"

using namespace gdip_test;
namespace probe = platform::probe;

class LabelTest : public GdipTest {
protected:
    TRyxGDIPLabel& MakeLabel(int x, int y, int w, int h, const std::string& caption) {
        auto& l = Make<TRyxGDIPLabel>();
        l.Left = x, l.Top = y, l.Width = w, l.Height = h;
        l.Caption = caption;
        l.Font = MakeFontRec("Arial", 10, 0, platform::rgb(0, 0, 0), 1);
        return l;
    }
    // The width of a text in the label's font.
    static int TextWidth(TRyxGDIPLabel& l, const std::string& text) {
        auto dc = platform::DC::create_memory(1, 1);
        dc->select_font(platform::Font(l.Control->font()));
        return dc->text_extent(text).cx;
    }
    std::vector<const platform::DrawOp*> Texts(TRyxGDIPLabel& l, platform::DrawRecord& record) {
        PrintRecorded(l.Control, record);
        return record.find("TextOut");
    }
    // A w x h picture, its top half red and its bottom half blue.
    static platform::MemoryStream RedOverBlue(int w, int h) {
        std::vector<std::uint32_t> px(std::size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[std::size_t(y) * w + x] = y < h / 2 ? 0xFFFF0000 : 0xFF0000FF;
        return platform::MemoryStream(probe::png_file(w, h, px));
    }
};

TEST_F(LabelTest, CaptionRectangleStartsFiveRightOfThePicture) {
    platform::MemoryStream picture = RedOverBlue(32, 16);
    auto& plain = MakeLabel(10, 10, 120, 30, "Mon");
    plain.HorzAlign = 1, plain.VertAlign = 1;
    plain.Init();
    auto& pictured = MakeLabel(10, 50, 120, 30, "Mon");
    pictured.Picture = &picture;
    pictured.Init();
    EXPECT_EQ(plain.TextRect, (Rect{5, 0, 120, 30}));
    EXPECT_EQ(pictured.TextRect, (Rect{37, 0, 120, 30}));
    EXPECT_EQ(pictured.PicturePos, (Point{0, 0}));
    EXPECT_EQ(pictured.PictureWidth, 32);

    platform::DrawRecord record;
    auto texts = Texts(plain, record);
    ASSERT_EQ(texts.size(), 1u) << record.dump();
    const int w = TextWidth(plain, "Mon");
    EXPECT_EQ(texts[0]->args[0], (5 + 120 - w) / 2) << "centred between x = 5 and the right edge";
    platform::DrawRecord record2;
    auto texts2 = Texts(pictured, record2);
    ASSERT_EQ(texts2.size(), 1u);
    EXPECT_EQ(texts2[0]->args[0], 37) << "left-aligned from x = 37";
    // The picture is drawn after (over) the caption, at (0, 0).
    auto images = record2.find("GdipDrawImageRectI");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->args[0], 0);
    EXPECT_EQ(images[0]->args[1], 0);
    EXPECT_GT(images[0] - record2.ops().data(), texts2[0] - record2.ops().data());
}

TEST_F(LabelTest, SeveralLinesGiveABoldTitleAndRegularLinesSizePlus15Below) {
    auto& l = MakeLabel(10, 10, 200, 80, "Mmmm\r\nMmmm\r\nx");
    l.HorzAlign = 2, l.VertAlign = 2; // ignored for several lines
    l.Init();
    platform::DrawRecord record;
    auto texts = Texts(l, record);
    ASSERT_EQ(texts.size(), 3u) << record.dump();
    EXPECT_EQ(texts[0]->text, "Mmmm");
    EXPECT_EQ((Point{int(texts[0]->args[0]), int(texts[0]->args[1])}), (Point{5, 0}));
    EXPECT_EQ(texts[1]->text, "Mmmm");
    EXPECT_EQ((Point{int(texts[1]->args[0]), int(texts[1]->args[1])}), (Point{5, 25})) << "10 points + 15";
    EXPECT_EQ(texts[2]->args[0], 5);
    Process();
    // The same word is wider and inkier in the title than below it.
    auto ink = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 200; ++x) n += probe::distance(Pixel(l.Control, x, y), checker_at(10 + x, 10 + y)) > 60;
        return n;
    };
    EXPECT_GT(ink(0, 18), ink(25, 43) * 11 / 10);
    // One line: the alignments hold, nothing is bold.
    auto& one = MakeLabel(10, 100, 200, 40, "Mmmm");
    one.HorzAlign = 2, one.VertAlign = 2;
    one.Init();
    platform::DrawRecord r1;
    auto t1 = Texts(one, r1);
    ASSERT_EQ(t1.size(), 1u);
    EXPECT_EQ(t1[0]->args[0], 200 - TextWidth(one, "Mmmm"));
    EXPECT_GT(t1[0]->args[1], 10);
}

TEST_F(LabelTest, HoverColourAndUnderlineComeAndTheInitColourReturns) {
    auto& off = MakeLabel(10, 10, 100, 24, "Tue");
    off.HoverUnderline = true; // without a hover colour: nothing happens
    off.Init();
    auto& on = MakeLabel(10, 40, 100, 24, "Wed");
    on.HoverColor = platform::rgb(200, 0, 0);
    on.HoverUnderline = true;
    on.Init();
    Process();
    const platform::ColorRef initial = on.Control->font_color();
    for (TRyxGDIPLabel* l : {&off, &on}) {
        Screen->mouse_move(l->Control->client_to_screen({30, 10}));
        Process();
    }
    EXPECT_EQ(off.Control->font_color(), platform::rgb(0, 0, 0));
    EXPECT_FALSE(off.Control->font().underline);
    // Over "on" now: its colour and underline; the caption draws in them.
    EXPECT_EQ(on.Control->font_color(), platform::rgb(200, 0, 0));
    EXPECT_TRUE(on.Control->font().underline);
    platform::DrawRecord record;
    auto texts = Texts(on, record);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->color, 0xFFC80000u);
    // Somebody changes the colour meanwhile; leaving restores the one the font had at Init.
    on.Control->set_font_color(platform::rgb(0, 200, 0));
    Screen->mouse_move({390, 290});
    Process();
    EXPECT_EQ(on.Control->font_color(), initial);
    EXPECT_FALSE(on.Control->font().underline);
}

TEST_F(LabelTest, ReflectionIsAFlippedSquashedThirdOpacityCopyBelowThePicture) {
    platform::MemoryStream picture = RedOverBlue(40, 20);
    auto& l = MakeLabel(20, 20, 120, 40, "");
    l.Picture = &picture;
    l.Reflection = true;
    l.Init();
    platform::DrawRecord record;
    PrintRecorded(l.Control, record);
    auto plain = record.find("GdipDrawImageRectI");
    auto mirrored = record.find("GdipDrawImageRectRectI");
    ASSERT_EQ(plain.size(), 1u) << record.dump();
    ASSERT_EQ(mirrored.size(), 1u) << record.dump();
    EXPECT_EQ(plain[0]->args, (std::vector<double>{0, 0, 40, 20, 0, 0, 40, 20}));
    // Destination (x, y + 2h, w, h) under a vertical scale of 0.47: on the device 40 x 9.4 at
    // y = 18.8.
    EXPECT_EQ(mirrored[0]->args, (std::vector<double>{0, 40, 40, 20, 0, 0, 40, 20}));
    EXPECT_EQ(mirrored[0]->flags, 1u);
    const auto& t = mirrored[0]->transform;
    EXPECT_DOUBLE_EQ(t[0], 1.0);
    EXPECT_NEAR(t[3], 0.47, 1e-6);
    EXPECT_NEAR(t[3] * 40, 18.8, 1e-4);
    EXPECT_NEAR(t[3] * 20, 9.4, 1e-4);

    Process();
    // Upside down: its top shows the blue half, its bottom the red one, each at 30 % over the
    // parent's checker.
    auto blend = [](std::uint32_t over, std::uint32_t under) {
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): channels are never negative
        auto ch = [&](int s) { return int(0.3 * ((over >> s) & 0xFF) + 0.7 * ((under >> s) & 0xFF) + 0.5); };
        return 0xFF000000u | std::uint32_t(ch(16)) << 16 | std::uint32_t(ch(8)) << 8 | std::uint32_t(ch(0));
    };
    for (int x : {5, 21, 34}) {
        EXPECT_LE(probe::distance(Pixel(l.Control, x, 21), blend(0xFF0000FF, checker_at(20 + x, 20 + 21))), 8) << x;
        EXPECT_LE(probe::distance(Pixel(l.Control, x, 26), blend(0xFFFF0000, checker_at(20 + x, 20 + 26))), 8) << x;
        EXPECT_EQ(Pixel(l.Control, x, 30), checker_at(20 + x, 20 + 30)) << "nothing below 28.2";
    }
}

TEST_F(LabelTest, DisabledLabelIsGreyWithoutReflection) {
    platform::MemoryStream picture = RedOverBlue(10, 10);
    auto& l = MakeLabel(10, 10, 100, 80, "Thu\r\nnext");
    l.Picture = &picture;
    l.Reflection = true;
    l.Enabled = false;
    l.Init();
    platform::DrawRecord record;
    auto texts = Texts(l, record);
    ASSERT_EQ(texts.size(), 2u);
    for (auto* t : texts) EXPECT_EQ(t->color, platform::argb_of(0x80000011)) << t->text;
    EXPECT_EQ(record.count("GdipDrawImageRectI"), 0u);
    auto grey = record.find("GdipDrawImageRectRectI");
    ASSERT_EQ(grey.size(), 1u) << "the greyscale picture only";
    EXPECT_EQ(grey[0]->args[1], 0);
    EXPECT_DOUBLE_EQ(grey[0]->transform[3], 1.0);
}

TEST_F(LabelTest, EachClickFiresOnClickOnceWithAnEmptyValue) {
    auto& l = MakeLabel(10, 10, 60, 20, "Fri");
    Recorder clicks;
    l.OnClick = clicks.Link();
    l.Init();
    Process();
    Click(l.Control, 10, 10);
    Screen->advance_clock(1000);
    Click(l.Control, 10, 10);
    Click(l.Control, 10, 10); // a quick second click is a double click, and a click too
    ASSERT_EQ(clicks.Got.size(), 3u);
    for (const TData& d : clicks.Got) EXPECT_EQ(d.DataType, dtNull);
    // A press here and a release elsewhere is no click.
    Screen->mouse_down(l.Control->client_to_screen({5, 5}));
    Screen->mouse_up({390, 290});
    Process();
    EXPECT_EQ(clicks.Got.size(), 3u);
}

TEST_F(LabelTest, BadInputDrawsOn) {
    platform::MemoryStream junk(std::vector<std::uint8_t>(64, 0x42));
    auto& l = MakeLabel(10, 10, 0, -3, std::string(100000, 'y') + "\r\n" + std::string(3000, '\n'));
    l.Picture = &junk;
    l.Reflection = true;
    l.Init();
    EXPECT_EQ(l.PictureWidth, 0);
    Process();
    auto& big = MakeLabel(10, 60, 200, 40, std::string(100000, 'z'));
    big.Init();
    Process();
    platform::DrawRecord record;
    auto texts = Texts(big, record);
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_TRUE(TRyxGDIPLabel::SplitLines("").empty());
    EXPECT_EQ(TRyxGDIPLabel::SplitLines("a\r\nb\rc\nd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(TRyxGDIPLabel::SplitLines("\r\n\r\nx"), (std::vector<std::string>{"", "", "x"}));
}
