#include "app/ModuleTable.h"

#include "runtime/Share.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Trace : app::ModuleObserver {
    std::vector<std::string> steps;
    void module_initialising(std::string_view name) override { steps.push_back("init " + std::string(name)); }
    void module_finalising(std::string_view name) override { steps.push_back("fin " + std::string(name)); }
};

std::vector<std::string> expected_order()
{
    std::vector<std::string> steps;
    for (const app::ModuleEntry& m : app::module_table())
        steps.push_back("init " + std::string(m.name));
    const auto table = app::module_table();
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        steps.push_back("fin " + std::string(it->name));
    return steps;
}

TEST(ModuleTable, HasThirtySixModulesWithTheFixedPositionsOfTheNamedOnes)
{
    const auto table = app::module_table();
    ASSERT_EQ(table.size(), 36u);
    const std::pair<int, std::string_view> positions[] = {
        {8, "Toolkit"},       {11, "Share"},         {12, "HintManagerIconData"}, {13, "ryxHintManager"},
        {18, "GDIPAPI"},     {19, "GDIPOBJ"},       {20, "TKTextBox"},           {21, "ryxGDIPPanel"},
        {22, "ryxWinGDIPSplitter"}, {23, "ryxEdit"}, {24, "Win"},                {27, "ryxMainForm"},
        {29, "ryxGDIPLabel"}, {30, "GDIPButton"},   {31, "ryxGDIPCalendar"},     {32, "ryxButton"},
        {34, "ryxGDIPClock"}, {35, "ryxMainForm_3CBCAD0"},
    };
    for (const auto& [position, name] : positions)
        EXPECT_EQ(table[position - 1].name, name) << "position " << position;
}

TEST(ModuleTable, InitialisesInTableOrderAndFinalisesInReverse)
{
    Trace trace;
    {
        app::ModuleLifetime modules(&trace);
        EXPECT_TRUE(modules.active());
        EXPECT_EQ(trace.steps.size(), 36u);
    }
    EXPECT_EQ(trace.steps, expected_order());
}

TEST(ModuleTable, FinalisesOnceEvenWhenAskedEarly)
{
    Trace trace;
    {
        app::ModuleLifetime modules(&trace);
        modules.finalise();
        EXPECT_FALSE(modules.active());
        modules.finalise();
    }
    EXPECT_EQ(trace.steps, expected_order());
}

TEST(ModuleTable, SecondLifetimeWhileOneLivesDoesNothing)
{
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

TEST(ModuleTable, ShareFinalisationForgetsTheStartCallbacks)
{
    g_callback_runs = 0;
    {
        app::ModuleLifetime modules;
        AddStartCallback(count_run, nullptr);
    }
    RunStartCallbacks();
    EXPECT_EQ(g_callback_runs, 0);
}

} // namespace
