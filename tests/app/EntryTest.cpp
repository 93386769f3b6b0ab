#include "app/Entry.h"

#include "app/ryxMainForm_3CBCAD0.h"
#include "elements/ryxMainForm.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"

#include "AppFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using app::test::EntryFixture;

TEST(FirstArgument, TakesTheFirstOneWithoutEnclosingQuotes) {
    const struct {
        std::vector<std::string> args;
        std::string first;
    } cases[] = {
        {{}, ""},       {{"/ih"}, "/ih"}, {{"\"/ih\""}, "/ih"}, {{"\"/ih\"", "more"}, "/ih"}, {{"/ih", "\"x\""}, "/ih"},
        {{"\"\""}, ""}, {{"\""}, "\""},   {{"\"/ih"}, "\"/ih"}, {{"a\"b\""}, "a\"b\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::first_argument(c.args), c.first) << (c.args.empty() ? "(none)" : c.args.front());
}

TEST(FirstArgument, OnlyTheExactLowerCaseSlashSwitchIsTheInfoSwitch) {
    EXPECT_TRUE(app::is_info_switch("/ih"));
    for (std::string_view other : {"", "/IH", "/Ih", "-ih", "/ihx", "/i", "ih", " /ih", "/ih "})
        EXPECT_FALSE(app::is_info_switch(other)) << other;
}

// The command lines that answer with the information box, and those that run the program.
TEST_F(EntryFixture, InfoSwitchInItsFormsShowsTheBoxAndNoWindow) {
    const struct {
        std::vector<std::string> args;
        bool box;
    } cases[] = {
        {{"/ih"}, true},           {{"\"/ih\""}, true},        {{"/ih", "second"}, true},
        {{"\"/ih\"", "/x"}, true}, {{"/IH"}, false},           {{"-ih"}, false},
        {{"/ihx"}, false},         {{"second", "/ih"}, false}, {{}, false},
    };
    for (const auto& c : cases) {
        const std::string line = c.args.empty() ? "(no argument)" : c.args.front();
        reset();
        EXPECT_EQ(run(c.args), app::exit_ok) << line;
        if (c.box) {
            ASSERT_EQ(boxes().size(), 1u) << line;
            EXPECT_EQ(boxes()[0].caption, "Ryx Info");
            EXPECT_EQ(boxes()[0].text, "Сделано в Ryx.");
            EXPECT_EQ(boxes()[0].type, toolkit::MB_OK);
            EXPECT_EQ(boxes()[0].owner, 0u);
            EXPECT_TRUE(windows_made().empty()) << line;
            EXPECT_FALSE(started()) << line;
        } else {
            EXPECT_TRUE(boxes().empty()) << line;
            EXPECT_TRUE(started()) << line;
            EXPECT_EQ(windows_made().size(), 1u) << line << ": the main form alone is a window of its own";
        }
    }
}

TEST_F(EntryFixture, InfoPathStillInitialisesAndFinalisesEveryModuleAroundTheBox) {
    run({"/ih"});
    std::vector<std::string> expected;
    const auto table = app::module_table();
    for (const app::ModuleEntry& m : table) expected.push_back("init " + std::string(m.name));
    expected.push_back("box");
    for (auto it = table.rbegin(); it != table.rend(); ++it) expected.push_back("fin " + std::string(it->name));
    EXPECT_EQ(trace(), expected);
}

TEST_F(EntryFixture, NormalPathRunsTheWindowBetweenInitialisationAndFinalisation) {
    run({});
    const std::vector<std::string>& steps = trace();
    ASSERT_EQ(steps.size(), 2 * app::module_count + 1);
    EXPECT_EQ(steps[app::module_count - 1], "init GDIPCalendar");
    EXPECT_EQ(steps[app::module_count], "started");
    EXPECT_EQ(steps[app::module_count + 1], "fin GDIPCalendar");
    EXPECT_EQ(steps.back(), "fin runtime1");
}

// Whatever the program does in between, every module is up before it and down after it, in
// reverse, including when it ends because it has no display.
TEST_F(EntryFixture, EveryWayOutStopsTheModulesInReverseOfTheirStart) {
    const struct {
        std::vector<std::string> args;
        bool display;
        std::vector<std::string> between;
    } cases[] = {
        {{}, true, {"started"}},
        {{"/ih"}, true, {"box"}},
        {{}, false, {}},
        {{"/ih"}, false, {}},
    };
    const auto table = app::module_table();
    for (const auto& c : cases) {
        reset();
        std::ostringstream out, err;
        run(c.args, c.display, &out, &err);
        std::vector<std::string> expected;
        for (const app::ModuleEntry& m : table) expected.push_back("init " + std::string(m.name));
        expected.insert(expected.end(), c.between.begin(), c.between.end());
        for (auto it = table.rbegin(); it != table.rend(); ++it) expected.push_back("fin " + std::string(it->name));
        EXPECT_EQ(trace(), expected) << (c.args.empty() ? "(no argument)" : c.args.front())
                                     << (c.display ? "" : " without a display");
    }
}

// --help and --version are answered before anything starts: no module, no box, no window; any
// other spelling runs the program as an unknown word does.
TEST_F(EntryFixture, ExactHelpAndVersionAreAnsweredOnStandardOutputBeforeAnythingStarts) {
    const struct {
        std::vector<std::string> args;
        std::string out_begins; // "" when the program runs its window instead
    } cases[] = {
        {{"--help"}, "Usage: gdipcalendar [/ih]\n"},
        {{"--help", "/ih"}, "Usage: gdipcalendar [/ih]\n"},
        {{"--version"}, "gdipcalendar " + std::string(app::program_version()) + "\n"},
        {{"--HELP"}, ""},
        {{"-help"}, ""},
        {{"--help=1"}, ""},
        {{"--versions"}, ""},
        {{"/ih", "--help"}, ""}, // the box: checked below
        {{"x", "--version"}, ""},
    };
    for (const auto& c : cases) {
        const std::string line = c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "");
        reset();
        std::ostringstream out, err;
        EXPECT_EQ(run(c.args, true, &out, &err), app::exit_ok) << line;
        EXPECT_TRUE(err.str().empty()) << line;
        if (!c.out_begins.empty()) {
            EXPECT_TRUE(out.str().starts_with(c.out_begins)) << line << ": " << out.str();
            EXPECT_TRUE(trace().empty()) << line << ": modules or windows started";
        } else {
            EXPECT_TRUE(out.str().empty()) << line << ": " << out.str();
            EXPECT_EQ(trace().size(), 2 * app::module_count + 1) << line;
        }
    }
}

TEST(ProgramUsage, NamesTheSwitchAndTheEnvironmentTheProgramReads) {
    for (std::string_view word :
         {"/ih", "--help", "--version", "DISPLAY", "WAYLAND_DISPLAY", "LC_ALL", "LANG", "RYX_CODEPAGE", "SIGTERM"})
        EXPECT_NE(app::program_usage.find(word), std::string_view::npos) << word;
}

// Every key the calendars take is in --help and in the README's table of keys.
TEST(ProgramUsage, NamesEveryCalendarKey) {
    std::ifstream in(std::string(RYX_SOURCE_DIR) + "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(readme.empty());
    for (const char* key :
         {"Left", "Right", "Up", "Down", "Page Up", "Page Down", "Shift+Page Up", "Shift+Page Down", "Home", "End",
          "Ctrl+Home", "Space", "Enter", "Menu", "Shift+F10", "Alt+Down", "F4", "Escape", "digits"}) {
        EXPECT_NE(app::program_usage.find(key), std::string_view::npos) << key;
        EXPECT_NE(readme.find(key), std::string::npos) << key;
    }
}

// SIGTERM and SIGINT come to the toolkit as a quit request: the main form closes as on the
// user's close and the program leaves through its normal path, every module finalised.
TEST_F(EntryFixture, QuitRequestWhileTheWindowRunsEndsThroughTheNormalPath) {
    bool closed = false, loop_ending = false;
    on_started = [&] {
        auto* form = dynamic_cast<toolkit::Form*>(toolkit::Application::instance()->main_form());
        ASSERT_NE(form, nullptr);
        form->on_close = [&](toolkit::Control&, bool&) { closed = true; };
        toolkit::BackendEvent quit;
        quit.type = toolkit::BackendEventType::Quit;
        screen().post_event(quit);
        toolkit::WindowManager::instance().process_pending();
        // Before the fixture's own close: the request alone closed the form.
        loop_ending = closed && toolkit::WindowManager::instance().quit_requested();
    };
    EXPECT_EQ(run({}), app::exit_ok);
    EXPECT_TRUE(loop_ending);
    ASSERT_EQ(trace().size(), 2 * app::module_count + 1);
    EXPECT_EQ(trace().back(), "fin runtime1");
}

// A box the screen could not show must not pass for one the user saw and dismissed.
TEST_F(EntryFixture, InfoBoxThatCannotBeShownPrintsItsTextInstead) {
    screen().message_box_answer = 0;
    std::ostringstream out, err;
    EXPECT_EQ(run({"/ih"}, true, &out, &err), app::exit_ok);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(out.str(), "Сделано в Ryx.\n");
    EXPECT_TRUE(windows_made().empty());
}

// The normal path builds the window, shows it, runs the loop until the window is closed, then
// frees every element after the loop and before the modules end.
TEST_F(EntryFixture, NormalPathShowsTheCalendarWindowAndFreesItAfterTheLoop) {
    toolkit::Form* form = nullptr;
    std::size_t children = 0;
    on_started = [&] {
        toolkit::Application* application = toolkit::Application::instance();
        ASSERT_NE(application, nullptr);
        form = dynamic_cast<toolkit::Form*>(application->main_form());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->text(), "GDIPCalendar v.0 test");
        EXPECT_EQ(form->width(), 740);
        EXPECT_EQ(form->height(), 629);
        EXPECT_TRUE(form->visible());
        children = form->children().size();
        EXPECT_NE(CurrentSchema(), nullptr);
    };
    std::vector<std::string> freed_at;
    SetSchemaObserver([&](std::string_view field, bool made) {
        if (!made && field == "MainForm") freed_at.push_back(trace().back());
    });
    EXPECT_EQ(run({}), app::exit_ok);
    SetSchemaObserver(nullptr);
    EXPECT_EQ(children, 10u) << "seven calendars, the edit box, the button and the clock";
    EXPECT_EQ(freed_at, std::vector<std::string>{"started"}) << "freed after the loop, before any module ends";
    EXPECT_EQ(CurrentSchema(), nullptr);
    EXPECT_EQ(toolkit::Application::instance(), nullptr) << "the loop ends with the application object gone";
}

TEST_F(EntryFixture, WithoutDisplayTheProgramSaysSoAndFails) {
    std::ostringstream out, err;
    EXPECT_EQ(run({}, false, &out, &err), app::exit_no_display);
    EXPECT_NE(err.str().find("cannot open a display"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
    EXPECT_FALSE(started());
    EXPECT_TRUE(windows_made().empty());
}

TEST_F(EntryFixture, WithoutDisplayTheInfoSwitchPrintsItsTextInUtf8) {
    std::ostringstream out, err;
    EXPECT_EQ(run({"\"/ih\""}, false, &out, &err), app::exit_ok);
    EXPECT_EQ(out.str(), "Сделано в Ryx.\n");
    EXPECT_TRUE(err.str().empty());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(trace().size(), 2 * app::module_count);
}

// The session ending under the loop leaves through exit(): finalisation still runs, in reverse.
TEST(EntryDeathTest, SessionEndDuringTheLoopStillFinalisesTheModules) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EntryFixture::install_headless();
            app::test::PrintingObserver observer;
            app::EntryOptions options;
            options.observer = &observer;
            options.started = [] { toolkit::WindowManager::instance().end_session(); };
            app::run_entry(std::vector<std::string>{}, options);
            std::exit(3); // not reached: the session end exits with 0
        },
        testing::ExitedWithCode(0), "fin GDIPCalendar\nfin ryxMainForm_3CBCAD0\n.*fin GDIPOBJ\n.*fin runtime1\n");
}

// Message numbers are handed out in order of registration, so in a fresh process "inner message"
// has a lower number than a name first registered once the window is up only if start-up
// registered it before.
TEST(EntryDeathTest, InnerMessageIsRegisteredBeforeTheWindowIsBuilt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EntryFixture::install_headless();
            app::EntryOptions options;
            options.started = [] {
                const toolkit::UINT probe = toolkit::register_window_message("registered after start-up");
                const toolkit::UINT inner = toolkit::register_window_message("inner message");
                std::fprintf(stderr, "inner %s\n", inner < probe && InnerMessage() == inner ? "first" : "late");
                std::_Exit(0);
            };
            app::run_entry(std::vector<std::string>{}, options);
            std::_Exit(1);
        },
        testing::ExitedWithCode(0), "inner first");
}

} // namespace
