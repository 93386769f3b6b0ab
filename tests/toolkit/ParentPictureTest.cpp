#include "ToolkitFixture.h"

#include "platform/Caches.h"
#include "toolkit/ParentPicture.h"

#include <stdexcept>

namespace toolkit_test {
namespace {

using platform::Brush;
using platform::Region;
using platform::rgb;

class ParentPictureTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        form = make_form();
        parent = make_panel(form, {10, 10, 110, 70});
        parent->set_color(rgb(255, 0, 0));
        parent->on_paint = [](Control&, DC& dc) { dc.fill_rect({50, 0, 100, 60}, Brush::solid(rgb(0, 0, 255))); };
        child = new_control(parent, "Framed", WS_VISIBLE | WS_CHILD, WS_EX_CLIENTEDGE);
        child->set_bounds({40, 10, 64, 34}); // a two-pixel edge: the client is (42, 12)-(62, 32)
        process();
    }

    Form* form = nullptr;
    Control* parent = nullptr;
    Control* child = nullptr;
};

TEST_F(ParentPictureTest, TheParentsPictureLandsUnderTheClientAcrossTheFrame) {
    auto dc = DC::create_memory(20, 20);
    paint_parent_under(*child, *dc);
    EXPECT_EQ(dc->pixel(0, 0), 0xFFFF0000u);  // parent (42, 12)
    EXPECT_EQ(dc->pixel(7, 19), 0xFFFF0000u); // parent (49, 31)
    EXPECT_EQ(dc->pixel(8, 0), 0xFF0000FFu);  // parent (50, 12)
    EXPECT_EQ(dc->viewport_origin(), (Point{0, 0}));
}

// However the parent's painting ends, the child's DC has its own origins and clip back; a throw
// goes on to the caller, and leaves no message dispatch open behind it (windows ended later
// would never be freed).
TEST_F(ParentPictureTest, TheDcComesBackAsItWasWhateverTheParentDoes) {
    struct Case {
        const char* what;
        UINT message; // the message the parent misbehaves on
        bool throws;  // else it shifts the origins and narrows the clip and leaves them so
    };
    const Case cases[] = {
        {"the erase throws", WM_ERASEBKGND, true},
        {"the print throws", WM_PRINTCLIENT, true},
        {"the print leaves its own origin and clip", WM_PRINTCLIENT, false},
    };
    for (const Case& c : cases) {
        parent->set_message_handler([&](Message& m, LRESULT&) {
            if (m.msg != c.message) return false;
            if (c.throws) throw std::runtime_error("no picture");
            DC& dc = *dc_of(m);
            dc.set_viewport_origin({7, 7});
            dc.set_window_origin({3, 3});
            dc.select_clip_region(Region({0, 0, 1, 1}));
            return true;
        });
        auto dc = DC::create_memory(20, 20);
        dc->set_viewport_origin({2, 1});
        dc->set_window_origin({-1, 4});
        dc->select_clip_region(Region({1, 1, 15, 9}));
        if (c.throws)
            EXPECT_THROW(paint_parent_under(*child, *dc), std::runtime_error) << c.what;
        else
            paint_parent_under(*child, *dc);
        EXPECT_EQ(dc->viewport_origin(), (Point{2, 1})) << c.what;
        EXPECT_EQ(dc->window_origin(), (Point{-1, 4})) << c.what;
        ASSERT_TRUE(dc->clip_region()) << c.what;
        EXPECT_EQ(dc->clip_region()->bounds(), (Rect{1, 1, 15, 9})) << c.what;
        EXPECT_EQ(WindowManager::instance().dispatch_depth(), 0) << c.what;
        parent->set_message_handler(nullptr); // it holds this case
    }
}

// A child that asks for its parent's picture before drawing anything finds it in place when the
// parent has just painted it in this cycle and nothing has painted over it since: the parent is
// not asked again. Otherwise (the child repainted alone, the parent painted without an erase, a
// sibling painted over the spot first, the caches bypassed) the parent paints it as it always
// does. Either way the child shows the parent's picture. A parent whose children all paint over
// it first keeps no copy of its picture: one that asks after drawing has it painted again.
TEST_F(ParentPictureTest, AChildPaintingFirstFindsItsParentsFreshPictureInPlace) {
    struct Case {
        const char* what;
        bool child_alone, erase, sibling_over, caches, no_copy, asks_after_drawing;
        int parent_paints; // the parent's own paint and any the child asked for
    };
    const Case cases[] = {
        {"the parent painted in this cycle", false, true, false, true, false, false, 1},
        {"the child repainted alone", true, true, false, true, false, false, 1},
        {"the parent painted without an erase", false, false, false, true, false, false, 2},
        {"a sibling painted over the spot first", false, true, true, true, false, false, 1},
        {"the caches bypassed", false, true, false, false, false, false, 2},
        {"a parent that keeps no copy", false, true, false, true, true, false, 1},
        {"a child that drew first, from a parent that keeps a copy", false, true, false, true, false, true, 1},
        {"a child that drew first, from a parent that keeps no copy", false, true, false, true, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Control* p = make_panel(form, {120, 0, 320, 100});
        p->set_children_paint_over_first(c.no_copy);
        int paints = 0;
        p->on_paint = [&paints](Control& w, DC& dc) {
            ++paints;
            for (int x = 0; x < w.width(); x += 4)
                dc.fill_rect({x, 0, x + 2, w.height()}, Brush::solid(rgb(255, 0, 0)));
        };
        Control* sibling = make_panel(p, {20, 20, 60, 60});
        sibling->set_visible(c.sibling_over);
        sibling->on_paint = [](Control& w, DC& dc) { dc.fill_rect(w.client_rect(), Brush::solid(rgb(0, 0, 0))); };
        Control* kid = make_panel(p, {40, 30, 90, 80});
        kid->on_erase_background = [](Control&, DC&) {};
        kid->on_paint = [&c](Control& w, DC& dc) {
            if (!c.asks_after_drawing) return paint_parent_under_first(w, dc);
            dc.fill_rect(w.client_rect(), Brush::solid(rgb(0, 0, 0)));
            paint_parent_under(w, dc);
        };
        process();
        const platform::ScopedCaches caches(c.caches);
        paints = 0;
        if (c.child_alone)
            kid->invalidate(true);
        else
            p->invalidate_all(c.erase);
        process();
        EXPECT_EQ(paints, c.parent_paints);
        for (int x = 0; x < kid->width(); ++x) {
            const std::uint32_t want =
                (kid->left() + x) % 4 < 2 ? 0xFFFF0000u : screen->screen_pixel(p->client_to_screen({3, 90}));
            ASSERT_EQ(screen->screen_pixel(kid->client_to_screen({x, 5})), want) << x;
        }
        p->destroy();
        process();
    }
}

} // namespace
} // namespace toolkit_test
