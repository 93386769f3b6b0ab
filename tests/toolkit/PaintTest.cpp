#include "ToolkitFixture.h"

#include "platform/SystemColors.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <unistd.h>

namespace toolkit_test {
namespace {

using platform::Brush;
using platform::rgb;

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

class PaintTest : public ToolkitTest {
protected:
    std::uint32_t pixel(Control* c, Point client) { return screen->screen_pixel(c->client_to_screen(client)); }
};

// What the calendar's parts do before they draw: have the parent paint itself into their DC,
// shifted so that the part under the child lands at the child's origin.
void paint_parent_background(Control& child, DC& dc) {
    Point prev = dc.offset_viewport_origin(-child.left(), -child.top());
    child.parent()->send(WM_ERASEBKGND, to_wparam(&dc), 0);
    child.parent()->send(WM_PRINTCLIENT, to_wparam(&dc), PRF_CLIENT);
    dc.set_viewport_origin(prev);
}

TEST_F(PaintTest, ChildGetsItsParentsPixelsAtTheRightOffsetThroughPrintClient) {
    Form* f = make_form();
    Control* parent = make_panel(f, {10, 10, 110, 70});
    parent->set_color(rgb(255, 0, 0));
    parent->on_paint = [](Control&, DC& dc) { dc.fill_rect({50, 0, 100, 60}, Brush::solid(rgb(0, 0, 255))); };
    Control* child = make_panel(parent, {40, 10, 60, 30});
    std::unique_ptr<DC> copy;
    child->on_erase_background = [](Control&, DC&) {};
    child->on_paint = [&](Control& c, DC& dc) {
        paint_parent_background(c, dc);
        copy = DC::create_memory(20, 20); // the same into a DC of the child's size alone
        paint_parent_background(c, *copy);
    };
    process();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pixel(5, 5), kRed);   // parent (45, 15)
    EXPECT_EQ(copy->pixel(9, 19), kRed);  // parent (49, 29)
    EXPECT_EQ(copy->pixel(10, 0), kBlue); // parent (50, 10)

    // Repaint only the child after the parent changed its picture: the child shows the new
    // picture, the parent around it keeps the old one (it was not repainted).
    parent->on_paint = [](Control&, DC& dc) { dc.fill_rect({0, 0, 100, 60}, Brush::solid(rgb(0, 255, 0))); };
    child->invalidate();
    process();
    EXPECT_EQ(pixel(child, {0, 0}), kGreen);
    EXPECT_EQ(pixel(child, {19, 19}), kGreen);
    EXPECT_EQ(pixel(parent, {39, 9}), kRed);
    EXPECT_EQ(pixel(parent, {60, 30}), kBlue);
}

// The parent's picture a child asks for comes from the one the parent painted in this cycle:
// into each part of a clip of several rectangles, at the child's offset, and from this cycle's
// picture after the parent's look changed (the surfaces of pictures are reused between cycles).
TEST_F(PaintTest, ParentsPictureOfThisCycleFillsEachPartOfTheChildsClip) {
    Form* f = make_form();
    Control* parent = make_panel(f, {10, 10, 110, 70});
    std::uint32_t left = rgb(255, 0, 0), right = rgb(0, 0, 255);
    parent->on_paint = [&](Control&, DC& dc) {
        dc.fill_rect({0, 0, 50, 60}, Brush::solid(left));
        dc.fill_rect({50, 0, 100, 60}, Brush::solid(right));
    };
    Control* child = make_panel(parent, {40, 10, 60, 30});
    child->on_erase_background = [](Control&, DC&) {};
    child->on_paint = [](Control& c, DC& dc) {
        dc.fill_rect(c.client_rect(), Brush::solid(rgb(0, 0, 0)));
        const Point o = dc.logical_to_device({0, 0});
        dc.select_clip_region(platform::Region({Rect{0, 0, 5, 20}.offset(o), Rect{12, 4, 20, 8}.offset(o)}));
        paint_parent_background(c, dc);
        dc.select_clip_region(std::nullopt);
    };
    for (std::uint32_t green : {0u, 255u}) {
        SCOPED_TRACE(green);
        if (green) left = rgb(0, 255, 0), right = rgb(255, 255, 0);
        parent->invalidate_all(true);
        process();
        const std::uint32_t l = green ? kGreen : kRed, r = green ? 0xFFFFFF00 : kBlue;
        EXPECT_EQ(pixel(child, {0, 0}), l);
        EXPECT_EQ(pixel(child, {4, 19}), l);
        EXPECT_EQ(pixel(child, {5, 0}), 0xFF000000u) << "outside the clip";
        EXPECT_EQ(pixel(child, {12, 4}), r); // parent (52, 14)
        EXPECT_EQ(pixel(child, {19, 7}), r);
        EXPECT_EQ(pixel(child, {12, 8}), 0xFF000000u);
        EXPECT_EQ(pixel(child, {9, 10}), 0xFF000000u);
    }
}

TEST_F(PaintTest, OnlyTheInvalidWindowsArePaintedAndPresented) {
    Form* f = make_form();
    Control* parent = make_panel(f, {10, 10, 210, 110});
    Control* a = make_panel(parent, {0, 0, 50, 50});
    Control* b = make_panel(parent, {100, 0, 150, 50});
    std::map<Control*, int> paints;
    for (Control* c : {static_cast<Control*>(f), parent, a, b})
        c->on_paint = [&paints](Control& self, DC&) { ++paints[&self]; };
    process();
    paints.clear();

    a->invalidate();
    process();
    EXPECT_EQ(paints, (std::map<Control*, int>{{a, 1}}));
    EXPECT_EQ(screen->window(f->native_window())->last_dirty, Rect::from_xywh(10, 10, 50, 50));

    paints.clear();
    parent->invalidate_rect({90, 0, 200, 20}, true); // over b only
    process();
    EXPECT_EQ(paints, (std::map<Control*, int>{{parent, 1}, {b, 1}}));
}

// Parent before children, siblings bottom first, each clipped to the part of it that shows: a
// grandchild reaching out of its parent draws nothing outside it, and a later sibling covers it.
TEST_F(PaintTest, PaintGoesParentFirstInZOrderClippedToTheVisiblePart) {
    Form* f = make_form();
    Control* parent = make_panel(f, {10, 10, 110, 110});
    Control* a = make_panel(parent, {0, 0, 50, 50});
    Control* g = make_panel(a, {30, 30, 80, 80});
    Control* b = make_panel(parent, {40, 0, 90, 50});
    parent->set_color(rgb(255, 0, 0));
    g->set_color(rgb(0, 255, 0));
    b->set_color(rgb(0, 0, 255));
    std::vector<Control*> order;
    for (Control* c : {parent, a, g, b})
        c->on_paint = [&order](Control& self, DC& dc) {
            order.push_back(&self);
            dc.fill_rect(self.client_rect(), Brush::solid(self.color())); // the whole client, trusting the clip
        };
    process();
    order.clear();
    parent->invalidate_all(false);
    process();
    EXPECT_EQ(order, (std::vector<Control*>{parent, a, g, b}));
    EXPECT_EQ(pixel(parent, {35, 35}), kGreen); // g inside a
    EXPECT_EQ(pixel(parent, {45, 35}), kBlue);  // g under b
    EXPECT_EQ(pixel(parent, {55, 55}), kRed);   // g outside a: clipped away
}

// A form of nested panels, each erasing to its own colour and remembering every paint: what it
// was asked to repaint (its DC's clip, client coordinates) and whether it was erased first.
class PaintWalkTest : public PaintTest {
protected:
    struct Paint {
        std::string who;
        Rect clip;
        bool erased = false;
        bool operator==(const Paint&) const = default;
    };
    void SetUp() override {
        PaintTest::SetUp();
        form = make_form();
        // Form coordinates: e under a; c at (30, 30)-(70, 70) inside a; b over c's corner
        // (50, 50)-(70, 70) with b1 in that corner and b2 away from it; d and its family far off.
        add("e", form, {0, 0, 40, 40}, rgb(10, 0, 0));
        add("a", form, {10, 10, 110, 110}, rgb(20, 0, 0));
        add("c", window["a"], {20, 20, 60, 60}, rgb(30, 0, 0));
        add("c1", window["c"], {0, 0, 10, 10}, rgb(40, 0, 0));
        add("b", form, {50, 50, 150, 150}, rgb(50, 0, 0));
        add("b1", window["b"], {0, 0, 10, 10}, rgb(60, 0, 0));
        add("b2", window["b"], {60, 60, 90, 90}, rgb(70, 0, 0));
        add("d", form, {200, 0, 380, 200}, rgb(80, 0, 0));
        for (int i = 0; i < 4; ++i)
            add("d" + std::to_string(i), window["d"], Rect::from_xywh(10 + 40 * i, 10, 30, 30), rgb(90, 0, i));
        add("g", window["d2"], {5, 5, 25, 25}, rgb(100, 0, 0));
        process();
        paints.clear();
    }
    void add(const std::string& name, Control* parent, Rect r, std::uint32_t colour) {
        Control* c = make_panel(parent, r);
        window[name] = c;
        c->on_erase_background = [this, name, colour](Control& self, DC& dc) {
            erased[name] = true;
            dc.fill_rect(self.client_rect(), Brush::solid(colour));
        };
        c->on_paint = [this, name](Control&, DC& dc) {
            paints.push_back({name, dc.system_clip(), std::exchange(erased[name], false)});
            if (auto it = during_paint.find(name); it != during_paint.end() && it->second)
                std::exchange(it->second, {})();
        };
    }
    std::vector<std::uint32_t> shown() {
        std::vector<std::uint32_t> px;
        for (int y = 0; y < form->client_size().cy; ++y)
            for (int x = 0; x < form->client_size().cx; ++x) px.push_back(pixel(form, {x, y}));
        return px;
    }

    Form* form = nullptr;
    std::map<std::string, Control*> window;
    std::map<std::string, bool> erased;
    std::map<std::string, std::function<void()>> during_paint; // run once, in that window's paint
    std::vector<Paint> paints;
};

// Only the path down to what is invalid and what a paint covers is walked; each window is still
// painted exactly where it must be, in the same order, and the screen ends as a full repaint
// leaves it.
TEST_F(PaintWalkTest, WalksOnlyInvalidWindowsAndWhatTheirPaintCovers) {
    struct Case {
        const char* what;
        std::string invalid;
        Rect rect; // in the invalid window's client area
        std::vector<Paint> painted;
        int walked; // the form included
    };
    const std::vector<Case> cases{
        {"a child under a valid parent, and the sibling over it",
         "c",
         {0, 0, 40, 40},
         {{"c", {0, 0, 40, 40}, true},
          {"c1", {0, 0, 10, 10}, true},
          {"b", {0, 0, 20, 20}, true},
          {"b1", {0, 0, 10, 10}, true}},
         6},
        {"a grandchild under valid windows, nothing over it", "c1", {0, 0, 10, 10}, {{"c1", {0, 0, 10, 10}, true}}, 4},
        {"deep in a family of valid windows", "g", {0, 0, 20, 20}, {{"g", {0, 0, 20, 20}, true}}, 4},
        {"part of a parent: the children it covers, not the others",
         "a",
         {40, 40, 60, 60},
         {{"a", {40, 40, 60, 60}, true},
          {"c", {20, 20, 40, 40}, true},
          {"b", {0, 0, 20, 20}, true},
          {"b1", {0, 0, 10, 10}, true}},
         5},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        paints.clear();
        window[t.invalid]->invalidate_rect(t.rect, true);
        process();
        EXPECT_EQ(paints, t.painted);
        EXPECT_EQ(WindowManager::instance().windows_walked(), t.walked);
        const std::vector<std::uint32_t> after = shown();
        form->invalidate_all(true);
        process();
        EXPECT_EQ(WindowManager::instance().windows_walked(), 14);
        EXPECT_EQ(after, shown());
    }
}

// A paint handler that invalidates other windows: one the walk has still to reach is painted in
// the same cycle, even under windows that were valid when the cycle began; one the walk has
// passed, beside the form's or inside a window still being walked, waits for the next cycle and
// is not lost.
TEST_F(PaintWalkTest, WindowsInvalidatedDuringTheWalkAreNotLost) {
    auto& wm = WindowManager::instance();
    during_paint["c"] = [this] {
        window["g"]->invalidate(true);
        window["e"]->invalidate(true);
    };
    during_paint["b2"] = [this] { window["b1"]->invalidate(true); };
    window["c"]->invalidate(true);
    window["b2"]->invalidate(true);
    wm.paint_all();
    EXPECT_EQ(paints, (std::vector<Paint>{{"c", {0, 0, 40, 40}, true},
                                          {"c1", {0, 0, 10, 10}, true},
                                          {"b", {0, 0, 20, 20}, true},
                                          {"b1", {0, 0, 10, 10}, true},
                                          {"b2", {0, 0, 30, 30}, true},
                                          {"g", {0, 0, 20, 20}, true}}));
    ASSERT_TRUE(wm.has_invalid());
    paints.clear();
    wm.paint_all();
    // e, then a where e's paint lies under it and a's children in that part; and b1 again.
    EXPECT_EQ(paints, (std::vector<Paint>{{"e", {0, 0, 40, 40}, true},
                                          {"a", {0, 0, 30, 30}, true},
                                          {"c", {0, 0, 10, 10}, true},
                                          {"c1", {0, 0, 10, 10}, true},
                                          {"b1", {0, 0, 10, 10}, true}}));
    EXPECT_FALSE(wm.has_invalid());
}

TEST_F(PaintTest, EraseOnlyWhenAskedFor) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 50, 50});
    process();
    MessageLog log{{WM_ERASEBKGND, WM_PAINT}};
    log.attach(p);
    p->invalidate(false);
    process();
    EXPECT_EQ(log.seen, (std::vector<UINT>{WM_PAINT}));
    log.seen.clear();
    p->invalidate(true);
    process();
    EXPECT_EQ(log.seen, (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT}));
}

TEST_F(PaintTest, DefaultBackgroundIsTheControlsColourWithSystemColoursResolved) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 50, 50});
    Control* q = make_panel(f, {50, 0, 100, 50});
    p->set_color(0x80000000 | 15); // COLOR_BTNFACE
    q->set_color(rgb(10, 20, 30));
    process();
    const ColorRef face = platform::sys_color(15);
    EXPECT_EQ(pixel(p, {25, 25}), 0xFF000000 | (std::uint32_t(platform::red_of(face)) << 16) |
                                      (std::uint32_t(platform::green_of(face)) << 8) | platform::blue_of(face));
    EXPECT_EQ(pixel(q, {25, 25}), 0xFF0A141E);
}

TEST_F(PaintTest, DoubleBufferedControlsPaintTheSamePixels) {
    Form* f = make_form();
    for (bool buffered : {false, true}) {
        Control* p = make_panel(f, {0, 0, 60, 60});
        p->set_double_buffered(buffered);
        p->set_color(rgb(255, 0, 0));
        p->on_paint = [](Control&, DC& dc) { dc.fill_rect({10, 10, 20, 20}, Brush::solid(rgb(0, 0, 255))); };
        Control* child = make_panel(p, {30, 30, 40, 40});
        child->set_color(rgb(0, 255, 0));
        process();
        EXPECT_EQ(pixel(p, {5, 5}), kRed) << buffered;
        EXPECT_EQ(pixel(p, {15, 15}), kBlue) << buffered;
        EXPECT_EQ(pixel(p, {35, 35}), kGreen) << buffered;
        p->destroy();
    }
}

TEST_F(PaintTest, TransparentControlShowsItsParentBehindIt) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 100, 100});
    p->set_color(rgb(0, 0, 255));
    p->on_paint = [](Control&, DC& dc) { dc.fill_rect({50, 0, 100, 100}, Brush::solid(rgb(0, 255, 0))); };
    // With and without a frame: the parent's picture lines up with the parent, not with the frame.
    for (std::uint32_t ex : {0u, WS_EX_CLIENTEDGE}) {
        Label* l = new_label(p, "");
        l->set_bounds({20, 20, 80, 40});
        l->set_ex_style(ex);
        l->set_color(rgb(255, 0, 0));
        l->set_transparent(true);
        process();
        const Point at49 = l->screen_to_client(p->client_to_screen({49, 30}));
        EXPECT_EQ(pixel(l, at49), kBlue) << ex;
        EXPECT_EQ(pixel(l, at49 + Point{1, 0}), kGreen) << ex;
        l->destroy();
    }
}

TEST_F(PaintTest, LabelDrawsItsTextInItsFontColour) {
    Form* f = make_form();
    Label* l = new_label(f, "WWWW");
    l->set_bounds({0, 0, 80, 30});
    l->set_color(rgb(255, 255, 255));
    l->set_font_color(rgb(0, 0, 0));
    process();
    int dark = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            if ((pixel(l, {x, y}) & 0xFF) < 100) ++dark;
    EXPECT_GT(dark, 10);
}

// Dozens of transparent children ask their parent for its picture in one paint: the parent paints
// once, and each child gets exactly the pixels that painting again would have given it. A
// parent painted without an erase keeps no picture (its picture would hold stale pixels).
TEST_F(PaintTest, AParentPaintsOnceAPaintForAllItsTransparentChildren) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 200, 100});
    int paints = 0;
    p->on_paint = [&paints](Control& c, DC& dc) {
        ++paints;
        for (int x = 0; x < c.width(); x += 4) dc.fill_rect({x, 0, x + 2, c.height()}, Brush::solid(rgb(255, 0, 0)));
    };
    std::vector<Control*> kids;
    for (int i = 0; i < 20; ++i) {
        Control* k = make_panel(p, Rect::from_xywh(3 + (i % 10) * 19, 5 + (i / 10) * 40, 17, 30));
        k->on_erase_background = [](Control&, DC&) {};
        k->on_paint = [](Control& c, DC& dc) { paint_parent_background(c, dc); };
        kids.push_back(k);
    }
    process();
    paints = 0;
    p->invalidate_all(true);
    process();
    EXPECT_EQ(paints, 1);
    for (Control* k : kids)
        for (int x = 0; x < 17; ++x) {
            const int px = k->left() + x;
            EXPECT_EQ(pixel(k, {x, 10}), px % 4 < 2 ? kRed : pixel(p, {2, 99})) << px;
        }
    paints = 0;
    p->invalidate_all(false);
    process();
    EXPECT_EQ(paints, 21);
}

// The surfaces of a cycle's parent pictures are kept for the next cycles only up to their budget,
// the ones used last first, and a window's surface serves the next window of its size once its
// children have painted: a repaint of the whole window leaves no more behind than the budget,
// windows of one size share one surface, and a small repaint takes the same surface each time.
TEST_F(PaintTest, SparePicturesOfPastCyclesStayWithinTheirBudget) {
    struct Case {
        const char* what;
        int shrink;       // each panel this much narrower than the one before
        bool within_half; // the spares take at least half the budget
    };
    for (const Case& c : {Case{"one size", 0, false}, Case{"twelve sizes", 4, true}}) {
        SCOPED_TRACE(c.what);
        WindowManager::instance().reset();
        screen = &install_headless_backend();
        Form* f = make_form(800, 600);
        std::vector<Control*> panels;
        for (int i = 0; i < 12; ++i) { // about 80 KB a picture, twice the budget in all
            Control* p = make_panel(f, Rect::from_xywh((i % 4) * 195, (i / 4) * 100, 190 - c.shrink * i, 100));
            p->set_color(rgb(10 * i, 0, 0));
            Control* k = make_panel(p, {10, 10, 30, 30});
            k->on_erase_background = [](Control&, DC&) {};
            k->on_paint = [](Control& kid, DC& dc) { paint_parent_background(kid, dc); };
            panels.push_back(p);
        }
        WindowManager& wm = WindowManager::instance();
        const std::size_t budget = WindowManager::spare_picture_budget();
        f->invalidate_all(true);
        process();
        EXPECT_LE(wm.spare_picture_bytes(), budget);
        if (c.within_half)
            EXPECT_GE(wm.spare_picture_bytes(), budget / 2);
        else
            EXPECT_EQ(wm.spare_picture_bytes(), std::size_t(190 * 100 * 4));
        panels[5]->invalidate_all(true);
        process();
        const std::size_t kept = wm.spare_picture_bytes();
        for (int round = 0; round < 3; ++round) {
            panels[5]->invalidate_all(true);
            process();
            EXPECT_EQ(wm.spare_picture_bytes(), kept) << "the same surface taken and given back";
        }
        for (int i : {0, 5, 11})
            EXPECT_EQ(pixel(panels[std::size_t(i)]->children().front(), {5, 5}), 0xFF000000u | (10u * i) << 16);
    }
}

// The calendar's arrows and caption: transparent labels whose text sits in the middle of the
// label over the parent's picture, recoloured by their hover notifications.
TEST_F(PaintTest, TransparentLabelCentresItsTextAndRecoloursOnHover) {
    Form* f = make_form();
    Control* p = make_panel(f, {0, 0, 120, 60});
    p->set_color(rgb(255, 255, 255));
    Label* l = new_label(p, "<<");
    l->set_bounds({10, 10, 110, 50});
    l->set_text_format(platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
    l->set_transparent(true);
    l->on_mouse_enter = [](Control& c) { c.set_font_color(rgb(255, 0, 0)); };
    l->on_mouse_leave = [](Control& c) { c.set_font_color(rgb(0, 0, 0)); };
    auto ink = [&](bool red) {
        Rect b;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x) {
                const std::uint32_t px = pixel(l, {x, y});
                const int r = int((px >> 16) & 0xFF), g = int((px >> 8) & 0xFF);
                if (red ? r > 200 && g < 120 : r < 120) b = b.unite(Rect{x, y, x + 1, y + 1});
            }
        return b;
    };
    process();
    const Rect text = ink(false);
    ASSERT_FALSE(text.is_empty());
    EXPECT_NEAR(text.left + text.right, 100, 2); // centred both ways in the 100 x 40 label
    EXPECT_NEAR(text.top + text.bottom, 40, 3);
    EXPECT_EQ(pixel(l, {2, 2}), 0xFFFFFFFFu); // the parent's white under it
    screen->mouse_move(on_screen(l, {50, 20}));
    process();
    EXPECT_EQ(ink(true), text);
    EXPECT_TRUE(ink(false).is_empty());
    screen->mouse_move(on_screen(p, {5, 5}));
    process();
    EXPECT_EQ(ink(false), text);
}

TEST_F(PaintTest, ScreenIsSavedAsPng) {
    make_form(100, 80);
    // A name of this process's own: builds side by side run this test at the same time.
    const auto path =
        std::filesystem::temp_directory_path() / ("toolkit_paint_test_" + std::to_string(::getpid()) + ".png");
    struct Remove {
        std::filesystem::path p;
        ~Remove() { std::filesystem::remove(p); }
    } remove_at_end{path};
    ASSERT_TRUE(screen->save_png(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

} // namespace
} // namespace toolkit_test
