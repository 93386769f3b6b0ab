// The drawing helpers every GDI+ drawn element shares: colours, corners, the rounded path, the
// picture and the parent's background.

#include "gdip/ryxGDIPPanel.h"

#include "GdipFixture.h"
#include "tests/platform/GdipOwners.h"
#include "tests/platform/PixelProbe.h"

using namespace Gdiplus;
using namespace gdip_test;
namespace probe = platform::probe;

TEST(ToARGB, SwapsRedAndBlueAndTakesTheAlpha) {
    struct Case {
        std::uint32_t color;
        std::uint8_t alpha;
        ARGB want;
    };
    const Case cases[] = {
        {0x00F0CAA6, 255, 0xFFA6CAF0}, // bytes from the top: 255, 166, 202, 240
        {0x00F0CAA6, 0, 0x00A6CAF0},   // alpha 0: fully transparent, whatever the colour
        {0xFF0000FF, 128, 0x80FF0000}, // the top byte is ignored, a system code is not resolved
        {0x8000000F, 255, 0xFF0F0000},
    };
    for (const Case& c : cases) EXPECT_EQ(ToARGB(c.color, c.alpha), c.want) << std::hex << c.color;
}

TEST(ShiftColor, ShadesEachChannelClampedAndResolvesSystemColours) {
    struct Case {
        std::uint32_t color;
        std::uint8_t delta;
        bool lighten;
        std::uint32_t want;
    };
    const std::uint32_t face = platform::sys_color(15);
    auto down = [](std::uint32_t c, int d) {
        auto ch = [d](std::uint32_t v) { return std::uint32_t(std::max(0, int(v & 0xFF) - d)); };
        return ch(c) | ch(c >> 8) << 8 | ch(c >> 16) << 16;
    };
    const Case cases[] = {
        {platform::rgb(255, 255, 255), 48, false, platform::rgb(207, 207, 207)},
        {platform::rgb(48, 32, 16), 48, false, 0},
        {platform::rgb(166, 202, 240), 80, true, platform::rgb(246, 255, 255)},
        {0x8000000F, 48, false, down(face, 48)},
        {0xFF00000A, 0, true, platform::sys_color(10)}, // any top-bit value is a system colour code
    };
    for (const Case& c : cases) EXPECT_EQ(ShiftColor(c.color, c.delta, c.lighten), c.want) << std::hex << c.color;
}

TEST(MakeCornerSizes, RaisesTheRoundingAndHalvesItForFlaggedCorners) {
    struct Case {
        std::int32_t round;
        bool tl, tr, br, bl;
        std::int32_t raised;
        TCornerSizes want;
    };
    const Case cases[] = {
        {0, true, true, true, true, 2, {1, 1, 1, 1}},       {1, true, true, true, true, 2, {1, 1, 1, 1}},
        {15, true, true, true, true, 15, {7, 7, 7, 7}},     {15, false, false, false, false, 15, {1, 1, 1, 1}},
        {41, true, false, true, false, 41, {20, 1, 20, 1}}, {-7, true, true, true, true, 2, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::int32_t round = c.round;
        EXPECT_EQ(MakeCornerSizes(round, c.tl, c.tr, c.br, c.bl), c.want) << c.round;
        EXPECT_EQ(round, c.raised);
    }
}

namespace {
// The figure of RoundRectPath as the drawing record describes a filled path.
std::string PathShape(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const TCornerSizes& c) {
    auto dc = platform::DC::create_memory(64, 64);
    platform::DrawRecord record;
    dc->set_record(&record);
    TGdipPtr<GpGraphics> g;
    GdipCreateFromHDC(dc.get(), into(g));
    TGdipPtr<GpSolidFill> brush;
    GdipCreateSolidFill(0xFF000000, into(brush));
    const TGdipPtr<GpPath> path(RoundRectPath(x, y, w, h, c));
    GdipFillPath(g.get(), brush.get(), path.get());
    auto ops = record.find("GdipFillPath");
    return ops.empty() ? "" : ops[0]->shape;
}
} // namespace

TEST(RoundRectPath, FourArcsWhoseOutlineRunsAlongTheLastPixelRowAndColumn) {
    EXPECT_EQ(PathShape(0, 0, 30, 20, {7, 7, 7, 7}),
              "arc 0 0 7 7 180 90; arc 22 0 7 7 270 90; arc 22 12 7 7 0 90; arc 0 12 7 7 90 90; close");
    EXPECT_EQ(PathShape(3, 4, 10, 10, {1, 2, 3, 4}),
              "arc 3 4 1 1 180 90; arc 10 4 2 2 270 90; arc 9 10 3 3 0 90; arc 3 9 4 4 90 90; close");
    // A day cell of 22 x 21 with rounding 41: the boxes are wider than the cell and the path is
    // kept as it comes.
    EXPECT_EQ(PathShape(0, 0, 22, 21, {20, 20, 20, 20}),
              "arc 0 0 20 20 180 90; arc 1 0 20 20 270 90; arc 1 0 20 20 0 90; arc 0 0 20 20 90 90; close");
}

class DrawPictureTest : public GdipTest {
protected:
    // A 4 x 2 picture: red, green, blue, white on the top row, half-transparent black below.
    platform::MemoryStream Stream{probe::png_file(
        4, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0x80000000, 0x80000000, 0x80000000, 0x80000000})};
};

// A panel whose paint is only a picture at (2, 3).
class PictureOnly : public TRyxWin {
public:
    using TRyxWin::TRyxWin;
    platform::MemoryStream* Picture = nullptr;
    TPictureDrawing How;
    void Init() override {
        Control = toolkit::new_panel(Parent);
        TRyxWin::Init();
        Control->on_paint = [this](toolkit::Control&, platform::DC& dc) {
            dc.fill_rect(Control->client_rect(), platform::Brush::solid(0xFFFFFF));
            DrawPicture(this, Picture, 2, 3, Control->enabled(), How);
        };
    }
};

TEST_F(DrawPictureTest, EnabledAtItsNaturalSizeDisabledInGreyWithAlphaKept) {
    auto& on = Make<PictureOnly>();
    on.Picture = &Stream;
    on.Width = 10, on.Height = 10;
    on.Init();
    auto& off = Make<PictureOnly>();
    off.Picture = &Stream;
    off.Left = 20, off.Width = 10, off.Height = 10, off.Enabled = false;
    off.Init();
    Process();
    const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    const int grey[] = {77, 150, 28, 255}; // 0.30, 0.59, 0.11 of 255
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(probe::distance(Pixel(on.Control, 2 + i, 3), colours[i]), 1) << i;
        const std::uint32_t g = Pixel(off.Control, 2 + i, 3);
        EXPECT_LE(std::abs(probe::red(g) - grey[i]), 1) << i;
        EXPECT_EQ(probe::red(g), probe::green(g));
        EXPECT_EQ(probe::green(g), probe::blue(g));
    }
    // The half-transparent row stays half-transparent over the white ground in both looks.
    EXPECT_LE(probe::distance(Pixel(on.Control, 2, 4), 0xFF7F7F7F), 2);
    EXPECT_LE(probe::distance(Pixel(off.Control, 2, 4), 0xFF7F7F7F), 2);
    // Nothing outside the picture's 4 x 2.
    EXPECT_EQ(Pixel(on.Control, 6, 3), 0xFFFFFFFF);
    EXPECT_EQ(Pixel(on.Control, 2, 5), 0xFFFFFFFF);
}

TEST_F(DrawPictureTest, TellsTheSizeAndPutsTheGreyCopyWhereAsked) {
    auto& e = Make<PictureOnly>();
    e.Picture = &Stream;
    e.Width = 20, e.Height = 20, e.Enabled = false;
    int learned_w = 0, learned_h = 0;
    e.How.Learned = [&](int w, int h) { learned_w = w, learned_h = h; };
    e.How.GreyPosition = [] { return Point{10, 12}; };
    e.Init();
    platform::DrawRecord record;
    PrintRecorded(e.Control, record);
    EXPECT_EQ(learned_w, 4);
    EXPECT_EQ(learned_h, 2);
    auto ops = record.find("GdipDrawImageRectRectI");
    ASSERT_EQ(ops.size(), 1u) << record.dump();
    EXPECT_EQ(ops[0]->args, (std::vector<double>{10, 12, 4, 2, 0, 0, 4, 2}));
    EXPECT_EQ(ops[0]->flags, 1u) << "drawn through the colour matrix";
}

TEST_F(DrawPictureTest, BytesThatDoNotDecodeDrawNothingAndTellZero) {
    platform::MemoryStream junk(std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    platform::MemoryStream empty;
    for (platform::MemoryStream* s : {&junk, &empty}) {
        auto& e = Make<PictureOnly>();
        e.Picture = s;
        e.Width = 10, e.Height = 10;
        int learned = -1;
        e.How.Learned = [&](int w, int) { learned = w; };
        e.Init();
        platform::DrawRecord record;
        PrintRecorded(e.Control, record);
        EXPECT_EQ(learned, 0);
        EXPECT_EQ(record.count("GdipDrawImageRectI") + record.count("GdipDrawImageRectRectI"), 0u);
    }
    // The same with no stream at all, and with no control.
    PictureOnly none(Host);
    DrawPicture(&none, &Stream, 0, 0, true);
    DrawPicture(nullptr, &Stream, 0, 0, true);
}

TEST_F(GdipTest, ParentBackgroundLandsUnderTheControlAtItsOffset) {
    toolkit::Control* c = toolkit::new_panel(Host);
    c->set_bounds(Rect::from_xywh(13, 7, 30, 20));
    c->on_paint = [](toolkit::Control& self, platform::DC& dc) {
        dc.fill_rect(self.client_rect(), platform::Brush::solid(0x0000FF));
        PaintParentBackground(&self);
    };
    Process();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(Pixel(c, x, y), checker_at(13 + x, 7 + y)) << x << "," << y;
    // A control without a parent or canvas is left alone.
    PaintParentBackground(nullptr);
    PaintParentBackground(Form);
}
