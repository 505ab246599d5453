#include "world/play/program_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "core/bonus_kind.h"
#include "core/core_hook.h"
#include "core/frame_hooks.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/log.h"
#include "support/temp_dir.h"
#include "world/bonus/bonus_config.h"

namespace {

void RegisterSomePage(const std::string&) {}

// Every core hook the program set-up is responsible for (the bonus kinds' names are the world
// set-up's); the names of those left empty.
std::string EmptyHooks() {
    const YFrameHooks& f = FrameHooks();
    std::string empty;
    const auto check = [&empty](bool connected, const char* name) {
        if (!connected) empty += std::string(name) + " ";
    };
    check(static_cast<bool>(f.rendererExists), "rendererExists");
    check(static_cast<bool>(f.createDevice), "createDevice");
    check(static_cast<bool>(f.releaseDevice), "releaseDevice");
    check(static_cast<bool>(f.resetDevice), "resetDevice");
    check(static_cast<bool>(f.beginFrame), "beginFrame");
    check(static_cast<bool>(f.endFrame), "endFrame");
    check(static_cast<bool>(f.restoreResources), "restoreResources");
    check(static_cast<bool>(f.releaseResources), "releaseResources");
    check(static_cast<bool>(f.initSound), "initSound");
    check(static_cast<bool>(f.releaseSound), "releaseSound");
    check(static_cast<bool>(f.setSoundAppActive), "setSoundAppActive");
    check(static_cast<bool>(InitHooks().addSplashSlide), "addSplashSlide");
    check(static_cast<bool>(GameModeHooks().registerTipPage), "registerTipPage");
    return empty;
}

// Runs in a scratch game folder holding a bonus file of its own; the core's hooks start empty
// and are put back afterwards.
class ProgramSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogReopen("log.txt");
        dir.MakeDir("data");
        FrameHooks() = YFrameHooks{};
        InitHooks() = YInitHooks();
        GameModeHooks() = YGameModeHooks();
    }
    void TearDown() override {
        FrameHooks() = frame_;
        InitHooks() = init_;
        GameModeHooks() = modes_;
        BonusConfigs().clear();
        LogReopen("");
    }

    testsupport::TempDir dir{true};

private:
    YFrameHooks frame_ = FrameHooks();
    YInitHooks init_ = InitHooks();
    YGameModeHooks modes_ = GameModeHooks();
};

// Whatever parts a program runs with (the game all, the editor no sound nor pages, the headless
// run none), its set-up leaves no core hook empty and reads the bonus records.
TEST_F(ProgramSetupTest, NoCoreHookIsLeftEmptyAndTheBonusRecordsAreRead) {
    struct Case {
        const char* program;
        bool renderer, sound, pages;
    };
    const Case cases[] = {
        {"the game", true, true, true},
        {"the editor", true, false, false},
        {"the headless run", false, false, false},
        {"a renderer and pages, no sound", true, false, true},
        {"sound alone", false, true, false},
    };
    for (const Case& c : cases) {
        FrameHooks() = YFrameHooks{};
        InitHooks() = YInitHooks();
        GameModeHooks() = YGameModeHooks();
        BonusConfigs().clear();
        dir.Write("data/bonuses.yml", "<bonus name=\"bonus_ball_normal\" timeout=\"13\" score=\"17\"/>\n");

        YProgramParts parts;
        parts.renderer = c.renderer;
        parts.sound = c.sound;
        parts.registerTipPage = c.pages ? RegisterSomePage : nullptr;
        SetUpProgram(parts);
        EXPECT_EQ(EmptyHooks(), "") << c.program;
        const auto* tip = GameModeHooks().registerTipPage.target<void (*)(const std::string&)>();
        ASSERT_TRUE(tip) << c.program;
        EXPECT_EQ(*tip, c.pages ? RegisterSomePage : NoTipPages) << c.program;
        ASSERT_EQ(BonusConfigs().size(), static_cast<std::size_t>(BONUS_KIND_COUNT)) << c.program;
        EXPECT_EQ(BonusConfig(BonusKind::BallNormal).timeout, 13.0f) << c.program;
        EXPECT_EQ(BonusConfig(BonusKind::BallNormal).score, 17) << c.program;
    }
}

// A part the program runs without is a set of no-ops: no renderer exists, nothing is reported.
TEST_F(ProgramSetupTest, TheHeadlessRunConnectsNoOpsThatAreNotFaults) {
    SetUpProgram(HeadlessProgramParts());
    const YFrameHooks& f = FrameHooks();
    const int before = UnconnectedCoreHookCalls();
    EXPECT_FALSE(f.rendererExists());
    EXPECT_TRUE(f.restoreResources());
    f.initSound(nullptr);
    f.setSoundAppActive(true);
    f.releaseSound();
    InitHooks().addSplashSlide("logo", "bg", YColor(), 1.0f, 1.0f);
    GameModeHooks().registerTipPage("tip_a.yml");
    EXPECT_EQ(UnconnectedCoreHookCalls(), before);
}

} // namespace
