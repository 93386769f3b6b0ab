#include "app/ModuleTable.h"

#include "app/ryxMainForm_3CBCAD0.h"
#include "elements/HintManagerIconData.h"
#include "elements/Win.h"
#include "elements/ryxHintManager.h"
#include "elements/ryxMainForm.h"
#include "gdip/ryxGDIPPanel.h"
#include "runtime/Share.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct Trace : app::ModuleObserver {
    std::vector<std::string> steps;
    void module_initialising(std::string_view name) override { steps.push_back("init " + std::string(name)); }
    void module_finalising(std::string_view name) override { steps.push_back("fin " + std::string(name)); }
};

// The modules that do something, in the order they must start, written out apart from the table:
// the icon data before the hint manager, GDI+ before every element, the hint manager ("Win") and
// the main form's module (the "inner message") before the forms and the schema.
const std::vector<std::string> kWorkingOrder = {
    "Toolkit",      "Share",        "HintManagerIconData", "ryxHintManager", "GDIPAPI",      "GDIPOBJ",
    "TKTextBox",    "ryxGDIPPanel", "ryxWinGDIPSplitter",  "ryxEdit",        "Win",          "ryxMainForm",
    "ryxGDIPLabel", "GDIPButton",   "ryxGDIPCalendar",     "ryxButton",      "ryxGDIPClock", "ryxMainForm_3CBCAD0",
};

std::vector<std::string> working_steps(const std::vector<std::string>& steps, const std::string& prefix) {
    std::vector<std::string> names;
    for (const std::string& s : steps)
        if (s.starts_with(prefix) && std::ranges::find(kWorkingOrder, s.substr(prefix.size())) != kWorkingOrder.end())
            names.push_back(s.substr(prefix.size()));
    return names;
}

// Every step in a full run: each module started once, then each stopped once in reverse.
void ExpectFullRun(const std::vector<std::string>& steps) {
    ASSERT_EQ(steps.size(), 72u);
    EXPECT_EQ(working_steps(steps, "init "), kWorkingOrder);
    std::vector<std::string> reversed(kWorkingOrder.rbegin(), kWorkingOrder.rend());
    EXPECT_EQ(working_steps(steps, "fin "), reversed);
    for (std::size_t i = 0; i < 36; ++i) {
        ASSERT_TRUE(steps[i].starts_with("init ")) << i;
        EXPECT_EQ(steps[71 - i], "fin " + steps[i].substr(5)) << "module " << i + 1 << " stops in mirror order";
    }
}

// What an element module finds when its turn comes: the state its earlier modules made.
struct StateAtEachStep : app::ModuleObserver {
    std::map<std::string, bool> hint_manager, icons;
    void record(const std::string& step) {
        hint_manager[step] = GlobalHintManager() != nullptr;
        icons[step] = HintIconStream(THintIcon::Warning) != nullptr;
    }
    void module_initialising(std::string_view name) override { record("init " + std::string(name)); }
    void module_finalising(std::string_view name) override { record("fin " + std::string(name)); }
};

TEST(ModuleTable, HasThirtySixModulesWithTheFixedPositionsOfTheNamedOnes) {
    const auto table = app::module_table();
    ASSERT_EQ(table.size(), 36u);
    const std::pair<int, std::string_view> positions[] = {
        {8, "Toolkit"},         {11, "Share"},        {12, "HintManagerIconData"},
        {13, "ryxHintManager"}, {18, "GDIPAPI"},      {19, "GDIPOBJ"},
        {20, "TKTextBox"},      {21, "ryxGDIPPanel"}, {22, "ryxWinGDIPSplitter"},
        {23, "ryxEdit"},        {24, "Win"},          {27, "ryxMainForm"},
        {29, "ryxGDIPLabel"},   {30, "GDIPButton"},   {31, "ryxGDIPCalendar"},
        {32, "ryxButton"},      {34, "ryxGDIPClock"}, {35, "ryxMainForm_3CBCAD0"},
    };
    for (const auto& [position, name] : positions) EXPECT_EQ(table[position - 1].name, name) << "position " << position;
}

TEST(ModuleTable, InitialisesInTableOrderAndFinalisesInReverse) {
    Trace trace;
    {
        app::ModuleLifetime modules(&trace);
        EXPECT_TRUE(modules.active());
        EXPECT_EQ(trace.steps.size(), 36u);
    }
    ExpectFullRun(trace.steps);
}

TEST(ModuleTable, EachModuleFindsWhatItsEarlierModulesMade) {
    StateAtEachStep state;
    {
        app::ModuleLifetime modules(&state);
        EXPECT_NE(GlobalHintManager(), nullptr);
    }
    // Before the icons are loaded nothing can show them; from the hint manager's start on they are there.
    EXPECT_FALSE(state.icons.at("init HintManagerIconData"));
    EXPECT_TRUE(state.icons.at("init ryxHintManager"));
    // The global hint manager is made by "Win", before the forms and every element after it.
    for (const char* step :
         {"init ryxMainForm", "init ryxGDIPCalendar", "init ryxGDIPClock", "init ryxMainForm_3CBCAD0"})
        EXPECT_TRUE(state.hint_manager.at(step)) << step;
    EXPECT_FALSE(state.hint_manager.at("init Win"));
    // On the way down the elements go while the hint manager and its icons still live.
    for (const char* step :
         {"fin ryxMainForm_3CBCAD0", "fin ryxGDIPClock", "fin ryxGDIPCalendar", "fin ryxMainForm", "fin Win"}) {
        EXPECT_TRUE(state.hint_manager.at(step)) << step;
        EXPECT_TRUE(state.icons.at(step)) << step;
    }
    EXPECT_FALSE(state.hint_manager.at("fin GDIPOBJ")) << "the hint manager is gone before GDI+ stops";
    EXPECT_FALSE(state.hint_manager.at("fin HintManagerIconData"));
    EXPECT_EQ(GlobalHintManager(), nullptr);
    EXPECT_EQ(HintIconStream(THintIcon::Warning), nullptr);
}

TEST(ModuleTable, FinalisesOnceEvenWhenAskedEarly) {
    Trace trace;
    {
        app::ModuleLifetime modules(&trace);
        modules.finalise();
        EXPECT_FALSE(modules.active());
        modules.finalise();
    }
    ExpectFullRun(trace.steps);
}

TEST(ModuleTable, SecondLifetimeWhileOneLivesDoesNothing) {
    Trace outer_trace, inner_trace;
    app::ModuleLifetime outer(&outer_trace);
    {
        app::ModuleLifetime inner(&inner_trace);
        EXPECT_FALSE(inner.active());
    }
    EXPECT_TRUE(inner_trace.steps.empty());
    EXPECT_TRUE(outer.active());
    EXPECT_EQ(outer_trace.steps.size(), 36u);
}

int g_callback_runs = 0;
void count_run(void*) { ++g_callback_runs; }

TEST(ModuleTable, ShareFinalisationForgetsTheStartCallbacks) {
    g_callback_runs = 0;
    {
        app::ModuleLifetime modules;
        AddStartCallback(count_run, nullptr);
    }
    RunStartCallbacks();
    EXPECT_EQ(g_callback_runs, 0);
}

// A panel aligned to its parent's left that asks for a splitter bar beside it.
std::unique_ptr<TRyxGDIPPanel> AlignedPanel(toolkit::Control* parent) {
    auto panel = std::make_unique<TRyxGDIPPanel>(parent);
    panel->Width = 80;
    panel->Height = 40;
    panel->Align = 1;
    panel->SplitterEnabled = true;
    panel->Init();
    return panel;
}

// Each run ends with the window still up, as a session that ends under the loop leaves it: the
// schema alive and started, dispatch on, the application object with the form on it, a tool's
// own hint interface in place of the manager's and an observer on the schema. The second run
// must start as the first did and neither run may leave any of it behind.
TEST(ModuleTable, ASecondRunStartsAsTheFirstDidAndFindsNothingTheFirstLeft) {
    std::vector<std::string> freed;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        toolkit::WindowManager::instance().reset();
        toolkit::install_headless_backend();
        app::ModuleLifetime modules;
        EXPECT_FALSE(DispatchEnabled()) << "nothing is fired before the main form starts";
        EXPECT_EQ(toolkit::Application::instance(), nullptr);
        EXPECT_EQ(CurrentSchema(), nullptr);
        EXPECT_TRUE(SecondaryFormWindows().empty());
        ASSERT_NE(GlobalHintManager(), nullptr);
        EXPECT_NE(GlobalHintApi(), nullptr);

        SetSchemaObserver([&](std::string_view field, bool made) {
            if (!made) freed.emplace_back(field);
        });
        auto schema = std::make_unique<TClassMainForm_3CBCAD0>();
        schema->MainForm->Start();
        ASSERT_TRUE(DispatchEnabled());
        EXPECT_EQ(CurrentSchema(), schema.get());
        EXPECT_NE(AlignedPanel(schema->MainForm->Control)->Splitter, nullptr) << "the GDI+ layer makes the bar";
        THintApi foreign;
        SetGlobalHintApi(&foreign);

        modules.finalise();
        EXPECT_FALSE(DispatchEnabled());
        EXPECT_EQ(toolkit::Application::instance(), nullptr);
        EXPECT_TRUE(schema->MainForm->ControlDestroyed) << "the form's window went with the application object";
        EXPECT_EQ(CurrentSchema(), nullptr);
        EXPECT_EQ(GlobalHintApi(), nullptr);
        EXPECT_EQ(GlobalHintManager(), nullptr);
        EXPECT_EQ(TipPicture(), nullptr);
        EXPECT_EQ(AlignedPanel(toolkit::new_form(nullptr, ""))->Splitter, nullptr) << "no factory is left";
        freed.clear();
        schema.reset(); // the sanitizer build sees any touch of what the modules' end freed
        EXPECT_TRUE(freed.empty()) << "the observer went with the module";
    }
    toolkit::WindowManager::instance().reset();
}

} // namespace
