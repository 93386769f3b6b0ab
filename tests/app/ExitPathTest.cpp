// The ways out of the program from the depths of its loop, after it has painted and with a popup
// open: the modules' end runs once, in reverse, while every static it touches still lives (a
// sanitizer build stops on a use after its end), and the process ends with the way's status.

#include "app/Entry.h"
#include "app/ryxMainForm_3CBCAD0.h"
#include "toolkit/ProcessEnd.h"
#include "toolkit/WindowManager.h"

#include "AppFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using app::test::EntryFixture;

enum class Popup { None, MonthMenu, EditMenu, DropDown };
enum class Way { SessionEnd, EndProcess, Exit };

toolkit::HeadlessBackend& Screen() { return static_cast<toolkit::HeadlessBackend&>(toolkit::backend()); }

void ClickAt(toolkit::Control* c, platform::Point p, toolkit::MouseButton b = toolkit::MouseButton::Left) {
    Screen().advance_clock(1000);
    Screen().click(c->client_to_screen(p), b);
    toolkit::WindowManager::instance().process_pending();
}

// Paints the window, works a calendar as a user would, opens the popup and leaves by the way.
void WorkAndLeave(Popup popup, Way way) {
    toolkit::WindowManager::instance().process_pending();
    TClassMainForm_3CBCAD0* schema = CurrentSchema();
    TRyxGDIPCalendar& cal = *schema->Calendar2;
    ClickAt(cal.NextMonthLabel, {4, 4});
    toolkit::Control* cell = cal.DayCells[10]->Control;
    ClickAt(cell, {cell->width() / 2, cell->height() / 2});
    switch (popup) {
    case Popup::None: break;
    case Popup::MonthMenu: ClickAt(cal.CaptionLabel, {2, cal.CaptionLabel->height() / 2}); break;
    case Popup::EditMenu: ClickAt(schema->Edit->Control, {10, 10}, toolkit::MouseButton::Right); break;
    case Popup::DropDown: ClickAt(schema->CalButton->Control, {10, 10}); break;
    }
    switch (way) {
    case Way::SessionEnd: toolkit::WindowManager::instance().end_session(); break;
    case Way::EndProcess: toolkit::end_process(1); break;
    case Way::Exit: std::exit(0); // from outside the program: the modules' end still runs
    }
}

TEST(ExitPathDeathTest, EveryWayOutAfterPaintingEndsTheModulesOnceWhateverIsOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        Way way;
        int status;
    } ways[] = {{Way::SessionEnd, 0}, {Way::EndProcess, 1}, {Way::Exit, 0}};
    for (const auto& w : ways) {
        for (Popup popup : {Popup::None, Popup::MonthMenu, Popup::EditMenu, Popup::DropDown}) {
            EXPECT_EXIT(
                {
                    EntryFixture::install_headless();
                    app::test::PrintingObserver observer;
                    app::EntryOptions options;
                    options.observer = &observer;
                    options.started = [&] { WorkAndLeave(popup, w.way); };
                    app::run_entry(std::vector<std::string>{}, options);
                    std::_Exit(3); // not reached
                },
                testing::ExitedWithCode(w.status),
                "fin GDIPCalendar\nfin ryxMainForm_3CBCAD0\n(fin [A-Za-z0-9]+\n)*fin GDIPOBJ\n(fin [A-Za-z0-9]+\n)*fin "
                "runtime1\n")
                << "way " << int(w.way) << ", popup " << int(popup);
        }
    }
}

} // namespace
