#include "ToolkitFixture.h"

#include "toolkit/Resources.h"

namespace toolkit_test {
namespace {

class WindowTest : public ToolkitTest {};

TEST_F(WindowTest, DestroyedHandlesStayInvalidEvenWhenTheirSlotIsReused) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 10, 10});
    Control* child = make_panel(p, {0, 0, 5, 5});
    const HWND ph = p->handle(), ch = child->handle();
    EXPECT_TRUE(is_window(ph));
    EXPECT_TRUE(destroy_window(ph));
    EXPECT_FALSE(is_window(ph));
    EXPECT_FALSE(is_window(ch)); // children go with their parent
    Control* again = make_panel(f, {0, 0, 10, 10});
    EXPECT_NE(again->handle(), ph);
    EXPECT_FALSE(is_window(ph));
    EXPECT_EQ(send_message(ph, WM_USER), 0);
    EXPECT_FALSE(post_message(ph, WM_USER));
    EXPECT_FALSE(set_window_pos(ph, kNoWindow, 0, 0, 1, 1, 0));
    EXPECT_FALSE(is_window(kNoWindow));
    EXPECT_FALSE(is_window(HWND(0x1234567)));
    EXPECT_EQ(f->children(), (std::vector<Control*>{again}));
}

// An address handed over as a control (a data pull's answer) is one only while a live control
// is there; anything else is no control, and the address is never read.
TEST_F(WindowTest, AnAddressIsAControlOnlyWhileALiveControlIsThere) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 10, 10});
    int not_a_control = 0;
    EXPECT_EQ(control_at(p), p);
    EXPECT_EQ(control_at(f), f);
    EXPECT_EQ(control_at(&not_a_control), nullptr);
    EXPECT_EQ(control_at(nullptr), nullptr);
    EXPECT_EQ(control_at(reinterpret_cast<const void*>(std::uintptr_t(0x10))), nullptr);
    p->destroy();
    EXPECT_EQ(control_at(p), nullptr);
}

TEST_F(WindowTest, DestroyNotifiesParentBeforeChildrenAndControlsSurviveTheirOwnNotification) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 10, 10});
    Control* child = make_panel(p, {0, 0, 5, 5});
    std::vector<std::string> order;
    bool still_readable = false;
    p->on_destroy = [&](Control&) { order.push_back("parent"); };
    child->on_destroy = [&](Control&) { order.push_back("child"); };
    // A handler that destroys its own control while handling a message.
    child->set_message_handler([&](Message& m, LRESULT&) {
        if (m.msg == WM_USER) {
            p->destroy();
            still_readable = child->is_destroyed() && child->parent() == p;
        }
        return false;
    });
    child->send(WM_USER);
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child"}));
    EXPECT_TRUE(still_readable);
}

TEST_F(WindowTest, PropertiesUserDataStylesAndName) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 10, 10});
    const HWND h = p->handle();
    EXPECT_TRUE(set_prop(h, "WINCTRL_", 0x1234));
    EXPECT_EQ(get_prop(h, "WINCTRL_"), 0x1234u);
    EXPECT_EQ(get_prop(h, "LOCK"), 0u);
    EXPECT_EQ(remove_prop(h, "WINCTRL_"), 0x1234u);
    EXPECT_EQ(get_prop(h, "WINCTRL_"), 0u);
    set_window_long(h, GWL_USERDATA, 77);
    EXPECT_EQ(get_window_long(h, GWL_USERDATA), 77);
    const auto style = get_window_long(h, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), std::intptr_t(WS_CHILD | WS_VISIBLE));
    set_window_long(h, GWL_STYLE, style | BS_FLAT);
    EXPECT_TRUE(p->style() & BS_FLAT);
    set_window_long(h, GWL_EXSTYLE, WS_EX_STATICEDGE);
    EXPECT_EQ(p->client_size(), (Size{8, 8}));
    p->set_name("Calendar1");
    EXPECT_EQ(p->name(), "Calendar1");
    EXPECT_EQ(get_parent(h), f->handle());
    EXPECT_EQ(get_prop(HWND(0x99), "LOCK"), 0u);
}

TEST_F(WindowTest, RegisteredMessagesAreStablePerName) {
    const UINT a = register_window_message("inner message");
    const UINT b = register_window_message("other message");
    EXPECT_GE(a, 0xC000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(register_window_message("inner message"), a);
    EXPECT_EQ(register_window_message(""), 0u);
}

TEST_F(WindowTest, AnInstalledHandlerSeesMessagesFirstAndPassesThemOn) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 10, 10});
    std::vector<std::string> order;
    p->set_message_handler([&](Message& m, LRESULT&) {
        if (m.msg == WM_USER) order.push_back("toolkit's handler");
        return false;
    });
    MessageHandler previous = p->message_handler();
    p->set_message_handler([&, previous](Message& m, LRESULT& r) {
        if (m.msg == WM_USER) order.push_back("element");
        if (m.msg == WM_USER + 1) {
            r = 42;
            return true; // handled: nothing after the element sees it
        }
        return call_message_handler(previous, m, r);
    });
    bool default_saw = false;
    p->on_resize = [&](Control&) { default_saw = true; };
    p->send(WM_USER);
    EXPECT_EQ(order, (std::vector<std::string>{"element", "toolkit's handler"}));
    EXPECT_EQ(p->send(WM_USER + 1), 42);
    p->set_size(20, 20);
    EXPECT_TRUE(default_saw); // unhandled messages reach the control's own processing
    p->set_message_handler(nullptr);
}

TEST_F(WindowTest, TextGoesThroughSetTextAndGetText) {
    Form* f = make_form();
    EXPECT_EQ(f->text(), "Test");
    EXPECT_TRUE(set_window_text(f->handle(), "\xC4\xE0\xF2\xE0")); // "Дата" in Windows-1251
    EXPECT_EQ(get_window_text(f->handle()), "\xC4\xE0\xF2\xE0");
    EXPECT_EQ(screen->window(f->native_window())->desc.caption, "\xD0\x94\xD0\xB0\xD1\x82\xD0\xB0");
    char buf[3];
    EXPECT_EQ(f->send(WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), 2);
    EXPECT_EQ(std::string(buf), "\xC4\xE0");
}

TEST_F(WindowTest, FormsShowCaptionIconAlphaAndState) {
    Form* f = make_form();
    platform::Icon icon{2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0}};
    f->set_icon(icon);
    f->set_ex_style(f->ex_style() | WS_EX_LAYERED);
    EXPECT_TRUE(set_layered_window_attributes(f->handle(), 200));
    f->set_window_state(NativeWindowState::Maximized);
    const auto* w = screen->window(f->native_window());
    EXPECT_EQ(w->icon.width, 2);
    EXPECT_EQ(w->desc.alpha, 200);
    EXPECT_EQ(w->desc.state, NativeWindowState::Maximized);
    EXPECT_TRUE(w->desc.visible);
    f->set_visible(false);
    EXPECT_FALSE(w->desc.visible);
    f->set_ex_style(f->ex_style() & ~WS_EX_LAYERED); // no longer layered: opaque again
    EXPECT_EQ(w->desc.alpha, 255);
    EXPECT_FALSE(set_layered_window_attributes(f->handle(), 100));
}

TEST_F(WindowTest, SystemServicesGoThroughTheBackend) {
    make_form();
    EXPECT_EQ(screen_dpi(), 96);
    EXPECT_EQ(get_system_metrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(get_system_metrics(SM_CYCAPTION), 23);
    EXPECT_TRUE(on_some_screen({-50, -50, -40, 10}) == false);
    EXPECT_TRUE(on_some_screen({1900, 1000, 2000, 1100}));
    set_clipboard_text("\xC4");
    EXPECT_EQ(screen->clipboard, "\xD0\x94");
    EXPECT_EQ(get_clipboard_text(), "\xC4");
    screen->message_box_answer = IDCANCEL;
    EXPECT_EQ(message_box(kNoWindow, "\xD1\xE4\xE5\xEB\xE0\xED\xEE", "Ryx Info", MB_OK), IDCANCEL);
    ASSERT_EQ(screen->message_boxes.size(), 1u);
    EXPECT_EQ(screen->message_boxes[0].caption, "Ryx Info");
    EXPECT_EQ(screen->message_boxes[0].text, "Сделано");
    EXPECT_EQ(screen->message_boxes[0].type, MB_OK);
}

} // namespace
} // namespace toolkit_test

namespace toolkit_test {
namespace {

// A 2 × 2 32-bit icon file: directory, one entry, BITMAPINFOHEADER (height doubled), BGRA rows
// bottom-up, then the AND mask.
std::vector<std::uint8_t> tiny_icon() {
    std::vector<std::uint8_t> b;
    auto u16 = [&b](unsigned v) {
        b.push_back(v & 0xFF);
        b.push_back((v >> 8) & 0xFF);
    };
    auto u32 = [&](unsigned v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    u16(0);
    u16(1);
    u16(1); // reserved, type icon, one image
    b.push_back(2);
    b.push_back(2);
    b.push_back(0);
    b.push_back(0);
    u16(1);
    u16(32);
    u32(40 + 16 + 8);
    u32(22); // planes, bpp, size, offset
    u32(40);
    u32(2);
    u32(4);
    u16(1);
    u16(32);
    u32(0);
    u32(16 + 8);
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    for (int i = 0; i < 4; ++i) {
        b.push_back(0);
        b.push_back(0);
        b.push_back(255);
        b.push_back(255);
    } // red
    for (int i = 0; i < 8; ++i) b.push_back(0);
    return b;
}

TEST(ResourceTest, IconsAreLoadedFromTheProgramsOwnResourcesByName) {
    static const std::vector<std::uint8_t> bytes = tiny_icon();
    toolkit::register_resource("RYXA", bytes);
    EXPECT_EQ(toolkit::find_resource("ryxa").size(), bytes.size());
    platform::Icon icon = toolkit::load_icon("RyxA", 32);
    ASSERT_FALSE(icon.is_null());
    EXPECT_EQ(icon.width, 2);
    EXPECT_EQ(icon.pixels[0], 0xFFFF0000u);
    EXPECT_TRUE(toolkit::load_icon("MISSING").is_null());
}

} // namespace
} // namespace toolkit_test
