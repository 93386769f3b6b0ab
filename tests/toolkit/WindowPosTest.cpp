#include "ToolkitFixture.h"

namespace toolkit_test {
namespace {

class WindowPosTest : public ToolkitTest {};

TEST_F(WindowPosTest, SizableCaptionedFormOf740x629HasA724x590ClientArea) {
    Form* f = make_form(740, 629);
    EXPECT_EQ(f->client_size(), (Size{724, 590}));
    EXPECT_EQ(f->client_to_screen({0, 0}), (Point{108, 131}));
    const auto* w = screen->window(f->native_window());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->desc.client, Rect::from_xywh(108, 131, 724, 590));
    EXPECT_EQ(w->desc.outer, Rect::from_xywh(100, 100, 740, 629));
}

TEST_F(WindowPosTest, FrameMetricsFollowTheStyleBits) {
    struct Case {
        std::uint32_t style, ex;
        bool top;
        Rect insets;
    } cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, true, {8, 31, 8, 8}},
        {0x00C20000, 0, true, {3, 26, 3, 3}},                // caption and minimise box
        {0x00C00000, WS_EX_TOOLWINDOW, true, {3, 26, 3, 3}}, // a tool window's small caption is as high
        {0x00C40000, WS_EX_TOOLWINDOW, true, {8, 31, 8, 8}}, // sizable tool window
        {0x00040000, WS_EX_TOOLWINDOW, true, {8, 8, 8, 8}},  // sizing frame without caption
        {0x00040000, WS_EX_CLIENTEDGE, true, {10, 10, 10, 10}},
        {0, WS_EX_DLGMODALFRAME, true, {3, 3, 3, 3}}, // dialog frame without caption
        {0, 0, true, {0, 0, 0, 0}},                   // borderless form
        {WS_POPUP, 0, true, {0, 0, 0, 0}},
        {WS_CHILD | WS_BORDER, 0, false, {1, 1, 1, 1}},
        {WS_CHILD, WS_EX_CLIENTEDGE, false, {2, 2, 2, 2}},
        {WS_CHILD, WS_EX_STATICEDGE, false, {1, 1, 1, 1}},
        {WS_POPUP, WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE, true, {5, 5, 5, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nonclient_metrics(c.style, c.ex, c.top), c.insets) << std::hex << c.style << " " << c.ex;
}

TEST_F(WindowPosTest, WindowPosChangingCanVetoOrChangeAResize) {
    Form* f = make_form();
    Control* p = make_panel(f, {10, 10, 110, 60});
    int mode = 0; // 1: cancel the width change, 2: halve the height change
    p->set_message_handler([&](Message& m, LRESULT&) {
        if (m.msg == WM_WINDOWPOSCHANGING) {
            auto* wp = reinterpret_cast<WindowPos*>(m.lparam);
            if (mode == 1) wp->cx = p->width();
            if (mode == 2) wp->cy = p->height() + (wp->cy - p->height()) / 2;
        }
        return false;
    });
    MessageLog sizes{{WM_SIZE}};
    mode = 1;
    p->set_size(300, 50);
    EXPECT_EQ(p->bounds(), (Rect{10, 10, 110, 60})); // nothing changed: no WM_SIZE either
    mode = 2;
    p->set_size(100, 90);
    EXPECT_EQ(p->bounds(), (Rect{10, 10, 110, 80}));
    mode = 0;
    p->set_size(40, 40);
    EXPECT_EQ(p->bounds(), (Rect{10, 10, 50, 50}));
    p->set_message_handler(nullptr);
}

TEST_F(WindowPosTest, SizeLimitsBoundEveryResize) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 100, 100});
    p->set_min_width(50);
    p->set_max_height(70);
    p->set_size(20, 200);
    EXPECT_EQ(p->width(), 50);
    EXPECT_EQ(p->height(), 70);
    p->set_min_width(0); // 0 is no limit
    p->set_size(20, 20);
    EXPECT_EQ(p->width(), 20);
}

// The limits are applied after the window's own WM_WINDOWPOSCHANGING handler, so they bind what
// the handler asks for too; a WM_GETMINMAXINFO handler can tighten them.
TEST_F(WindowPosTest, SizeLimitsBindWhatAWindowPosChangingHandlerAsksFor) {
    struct Case {
        const char* what;
        int handler_extra; // added to the requested width by the WM_WINDOWPOSCHANGING handler
        int max_width;     // the control's own limit
        int answered_max;  // what a WM_GETMINMAXINFO handler answers (0: leaves it)
        int expected;
    } cases[] = {
        {"no limit", 50, 0, 0, 170},
        {"handler's growth held to the limit", 50, 150, 0, 150},
        {"request within, handler's growth beyond", 20, 130, 0, 130},
        {"limit answered to WM_GETMINMAXINFO", 0, 0, 110, 110},
        {"handler shrinks below the limit", -30, 150, 0, 90},
    };
    Form* f = make_form();
    for (const auto& c : cases) {
        Control* p = make_panel(f, {0, 0, 100, 40});
        p->set_max_width(c.max_width);
        p->set_message_handler([&c](Message& m, LRESULT&) {
            if (m.msg == WM_WINDOWPOSCHANGING) reinterpret_cast<WindowPos*>(m.lparam)->cx += c.handler_extra;
            if (m.msg == WM_GETMINMAXINFO && c.answered_max)
                reinterpret_cast<MinMaxInfo*>(m.lparam)->max_track.cx = c.answered_max;
            return false;
        });
        p->set_width(120);
        EXPECT_EQ(p->width(), c.expected) << c.what;
        p->set_message_handler(nullptr);
        p->destroy();
    }
}

TEST_F(WindowPosTest, MoveAndSizeMessagesFollowChanges) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 100, 100});
    MessageLog log{{WM_MOVE, WM_SIZE}};
    log.attach(p);
    p->set_position({5, 6});
    p->set_size(40, 30);
    p->set_bounds({5, 6, 45, 36}); // no change: nothing sent
    ASSERT_EQ(log.seen, (std::vector<UINT>{WM_MOVE, WM_SIZE}));
    EXPECT_EQ(log.messages[0].lparam, make_lparam(5, 6));
    EXPECT_EQ(log.messages[1].lparam, make_lparam(40, 30));
}

TEST_F(WindowPosTest, HideOnlyFlagsHideWithoutMovingOrSizing) {
    Form* f = make_form();
    Control* p = make_panel(f, {10, 20, 60, 70});
    Control* above = make_panel(f, {0, 0, 5, 5});
    MessageLog log{{WM_MOVE, WM_SIZE, WM_WINDOWPOSCHANGED}};
    log.attach(p);
    ASSERT_TRUE(set_window_pos(p->handle(), HWND_TOP, 999, 999, 1, 1, kSwpHideOnly));
    EXPECT_EQ(kSwpHideOnly, 0x293u);
    EXPECT_FALSE(p->visible());
    EXPECT_EQ(p->bounds(), (Rect{10, 20, 60, 70}));
    EXPECT_EQ(log.seen, (std::vector<UINT>{WM_WINDOWPOSCHANGED}));
    EXPECT_EQ(f->children(), (std::vector<Control*>{p, above})); // still below its later sibling
}

TEST_F(WindowPosTest, ClientAndScreenConversionAcrossBorders) {
    Form* f = make_form();
    Control* p = make_panel(f, {10, 20, 110, 120});
    p->set_ex_style(WS_EX_CLIENTEDGE);
    Control* q = make_panel(p, {5, 5, 25, 25});
    EXPECT_EQ(q->client_to_screen({0, 0}), (Point{108 + 10 + 2 + 5, 131 + 20 + 2 + 5}));
    EXPECT_EQ(q->screen_to_client({130, 160}), (Point{130 - 125, 160 - 158}));
    Rect r;
    ASSERT_TRUE(get_window_rect(p->handle(), r));
    EXPECT_EQ(r, Rect::from_xywh(118, 151, 100, 100));
    EXPECT_EQ(p->client_size(), (Size{96, 96}));

    // A new frame re-aligns what fills the client area.
    Control* fill = make_panel(p, {0, 0, 1, 1});
    fill->set_align(Align::Client);
    EXPECT_EQ(fill->bounds(), (Rect{0, 0, 96, 96}));
    p->set_ex_style(0);
    EXPECT_EQ(fill->bounds(), (Rect{0, 0, 100, 100}));
}

// The calendar's rows: seven 26-wide cells in a 200-wide panel with spacing 2.
TEST_F(WindowPosTest, LeftAlignedChildrenKeepTheSpacingAroundAndBetween) {
    Form* f = make_form();
    Control* row = make_panel(f, {0, 0, 200, 30});
    row->set_spacing(2);
    std::vector<Control*> cells;
    for (int k = 0; k < 7; ++k) {
        Control* c = make_panel(row, {0, 0, 26, 24});
        c->set_align(Align::Left);
        cells.push_back(c);
    }
    for (int k = 0; k < 7; ++k) EXPECT_EQ(cells[k]->bounds(), Rect::from_xywh(2 + 28 * k, 2, 26, 26)) << k;
}

TEST_F(WindowPosTest, ThreePassAlignmentWithMarginsInCreationOrder) {
    Form* f = make_form();
    Control* box = make_panel(f, {0, 0, 300, 200});
    box->set_spacing(2);
    box->set_margins(5, 5, 5, 5);
    auto add = [&](Align a, int w, int h) {
        Control* c = make_panel(box, {0, 0, w, h});
        c->set_align(a);
        return c;
    };
    Control* client = add(Align::Client, 10, 10); // made first, placed last
    Control* left = add(Align::Left, 30, 10);
    Control* top = add(Align::Top, 10, 20);
    Control* right = add(Align::Right, 40, 10);
    Control* bottom = add(Align::Bottom, 10, 10);
    top->bring_to_front(); // z-order does not change the order of placement
    EXPECT_EQ(top->bounds(), (Rect{7, 7, 293, 27}));
    EXPECT_EQ(bottom->bounds(), (Rect{7, 183, 293, 193}));
    EXPECT_EQ(left->bounds(), (Rect{7, 29, 37, 181}));
    EXPECT_EQ(right->bounds(), (Rect{253, 29, 293, 181}));
    EXPECT_EQ(client->bounds(), (Rect{39, 29, 251, 181}));

    // Hiding one gives its room to the others; resizing the parent re-aligns.
    left->set_visible(false);
    EXPECT_EQ(client->bounds(), (Rect{7, 29, 251, 181}));
    box->set_size(400, 200);
    EXPECT_EQ(right->bounds(), (Rect{353, 29, 393, 181}));
    EXPECT_EQ(client->bounds(), (Rect{7, 29, 351, 181}));
}

TEST_F(WindowPosTest, TopAlignedRowsWithoutSpacingStackDirectly) {
    Form* f = make_form();
    Control* cal = make_panel(f, {0, 0, 198, 178});
    std::vector<int> heights{20, 20, 23, 23, 23, 23, 23, 23};
    std::vector<Control*> rows;
    for (int h : heights) {
        Control* r = make_panel(cal, {0, 0, 198, h});
        r->set_align(Align::Top);
        rows.push_back(r);
    }
    int y = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->bounds(), Rect::from_xywh(0, y, 198, heights[i])) << i;
        y += heights[i];
    }
}

} // namespace
} // namespace toolkit_test
