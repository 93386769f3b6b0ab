#include "app/WindowSnapshot.h"

#include "app/Entry.h"
#include "platform/CivilDate.h"
#include "platform/ImageSurface.h"
#include "platform/Scale.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ostream>
#include <sstream>

namespace app {

namespace {

bool parse_number(std::string_view text, std::int64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

bool parse_size(std::string_view text, platform::Size& out) {
    const std::size_t x = text.find_first_of("xX");
    std::int64_t w = 0, h = 0;
    if (x == std::string_view::npos || !parse_number(text.substr(0, x), w) || !parse_number(text.substr(x + 1), h))
        return false;
    // Beyond this the screen's pixels alone would take gigabytes.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    out = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

constexpr std::int64_t kMsPerDay = 86400000;

// Milliseconds since 1970-01-01 00:00 of a local time, and back: the virtual clock's count.
platform::SystemTime civil_from_ms(std::int64_t ms) {
    const std::int64_t days = (ms >= 0 ? ms : ms - (kMsPerDay - 1)) / kMsPerDay;
    const std::int64_t in_day = ms - days * kMsPerDay; // [0, kMsPerDay)
    const std::int64_t serial = days + platform::kUnixEpochSerialDay;
    const platform::CivilDate date = platform::date_from_serial(serial);
    platform::SystemTime t;
    t.year = std::uint16_t(date.year);
    t.month = std::uint16_t(date.month);
    t.day = std::uint16_t(date.day);
    t.day_of_week = std::uint16_t(platform::weekday_from_serial(serial));
    t.hour = std::uint16_t(in_day / 3600000);
    t.minute = std::uint16_t(in_day / 60000 % 60);
    t.second = std::uint16_t(in_day / 1000 % 60);
    t.milliseconds = std::uint16_t(in_day % 1000);
    return t;
}

std::int64_t ms_from_civil(const platform::SystemTime& t) {
    const std::int64_t days = platform::serial_from_date(t.year, t.month, t.day) - platform::kUnixEpochSerialDay;
    return days * kMsPerDay + t.hour * 3600000LL + t.minute * 60000LL + t.second * 1000LL + t.milliseconds;
}

// "YYYY-MM-DDTHH:MM[:SS]" (a space in place of the T will do), a real date and time of day.
bool parse_time(std::string_view text, platform::SystemTime& out) {
    std::int64_t v[6] = {0, 0, 0, 0, 0, 0};
    const char seps[] = {'-', '-', 'T', ':', ':'};
    int field = 0;
    std::size_t at = 0;
    while (field < 6) {
        std::size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end == at || !parse_number(text.substr(at, end - at), v[field])) return false;
        ++field;
        if (end == text.size()) break;
        if (field == 6 || !(text[end] == seps[field - 1] || (field == 3 && text[end] == ' '))) return false;
        at = end + 1;
    }
    if (field < 5 || v[0] < 1 || v[0] > 9999 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[3] > 23 || v[4] > 59 ||
        v[5] > 59)
        return false;
    platform::SystemTime t;
    t.year = std::uint16_t(v[0]);
    t.month = std::uint16_t(v[1]);
    t.day = std::uint16_t(v[2]);
    t.hour = std::uint16_t(v[3]);
    t.minute = std::uint16_t(v[4]);
    t.second = std::uint16_t(v[5]);
    if (!platform::is_valid_date(t.year, t.month, t.day)) return false;
    t.day_of_week = std::uint16_t(platform::weekday_from_serial(platform::serial_from_date(t.year, t.month, t.day)));
    out = t;
    return true;
}

// Lets the window live through ms of virtual time, stopping at every timer tick on the way so
// that each tick is handled in its turn rather than all at the end.
void live_through(toolkit::HeadlessBackend& screen, std::int64_t ms) {
    toolkit::WindowManager& wm = toolkit::WindowManager::instance();
    wm.process_pending();
    while (ms > 0) {
        const int next = wm.next_timer_delay();
        const std::int64_t stride = next < 0 ? ms : std::clamp<std::int64_t>(next, 1, ms);
        screen.advance_clock(stride);
        ms -= stride;
        wm.process_pending();
    }
}

// The main form's client area as the screen shows it (popups over it included).
cairo_surface_t* client_area_shot(const toolkit::HeadlessBackend& screen, toolkit::NativeWindowId form) {
    const toolkit::HeadlessBackend::Window* w = screen.window(form);
    if (!w || w->desc.client.width() < 1 || w->desc.client.height() < 1) return nullptr;
    const platform::Rect client = screen.device_client(form);
    platform::Rect all;
    for (const platform::Rect& s : screen.screens) all = all.unite(s);
    cairo_surface_t* whole = screen.screenshot();
    cairo_surface_t* shot = platform::image_part(whole, client.offset(-all.left, -all.top));
    platform::destroy_image(whole);
    return shot;
}

} // namespace

const std::string_view snapshot_usage =
    R"(Usage: gdipsnapshot [--screen WxH] [--scale F] [--time YYYY-MM-DDTHH:MM[:SS]] [--advance MS]
                    [--whole-screen] OUT.png
       gdipsnapshot --help | --version

Runs the program's window on an in-memory screen (no display needed), lets it paint and saves
it as a PNG: the main form's client area, or with --whole-screen the whole virtual screen.

  --screen WxH     the virtual screen in logical pixels, 1 to 16384 each way (default
                   1920x1080; the form is centred on it)
  --scale F        the screen scale, one of 1, 1.25, 1.5, 1.75, 2, 2.5, 3 (default RYX_SCALE's,
                   else 1): the window is drawn F times as large each way, as on a screen of F
                   times the density, and so is the PNG
  --time T         the local time the window starts at (default the system's); either way it
                   then moves with the virtual clock
  --advance MS     virtual milliseconds the window lives through before the shot (timers tick)
  --whole-screen   the whole virtual screen, popups and all
  --help           print this text and end
  --version        print the version and end

The window reads the same environment as gdipcalendar (see gdipcalendar --help) apart from
the display. Exit status: 0 when the PNG was written, 1 when it could not be, 2 for a bad
command line.
)";

bool parse_snapshot_args(std::span<const std::string> args, SnapshotOptions& out, std::string& error) {
    out = SnapshotOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        if (a == "--whole-screen") {
            out.whole_screen = true;
        } else if (a == "--screen") {
            if (!has_value || !parse_size(args[++i], out.screen)) {
                error = "--screen wants WIDTHxHEIGHT, 1 to 16384 each";
                return false;
            }
        } else if (a == "--scale") {
            const std::optional<double> f = has_value ? platform::scale_from_text(args[i + 1], false) : std::nullopt;
            char* end = nullptr;
            if (!f || std::strtod(args[i + 1].c_str(), &end) != *f || *end != '\0') {
                error = "--scale wants one of 1, 1.25, 1.5, 1.75, 2, 2.5, 3";
                return false;
            }
            out.scale = *f;
            ++i;
        } else if (a == "--advance") {
            if (!has_value || !parse_number(args[++i], out.advance_ms) || out.advance_ms < 0) {
                error = "--advance wants milliseconds, 0 or more";
                return false;
            }
        } else if (a == "--time") {
            if (!has_value || !parse_time(args[++i], out.time)) {
                error = "--time wants YYYY-MM-DDTHH:MM[:SS], a real date";
                return false;
            }
            out.fixed_time = true;
        } else if (a.starts_with("--")) {
            error = "unknown option " + a;
            return false;
        } else if (out.path.empty()) {
            out.path = a;
        } else {
            error = "more than one output path";
            return false;
        }
    }
    if (out.path.empty()) {
        error = "no output path";
        return false;
    }
    return true;
}

int take_snapshot(const SnapshotOptions& options, std::ostream& err) {
    const double scale = options.scale > 0 ? options.scale : platform::scale_from_environment().value_or(1.0);
    // The screen holds the logical size asked for, in device pixels.
    toolkit::HeadlessBackend& screen = toolkit::install_headless_backend(
        {platform::to_device(options.screen.cx, scale), platform::to_device(options.screen.cy, scale)});
    toolkit::WindowManager::instance().set_scale(scale);
    std::string failure = "the window did not come up";
    // The window's local time runs on the virtual clock, so that --advance moves the clock's hands.
    const platform::SystemTime begin = options.fixed_time ? options.time : platform::system_local_time();
    const std::int64_t start = ms_from_civil(begin) - screen.now_ms();
    platform::LocalTimeSource previous_time =
        platform::set_local_time_source([start, &screen] { return civil_from_ms(start + screen.now_ms()); });

    EntryOptions entry;
    std::ostringstream quiet; // the entry's own output has no reader here
    entry.out = &quiet;
    entry.started = [&] {
        live_through(screen, options.advance_ms);
        toolkit::Application* application = toolkit::Application::instance();
        auto* form = application ? dynamic_cast<toolkit::Form*>(application->main_form()) : nullptr;
        if (!form) {
            failure = "the program has no main form";
            return;
        }
        cairo_surface_t* shot =
            options.whole_screen ? screen.screenshot() : client_area_shot(screen, form->native_window());
        if (!shot)
            failure = "the main form has no client area";
        else if (!platform::write_png(shot, options.path))
            failure = "cannot write " + options.path;
        else
            failure.clear();
        platform::destroy_image(shot);
        form->close();
    };
    run_entry({}, entry);
    toolkit::WindowManager::instance().reset();
    toolkit::WindowManager::instance().set_scale(1.0);
    platform::set_local_time_source(std::move(previous_time));

    if (!failure.empty()) {
        err << "gdipsnapshot: " << failure << '\n';
        return 1;
    }
    return 0;
}

} // namespace app
