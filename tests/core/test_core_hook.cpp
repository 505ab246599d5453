/*
 * Checks how the core treats hooks left empty. CallCoreHook returns a default value for an empty
 * std::function, logs the hook's description the first time only, and raises the
 * UnconnectedCoreHookCalls counter on every call; a connected hook is called and not counted.
 * Before each test the fixture points the log at a scratch file and empties the frame, init and
 * game-mode hook tables, and afterwards it restores the copies it took when built. One test drives
 * the core's entry points through empty hooks, and another connects the named no-ops and expects
 * the counter to stay put.
 */
#include "core/core_hook.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/frame_hooks.h"
#include "core/framework.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/log.h"
#include "platform/window/win_messages.h"
#include "support/temp_dir.h"

namespace {

// The core's hooks as the test found them; every test here starts with all of them empty, as a
// program whose set-up forgot them would.
class CoreHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogReopen(dir.File("log.txt"));
        FrameHooks() = YFrameHooks{};
        InitHooks() = YInitHooks();
        GameModeHooks() = YGameModeHooks();
    }
    void TearDown() override {
        FrameHooks() = frame_;
        InitHooks() = init_;
        GameModeHooks() = modes_;
        LogReopen("");
    }
    std::string Log() const { return dir.Read("log.txt"); }

    testsupport::TempDir dir;

private:
    // These copies are taken when the fixture is constructed, before SetUp empties the tables, so
    // TearDown puts back the hooks as they stood before the test.
    YFrameHooks frame_ = FrameHooks();
    YInitHooks init_ = InitHooks();
    YGameModeHooks modes_ = GameModeHooks();
};

TEST_F(CoreHookTest, AnEmptyHookIsLoggedByNameOnceAndCountedEveryTime) {
    const std::function<int(int)> empty;
    // The counter is global and keeps growing across tests, so it is compared against its value
    // just before these calls.
    const int before = UnconnectedCoreHookCalls();
    EXPECT_EQ(CallCoreHook(empty, "test: a hook nobody connected", 7), 0);
    EXPECT_EQ(CallCoreHook(empty, "test: a hook nobody connected", 7), 0);
    EXPECT_EQ(UnconnectedCoreHookCalls(), before + 2);
    const std::string log = Log();
    const std::string line = "Core hook not connected: test: a hook nobody connected";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // Searching again from just past the first hit finds nothing only when the line was logged
    // once, even though the counter rose twice.
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "logged twice:\n" << log;

    // A connected hook answers and is not counted.
    const std::function<int(int)> twice = [](int n) { return 2 * n; };
    // The connected hook's own result comes back (7 doubled is 14) and the counter stays at before
    // + 2.
    EXPECT_EQ(CallCoreHook(twice, "test: a connected hook", 7), 14);
    EXPECT_EQ(UnconnectedCoreHookCalls(), before + 2);
}

// Every place in the core that calls up through a hook reports the hook when it is empty, where
// it used to skip the step without a word.
TEST_F(CoreHookTest, EveryCoreCallThroughAnEmptyHookIsReportedNotSkipped) {
    struct Case {
        const char* what;
        std::function<void(testsupport::TempDir& dir)> run;
    };
    // Each case gets the fixture's scratch folder so it can write the input file its step reads.
    const Case cases[] = {
        {"a frame asks whether a renderer exists", [](testsupport::TempDir&) { YFramework().Frame(); }},
        {"the window's activation tells the sound system",
         [](testsupport::TempDir&) {
             YFramework().OnMessage(plat::WM_ACTIVATE, plat::MakeWParam(plat::WA_ACTIVE, 0), 0);
         }},
        {"the render resources are released", [](testsupport::TempDir&) { YFramework().ReleaseResources(); }},
        {"the render resources are restored", [](testsupport::TempDir&) { YFramework().RestoreResources(); }},
        {"a splash tag of the configuration",
         [](testsupport::TempDir& d) {
             d.Write("config.yml",
                     "<splash shader=\"logo\" bgshader=\"bg\" bgcolor=\"ff8000\" width=\"256\" "
                     "height=\"128\"/>\n");
             Init init;
             init.Load(d.File("config.yml").c_str());
         }},
        {"a tip of a game mode",
         [](testsupport::TempDir& d) {
             d.Write("modes.yml", "<game name=\"a\"><tip filename=\"tip_a.yml\" hits=\"3\"/></game>\n");
             std::vector<YGameMode> modes;
             YGameModeLoader(modes).Load(d.File("modes.yml").c_str());
         }},
        {"a named bonus of a game mode",
         [](testsupport::TempDir& d) {
             d.Write("modes.yml", "<game name=\"a\"><bonus name=\"bonus_ball_normal\" prob=\"3\"/></game>\n");
             std::vector<YGameMode> modes;
             YGameModeLoader(modes).Load(d.File("modes.yml").c_str());
         }},
    };
    for (const Case& c : cases) {
        const int before = UnconnectedCoreHookCalls();
        c.run(dir);
        // The count only has to rise, since one step may pass through more than one empty hook.
        EXPECT_GT(UnconnectedCoreHookCalls(), before) << c.what;
    }
}

// The no-ops of a program that runs without a renderer or sound are connections, not faults.
TEST_F(CoreHookTest, TheNamedNoOpsOfAMissingPartAreNotFaults) {
    ConnectNoRenderer(FrameHooks());
    ConnectNoSound(FrameHooks());
    InitHooks().addSplashSlide = NoSplashSlides;
    GameModeHooks().registerTipPage = NoTipPages;
    // A bonusKindName that returns nullptr is still a connected hook, so naming a bonus in the
    // file below does not count.
    GameModeHooks().bonusKindName = [](BonusKind) -> const char* { return nullptr; };
    const int before = UnconnectedCoreHookCalls();
    {
        YFramework framework;
        framework.Frame();
        framework.OnMessage(plat::WM_ACTIVATE, plat::MakeWParam(plat::WA_ACTIVE, 0), 0);
        framework.ReleaseResources();
        EXPECT_TRUE(framework.RestoreResources());
    }
    dir.Write("modes.yml", "<game name=\"a\"><tip filename=\"tip_a.yml\"/><bonus name=\"x\" prob=\"3\"/></game>\n");
    std::vector<YGameMode> modes;
    YGameModeLoader(modes).Load(dir.File("modes.yml").c_str());
    // None of the framework or loader calls may raise the counter, and with the no-renderer hooks
    // connected the frame hook reports that no renderer exists.
    EXPECT_EQ(UnconnectedCoreHookCalls(), before);
    EXPECT_FALSE(FrameHooks().rendererExists());
}

} // namespace
