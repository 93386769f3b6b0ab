// Where the demo window's parts are and what they look like, for the Xvfb test that drives the
// real program: the window is built on the headless backend at the local time the process sees
// (run it under faketime for a fixed date), painted, and described on standard output, every
// rectangle in the form's client coordinates:
//   form W H
//   edit|button|clock X Y W H
//   hand minute|hour|face X Y R,G,B      points on the minute and hour hands, and on bare face
//   calN X Y W H visible 0|1             (Calendar3 as the "Cal" button drops it)
//   calN prev|next X Y W H               the month arrows
//   calN cell K day D current 0|1 checked 0|1 X Y W H probe PX PY R,G,B
// The probe is a point in the cell's upper part, clear of its number, with the colour the
// headless backend painted there; the SDL backend paints with the same drawing code.

#include "app/ModuleTable.h"
#include "app/ryxMainForm_3CBCAD0.h"
#include "clock/ClockFace.h"
#include "platform/LocalTime.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

toolkit::HeadlessBackend* g_screen = nullptr;
platform::Point g_origin; // the form's client origin on the headless screen

platform::Rect RectOf(toolkit::Control* c) {
    const platform::Point p = c->client_to_screen({0, 0});
    return platform::Rect::from_xywh(p.x - g_origin.x, p.y - g_origin.y, c->width(), c->height());
}

void PrintRect(const char* name, toolkit::Control* c) {
    const platform::Rect r = RectOf(c);
    std::printf("%s %d %d %d %d\n", name, r.left, r.top, r.width(), r.height());
}

void PrintCalendar(int n, TRyxGDIPCalendar& cal) {
    const platform::Rect r = RectOf(cal.Control);
    std::printf("cal%d %d %d %d %d visible %d\n", n, r.left, r.top, r.width(), r.height(),
                cal.Control->visible() ? 1 : 0);
    const std::string prev = "cal" + std::to_string(n) + " prev", next = "cal" + std::to_string(n) + " next";
    PrintRect(prev.c_str(), cal.PreviousMonthLabel);
    PrintRect(next.c_str(), cal.NextMonthLabel);
    for (int k = 1; k <= 42; ++k) {
        const TDayCell& day = cal.Model.Cells()[std::size_t(k - 1)];
        toolkit::Control* c = cal.DayCells[std::size_t(k - 1)]->Control;
        const platform::Rect cr = RectOf(c);
        const platform::Point probe{cr.left + cr.width() / 2, cr.top + std::max(2, cr.height() / 8)};
        const std::uint32_t px = g_screen->screen_pixel({probe.x + g_origin.x, probe.y + g_origin.y});
        std::printf("cal%d cell %d day %s current %d checked %d %d %d %d %d probe %d %d %u,%u,%u\n", n, k,
                    day.Number.c_str(), day.Kind == TDayKind::CurrentMonth ? 1 : 0, c->prop("LOCK") ? 1 : 0, cr.left,
                    cr.top, cr.width(), cr.height(), probe.x, probe.y, px >> 16 & 0xFF, px >> 8 & 0xFF, px & 0xFF);
    }
}

// Points at half the tick radius on the minute and hour hands, and on the face at 7:30, where
// neither of them is at the times the test looks (the second hand can be anywhere).
void PrintHands(toolkit::Control* clock) {
    const platform::Rect r = RectOf(clock);
    const TClockFace face(clock->width());
    const THandAngles a = VectorHandAngles(ClockTimeOf(platform::local_time()));
    const auto print = [&](const char* name, double phi) {
        const TFacePoint p = face.PointAt(face.TickRadius() * 0.5, phi);
        const platform::Point at{r.left + int(std::lround(p.X)), r.top + int(std::lround(p.Y))};
        const std::uint32_t px = g_screen->screen_pixel({at.x + g_origin.x, at.y + g_origin.y});
        std::printf("hand %s %d %d %u,%u,%u\n", name, at.x, at.y, px >> 16 & 0xFF, px >> 8 & 0xFF, px & 0xFF);
    };
    print("minute", a.Minute);
    print("hour", a.Hour);
    print("face", 225.0);
}

void Process() { toolkit::WindowManager::instance().process_pending(); }

} // namespace

int main() {
    g_screen = &toolkit::install_headless_backend();
    g_screen->auto_advance = false;
    app::ModuleLifetime modules;
    auto schema = std::make_unique<TClassMainForm_3CBCAD0>();
    schema->MainForm->Start();
    Process();
    toolkit::Control* form = schema->MainForm->Control;
    g_origin = form->client_to_screen({0, 0});
    std::printf("form %d %d\n", form->client_size().cx, form->client_size().cy);
    PrintRect("edit", schema->Edit->Control);
    PrintRect("button", schema->CalButton->Control);
    PrintRect("clock", schema->Clock->Control);
    PrintHands(schema->Clock->Control);
    TRyxGDIPCalendar* calendars[] = {schema->Calendar1.get(), schema->Calendar2.get(), nullptr,
                                     schema->Calendar4.get(), schema->Calendar5.get(), schema->Calendar6.get(),
                                     schema->Calendar7.get()};
    for (int n = 1; n <= 7; ++n)
        if (calendars[n - 1]) PrintCalendar(n, *calendars[n - 1]);
    // Calendar3 where "Cal" drops it, painted there.
    const platform::Rect b = RectOf(schema->CalButton->Control);
    g_screen->click({g_origin.x + b.left + b.width() / 2, g_origin.y + b.top + b.height() / 2});
    Process();
    PrintCalendar(3, *schema->Calendar3);
    std::fflush(stdout);
    schema.reset();
    toolkit::WindowManager::instance().reset();
    return 0;
}
