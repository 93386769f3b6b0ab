// A backend that lends a window its own pixels as the back buffer: the toolkit paints straight
// into them, paints them whole when they are new, makes a buffer of its own again when none is
// lent, and never frees what it was lent.

#include "ToolkitFixture.h"

#include "platform/ImageSurface.h"

#include <cairo.h>

#include <map>

namespace toolkit_test {
namespace {

using platform::Brush;
using platform::rgb;

class LendingBackend : public HeadlessBackend {
public:
    ~LendingBackend() override {
        for (auto& [id, s] : lent) cairo_surface_destroy(s);
    }
    cairo_surface_t* window_pixels(NativeWindowId id, int width, int height, double scale, bool& fresh) override {
        fresh = false;
        if (!lending) return nullptr;
        cairo_surface_t*& s = lent[id];
        if (!s || cairo_image_surface_get_width(s) != width || cairo_image_surface_get_height(s) != height || renew) {
            if (s) cairo_surface_destroy(s);
            s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            fresh = true;
            renew = false;
        }
        cairo_surface_set_device_scale(s, scale, scale);
        return s;
    }
    void present(NativeWindowId id, cairo_surface_t* back_buffer, const Rect& dirty) override {
        presented_lent = lent.count(id) && lent[id] == back_buffer;
        HeadlessBackend::present(id, back_buffer, dirty);
    }
    bool lending = true;
    bool renew = false; // the next call lends new pixels
    bool presented_lent = false;
    std::map<NativeWindowId, cairo_surface_t*> lent;
};

class WindowPixelsTest : public ToolkitTest {
protected:
    void SetUp() override {
        WindowManager::instance().reset();
        auto b = std::make_unique<LendingBackend>();
        lender = b.get();
        screen = b.get();
        install_backend(std::move(b));
    }
    std::uint32_t pixel(Control* c, Point client) { return screen->screen_pixel(c->client_to_screen(client)); }
    LendingBackend* lender = nullptr;
};

TEST_F(WindowPixelsTest, TheToolkitPaintsIntoLentPixelsAndWholeIntoNewOnes) {
    Form* f = make_form();
    Control* left = make_panel(f, {0, 0, 100, 100});
    Control* right = make_panel(f, {200, 0, 300, 100});
    int left_paints = 0, right_paints = 0;
    left->on_paint = [&](Control& c, DC& dc) {
        ++left_paints;
        dc.fill_rect(c.client_rect(), Brush::solid(rgb(255, 0, 0)));
    };
    right->on_paint = [&](Control& c, DC& dc) {
        ++right_paints;
        dc.fill_rect(c.client_rect(), Brush::solid(rgb(0, 0, 255)));
    };
    f->invalidate_all(true);
    process();
    EXPECT_TRUE(lender->presented_lent);
    EXPECT_EQ(pixel(left, {50, 50}), 0xFFFF0000u);
    EXPECT_EQ(pixel(right, {50, 50}), 0xFF0000FFu);
    const NativeWindowId id = lender->lent.begin()->first;
    const platform::ImagePixels lent = platform::image_pixels(lender->lent[id]);
    EXPECT_EQ(lent.row(50)[250], 0xFF0000FFu) << "drawn in the lent pixels themselves";

    struct Step {
        const char* what;
        bool lending, renew;
        int left_paints, right_paints; // after invalidating the left panel alone
    };
    const Step steps[] = {
        {"the same pixels: only what is invalid", true, false, 1, 0},
        {"new pixels: all of them", true, true, 1, 1},
        {"none lent: a buffer of its own, painted whole", false, false, 1, 1},
        {"its own buffer kept", false, false, 1, 0},
        {"lent again: painted whole", true, false, 1, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        lender->lending = s.lending;
        lender->renew = s.renew;
        left_paints = right_paints = 0;
        left->invalidate_all(true);
        process();
        EXPECT_EQ(left_paints, s.left_paints);
        EXPECT_EQ(right_paints, s.right_paints);
        EXPECT_EQ(lender->presented_lent, s.lending);
        EXPECT_EQ(pixel(left, {50, 50}), 0xFFFF0000u);
        EXPECT_EQ(pixel(right, {50, 50}), 0xFF0000FFu);
    }
    // The form goes; the lent pixels stay the backend's (a free of them here would be a double
    // free in the sanitizer build).
    cairo_surface_t* still = lender->lent[id];
    f->destroy();
    process();
    EXPECT_EQ(cairo_surface_get_reference_count(still), 1u);
}

} // namespace
} // namespace toolkit_test
