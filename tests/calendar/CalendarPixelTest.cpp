// What a calendar looks like on the screen: probes on a snapshot of the second demo calendar
// (300 x 300, Arial Black) over a striped parent, saved as a PNG for a look by eye.

#include "CalendarFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace calendar_test {
namespace {

constexpr std::uint32_t kStripeA = 0xFF204080, kStripeB = 0xFFE0A000; // the parent, ARGB

std::uint32_t Argb(std::uint32_t bgr) {
    return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

int Distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

// The colour a vertical gradient from top to bottom has at row y of h rows.
std::uint32_t Blend(std::uint32_t top, std::uint32_t bottom, double y, int h) {
    const double t = (y + 0.5) / h;
    std::uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        const double a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
        out |= std::uint32_t(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}

class CalendarPixelTest : public CalendarTest {
protected:
    std::uint32_t At(toolkit::Control* c, Point p) { return screen->screen_pixel(c->client_to_screen(p)); }
};

TEST_F(CalendarPixelTest, SnapshotShowsCellsBackgroundCornersWeekendAndOutline) {
    // A striped parent, so that whatever shows through is plain to see.
    toolkit::Control* parent = toolkit::new_panel(form);
    parent->set_bounds(Rect::from_xywh(0, 0, 330, 330));
    parent->on_paint = [](toolkit::Control& c, platform::DC& dc) {
        for (int y = 0; y < c.height(); y += 10)
            dc.fill_rect({0, y, c.width(), y + 5}, platform::Brush::solid(0x804020));
        for (int y = 5; y < c.height(); y += 10)
            dc.fill_rect({0, y, c.width(), y + 5}, platform::Brush::solid(0x00A0E0));
    };
    auto cal = std::make_unique<TRyxGDIPCalendar>(parent);
    ApplyDemo(*cal, kDemoCalendars[1]);
    cal->Left = 10;
    cal->Top = 10;
    cal->Init();
    Process();
    // A name of this process's own: builds side by side run this test at the same time.
    const auto png =
        std::filesystem::temp_directory_path() / ("calendar_snapshot_" + std::to_string(::getpid()) + ".png");
    struct Remove {
        std::filesystem::path p;
        ~Remove() { std::filesystem::remove(p); }
    } remove_at_end{png};
    ASSERT_TRUE(screen->save_png(png.string()));
    toolkit::Control* c = cal->Control;
    ASSERT_EQ(c->width(), 296);

    // The background's rounded corners show the parent: the corner pixel is a stripe.
    for (Point corner : {Point{0, 0}, Point{295, 0}, Point{0, 297}, Point{295, 297}}) {
        const std::uint32_t px = At(c, corner);
        EXPECT_TRUE(Distance(px, kStripeA) < 8 || Distance(px, kStripeB) < 8)
            << corner.x << "," << corner.y << " " << std::hex << px;
    }
    // The outline, 48 darker than BottomColor 0xC0C0C0, down the left edge; the gradient inside.
    EXPECT_LT(Distance(At(c, {0, 150}), 0xFF909090), 12);
    EXPECT_LT(Distance(At(c, {1, 150}), Blend(0xFFFFFFFF, 0xFFC0C0C0, 150, 298)), 12);

    // Selected (21st, cell 27): SelectedTopColor at the top, SelectedBottomColor at the bottom.
    // Unselected (10th, cell 16): DayTopColor at the top, DayBottomColor at the bottom.
    struct Probe {
        int cell;
        std::uint32_t top, bottom;
    } probes[] = {{27, Argb(0x38C5F3), Argb(0xFFFFFF)}, {16, Argb(0xFFFFFF), Argb(0xC0DCC0)}};
    for (const Probe& p : probes) {
        toolkit::Control* cell = Cell(cal.get(), p.cell);
        const int h = cell->height(), x = cell->width() / 2;
        EXPECT_LT(Distance(At(cell, {x, 3}), Blend(p.top, p.bottom, 3, h)), 14)
            << p.cell << " " << std::hex << At(cell, {x, 3});
        EXPECT_LT(Distance(At(cell, {x, h - 4}), Blend(p.top, p.bottom, h - 4, h)), 14)
            << p.cell << " " << std::hex << At(cell, {x, h - 4});
    }
    // The day cells' square corners outside the rounding show the calendar's gradient.
    toolkit::Control* first = Cell(cal.get(), 1);
    const Point corner = c->screen_to_client(first->client_to_screen({0, 0}));
    EXPECT_LT(Distance(At(first, {0, 0}), Blend(0xFFFFFFFF, 0xFFC0C0C0, corner.y, 298)), 14);

    // Saturday's and Sunday's names are red, Friday's are not.
    auto reddest = [&](int k) {
        toolkit::Control* l = cal->WeekdayLabels[std::size_t(k)]->Control;
        int best = 0;
        for (int y = 0; y < l->height(); ++y)
            for (int x = 0; x < l->width(); ++x) {
                const std::uint32_t px = At(l, {x, y});
                best = std::max(best, int((px >> 16) & 0xFF) - std::max(int((px >> 8) & 0xFF), int(px & 0xFF)));
            }
        return best;
    };
    EXPECT_GT(reddest(5), 150);
    EXPECT_GT(reddest(6), 150);
    EXPECT_LT(reddest(4), 60);
    cal.reset();
}

// The calendar and its parts keep their last pictures between paints, and the day cells of a row
// in one state share their body; a calendar that has been
// painted over one parent and one month, and then sees its parent change colour and the month
// turn, must look exactly as one built afresh over the new parent and turned to that month.
TEST_F(CalendarPixelTest, AfterItsParentAndMonthChangeACalendarLooksAsOneBuiltAfresh) {
    auto parent = [&](int x, platform::ColorRef* colour) {
        toolkit::Control* p = toolkit::new_panel(form);
        p->set_bounds(Rect::from_xywh(x, 0, 320, 320));
        p->on_paint = [colour](toolkit::Control& c, platform::DC& dc) {
            dc.fill_rect(c.client_rect(), platform::Brush::solid(*colour));
        };
        return p;
    };
    platform::ColorRef first = 0x804020, second = 0x20A040;
    toolkit::Control* kept_parent = parent(0, &first);
    auto calendar = [&](toolkit::Control* p) {
        auto cal = std::make_unique<TRyxGDIPCalendar>(p);
        ApplyDemo(*cal, kDemoCalendars[1]);
        cal->Left = 10, cal->Top = 10;
        cal->Init();
        Process();
        return cal;
    };
    auto pixels = [&](toolkit::Control* c) {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < c->height(); ++y)
            for (int x = 0; x < c->width(); ++x) out.push_back(At(c, {x, y}));
        return out;
    };
    auto next_month = [&](TRyxGDIPCalendar* cal) {
        Click(cal->NextMonthLabel, Centre(cal->NextMonthLabel));
        screen->mouse_move({735, 620}); // the arrow's hot colour goes
        Process();
    };
    auto kept = calendar(kept_parent);
    kept->Control->invalidate_all(true);
    Process(); // every part has a kept picture now
    const std::vector<std::uint32_t> before = pixels(kept->Control);
    first = 0x20A040;
    kept_parent->invalidate_all(true);
    next_month(kept.get());
    const std::vector<std::uint32_t> after = pixels(kept->Control);
    EXPECT_NE(after, before);
    kept->Control->invalidate_all(true);
    Process();
    EXPECT_EQ(pixels(kept->Control), after);
    // Built on the day the arrow went to, the fresh one draws everything; the focus (on the
    // checked day) moves to it, hence the pixels taken before.
    time_source.emplace([] { return platform::SystemTime{2025, 1, 3, 1, 13, 57, 5, 0}; });
    ForgetKeptButtonBodies();
    auto fresh = calendar(parent(330, &second));
    EXPECT_EQ(DateOf(fresh.get()), DateOf(kept.get()));
    EXPECT_EQ(after, pixels(fresh->Control));
    kept.reset();
    fresh.reset();
}

} // namespace
} // namespace calendar_test
