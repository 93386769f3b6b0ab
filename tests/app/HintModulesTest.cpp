#include "app/Entry.h"
#include "app/ModuleTable.h"
#include "elements/HintManagerIconData.h"
#include "elements/Win.h"
#include "elements/ryxHintManager.h"
#include "elements/ryxMainForm.h"
#include "platform/Picture.h"
#include "runtime/Share.h"
#include "toolkit/Api.h"
#include "toolkit/Forms.h"
#include "toolkit/WindowManager.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// What the hint modules hold, noted at each step of the table.
struct HintState : app::ModuleObserver {
    std::vector<std::string> notes;
    void note(const std::string& step) {
        notes.push_back(step + (HintIconStream(THintIcon::Information) ? " icons" : "") +
                        (GlobalHintApi() ? " manager" : ""));
    }
    void module_initialising(std::string_view name) override {
        if (name == "HintManagerIconData" || name == "Win" || name == "ryxMainForm")
            note("before " + std::string(name));
    }
    void module_finalising(std::string_view name) override {
        if (name == "ryxMainForm" || name == "ryxWinGDIPSplitter" || name == "ryxHintManager" || name == "Share")
            note("before fin " + std::string(name));
    }
};

// The information box, noting what the modules hold while it is open.
class BoxBackend : public toolkit::HeadlessBackend {
public:
    std::string during_box;
    int message_box(toolkit::NativeWindowId owner, std::string_view caption, std::string_view text,
                    unsigned type) override {
        during_box = std::string(HintIconStream(THintIcon::Error) ? "icons" : "") + (GlobalHintApi() ? " manager" : "");
        return HeadlessBackend::message_box(owner, caption, text, type);
    }
};

// Whatever a test starts of the hint modules ends with the test on every way out of it, a
// failed assertion included; each end does nothing when the test has already made it.
class HintModules : public ::testing::Test {
protected:
    void TearDown() override {
        FinalizeHintManagerModule();
        FinalizeGlobalHintManager();
        FinalizeHintManagerIconData();
        DisableDispatch();
        toolkit::WindowManager::instance().reset();
    }
};

} // namespace

TEST_F(HintModules, StartAndEndInTheTablesPlacesAlsoOnTheInformationPath) {
    toolkit::WindowManager::instance().reset();
    auto backend = std::make_unique<BoxBackend>();
    BoxBackend* box = backend.get();
    toolkit::install_backend(std::move(backend));
    HintState state;
    app::EntryOptions options;
    options.observer = &state;
    std::ostringstream out;
    options.out = &out;
    const std::vector<std::string> args{"/ih"};
    EXPECT_EQ(app::run_entry(args, options), app::exit_ok);
    EXPECT_EQ(box->during_box, "icons manager");
    EXPECT_EQ(state.notes, (std::vector<std::string>{
                               "before HintManagerIconData", // nothing yet
                               "before Win icons",           // the streams, no manager yet
                               "before ryxMainForm icons manager", "before fin ryxMainForm icons manager",
                               "before fin ryxWinGDIPSplitter icons", // the manager ended with Win
                               "before fin ryxHintManager icons",
                               "before fin Share", // the streams ended with their module
                           }));
    EXPECT_EQ(GlobalHintManager(), nullptr);
    EXPECT_EQ(TipPicture(), nullptr);
    toolkit::WindowManager::instance().reset();
}

TEST_F(HintModules, TheIconStreamsHoldWholeSixteenPixelIcons) {
    InitializeHintManagerIconData();
    for (std::size_t i = 0; i < kHintIconCount; ++i) {
        platform::MemoryStream* s = HintIconStream(static_cast<THintIcon>(i));
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->size(), kHintIconFileSize) << i;
        EXPECT_EQ(s->position(), 0u) << i;
        const auto bytes = s->bytes();
        // Header: reserved 0, type 1, one image; entry 16 × 16, 32 bits, 1128 bytes at 22.
        EXPECT_EQ(bytes[2], 1) << i;
        EXPECT_EQ(bytes[4], 1) << i;
        EXPECT_EQ(bytes[6], 16) << i;
        EXPECT_EQ(bytes[7], 16) << i;
        EXPECT_EQ(bytes[12], 32) << i;
        EXPECT_EQ(bytes[14] | bytes[15] << 8, 1128) << i;
        EXPECT_EQ(bytes[18], 22) << i;
        const platform::Icon icon = platform::read_icon(bytes, 16);
        ASSERT_EQ(icon.width, 16) << i;
        // Real alpha: clear corners or edges, opaque middle, and some pixels in between.
        int clear = 0, opaque = 0, partial = 0;
        for (std::uint32_t p : icon.pixels) {
            const std::uint32_t a = p >> 24;
            (a == 0 ? clear : a == 255 ? opaque : partial)++;
        }
        EXPECT_GT(clear, 0) << i;
        EXPECT_GT(opaque, 64) << i;
        EXPECT_GT(partial, 5) << i;
    }
    // The icons differ from each other.
    for (std::size_t i = 1; i < kHintIconCount; ++i)
        EXPECT_FALSE(std::equal(HintIconStream(THintIcon(0))->bytes().begin(),
                                HintIconStream(THintIcon(0))->bytes().end(),
                                HintIconStream(THintIcon(i))->bytes().begin()))
            << i;
    FinalizeHintManagerIconData();
    EXPECT_EQ(HintIconStream(THintIcon::Information), nullptr);
}

TEST_F(HintModules, AnElementFreedAfterTheManagerEndsUnregistersIntoNothing) {
    toolkit::WindowManager::instance().reset();
    toolkit::install_headless_backend();
    InitializeGlobalHintManager();
    THintApi* api = GlobalHintApi();
    ASSERT_NE(api, nullptr);
    toolkit::Control* panel = toolkit::new_panel(nullptr);
    EXPECT_EQ(api->Register(panel, "Title|Body"), TRyxHintManager::RegistrationHandle(panel));
    EXPECT_EQ(GlobalHintManager()->Hints.size(), 1u);
    FinalizeGlobalHintManager();
    EXPECT_EQ(GlobalHintApi(), nullptr);
    api->Unregister(TRyxHintManager::RegistrationHandle(panel)); // what a late element's destructor does
    api->ShowHint(panel);
    api->HideHint();
    EXPECT_EQ(api->Register(panel, "x"), nullptr);
    // A manager of a second start serves the same interface afresh.
    InitializeGlobalHintManager();
    EXPECT_EQ(GlobalHintApi(), api);
    EXPECT_TRUE(GlobalHintManager()->Hints.empty());
    FinalizeGlobalHintManager();
    toolkit::WindowManager::instance().reset();
}

// A tool that started the global manager but skipped its end: the tooltip module's end takes the
// manager with it, while the tooltip it shows is still there to be hidden.
TEST_F(HintModules, TheTooltipModulesEndAlsoEndsAManagerLeftRunning) {
    toolkit::WindowManager::instance().reset();
    toolkit::HeadlessBackend& screen = toolkit::install_headless_backend();
    toolkit::Application::create();
    InitializeHintManagerModule();
    InitializeGlobalHintManager();
    toolkit::Control* panel = toolkit::new_panel(toolkit::new_form(nullptr, "host"));
    panel->set_bounds(platform::Rect::from_xywh(10, 10, 100, 30));
    GlobalHintManager()->Register(panel, "Title|Body");
    GlobalHintManager()->ShowHint(panel);
    for (int tick = 0; tick < 12; ++tick) {
        screen.advance_clock(100);
        toolkit::WindowManager::instance().process_pending();
    }
    ASSERT_NE(TipPicture(), nullptr);
    const toolkit::HWND tip = TipWindow()->handle();
    ASSERT_TRUE(toolkit::is_window(tip));

    FinalizeHintManagerModule();
    EXPECT_EQ(GlobalHintManager(), nullptr);
    EXPECT_EQ(GlobalHintApi(), nullptr);
    EXPECT_EQ(TipPicture(), nullptr);
    EXPECT_FALSE(toolkit::is_window(tip));
    toolkit::WindowManager::instance().reset();
}

// Two whole runs of the module table in one process: whatever the first run's main form and
// tooltip left in the modules must be gone before the second starts.
TEST_F(HintModules, TheWholeTableStartsAndEndsTwiceWithAFormAndAHintEachTime) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        toolkit::WindowManager::instance().reset();
        toolkit::HeadlessBackend& screen = toolkit::install_headless_backend();
        {
            app::ModuleLifetime modules;
            ASSERT_TRUE(modules.active());
            EXPECT_TRUE(SecondaryFormWindows().empty());
            EXPECT_EQ(TipPicture(), nullptr);
            ASSERT_NE(GlobalHintManager(), nullptr);
            ASSERT_NE(InnerMessage(), 0u);
            EnableDispatch();
            {
                auto owner = std::make_unique<TRyxMainForm>(nullptr);
                owner->Width = 300;
                owner->Height = 200;
                owner->Init();
                auto second = std::make_unique<TRyxMainForm>(nullptr);
                second->Init();
                RunStartCallbacks();
                toolkit::WindowManager::instance().process_pending();
                EXPECT_EQ(SecondaryFormWindows().size(), 1u);

                toolkit::Control* panel = toolkit::new_panel(owner->Control);
                panel->set_bounds(platform::Rect::from_xywh(10, 10, 100, 30));
                TRyxHintManager* hints = GlobalHintManager();
                EXPECT_NE(hints->Register(panel, "Title|Body"), nullptr);
                hints->ShowHint(panel);
                for (int tick = 0; tick < 12; ++tick) {
                    screen.advance_clock(100);
                    toolkit::WindowManager::instance().process_pending();
                }
                ASSERT_NE(TipPicture(), nullptr);
                EXPECT_NE(TipWindow(), nullptr);
                hints->HideHint();
            }
            EXPECT_TRUE(SecondaryFormWindows().empty());
            DisableDispatch();
            toolkit::WindowManager::instance().reset();
        }
        EXPECT_EQ(GlobalHintManager(), nullptr);
        EXPECT_EQ(TipPicture(), nullptr);
    }
    toolkit::WindowManager::instance().reset();
}
