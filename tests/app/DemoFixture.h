#pragma once
// The program's window on the headless screen: the modules up, the schema built and started at a
// fixed local time, and input at the screen points of its parts.

#include "app/ModuleTable.h"
#include "app/ryxMainForm_3CBCAD0.h"
#include "platform/CodePage.h"
#include "platform/LocalTime.h"
#include "tests/calendar/DayCells.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app::test {

using platform::Point;

class DemoTest : public ::testing::Test {
protected:
    // Wednesday 23 December 2026, 10:10:30, on the virtual clock from there on.
    static constexpr platform::SystemTime kStart{2026, 12, 3, 23, 10, 10, 30, 0};

    void SetUp() override {
        toolkit::WindowManager::instance().reset();
        screen = &toolkit::install_headless_backend();
        screen->auto_advance = false;
        for (const char* v : {"LC_ALL", "LC_TIME", "LANG"})
            if (const char* value = std::getenv(v)) saved_locale.emplace_back(v, value);
        SetLocale("en_US.UTF-8");
        time_source.emplace([this] {
            platform::SystemTime t = kStart;
            const std::int64_t seconds = 30 + screen->now_ms() / 1000;
            t.second = std::uint16_t(seconds % 60);
            t.minute = std::uint16_t(10 + seconds / 60 % 50);
            t.milliseconds = std::uint16_t(screen->now_ms() % 1000);
            return t;
        });
        modules.emplace();
    }
    void TearDown() override {
        schema.reset();
        toolkit::WindowManager::instance().reset();
        modules.reset();
        time_source.reset();
        for (const char* v : {"LC_ALL", "LC_TIME", "LANG"}) unsetenv(v);
        for (const auto& [name, value] : saved_locale) setenv(name.c_str(), value.c_str(), 1);
    }

    static void SetLocale(const char* name) {
        unsetenv("LC_ALL");
        unsetenv("LC_TIME");
        setenv("LANG", name, 1);
    }

    // Builds the window and starts it as the entry does.
    void Build() {
        schema = std::make_unique<TClassMainForm_3CBCAD0>();
        schema->MainForm->Start();
        Process();
    }
    static void Process() { test_support::Process(); }

    std::array<TRyxGDIPCalendar*, 7> Calendars() const {
        return {schema->Calendar1.get(), schema->Calendar2.get(), schema->Calendar3.get(), schema->Calendar4.get(),
                schema->Calendar5.get(), schema->Calendar6.get(), schema->Calendar7.get()};
    }
    std::string EditText() const { return schema->Edit->Control->text(); }

    // Input at a control's client point, a second after the input before it, so that no two
    // clicks make a double click unless a test asks for one.
    void Click(toolkit::Control* c, Point p, toolkit::MouseButton b = toolkit::MouseButton::Left) {
        test_support::Click(*screen, c, p, b);
    }
    void DoubleClick(toolkit::Control* c, Point p) { test_support::DoubleClick(*screen, c, p); }
    static Point Centre(toolkit::Control* c) { return test_support::Centre(c); }
    static toolkit::Control* Cell(TRyxGDIPCalendar* cal, int cell) { return test_support::Cell(cal, cell); }
    void ClickCell(TRyxGDIPCalendar* cal, int cell) { test_support::ClickCell(*screen, cal, cell); }
    static std::vector<int> Checked(TRyxGDIPCalendar* cal) { return test_support::Checked(cal); }

    toolkit::HeadlessBackend* screen = nullptr;
    std::optional<platform::ScopedLocalTimeSource> time_source;
    std::vector<std::pair<std::string, std::string>> saved_locale;
    std::optional<ModuleLifetime> modules;
    std::unique_ptr<TClassMainForm_3CBCAD0> schema;
};

} // namespace app::test
