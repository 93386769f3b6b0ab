// The clock's life: Init's steps, the square control, the timer that follows the wall clock,
// what one tick repaints, tear-down, and the inputs it must survive.

#include "ClockFixture.h"

#include "tests/platform/PixelProbe.h"

#include <map>
#include <string>

namespace {

// Counts the clock's paints and notes the time each one showed.
struct PaintLog {
    std::vector<platform::SystemTime> Shown;
    void Attach(TRyxGDIPClock* clock) {
        auto paint = clock->Control->on_paint;
        clock->Control->on_paint = [this, paint](toolkit::Control& c, platform::DC& dc) {
            Shown.push_back(platform::local_time());
            paint(c, dc);
        };
    }
};

int SecondsOfDay(const platform::SystemTime& t) { return (t.hour * 60 + t.minute) * 60 + t.second; }

} // namespace

TEST_F(ClockTest, ConstructedWithItsTimerOff) {
    TRyxGDIPClock clock(Form);
    ASSERT_TRUE(clock.Timer);
    EXPECT_FALSE(clock.Timer->enabled());
    EXPECT_EQ(clock.Timer->interval(), 1000);
    EXPECT_FALSE(clock.Running);
    EXPECT_EQ(clock.Control, nullptr);
    EXPECT_EQ(toolkit::WindowManager::instance().next_timer_delay(), -1);
}

TEST_F(ClockTest, InitMakesASquareDoubleBufferedLabelAndRoundsEveryCorner) {
    const struct { int round, corner, kept; } cases[] = {{0, 1, 2}, {1, 1, 2}, {2, 1, 2}, {15, 7, 15}, {41, 20, 41}};
    int x = 0;
    for (const auto& c : cases) {
        TRyxGDIPClock* clock = MakeClock(
            100, 60, [&](TRyxGDIPClock& k) { k.RoundSize = c.round; }, x, 0);
        x += 10;
        ASSERT_TRUE(clock->Control);
        EXPECT_EQ(clock->Control->class_name(), toolkit::kLabelClass);
        EXPECT_EQ(clock->Control->width(), 100);
        EXPECT_EQ(clock->Control->height(), 100);
        EXPECT_TRUE(clock->Control->double_buffered());
        EXPECT_EQ(clock->RoundSize, c.kept);
        EXPECT_EQ(clock->CornerSizes, (TCornerSizes{c.corner, c.corner, c.corner, c.corner})) << c.round;
        EXPECT_EQ(clock->ScreenDPI, 96);
    }
}

TEST_F(ClockTest, StaysSquareAndRecomputesTheNumeralsAfterAResize) {
    SetTime(10, 10, 30);
    TRyxGDIPClock* clock = MakeClock(100, 60);
    Process();
    EXPECT_TRUE(clock->PositionsValid);
    clock->Control->set_size(200, 80);
    EXPECT_EQ(clock->Control->width(), 200);
    EXPECT_EQ(clock->Control->height(), 200);
    EXPECT_FALSE(clock->PositionsValid);
    Process();
    EXPECT_TRUE(clock->PositionsValid);
    EXPECT_EQ(clock->NumeralPositions[0], (platform::Point{123, 34}));
    clock->Control->set_height(50);
    EXPECT_EQ(clock->Control->height(), 200);
    clock->Control->set_width(120);
    EXPECT_EQ(clock->Control->height(), 120);
}

TEST_F(ClockTest, RunningClockRepaintsOnEveryWholeSecond) {
    SetTime(10, 10, 30, 400);
    TRyxGDIPClock* clock = MakeClock();
    EXPECT_TRUE(clock->Timer->enabled());
    PaintLog log;
    log.Attach(clock);
    Process();
    ASSERT_EQ(log.Shown.size(), 1u); // the first paint after Init
    Live(5000);
    ASSERT_EQ(log.Shown.size(), 6u);
    for (std::size_t i = 1; i < log.Shown.size(); ++i) {
        EXPECT_EQ(SecondsOfDay(log.Shown[i]), SecondsOfDay(log.Shown[0]) + int(i));
        EXPECT_LT(log.Shown[i].milliseconds, 20) << i; // just past the whole second
    }
}

TEST_F(ClockTest, StoppedClockPaintsOnceAndThenOnlyWhenInvalidated) {
    SetTime(10, 10, 30);
    TRyxGDIPClock* clock = MakeClock(100, 100, [](TRyxGDIPClock& c) { c.Running = false; });
    EXPECT_FALSE(clock->Timer->enabled());
    PaintLog log;
    log.Attach(clock);
    Live(5000);
    ASSERT_EQ(log.Shown.size(), 1u);
    EXPECT_EQ(log.Shown[0].second, 30);
    EXPECT_EQ(toolkit::WindowManager::instance().next_timer_delay(), -1); // nothing wakes the loop
    clock->Control->invalidate();
    Process();
    ASSERT_EQ(log.Shown.size(), 2u);
    EXPECT_EQ(log.Shown[1].second, 35);
}

// The first tick comes at the next whole second of the local time, whatever the phase the clock
// started in, and every later one keeps to the whole seconds even when the loop is late.
TEST_F(ClockTest, TicksFollowTheWallClock) {
    for (int start_ms : {999, 1, 500}) {
        SetTime(7, 59, 58, start_ms);
        TRyxGDIPClock* clock = MakeClock();
        PaintLog log;
        log.Attach(clock);
        Process();
        const std::int64_t t0 = Screen->now_ms();
        const int first = SecondsOfDay(Now());
        Live(1000 - start_ms + 15);
        ASSERT_EQ(log.Shown.size(), 2u) << start_ms;
        EXPECT_EQ(SecondsOfDay(log.Shown[1]), first + 1) << start_ms;
        EXPECT_LE(Screen->now_ms() - t0, 1000 - start_ms + 15);
        // The loop is late by up to 0.9 s now and then; no second is lagged or skipped.
        for (int i = 0; i < 600; ++i) {
            const auto& wm = toolkit::WindowManager::instance();
            Screen->advance_clock(std::max(wm.next_timer_delay(), 0));
            Screen->advance_clock(i % 7 == 3 ? 900 : i % 11 == 5 ? i % 500 : 0);
            Process();
        }
        ASSERT_GE(log.Shown.size(), 600u) << start_ms;
        for (std::size_t i = 2; i < log.Shown.size(); ++i)
            ASSERT_EQ(SecondsOfDay(log.Shown[i]), SecondsOfDay(log.Shown[i - 1]) + 1) << start_ms << " paint " << i;
        Clocks.clear();
    }
}

TEST_F(ClockTest, OneTickRepaintsOnlyTheClock) {
    SetTime(10, 10, 30, 500);
    toolkit::Control* neighbour = toolkit::new_panel(Form);
    neighbour->set_bounds(platform::Rect::from_xywh(200, 30, 80, 80));
    TRyxGDIPClock* clock = MakeClock(100, 100, {}, 20, 30);
    std::map<std::string, int> paints;
    Form->on_paint = [&](toolkit::Control&, platform::DC&) { ++paints["form"]; };
    neighbour->on_paint = [&](toolkit::Control&, platform::DC&) { ++paints["neighbour"]; };
    PaintLog log;
    log.Attach(clock);
    Process();
    paints.clear();
    log.Shown.clear();

    Live(1000);
    ASSERT_EQ(log.Shown.size(), 1u);
    // The form painted once: into the clock's DC, as the clock's background.
    EXPECT_EQ(paints, (std::map<std::string, int>{{"form", 1}}));
    EXPECT_EQ(Screen->window(Form->native_window())->last_dirty, platform::Rect::from_xywh(20, 30, 100, 100));
}

TEST_F(ClockTest, DestroyingARunningClockStopsItsTicks) {
    SetTime(10, 10, 30);
    TRyxGDIPClock* clock = MakeClock();
    Process();
    const toolkit::HWND handle = clock->Control->handle();
    EXPECT_GE(toolkit::WindowManager::instance().next_timer_delay(), 0);
    Clocks.clear();
    EXPECT_FALSE(toolkit::is_window(handle));
    EXPECT_EQ(toolkit::WindowManager::instance().next_timer_delay(), -1);
    Live(3000); // nothing reaches the freed clock (the sanitizer build checks)
}

TEST_F(ClockTest, ControlEndedByTheToolkitFirst) {
    SetTime(10, 10, 30);
    TRyxGDIPClock* clock = MakeClock();
    Process();
    clock->Control->destroy();
    EXPECT_EQ(clock->Control, nullptr);
    Live(3000); // the tick finds no control and switches the timer off
    EXPECT_FALSE(clock->Timer->enabled());
}

TEST_F(ClockTest, BrokenTimeSourceIsClampedAndDrawn) {
    TRyxGDIPClock* clock = MakeClock();
    platform::SystemTime broken{65535, 99, 9, 99, 99, 99, 99, 65535};
    SetBrokenTime(broken);
    Live(3000);
    platform::DrawRecord record = Record(clock);
    std::vector<const platform::DrawOp*> lines = record.find("GdipDrawLine");
    ASSERT_EQ(lines.size(), 3u);
    // 23:59:59: the second and minute hands just short of 12, the hour hand on it.
    const platform::DrawOp* hour = lines[2];
    EXPECT_NEAR(hour->args[0], 49, 1e-3);
    EXPECT_LT(hour->args[1], 49);
    EXPECT_LT(lines[0]->args[0], 49);
}

TEST_F(ClockTest, TinyWidthsPaintWithoutHarm) {
    SetTime(10, 10, 30);
    for (int w : {0, 1, 2}) {
        TRyxGDIPClock* clock = MakeClock(w, 40, {}, 10 * w, 200);
        EXPECT_EQ(clock->Control->height(), clock->Control->width());
        Record(clock);
        clock->Control->set_size(w, w);
        Live(1000);
    }
    Clocks.clear();
}

// The demo window's clock at 10:10:30, as a user sees it, saved for a look.
TEST_F(ClockTest, DemoClockPicture) {
    SetTime(10, 10, 30);
    Form->set_color(0x8000000F); // the form's face colour, as in the demo
    TRyxGDIPClock* clock = MakeClock(100, 100, [](TRyxGDIPClock& c) {
        c.Ctl3D = 1;
        c.Color = 0xFF00000F;
    });
    Process();
    const platform::Point origin = clock->Control->client_to_screen({0, 0});
    cairo_surface_t* shot = Screen->screenshot();
    cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 120);
    cairo_t* cr = cairo_create(part);
    cairo_set_source_surface(cr, shot, -(origin.x - 11), -(origin.y - 11));
    cairo_paint(cr);
    cairo_destroy(cr);
    const std::string saved = RYX_TEST_OUTPUT_DIR "/clock_demo_10-10-30.png";
    EXPECT_EQ(cairo_surface_write_to_png(part, saved.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(part);
    cairo_surface_destroy(shot);

    // The flat border leaves a 98 × 98 client; the face keeps the geometry of the 100-wide control.
    EXPECT_EQ(clock->Control->client_size(), (platform::Size{98, 98}));
    const std::uint32_t ink = 0xFF769AC0;
    const struct {
        int x, y;
        const char* what;
    } on_ink[] = {
        {91, 49, "3 o'clock tick"}, {49, 6, "12 o'clock tick"}, {7, 49, "9 o'clock tick"}, {49, 80, "second hand"},
        {68, 38, "minute hand"},    {33, 38, "hour hand"},      {49, 49, "cap"},           {47, 46, "cap"},
    };
    for (const auto& p : on_ink)
        EXPECT_LE(platform::probe::distance(ScreenPixel(clock->Control, {p.x, p.y}), ink), 24)
            << p.what << " " << std::hex << ScreenPixel(clock->Control, {p.x, p.y});
    // Between the ticks and away from the hands the gradient shows: white at the top, the
    // bottom colour below.
    EXPECT_LE(platform::probe::distance(ScreenPixel(clock->Control, {70, 8}), 0xFFFFFFFF), 24);
    EXPECT_LE(platform::probe::distance(ScreenPixel(clock->Control, {70, 92}), 0xFFA6CAF0), 24);
}

// The other faces side by side, saved for a look: dots with arrow hands, ticks with flat hands,
// ticks with hands of the full radius, and a picture face with its layers.
TEST_F(ClockTest, FaceStylesPicture) {
    SetTime(10, 10, 30);
    Form->set_bounds(platform::Rect::from_xywh(0, 0, 500, 300));
    const auto png = [](int w, int h, std::uint32_t argb) {
        const auto bytes = platform::probe::png_file(w, h, std::vector<std::uint32_t>(std::size_t(w) * h, argb));
        return std::make_unique<platform::MemoryStream>(bytes.data(), bytes.size());
    };
    auto face = png(100, 100, 0xFFE8E0C8), hour = png(13, 129, 0x00000000), minute = png(13, 129, 0x00000000);
    // Hand layers: a bar from the pivot up to the box's top, on a transparent box.
    const auto layer = [](int bar, std::uint32_t argb) {
        std::vector<std::uint32_t> px(13 * 129, 0);
        for (int y = 64 - bar; y <= 64; ++y)
            for (int x = 5; x <= 7; ++x) px[std::size_t(y) * 13 + x] = argb;
        const auto bytes = platform::probe::png_file(13, 129, px);
        return std::make_unique<platform::MemoryStream>(bytes.data(), bytes.size());
    };
    hour = layer(30, 0xFF802020);
    minute = layer(45, 0xFF208020);
    auto second = layer(55, 0xFF2020C0);
    const struct { int face, hands; } styles[] = {{0, 2}, {1, 0}, {1, 3}, {2, 1}};
    int x = 10;
    std::vector<TRyxGDIPClock*> clocks;
    for (const auto& s : styles) {
        clocks.push_back(MakeClock(
            100, 100,
            [&](TRyxGDIPClock& c) {
                c.FaceStyle = std::uint8_t(s.face);
                c.HandStyle = std::uint8_t(s.hands);
                c.FacePicture = face.get();
                c.HourPicture = hour.get();
                c.MinutePicture = minute.get();
                c.SecondPicture = second.get();
            },
            x, 150));
        x += 110;
    }
    Process();
    const platform::Point origin = Form->client_to_screen({0, 140});
    cairo_surface_t* shot = Screen->screenshot();
    cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 460, 120);
    cairo_t* cr = cairo_create(part);
    cairo_set_source_surface(cr, shot, -origin.x, -origin.y);
    cairo_paint(cr);
    cairo_destroy(cr);
    const std::string saved = RYX_TEST_OUTPUT_DIR "/clock_styles_10-10-30.png";
    EXPECT_EQ(cairo_surface_write_to_png(part, saved.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(part);
    cairo_surface_destroy(shot);
    // The picture face's second hand points down (30 s) from the centre (49, 49), in blue.
    EXPECT_LE(platform::probe::distance(ScreenPixel(clocks[3]->Control, {49, 90}), 0xFF2020C0), 8);
    // The dotted face's hour dot at 3 o'clock.
    EXPECT_LE(platform::probe::distance(ScreenPixel(clocks[0]->Control, {95, 49}), 0xFF769AC0), 40);
}
