// A key left held in the test's X server: the runs release what they press, and a key held all the
// same fails the next start, named, instead of reaching the new copy as if a player pressed it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "integration/game_checks.h"

namespace itest {
namespace {

TEST_F(GameTest, AKeyHeldInTheServerFailsTheNextStartNamingIt) {
    const std::filesystem::path folder = scratch.NewGameFolder("held");
    auto game = Start(folder, {});
    const std::string window = WaitForWindow(*game, GAME_TITLE);
    ASSERT_FALSE(window.empty()) << game->Describe();
    ASSERT_TRUE(PressUntilExit(*game, window, "F10")) << game->Describe();

    // Pressed in the server with no window named, and never released.
    SendXdotool(*game, {"keydown", "F10"});
    ASSERT_EQ(HeldKeys(game->Display()), std::vector<std::string>{"F10"});
    std::unique_ptr<GameProcess> next;
    EXPECT_NONFATAL_FAILURE(next = Start(folder, {}), "F10 held before run 2");
    next->Kill();
    SendXdotool(*game, {"keyup", "F10"});
}

TEST_F(GameTest, AQuitKeyWhoseReleaseWasLostIsReleasedWhenTheGameHasEnded) {
    const std::filesystem::path folder = scratch.NewGameFolder("lost");
    auto game = Start(folder, {});
    const std::string window = WaitForWindow(*game, GAME_TITLE);
    ASSERT_FALSE(window.empty()) << game->Describe();
    // F10 pressed in the game's window and its release never sent: the state a release sent to
    // a window that had gone by then leaves behind. The game quits on it.
    SendXdotool(*game, {"keydown", "--window", window, "F10"});
    ASSERT_EQ(HeldKeys(game->Display()), std::vector<std::string>{"F10"}) << "no real key press reached the server";
    ASSERT_TRUE(game->WaitExit()) << game->Describe();
    EXPECT_EQ(game->ExitCode(), 0) << game->Describe();

    ASSERT_TRUE(PressUntilExit(*game, window, "F10"));
    EXPECT_EQ(HeldKeys(game->Display()), std::vector<std::string>{});
}

} // namespace
} // namespace itest
