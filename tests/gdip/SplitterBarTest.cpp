/*
 * Checks the draggable bar beside a docked element by comparing its bounds, recorded GDI+ calls,
 * pixels and dragged sizes with figures worked out for a small parent area. Docked builds an
 * element with its bar, BarOf reaches the splitter behind it, Drag works the bar with simulated
 * mouse input, and PrintRecorded puts the drawing calls into Record. Record is shared within a
 * test, so it is cleared before a new print is examined. Loops that dock elements clear Elements
 * between cases, because a leftover element would take part of the area and shift the next bar.
 */
#include "tests/gdip/GdipFixture.h"

#include "gdip/ryxGDIPPanel.h"
#include "gdip/ryxWinGDIPSplitter.h"

#include <cmath>

namespace gdip_test {
namespace {

using platform::DrawOp;

// Drawing calls and pixels are compared as 0xAARRGGBB, so the byte order turns round: this colour
// is expected as 0xFFA6CAF0, kEdge as 0xFF204080 and kGrip as 0xFFFF0000.
constexpr std::uint32_t kCenter = 0x00F0CAA6; // 0x00BBGGRR
constexpr std::uint32_t kEdge = 0x00804020;
constexpr std::uint32_t kGrip = 0x000000FF;

// A docked element with nothing of its own: a plain panel.
class TBarElement : public TRyxWin {
public:
    using TRyxWin::TRyxWin;
    // The panel is stored in Control before the base Init runs, so the base finds a control
    // already there.
    void Init() override {
        Control = toolkit::new_panel(Parent);
        TRyxWin::Init();
    }
};

class SplitterBarTest : public GdipTest {
protected:
    void SetUp() override {
        GdipTest::SetUp();
        // The module is initialised after the base set-up and finalised before the base tear-down,
        // so the two nest.
        InitializeGDIPSplitterModule();
        Area = toolkit::new_panel(Host);
        Area->set_bounds(Rect::from_xywh(10, 10, 300, 200));
    }
    void TearDown() override {
        FinalizeGDIPSplitterModule();
        GdipTest::TearDown();
    }

    // An element docked on Area with a splitter bar beside it.
    TBarElement& Docked(std::uint8_t align, std::uint8_t style, std::int32_t size, std::int32_t min_prev = 0,
                        std::int32_t min_next = 0, std::uint32_t center = kCenter) {
        // The settings are complete before Init runs. Of the two sizes, Align 1 and 3 show the
        // width of 100, and 2 and 4 the height of 80. The returned reference is good only until
        // Elements is cleared.
        TBarElement& e = Make<TBarElement>(Area);
        e.Width = 100, e.Height = 80;
        e.Align = align;
        e.SplitterEnabled = true;
        e.SplitterStyle = style, e.SplitterSize = size;
        e.SplitterCenterColor = center, e.SplitterEdgeColor = kEdge, e.SplitterGripColor = kGrip;
        e.SplitterMinPrev = min_prev, e.SplitterMinNext = min_next;
        e.Init();
        Process();
        return e;
    }
    // The cast is unchecked, so it suits only elements whose Splitter really is a
    // TRyxGDIPSplitter, as Docked sets up. The element owns the splitter, so the reference ends
    // with it.
    static TRyxGDIPSplitter& BarOf(TBarElement& e) { return *static_cast<TRyxGDIPSplitter*>(e.Splitter.get()); }

    void Drag(toolkit::Control* bar, int dx, int dy, bool escape = false) {
        // The start is taken in screen coordinates before the press, because the bar itself may
        // move during the drag and its own coordinates would move with it.
        const Point from = bar->client_to_screen({bar->width() / 2, bar->height() / 2});
        Screen->mouse_move(from);
        Screen->mouse_down(from);
        Screen->mouse_move(from + Point{dx, dy});
        Process();
        // Escape comes while the button is still down. The release that follows must then not
        // apply the abandoned size.
        if (escape) Screen->key_press(toolkit::VK_ESCAPE);
        Screen->mouse_up(from + Point{dx, dy});
        Process();
    }

    toolkit::Control* Area = nullptr;
    platform::DrawRecord Record;
};

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
    // A size mismatch leaves this helper before the loop can index past the shorter list. It does
    // not stop the calling test, which goes on to its next check.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.005) << what << " [" << i << "]";
}

TEST_F(SplitterBarTest, SetUpDocksSizesAndPointsTheBar) {
    // Align 1 docks left, 2 top, 3 right and 4 bottom. At the far sides the bar lies before the
    // element: 300 - 100 - 5 = 195 across and 200 - 80 - 5 = 115 down.
    struct Case {
        std::uint8_t align;
        Rect bar; // in Area's client coordinates
        int cursor;
    } cases[] = {
        {1, Rect::from_xywh(100, 0, 5, 200), toolkit::IDC_SIZEWE},
        {3, Rect::from_xywh(195, 0, 5, 200), toolkit::IDC_SIZEWE},
        {2, Rect::from_xywh(0, 80, 300, 5), toolkit::IDC_SIZENS},
        {4, Rect::from_xywh(0, 115, 300, 5), toolkit::IDC_SIZENS},
    };
    for (const Case& c : cases) {
        TBarElement& e = Docked(c.align, 0, 5);
        TRyxGDIPSplitter& s = BarOf(e);
        ASSERT_NE(s.SplitterControl, nullptr) << int(c.align);
        EXPECT_EQ(s.SplitterControl->parent(), Area);
        EXPECT_EQ(s.SplitterControl->bounds(), c.bar) << int(c.align);
        EXPECT_EQ(s.SplitterControl->cursor(), c.cursor) << int(c.align);
        EXPECT_EQ(s.SplitterControl->sized_control(), e.Control) << int(c.align);
        // Style 0 draws a line and no dots, yet the count reads 5, so DotCount is not a record of
        // dots drawn.
        EXPECT_EQ(s.DotCount, 5);
        Elements.clear();
        // The bar went with its element.
        EXPECT_TRUE(Area->children().empty()) << int(c.align);
    }
}

TEST_F(SplitterBarTest, TheGripCases) {
    struct Case {
        const char* what;
        // Style 0 draws the line, 1 the dots and 2 both.
        std::uint8_t align, style;
        int length;               // of Area along the bar
        // The line is a quarter of the bar long and centred: on 200 it is 50 long and starts at
        // (200 - 50) / 2 = 75, ending at 125. Its width and its place across the bar are both
        // thickness / 2.2.
        std::vector<double> line; // empty: none
        double line_width;
        int dots;
        // A dot's diameter is half the thickness and it starts a fifth of the way across. On a 5 x
        // 200 bar that gives d = 2.5, x = 1 and y = 100 - 1.25 = 98.75.
        std::vector<double> middle_dot; // x, y, d, d
        // 1.5 * 2.5 = 3.75 on a bar 5 thick. The 50 units of grip have room for 13 such steps,
        // matching the 13 dots of style 1, while style 2 draws 11. With a single dot there is no
        // step to check, hence 0.
        double dot_step;
        // Dots alone take the grip colour. Over a line, which already has that colour, they take
        // the centre colour so that they stand out.
        std::uint32_t dot_color;
    } cases[] = {
        {"5 x 200, line", 1, 0, 200, {5 / 2.2, 75, 5 / 2.2, 125}, 5 / 2.2, 0, {}, 0, 0},
        {"5 x 200, dots", 1, 1, 200, {}, 0, 13, {1, 98.75, 2.5, 2.5}, 3.75, 0xFFFF0000},
        {"5 x 200, both", 1, 2, 200, {5 / 2.2, 75, 5 / 2.2, 125}, 5 / 2.2, 11, {1, 98.75, 2.5, 2.5}, 3.75, 0xFFA6CAF0},
        {"300 x 6, both",
         2,
         2,
         300,
         {112.5, 6 / 2.2, 187.5, 6 / 2.2},
         6 / 2.2,
         15,
         {148.5, 1.2, 3, 3},
         4.5,
         0xFFA6CAF0},
        {"5 x 40, both: the middle dot only",
         1,
         2,
         40,
         {5 / 2.2, 15, 5 / 2.2, 25},
         5 / 2.2,
         1,
         {1, 18.75, 2.5, 2.5},
         0,
         0xFFA6CAF0},
    };
    for (const Case& c : cases) {
        // The bar spans its parent, so its length is set through Area's height for a left bar and
        // through its width for a top one.
        if (c.align == 1)
            Area->set_bounds(Rect::from_xywh(10, 10, 300, c.length));
        else
            Area->set_bounds(Rect::from_xywh(10, 10, c.length, 200));
        TBarElement& e = Docked(c.align, c.style, c.align == 1 ? 5 : 6);
        toolkit::Control* bar = BarOf(e).SplitterControl;
        Record.clear();
        PrintRecorded(bar, Record);
        // The shading: edge, centre, edge across the bar.
        const auto fills = Record.find("GdipFillRectangle");
        ASSERT_EQ(fills.size(), 1u) << c.what << Record.dump();
        ExpectNear(fills[0]->args, {0, 0, double(bar->width()), double(bar->height())}, c.what);
        EXPECT_EQ(fills[0]->colors, (std::vector<std::uint32_t>{0xFF204080, 0xFFA6CAF0, 0xFF204080})) << c.what;
        const auto lines = Record.find("GdipDrawLine");
        ASSERT_EQ(lines.size(), c.line.empty() ? 0u : 1u) << c.what;
        if (!c.line.empty()) {
            ExpectNear(lines[0]->args, c.line, c.what);
            EXPECT_NEAR(lines[0]->width, c.line_width, 0.005) << c.what;
            EXPECT_EQ(lines[0]->start_cap, 2) << c.what; // round
            EXPECT_EQ(lines[0]->end_cap, 2) << c.what;
            EXPECT_EQ(lines[0]->color, 0xFFFF0000u) << c.what;
        }
        const auto dots = Record.find("GdipFillEllipse");
        ASSERT_EQ(int(dots.size()), c.dots) << c.what;
        if (c.dots) {
            ExpectNear(dots[0]->args, c.middle_dot, c.what);
            EXPECT_EQ(dots[0]->color, c.dot_color) << c.what;
        }
        // The dots are a middle one plus pairs, so the count is odd and more than one means that
        // dots[2] exists.
        if (c.dots > 1) {
            // Then pairs k = 1, 2, ...: before and after the middle one, 1.5 diameters apart.
            const bool vertical = c.align == 1;
            const double before = dots[1]->args[vertical ? 1 : 0], after = dots[2]->args[vertical ? 1 : 0];
            const double middle = c.middle_dot[vertical ? 1 : 0];
            EXPECT_NEAR(middle - before, c.dot_step, 0.005) << c.what;
            EXPECT_NEAR(after - middle, c.dot_step, 0.005) << c.what;
            // The last dot drawn is the far one of the last pair: with 13 dots it lies 3.75 * 12 /
            // 2 = 22.5 past the middle.
            EXPECT_NEAR(dots.back()->args[vertical ? 1 : 0] - middle, c.dot_step * (c.dots - 1) / 2, 0.01) << c.what;
        }
        Elements.clear();
    }
}

TEST_F(SplitterBarTest, ShadedAcrossTheBarAndFlatWhenTheColoursMatch) {
    Area->set_bounds(Rect::from_xywh(10, 10, 300, 200));
    // Nine pixels across give a true middle column, 4, with 0 and 8 as the outer ones.
    TBarElement& shaded = Docked(1, 3, 9); // style 3: no grip
    toolkit::Control* bar = BarOf(shaded).SplitterControl;
    Process();
    const std::uint32_t edge = Pixel(bar, 0, 100), middle = Pixel(bar, 4, 100);
    // The largest difference in one colour channel, alpha left out. Edge and centre colours are
    // 138 apart by this measure (green, 0xCA - 0x40), so even the loosest limit below, 0x40, still
    // tells them apart.
    auto distance = [](std::uint32_t a, std::uint32_t b) {
        int d = 0;
        for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return d;
    };
    EXPECT_LE(distance(middle, 0xFFA6CAF0u), 0x14) << std::hex << middle;
    EXPECT_LE(distance(edge, 0xFF204080u), 0x24) << std::hex << edge;
    EXPECT_LE(distance(Pixel(bar, 8, 100), 0xFF204080u), 0x40); // towards the edge colour on both sides
    EXPECT_EQ(Pixel(bar, 4, 10), middle);                       // the same all along the bar
    Elements.clear();

    // With the centre colour equal to the edge colour the shading has nothing to blend, so the
    // columns must match exactly, without a tolerance.
    TBarElement& flat = Docked(1, 3, 9, 0, 0, kEdge);
    bar = BarOf(flat).SplitterControl;
    Process();
    for (int x = 0; x < 9; ++x) EXPECT_EQ(Pixel(bar, x, 100), 0xFF204080u) << x;
    Record.clear();
    PrintRecorded(bar, Record);
    EXPECT_EQ(Record.count("GdipDrawLine") + Record.count("GdipFillEllipse"), 0u);
}

TEST_F(SplitterBarTest, DraggingStopsAtEachLimitAndEscapePutsTheSizeBack) {
    // Area 300 wide: the element 100, the bar 6; min_prev 40, min_next 50.
    struct Case {
        const char* what;
        std::uint8_t align;
        // Movement is in screen direction, not growth: for an element docked right or bottom, a
        // negative value makes it larger, so -20 turns 100 into 120.
        int by;
        bool escape;
        // The far limit is the parent's size less the bar and min_next: 300 - 6 - 50 = 244 across,
        // 200 - 6 - 50 = 144 down. The near limit is min_prev, 40.
        int expected;
    } cases[] = {
        {"left, right by 30", 1, 30, false, 130},
        {"left, far right: min_next stays", 1, 500, false, 300 - 6 - 50},
        {"left, far left: min_prev", 1, -500, false, 40},
        {"left, Escape", 1, 60, true, 100},
        {"right, left by 20", 3, -20, false, 120},
        {"top, far down: min_next stays", 2, 500, false, 200 - 6 - 50},
        {"bottom, far down: min_prev", 4, 500, false, 40},
        {"bottom, Escape", 4, -30, true, 80},
    };
    for (const Case& c : cases) {
        TBarElement& e = Docked(c.align, 2, 6, 40, 50);
        toolkit::Control* bar = BarOf(e).SplitterControl;
        const bool across = c.align == 1 || c.align == 3;
        Drag(bar, across ? c.by : 0, across ? 0 : c.by, c.escape);
        EXPECT_EQ(across ? e.Control->width() : e.Control->height(), c.expected) << c.what;
        // The mouse capture must be gone after a cancelled drag as well as a finished one.
        EXPECT_EQ(toolkit::get_capture(), toolkit::kNoWindow) << c.what;
        Elements.clear();
    }
}

TEST_F(SplitterBarTest, AResizeRepaintsTheBar) {
    TBarElement& e = Docked(1, 2, 5);
    toolkit::Control* bar = BarOf(e).SplitterControl;
    // Pending paints are worked off first, so that any update area found later comes from the
    // resize.
    Process();
    ASSERT_TRUE(bar->update_rect().is_empty());
    Area->set_size(300, 120); // the bar follows the parent's height
    EXPECT_EQ(bar->height(), 120);
    // Read before messages are processed again, as a paint would empty it. The whole bar must be
    // marked because the centred grip moves: its line goes from 75..125 to 45..75, and shrinking
    // uncovers nothing that would repaint it.
    EXPECT_EQ(bar->update_rect(), bar->client_rect());
    Record.clear();
    PrintRecorded(bar, Record);
    ASSERT_EQ(Record.count("GdipDrawLine"), 1u);
    EXPECT_NEAR(Record.find("GdipDrawLine")[0]->args[1], 45, 0.005); // (120 - 30) / 2
}

TEST_F(SplitterBarTest, BadSettingsPaintNothingWrongAndNeverCrash) {
    // Sizes of 0 or less keep the toolkit's own thickness, so there is still a bar to drag.
    for (std::int32_t size : {0, -7, std::numeric_limits<std::int32_t>::min()}) {
        TBarElement& e = Docked(1, 2, size, 10, 10);
        toolkit::Control* bar = BarOf(e).SplitterControl;
        EXPECT_EQ(bar->width(), 4) << size;
        Record.clear();
        PrintRecorded(bar, Record);
        EXPECT_EQ(Record.count("GdipFillRectangle"), 1u) << size;
        // The fallback bar must also work: dragging by 20 takes the element from 100 to 120, well
        // clear of both minimums of 10.
        Drag(bar, 20, 0);
        EXPECT_EQ(e.Control->width(), 120) << size;
        Elements.clear();
    }
    // An Align outside 1 to 4 leaves the bar as the toolkit made it and draws nothing on it.
    for (std::uint8_t align : {0, 5, 6, 255}) {
        // This splitter stands alone on Area, without an element, and ends with the loop pass.
        // Align is set before Setup, which is where an unusable value has to be passed over,
        // together with the size of 8.
        TRyxGDIPSplitter s(Area);
        s.Align = align;
        s.SplitterStyle = 2;
        s.SplitterSize = 8;
        s.Setup();
        ASSERT_NE(s.SplitterControl, nullptr);
        EXPECT_EQ(s.SplitterControl->align(), toolkit::Align::None) << int(align);
        EXPECT_EQ(s.SplitterControl->width(), 4) << int(align);
        Record.clear();
        PrintRecorded(s.SplitterControl, Record);
        EXPECT_EQ(Record.count("GdipFillRectangle") + Record.count("GdipDrawLine") + Record.count("GdipFillEllipse"),
                  0u)
            << int(align) << Record.dump();
    }
    // Unknown grip styles draw the shading only; a bar with no room draws nothing visible.
    for (std::uint8_t style : {3, 200}) {
        TBarElement& e = Docked(2, style, 3);
        Record.clear();
        PrintRecorded(BarOf(e).SplitterControl, Record);
        EXPECT_EQ(Record.count("GdipFillRectangle"), 1u);
        EXPECT_EQ(Record.count("GdipDrawLine") + Record.count("GdipFillEllipse"), 0u);
        Elements.clear();
    }
    // Area is emptied before docking, so the bar has no length from the start.
    Area->set_bounds(Rect::from_xywh(10, 10, 0, 0));
    TBarElement& empty = Docked(1, 2, 5);
    Record.clear();
    PrintRecorded(BarOf(empty).SplitterControl, Record);
    // The count may fall below zero here, but that must not turn into a long run of dots: at most
    // the middle one is drawn.
    EXPECT_LT(BarOf(empty).DotCount, 0);
    EXPECT_LE(Record.count("GdipFillEllipse"), 1u);
}

TEST_F(SplitterBarTest, TheParentEndingFirstLeavesTheElementAndItsBarSafe) {
    TBarElement& e = Docked(1, 1, 5);
    TRyxGDIPSplitter& s = BarOf(e);
    Area->destroy();
    Process();
    // The splitter object still lives, held by the element, but must have dropped its pointer to
    // the bar that ended with Area.
    EXPECT_EQ(s.SplitterControl, nullptr);
    Elements.clear(); // the element and its splitter end without touching the ended windows
}

} // namespace
} // namespace gdip_test
