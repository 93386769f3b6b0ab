// Top-level windows against the windowing system: the largest size and the farthest position a
// window may have, and the frame and size limits its native window is given.

#include "ToolkitFixture.h"

#include <cairo.h>

namespace toolkit_test {
namespace {

class TopLevelLimitsTest : public ToolkitTest {};

TEST_F(TopLevelLimitsTest, EveryTopLevelWindowIsHeldToTheMaximumTrackingSize) {
    // The 1920 x 1080 screen plus an 8-pixel sizing frame on each side.
    ASSERT_EQ(get_system_metrics(SM_CXMAXTRACK), 1936);
    ASSERT_EQ(get_system_metrics(SM_CYMAXTRACK), 1096);
    Form* form = make_form();
    Control* popup = new_popup(form, Rect::from_xywh(0, 0, 100000, 100000));
    EXPECT_EQ(popup->bounds(), Rect::from_xywh(0, 0, 100000, 100000)) << "as made, before any move";
    Control* limited = new_form(nullptr, "limited");
    limited->set_max_width(50000); // a limit of its own does not lift the window's
    limited->set_max_height(700);
    const struct {
        const char* how;
        std::function<void(Control*)> ask;
    } requests[] = {
        {"set_bounds", [](Control* c) { c->set_bounds(Rect::from_xywh(10, 20, 100000, 100000)); }},
        {"set_window_pos",
         [](Control* c) { set_window_pos(c->handle(), kNoWindow, 10, 20, 100000, 100000, SWP_NOZORDER); }},
        {"move_window", [](Control* c) { move_window(c->handle(), 10, 20, 100000, 100000); }},
        {"set_size", [](Control* c) { c->set_size(100000, 100000); }},
        {"set_client_size", [](Control* c) { c->set_client_size(100000, 100000); }},
        {"the largest int", [](Control* c) { c->set_size(2147483647, 2147483647); }},
    };
    for (const auto& r : requests) {
        for (Control* c : {static_cast<Control*>(form), popup, limited}) {
            c->set_size(300, 200);
            r.ask(c);
            const Size expected = c == limited ? Size{1936, 700} : Size{1936, 1096};
            EXPECT_EQ(c->width(), expected.cx) << r.how << " " << c->text();
            EXPECT_EQ(c->height(), expected.cy) << r.how << " " << c->text();
            const auto* native = screen->window(c->native_window());
            ASSERT_NE(native, nullptr);
            EXPECT_EQ(native->desc.client.width(), c->client_size().cx) << r.how;
            EXPECT_EQ(native->desc.client.height(), c->client_size().cy) << r.how;
        }
    }
    // What the window answers to WM_GETMINMAXINFO without limits of its own.
    MinMaxInfo mmi{};
    send_message(form->handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(mmi.max_track, (Size{1936, 1096}));

    // The first paint makes a back buffer of the client size only.
    form->set_visible(true);
    process();
    const auto* native = screen->window(form->native_window());
    ASSERT_NE(native->pixels, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(native->pixels), 1920);
    EXPECT_EQ(cairo_image_surface_get_height(native->pixels), 1057);

    // The user (or the window manager) cannot make it larger either.
    screen->resize_window_by_user(form->native_window(), {50000, 50000});
    process();
    EXPECT_EQ(form->bounds().width(), 1936);
    EXPECT_EQ(native->desc.client.width(), 1920) << "told back";

    // Children are not top-level windows: the limit is not theirs.
    Control* child = make_panel(form, Rect::from_xywh(0, 0, 5000, 5000));
    EXPECT_EQ(child->width(), 5000);
}

TEST_F(TopLevelLimitsTest, TheLimitCoversEveryScreenAndPositionsStayInTheWindowSystemsRange) {
    screen->screens = {Rect::from_xywh(0, 0, 1920, 1080), Rect::from_xywh(1920, -200, 1280, 1024)};
    EXPECT_EQ(max_track_size(), (Size{3216, 1296}));
    Form* form = make_form();
    form->set_bounds(Rect::from_xywh(100000, -100000, 400, 300));
    EXPECT_EQ(form->bounds(), Rect::from_xywh(32767, -32767, 400, 300));
    set_window_pos(form->handle(), kNoWindow, -2147483647 - 1, 2147483647, 2147483647, 2147483647, SWP_NOZORDER);
    EXPECT_EQ(form->bounds(), Rect::from_xywh(-32767, 32767, 3216, 1296));
    screen->screens.clear(); // no screen known: what X11 can place
    EXPECT_EQ(max_track_size(), (Size{32767, 32767}));
}

TEST_F(TopLevelLimitsTest, TheNativeWindowGetsTheFrameAndTheLimitsOfTheStyleBits) {
    Form* form = make_form();
    const NativeWindowId id = form->native_window();
    auto frame = [&] { return screen->window(id)->desc.frame; };
    EXPECT_TRUE(frame().caption && frame().border && frame().resizable);
    EXPECT_TRUE(frame().minimize_box && frame().maximize_box && frame().close_box);
    EXPECT_EQ(frame().max_client, (Size{1920, 1057})); // the largest outer size less the frame
    EXPECT_EQ(frame().min_client, (Size{1, 1}));

    // Limits of its own reach the native window in client sizes.
    form->set_min_width(200);
    form->set_min_height(100);
    form->set_max_width(800);
    EXPECT_EQ(frame().min_client, (Size{184, 61}));
    EXPECT_EQ(frame().max_client, (Size{784, 1057}));
    EXPECT_EQ(screen->size_hints(id).min, (Size{184, 61}));

    // No sizing frame: not resizable, the size hints hold the current size.
    form->set_style(form->style() & ~(WS_THICKFRAME | WS_MAXIMIZEBOX));
    EXPECT_FALSE(frame().resizable);
    EXPECT_FALSE(frame().maximize_box);
    EXPECT_TRUE(frame().minimize_box);
    EXPECT_EQ(screen->size_hints(id).min, screen->size_hints(id).max);
    EXPECT_EQ(screen->size_hints(id).min, form->client_size());
    // Without a system menu no caption buttons; a tool window has only the close box.
    form->set_style(form->style() & ~WS_SYSMENU);
    EXPECT_FALSE(frame().close_box || frame().minimize_box);
    form->set_style(form->style() | WS_SYSMENU);
    form->set_ex_style(WS_EX_TOOLWINDOW);
    EXPECT_TRUE(frame().tool && frame().close_box);
    EXPECT_FALSE(frame().minimize_box);
    // Neither caption nor border: no decorations, the client area is the whole window.
    form->set_style(form->style() & ~(WS_CAPTION | WS_THICKFRAME));
    form->set_ex_style(0);
    EXPECT_FALSE(screen->decorated(id));
    EXPECT_EQ(screen->window(id)->desc.client, form->bounds());

    // A window made with some style bits starts with that frame; popups are never decorated.
    Control* fixed = new_control(nullptr, "Fixed", WS_CAPTION | WS_SYSMENU);
    EXPECT_TRUE(screen->decorated(fixed->native_window()));
    EXPECT_FALSE(screen->window(fixed->native_window())->desc.frame.resizable);
    Control* popup = new_popup(form, Rect::from_xywh(0, 0, 50, 50));
    EXPECT_FALSE(screen->decorated(popup->native_window()));
}

} // namespace
} // namespace toolkit_test
