#pragma once
// The clock tests' fixture: a fresh toolkit on the headless backend, a shown host form, a local
// time that runs on the virtual clock from a chosen time of day, and clocks made with the demo
// window's properties.

#include "clock/ryxGDIPClock.h"
#include "platform/DrawRecord.h"
#include "platform/LocalTime.h"
#include "runtime/Share.h"
#include "tests/toolkit/ScreenInput.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::WindowManager::instance().reset();
        Screen = &toolkit::install_headless_backend();
        EnableDispatch();
        m_TimeSource.emplace([this] { return Now(); });
        toolkit::Application::create();
        Form = toolkit::new_form(nullptr, "clock host");
        Form->set_bounds(platform::Rect::from_xywh(0, 0, 400, 300));
        Form->set_color(0x00336699);
        Form->set_visible(true);
        Process();
    }
    void TearDown() override {
        Clocks.clear();
        DisableDispatch();
        toolkit::WindowManager::instance().reset();
        m_TimeSource.reset();
        FinalizeShare();
    }

    // The local time is this time of day now and moves on with the virtual clock.
    void SetTime(int h, int m, int s, int ms = 0) {
        m_DayStartMs = ((h * 60 + m) * 60 + s) * 1000LL + ms - Screen->now_ms();
    }
    // Out-of-range fields straight from the source, whatever the virtual clock says.
    void SetBrokenTime(const platform::SystemTime& t) {
        m_Broken = t;
        m_HasBroken = true;
    }
    platform::SystemTime Now() const {
        if (m_HasBroken) return m_Broken;
        std::int64_t ms = (m_DayStartMs + Screen->now_ms()) % 86400000;
        if (ms < 0) ms += 86400000;
        platform::SystemTime t{2026, 12, 3, 23};
        t.hour = std::uint16_t(ms / 3600000);
        t.minute = std::uint16_t(ms / 60000 % 60);
        t.second = std::uint16_t(ms / 1000 % 60);
        t.milliseconds = std::uint16_t(ms % 1000);
        return t;
    }

    // A clock with the demo window's properties at (x, y), w × h, after `configure`.
    TRyxGDIPClock* MakeClock(int w = 100, int h = 100, const std::function<void(TRyxGDIPClock&)>& configure = {},
                             int x = 20, int y = 30) {
        auto clock = std::make_unique<TRyxGDIPClock>(Form);
        TRyxGDIPClock& c = *clock;
        c.Left = x, c.Top = y, c.Width = w, c.Height = h;
        c.Running = true;
        c.TopColor = 0xFFFFFF;
        c.BottomColor = 0xF0CAA6;
        c.TopAlpha = 255;
        c.BottomAlpha = 255;
        c.RoundSize = 15;
        c.Border = true;
        c.HandStyle = 1;
        c.FaceStyle = 1;
        c.Numerals = true;
        if (configure) configure(c);
        c.Init();
        Clocks.push_back(std::move(clock));
        return &c;
    }

    // One paint of the clock into a fresh DC of its client size, recorded.
    platform::DrawRecord Record(TRyxGDIPClock* clock) {
        platform::DrawRecord record;
        const platform::Size size = clock->Control->client_size();
        auto dc = platform::DC::create_memory(std::max(size.cx, 1), std::max(size.cy, 1));
        dc->set_record(&record);
        clock->Control->send(toolkit::WM_PRINTCLIENT, toolkit::to_wparam(dc.get()), toolkit::PRF_CLIENT);
        return record;
    }

    static void Process() { test_support::Process(); }

    // Lets the program live through ms of virtual time: the loop sleeps to each timer in turn.
    void Live(std::int64_t ms) {
        const std::int64_t end = Screen->now_ms() + ms;
        auto& wm = toolkit::WindowManager::instance();
        for (int guard = 0; guard < 1000000; ++guard) {
            Process();
            const int next = wm.next_timer_delay();
            if (next < 0 || Screen->now_ms() + next > end) break;
            Screen->advance_clock(next);
        }
        Screen->set_clock(end);
        Process();
    }

    std::uint32_t ScreenPixel(toolkit::Control* c, platform::Point client) {
        return Screen->screen_pixel(c->client_to_screen(client));
    }

    toolkit::HeadlessBackend* Screen = nullptr;
    toolkit::Form* Form = nullptr;
    std::vector<std::unique_ptr<TRyxGDIPClock>> Clocks;

private:
    std::optional<platform::ScopedLocalTimeSource> m_TimeSource;
    std::int64_t m_DayStartMs = 0;
    platform::SystemTime m_Broken;
    bool m_HasBroken = false;
};

// The GDI+ operations of a record, in order, without the parent's own GDI painting.
inline std::vector<platform::DrawOp> GdipOps(const platform::DrawRecord& r) {
    std::vector<platform::DrawOp> out;
    for (const platform::DrawOp& op : r.ops())
        if (op.op.rfind("Gdip", 0) == 0) out.push_back(op);
    return out;
}
