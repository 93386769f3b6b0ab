// One calendar element of the demo window (200 x 180, spacing 2, Arial Narrow) on the headless
// screen: a release on ">" through the date model, OnChange (to a text sink, where the demo has
// the edit box) and the repaint of everything that changed; and a full repaint of the calendar
// alone. The peer is GTK's calendar (../shared/peers: gtk_nav_next_month_cal0 and
// gtk_one_calendar_redraw).

#include "calendar/ryxGDIPCalendar.h"
#include "platform/CodePage.h"
#include "platform/LocalTime.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times a calendar's month change and its full repaint. Each benchmark builds its own Scene, which
// resets the window manager, installs the headless backend and fixes the local time before it
// creates the form and the calendar. The loops then click or invalidate, and process() carries out
// the pending work within the timed part. The date text reaches Sink through the OnChange link,
// which lets a counter show that navigation worked.
struct Sink {
    std::size_t bytes = 0;
    void Input(TData& data, std::uint16_t) { bytes += data.StrData.size(); }
};

struct Scene {
    toolkit::HeadlessBackend* screen = nullptr;
    toolkit::Form* form = nullptr;
    std::unique_ptr<TRyxGDIPCalendar> calendar;
    Sink sink;

    Scene() {
        toolkit::WindowManager::instance().reset();
        screen = &toolkit::install_headless_backend();
        // The third field is the day of the week: 21 December 2024 is a Saturday, 6. A fixed date
        // starts every run from the same month.
        platform::set_local_time_source([] { return platform::SystemTime{2024, 12, 6, 21, 13, 57, 5, 0}; });
        EnableDispatch();
        toolkit::Application::create();
        form = toolkit::new_form(nullptr, "bench");
        form->set_bounds(platform::Rect::from_xywh(0, 0, 740, 629));
        form->set_visible(true);
        calendar = std::make_unique<TRyxGDIPCalendar>(form);
        TRyxGDIPCalendar& c = *calendar;
        c.Left = 325;
        c.Top = 10;
        c.Width = 200;
        c.Height = 180;
        c.Spacing = 2;
        c.Font = MakeFontRec("Arial Narrow", 8, 0, 0, 204);
        c.SolidColor = 0xFF00000F;
        c.TopColor = 0xFFFFFF;
        c.BottomColor = 0x000000;
        c.DayTopColor = 0xFFFFFF;
        c.DayBottomColor = 0x808080;
        c.SelectedTopColor = 0x38C5F3;
        c.SelectedBottomColor = 0xFFFFFF;
        c.ArrowHotColor = 0x808000;
        c.OtherMonthTextColor = 0x007979;
        c.TopAlpha = c.BottomAlpha = 255;
        c.RoundSize = 15;
        c.DayRoundSize = 25;
        c.Border = c.DoubleBuffered = c.Gradient = true;
        c.RoundTopLeft = c.RoundTopRight = c.RoundBottomRight = c.RoundBottomLeft = true;
        c.DayRoundTopLeft = c.DayRoundBottomRight = true;
        c.MonthNames =
            platform::utf8_to_ansi("Январь,Февраль,Март,Апрель,Май,Июнь,Июль,Август,Сентябрь,Октябрь,Ноябрь,Декабрь");
        c.DayNames = platform::utf8_to_ansi("Пн,Вт,Ср,Чт,Пт,Сб,Вс");
        c.FirstYear = 2000;
        c.LastYear = 2050;
        c.DateFormat = "dd.MM.yyyy dddd";
        c.Init();
        // Linked after Init, so sink.bytes takes in nothing that initialising might send.
        c.OnChange = MakeLink(0, &Sink::Input, &sink);
        // Drains the work left by the set-up, so the first timed round doesn't pay for it.
        process();
    }
    ~Scene() {
        // The calendar goes first, while the form it was built on and the sink its link points to
        // still exist.
        calendar.reset();
        DisableDispatch();
        toolkit::WindowManager::instance().reset();
        platform::set_local_time_source({});
    }
    static void process() { toolkit::WindowManager::instance().process_pending(); }
};

void BM_CalendarNextMonth(benchmark::State& state) {
    Scene s;
    const platform::Point arrow = s.calendar->NextMonthLabel->client_to_screen({8, 6});
    for (auto _ : state) {
        s.screen->advance_clock(1000); // no double clicks
        s.screen->click(arrow);
        s.process();
    }
    // A flag, not a count: 1 if any date text arrived, 0 if the clicks changed nothing.
    state.counters["changes"] = double(s.sink.bytes > 0);
}
BENCHMARK(BM_CalendarNextMonth)->Unit(benchmark::kMillisecond);

void BM_CalendarFullRepaint(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        // This only marks the calendar as needing paint; process() does the drawing, so both calls
        // are timed.
        s.calendar->Control->invalidate_all(true);
        s.process();
    }
}
BENCHMARK(BM_CalendarFullRepaint)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
