#include "ToolkitFixture.h"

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

} // namespace
} // namespace toolkit_test
