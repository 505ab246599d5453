// The game's keys and mouse, routed by state.
#include "shell/game_input.h"

#include <gtest/gtest.h>

#include "core/console.h"
#include "core/init.h"
#include "fake_shell_host.h"
#include "platform/window/win_messages.h"
#include "render/camera.h"
#include "shell/game_states.h"

namespace {

// One FakeShellHost serves both the state machine and the input router, so a state change caused
// by a key appears in `states` and every host action in `host.calls`; the orbit view gets the same
// 800 x 600 as the host's client size.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests replace the game modes with one default mode; the real list is kept here and
        // put back in TearDown.
        savedModes = GetInit().gameModes;
        GetInit().gameModes.assign(1, YGameMode());
        // No fade running at the start: the key table shows that a fade stops play keys.
        states.fadePhase = FADE_STEADY;
        orbit.SetWindowSize(800, 600);
    }
    void TearDown() override { GetInit().gameModes = savedModes; }

    // Declared before `states` and `input`, which are built from a reference to it; members are
    // constructed in declaration order, so it exists first.
    FakeShellHost host;
    YGameStates states{host};
    YOrbitView orbit{35.0f, -40.0f, -65.0f, -25.0f};
    YGameInput input{host, states, orbit};
    std::vector<YGameMode> savedModes;
};

// Bits of Case::modifiers, each mapped to a held key in the loop below.
constexpr int SHIFT = 1, CTRL = 2, ALT = 4;

TEST_F(InputTest, KeysByState) {
    struct Case {
        GameState state;
        int key;
        int modifiers;
        int fade;
        int page;
        const char* call; // "" for none
        int stateAfter;
        int requested; // the fade's target afterwards, 0 for no request
    } cases[] = {
        {GS_SPLASH, plat::VK_ESCAPE, 0, FADE_STEADY, PAGE_NONE, "SplashSkipAll", GS_SPLASH, 0},
        {GS_SPLASH, plat::VK_A, 0, FADE_STEADY, PAGE_NONE, "SplashSkip", GS_SPLASH, 0},
        {GS_MAIN_MENU, plat::VK_A, 0, FADE_STEADY, PAGE_SCORES, "UIKey65", GS_MAIN_MENU, 0},
        {GS_PLAY, plat::VK_SPACE, 0, FADE_STEADY, PAGE_NONE, "Release", GS_PLAY, 0},
        {GS_PLAY, plat::VK_SPACE, 0, FADE_IN, PAGE_NONE, "", GS_PLAY, 0},
        {GS_PLAY, plat::VK_ESCAPE, 0, FADE_IN, PAGE_NONE, "", GS_PLAY, 0},
        {GS_PLAY, plat::VK_ESCAPE, 0, FADE_STEADY, PAGE_NONE, "", GS_PAUSE, 0},
        {GS_PLAY, plat::VK_A, 0, FADE_STEADY, PAGE_NONE, "", GS_PLAY, 0},
        {GS_GAME_OVER, plat::VK_A, 0, FADE_STEADY, PAGE_NONE, "CheckScore(true)", GS_SCORE_CHECK, 0},
        {GS_ALL_DONE, plat::VK_SPACE, 0, FADE_STEADY, PAGE_NONE, "CheckScore(true)", GS_SCORE_CHECK_LAST, 0},
        {GS_PAUSE, plat::VK_ESCAPE, 0, FADE_STEADY, PAGE_PAUSE, "", GS_PAUSE, GS_MAIN_MENU},
        {GS_PAUSE, plat::VK_A, 0, FADE_STEADY, PAGE_PAUSE, "", GS_PLAY, 0},
        {GS_LEVEL_CHOICE, plat::VK_RETURN, 0, FADE_STEADY, PAGE_LEV, "StartSelectedLevel", GS_LEVEL_CHOICE, 0},
        {GS_LEVEL_CHOICE, plat::VK_ESCAPE, 0, FADE_STEADY, PAGE_LEV, "", GS_LEVEL_CHOICE, GS_MAIN_MENU},
        {GS_LEVEL_CHOICE, plat::VK_A, 0, FADE_STEADY, PAGE_LEV, "UIKey65", GS_LEVEL_CHOICE, 0},
        {GS_TIP, plat::VK_RETURN, 0, FADE_STEADY, PAGE_NONE, "", GS_PLAY, 0},
        {GS_TIP, plat::VK_SPACE, 0, FADE_STEADY, PAGE_NONE, "", GS_TIP, 0},
        {GS_LEVEL_COMPLETE, plat::VK_A, 0, FADE_STEADY, PAGE_COMPLETE, "UIKey65", GS_LEVEL_COMPLETE, 0},
        {GS_LEVEL_COMPLETE, plat::VK_A, 0, FADE_STEADY, PAGE_NONE, "", GS_LEVEL_COMPLETE, 0},
        {GS_PLAY, plat::VK_F10, 0, FADE_STEADY, PAGE_NONE, "", GS_PLAY, GS_QUIT},
        {GS_SPLASH, plat::VK_F10, 0, FADE_STEADY, PAGE_NONE, "", GS_SPLASH, GS_QUIT},
        {GS_PLAY, plat::VK_F8, CTRL | ALT, FADE_STEADY, PAGE_NONE, "ToggleFullscreen", GS_PLAY, 0},
        {GS_PLAY, plat::VK_F8, CTRL, FADE_STEADY, PAGE_NONE, "", GS_PLAY, 0},
        {GS_SPLASH, plat::VK_F1, 0, FADE_STEADY, PAGE_NONE, "", GS_SPLASH, 0},
        // The console key without all three modifiers is an ordinary key.
        {GS_SPLASH, 0xC0, CTRL | ALT, FADE_STEADY, PAGE_NONE, "SplashSkip", GS_SPLASH, 0},
    };
    for (const Case& c : cases) {
        // A fresh host for each case, so calls and held keys do not carry over; it is assigned
        // over the same object, so `states` and `input` still refer to it.
        host = FakeShellHost();
        // Modifier bits become held keys: CTRL | ALT (6) holds Control and Menu and leaves Shift
        // up.
        host.held[plat::VK_SHIFT] = c.modifiers & SHIFT;
        host.held[plat::VK_CONTROL] = c.modifiers & CTRL;
        host.held[plat::VK_MENU] = c.modifiers & ALT;
        host.page = c.page;
        states.state = c.state;
        states.fadePhase = c.fade;
        // Cleared so a request left by an earlier case is not taken for this one.
        states.requestedState = GS_NONE;
        input.KeyDown(c.key);
        const std::string what = std::to_string(c.state) + " key " + std::to_string(c.key);
        // An expected call only has to appear somewhere in `calls`; with none expected, the one
        // call allowed is the EndOrbitDrag that a state entry records, as Escape into GS_PAUSE
        // does.
        if (*c.call)
            EXPECT_TRUE(host.Called(c.call)) << what << " should call " << c.call;
        else
            EXPECT_TRUE(host.calls.empty() || host.calls == std::vector<std::string>{"EndOrbitDrag"})
                << what << " called " << host.calls.front();
        EXPECT_EQ(states.state, c.stateAfter) << what;
        // With no request expected both sides are 0, so requestedState is checked only where a
        // request is expected.
        EXPECT_EQ(c.requested ? states.requestedState : 0, c.requested) << what;
        if (c.requested) {
            // A request begins by fading out.
            EXPECT_EQ(states.fadePhase, FADE_OUT) << what;
        }
    }
}

TEST_F(InputTest, TheKeyThatEndsTheGameIsNotTypedIntoTheName) {
    // Key down and then its character, as the window delivers them. The score check opens the name
    // edit; only what is typed after that key reaches it.
    struct Case {
        GameState state;
        int key;
        int code; // the key's character
    } cases[] = {
        {GS_GAME_OVER, plat::VK_SPACE, ' '}, {GS_GAME_OVER, plat::VK_RETURN, 13}, {GS_GAME_OVER, plat::VK_A, 'a'},
        {GS_ALL_DONE, plat::VK_SPACE, ' '},  {GS_ALL_DONE, plat::VK_RETURN, 13},  {GS_ALL_DONE, plat::VK_ESCAPE, 27},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.state) + " key " + std::to_string(c.key);
        host = FakeShellHost();
        states.state = c.state;
        // The key and then its character, as the window pairs them.
        input.KeyDown(c.key);
        input.OnChar(c.code);
        EXPECT_EQ(states.state, c.state == GS_GAME_OVER ? GS_SCORE_CHECK : GS_SCORE_CHECK_LAST) << what;
        // The host's CheckScore only records its name, so the test shows the score page itself;
        // the level-complete cases of the key table show that keys reach the UI only while a page
        // is shown.
        host.page = PAGE_SCORES; // what the score check shows
        // For space this would be "UIChar32".
        EXPECT_FALSE(host.Called("UIChar" + std::to_string(c.code))) << what << ": its character was typed";
        // The player's typing that follows arrives in full.
        host.calls.clear();
        for (char ch : std::string("Ivo")) {
            // Upper and lower case share a key: ch | 0x20 lowers 'I' to 'i', 8 letters after 'a',
            // so VK_A + 8 is 73; the character is passed as typed, so 'I' gives "UIChar73" and 'v'
            // gives "UIChar118".
            input.KeyDown(plat::VK_A + (ch | 0x20) - 'a');
            input.OnChar(ch);
        }
        input.KeyDown(plat::VK_RETURN);
        input.OnChar(13);
        EXPECT_EQ(host.calls, (std::vector<std::string>{"UIKey73", "UIChar73", "UIKey86", "UIChar118", "UIKey79",
                                                        "UIChar111", "UIKey13", "UIChar13"}))
            << what;
    }
    // Leaving by a click swallows nothing: the first key typed afterwards counts.
    host = FakeShellHost();
    states.state = GS_GAME_OVER;
    // A click leaves game over for the score check, as MouseButtonsByState also expects, without
    // swallowing the next character.
    input.MouseDown(1, 10, 10);
    host.page = PAGE_SCORES;
    input.KeyDown(plat::VK_SPACE);
    input.OnChar(' ');
    EXPECT_TRUE(host.Called("UIChar32"));
}

TEST_F(InputTest, PauseKeyShowsThePausePage) {
    states.state = GS_PLAY;
    g_BackgroundDirty = 0;
    input.KeyDown(plat::VK_ESCAPE);
    EXPECT_EQ(host.page, PAGE_PAUSE);
    // Showing the pause page marks the background to be redrawn.
    EXPECT_EQ(g_BackgroundDirty, 1);
}

TEST_F(InputTest, ConsoleToggleNeedsAllThreeModifiersAndSwallowsItsCharacter) {
    // Built with null; the test only reads its shown flag.
    YConsole console(nullptr);
    input.SetConsole(&console);
    host.held[plat::VK_SHIFT] = host.held[plat::VK_CONTROL] = host.held[plat::VK_MENU] = true;
    states.state = GS_MAIN_MENU;
    // Shift, Control and Menu are all held, so the console key toggles the console instead of
    // reaching the main menu's UI.
    input.KeyDown(0xC0);
    EXPECT_TRUE(console.shown);
    // The toggle key's character arrives after it and is swallowed too.
    input.OnChar('~');
    EXPECT_TRUE(host.calls.empty()) << "neither the UI nor the state got the toggle";
    // While shown, keys go nowhere and characters go to the console.
    host.held[plat::VK_SHIFT] = false;
    input.KeyDown(plat::VK_A);
    input.OnChar('a');
    EXPECT_TRUE(host.calls.empty());
    input.KeyDown(plat::VK_F10);
    EXPECT_EQ(states.requestedState, GS_QUIT) << "F10 quits also while the console is shown";
    host.held[plat::VK_SHIFT] = true;
    input.KeyDown(0xC0);
    EXPECT_FALSE(console.shown);
    // Detached before `console`, a local, goes out of scope while `input` lives on.
    input.SetConsole(nullptr);
}

TEST_F(InputTest, WheelAimsInPlayAndTips) {
    for (GameState state : {GS_PLAY, GS_TIP, GS_PAUSE, GS_MAIN_MENU}) {
        host.aim = 0.0f;
        states.state = state;
        // Three notches of 120; the expected -15 is -5 degrees a notch in play and tips, and no
        // change in pause or the menu.
        for (int notch = 0; notch < 3; ++notch) input.MouseWheel(120);
        EXPECT_NEAR(host.aim, state == GS_PLAY || state == GS_TIP ? -15.0f : 0.0f, 1e-4f) << state;
    }
}

// With target 5, Next selects 18 and Prior -8, 13 levels either way, and the host keeps -8 as
// given; Left and Down give 6, Up and Right give 4. A wheel of -240, two notches, gives 7 and 120
// gives 4, while 60, half a notch, selects the target 5 itself; at scroll 3.5 a notch up still
// selects 4, at 3.0 it selects nothing.
TEST_F(InputTest, LevelPickerKeysAndWheel) {
    struct Case {
        float scroll;
        int target;
        int key; // 0: wheel
        int wheel;
        int selected; // -1: none
    } cases[] = {
        {5.0f, 5, plat::VK_NEXT, 0, 18},
        {5.4f, 5, plat::VK_PRIOR, 0, -8},
        {4.6f, 5, plat::VK_LEFT, 0, 6},
        {5.0f, 5, plat::VK_DOWN, 0, 6},
        {5.0f, 5, plat::VK_UP, 0, 4},
        {5.0f, 5, plat::VK_RIGHT, 0, 4},
        {5.0f, 5, 0, -240, 7},
        {5.0f, 5, 0, 120, 4},
        {5.0f, 5, 0, 60, 5},
        {3.5f, 5, 0, 120, 4},
        {3.0f, 5, 0, 120, -1},
    };
    for (const Case& c : cases) {
        // Reset so that -1 in a case means SelectLevel was not called.
        host.selected = -1;
        host.levelScroll = c.scroll;
        host.levelTarget = c.target;
        states.state = GS_LEVEL_CHOICE;
        if (c.key)
            input.KeyDown(c.key);
        else
            input.MouseWheel(c.wheel);
        EXPECT_EQ(host.selected, c.selected) << c.scroll << " " << c.key << " " << c.wheel;
    }
}

// The racket target is the offset of x from 400 divided by 400: x = 600 gives 0.5. When the racket
// stops at its limit the cursor is pulled back to the x that the limit maps to: with limit 0.5, x
// = 780 aims at 0.95, stops at 0.5 and the cursor goes to 600; x = 20 goes to 200.
TEST_F(InputTest, MouseXSteersTheRacketAndTheCursorFollowsIt) {
    struct Case {
        int x;
        float limit;
        float target;
        int cursorAfter;
    } cases[] = {
        {400, 1.0f, 0.0f, 400}, {0, 1.0f, -1.0f, 0},    {600, 1.0f, 0.5f, 600},
        {780, 0.5f, 0.5f, 600}, {20, 0.5f, -0.5f, 200},
    };
    states.state = GS_PLAY;
    for (const Case& c : cases) {
        host.racketLimit = c.limit;
        // The cursor starts where the move reports it, so a warp shows only when the limit forces
        // one.
        host.cursorX = c.x;
        host.warps.clear();
        input.MouseMove(c.x, 300);
        EXPECT_NEAR(host.racketPos, c.target, 1e-5f) << c.x;
        EXPECT_EQ(host.cursorX, c.cursorAfter) << c.x;
        EXPECT_EQ(host.warps.empty(), c.cursorAfter == c.x) << "the cursor moves only when it must";
        // cursorSync is false after every move, warped or not.
        EXPECT_FALSE(input.cursorSync);
    }
    // Outside play the mouse leaves the racket alone.
    states.state = GS_PAUSE;
    host.racketPos = 0.25f;
    input.MouseMove(0, 300);
    EXPECT_EQ(host.racketPos, 0.25f);
    // Outside play the move goes to the UI instead.
    EXPECT_TRUE(host.Called("UIMove"));
}

TEST_F(InputTest, MouseButtonsByState) {
    struct Case {
        GameState state;
        int fade;
        int page;
        int button;
        const char* call;
        int stateAfter;
    } cases[] = {
        {GS_PLAY, FADE_IN, PAGE_NONE, 1, "Release", GS_PLAY}, // a click launches even during a fade
        {GS_PLAY, FADE_STEADY, PAGE_NONE, 1, "Release", GS_PLAY},
        {GS_SPLASH, FADE_STEADY, PAGE_NONE, 1, "SplashSkip", GS_SPLASH},
        {GS_GAME_OVER, FADE_STEADY, PAGE_NONE, 1, "CheckScore(true)", GS_SCORE_CHECK},
        {GS_ALL_DONE, FADE_STEADY, PAGE_NONE, 2, "CheckScore(true)", GS_SCORE_CHECK_LAST},
        {GS_MAIN_MENU, FADE_STEADY, PAGE_MAINMENU, 1, "UIDown1", GS_MAIN_MENU},
        {GS_LEVEL_CHOICE, FADE_STEADY, PAGE_LEV, 1, "ClickLevelThumbnail", GS_LEVEL_CHOICE},
        {GS_PAUSE, FADE_STEADY, PAGE_PAUSE, 1, "UIDown1", GS_PAUSE},
    };
    for (const Case& c : cases) {
        // A fresh host so a call from an earlier case cannot satisfy Called.
        host = FakeShellHost();
        host.page = c.page;
        states.state = c.state;
        states.fadePhase = c.fade;
        input.MouseDown(c.button, 10, 10);
        EXPECT_TRUE(host.Called(c.call)) << c.state << " button " << c.button;
        EXPECT_EQ(states.state, c.stateAfter) << c.state;
    }
}

TEST_F(InputTest, RightDragTurnsTheCameraAndPutsTheCursorBack) {
    states.state = GS_PLAY;
    host.cursorX = 123, host.cursorY = 456;
    // Button 2 starts a camera drag and puts the cursor at 400, 300, the middle of the 800 x 600
    // client.
    input.MouseDown(2, 123, 456);
    EXPECT_TRUE(orbit.dragging);
    EXPECT_EQ(host.cursorX, 400);
    EXPECT_EQ(host.cursorY, 300);
    g_BackgroundDirty = 0;
    host.cursorX = 500;
    input.MouseMove(500, 300);
    // Turning the camera marks the background for redrawing.
    EXPECT_EQ(g_BackgroundDirty, 1);
    EXPECT_EQ(host.racketPos, 0.0f) << "a drag does not steer";
    input.MouseUp(2, 500, 300);
    EXPECT_FALSE(orbit.dragging);
    EXPECT_NE(orbit.yaw, 0.0f) << "the drag turned the camera";
    // Releasing the button returns the cursor to where the press happened.
    EXPECT_EQ(host.cursorX, 123);
    EXPECT_EQ(host.cursorY, 456);
}

TEST_F(InputTest, StateEntryEndsADrag) {
    states.state = GS_PLAY;
    input.MouseDown(2, 10, 10);
    ASSERT_TRUE(orbit.dragging);
    input.EndOrbitDrag(); // what the framework's host does on every state entry
    EXPECT_FALSE(orbit.dragging);
    // Nothing is dragging now, so this call must not move the cursor.
    input.EndOrbitDrag();
    // The two warps are the one to the middle at the press and the one back at the first
    // EndOrbitDrag.
    EXPECT_EQ(host.warps.size(), 2u) << "ending no drag moves no cursor";
}

} // namespace
