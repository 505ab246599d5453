// The game's state machine: entry actions, fades, resuming and the tips rule.
#include "shell/game_states.h"

#include <gtest/gtest.h>
#include <type_traits>

#include <algorithm>

#include "core/init.h"
#include "fake_shell_host.h"

namespace {

// States and pages are passed by name; a bare number does not compile.
TEST(GameStateNames, StatesAndPagesArePassedByName) {
    // An int never converts implicitly to an enumeration, so each false check holds exactly while
    // the parameter is GameState or GamePage rather than int; the true checks make sure the member
    // still takes the enum, so the false ones do not pass merely because the call cannot be made
    // at all.
    static_assert(!std::is_invocable_v<decltype(&YGameShellHost::RequestState), YGameShellHost&, int>);
    static_assert(std::is_invocable_v<decltype(&YGameShellHost::RequestState), YGameShellHost&, GameState>);
    static_assert(!std::is_invocable_v<decltype(&YGameStates::EnterState), YGameStates&, int>);
    static_assert(!std::is_invocable_v<decltype(&YGameStates::RequestState), YGameStates&, int>);
    static_assert(!std::is_invocable_v<decltype(&YGameShellHost::Page), YGameShellHost&, int>);
    static_assert(!std::is_invocable_v<decltype(&YGameShellHost::ShowPage), YGameShellHost&, int>);
    static_assert(std::is_invocable_v<decltype(&YGameShellHost::ShowPage), YGameShellHost&, GamePage>);
    // The field itself is typed, so assigning a bare number to it would not compile either.
    static_assert(std::is_same_v<decltype(YGameStates::state), GameState>);
    SUCCEED();
}

class StatesTest : public ::testing::Test {
protected:
    // Saves what the tests change in the global init, selects mode 0 and starts with one fresh
    // mode.
    void SetUp() override {
        Init& init = GetInit();
        savedModes = init.gameModes;
        savedShowTips = init.showTips;
        // Mode() then refers to the only mode that ResetMode leaves.
        init.currentGameMode = 0;
        ResetMode();
    }
    // One fresh game mode, tips on, the background clean.
    void ResetMode() {
        // Called again for each table case, so a case never sees the openLevels or level that an
        // earlier one set.
        GetInit().gameModes.assign(1, YGameMode());
        GetInit().showTips = true;
        g_BackgroundDirty = 0;
    }
    void TearDown() override {
        GetInit().gameModes = savedModes;
        GetInit().showTips = savedShowTips;
    }
    YGameMode& Mode() { return GetInit().CurrentGameMode(); }

    // Declared before `states`, which is built from a reference to it.
    FakeShellHost host;
    YGameStates states{host};
    std::vector<YGameMode> savedModes;
    bool savedShowTips = true;
};

TEST_F(StatesTest, EntryActions) {
    struct Case {
        const char* what;
        GameState previous, entered;
        // savedLevel is the mode's stored level, -1 for none; a level start continues only when
        // the racket's index equals it, as in the case with 2 and 2.
        int lives, levelIndex, levels, savedLevel;
        int state, page;
        std::vector<std::string> calls; // in order, among the recorded ones
        // levelIndexAfter is the racket's index after entry and openLevels the mode's count:
        // completing level 1 of 3 with lives left moves the index to 2 and opens 2; completing the
        // last, index 2 of 3, opens 3.
        int levelIndexAfter, openLevels;
    } cases[] = {
        {"menu from a score check resets the run",
         GS_SCORE_CHECK,
         GS_MAIN_MENU,
         3,
         1,
         3,
         -1,
         GS_MAIN_MENU,
         PAGE_MAINMENU,
         {"EndOrbitDrag", "ResetScore", "DeleteAllBlocks", "Park", "PlayTrack0/5"},
         1,
         0},
        {"menu from the last score check too",
         GS_SCORE_CHECK_LAST,
         GS_MAIN_MENU,
         3,
         1,
         3,
         -1,
         GS_MAIN_MENU,
         PAGE_MAINMENU,
         {"ResetScore", "DeleteAllBlocks", "Park", "PlayTrack0/5"},
         1,
         0},
        {"menu from pause keeps the run",
         GS_PAUSE,
         GS_MAIN_MENU,
         3,
         1,
         3,
         -1,
         GS_MAIN_MENU,
         PAGE_MAINMENU,
         {"EndOrbitDrag", "DeleteAllBlocks", "Park", "PlayTrack0/5"},
         1,
         0},
        {"level start, first level: new game",
         GS_LEVEL_CHOICE,
         GS_LEVEL_START,
         3,
         0,
         3,
         0,
         GS_PLAY,
         PAGE_NONE,
         {"LoadLevel0", "NewGame", "PlayNext/20"},
         0,
         0},
        {"level start at the saved level continues",
         GS_LEVEL_CHOICE,
         GS_LEVEL_START,
         3,
         2,
         3,
         2,
         GS_PLAY,
         PAGE_NONE,
         {"LoadLevel2", "ContinueGame", "PlayNext/20"},
         2,
         0},
        {"level start elsewhere: new game",
         GS_LEVEL_CHOICE,
         GS_LEVEL_START,
         3,
         1,
         3,
         2,
         GS_PLAY,
         PAGE_NONE,
         {"LoadLevel1", "NewGame", "PlayNext/20"},
         1,
         0},
        {"game over",
         GS_PLAY,
         GS_GAME_OVER,
         0,
         1,
         3,
         -1,
         GS_GAME_OVER,
         PAGE_NONE,
         {"PrepareLevel", "PlayTrack1/20"},
         1,
         0},
        {"level complete: next level and page",
         GS_PLAY,
         GS_LEVEL_COMPLETE,
         2,
         1,
         3,
         -1,
         GS_LEVEL_COMPLETE,
         PAGE_COMPLETE,
         {"DeleteAllBlocks", "Park", "PlayTrack0/5"},
         2,
         2},
        {"level complete without lives is game over",
         GS_PLAY,
         GS_LEVEL_COMPLETE,
         0,
         1,
         3,
         -1,
         GS_GAME_OVER,
         PAGE_NONE,
         {"PrepareLevel", "PlayTrack1/20"},
         1,
         0},
        {"last level complete: all done",
         GS_PLAY,
         GS_LEVEL_COMPLETE,
         2,
         2,
         3,
         -1,
         GS_ALL_DONE,
         PAGE_NONE,
         {"DeleteAllBlocks", "Park", "PlayTrack0/5"},
         2,
         3},
        {"no levels at all: all done",
         GS_PLAY,
         GS_LEVEL_COMPLETE,
         2,
         0,
         0,
         -1,
         GS_ALL_DONE,
         PAGE_NONE,
         {"DeleteAllBlocks", "Park"},
         0,
         0},
        {"level choice",
         GS_MAIN_MENU,
         GS_LEVEL_CHOICE,
         3,
         0,
         3,
         -1,
         GS_LEVEL_CHOICE,
         PAGE_NONE,
         {"EnterLevelChoice"},
         0,
         0},
        {"score check",
         GS_GAME_OVER,
         GS_SCORE_CHECK,
         0,
         0,
         3,
         -1,
         GS_SCORE_CHECK,
         PAGE_NONE,
         {"CheckScore(true)"},
         0,
         0},
        {"last score check",
         GS_ALL_DONE,
         GS_SCORE_CHECK_LAST,
         0,
         0,
         3,
         -1,
         GS_SCORE_CHECK_LAST,
         PAGE_NONE,
         {"CheckScore(true)"},
         0,
         0},
        {"quit saves, fades the music, quits",
         GS_MAIN_MENU,
         GS_QUIT,
         3,
         0,
         3,
         -1,
         GS_QUIT,
         PAGE_NONE,
         {"SaveConfig", "FadeOutAll", "Quit"},
         0,
         0},
        {"next level: a new round",
         GS_LEVEL_COMPLETE,
         GS_NEXT_LEVEL,
         3,
         2,
         3,
         -1,
         GS_PLAY,
         PAGE_NONE,
         {"LoadLevel2", "NewRound", "PlayNext/20"},
         2,
         0},
        {"play and pause do nothing further",
         GS_PAUSE,
         GS_PLAY,
         3,
         0,
         3,
         -1,
         GS_PLAY,
         PAGE_NONE,
         {"EndOrbitDrag"},
         0,
         0},
    };
    for (const Case& c : cases) {
        ResetMode();
        // A fresh host per case; `states` keeps its reference since the host is assigned, not
        // replaced.
        host = FakeShellHost();
        host.lives = c.lives;
        host.levelIndex = c.levelIndex;
        host.levels = c.levels;
        Mode().level = c.savedLevel;
        states.state = c.previous;
        // Entered directly, with no request or fade, from the previous state set just above.
        states.EnterState(c.entered);
        EXPECT_EQ(states.state, c.state) << c.what;
        EXPECT_EQ(host.page, c.page) << c.what;
        EXPECT_EQ(host.levelIndex, c.levelIndexAfter) << c.what;
        EXPECT_EQ(Mode().openLevels, c.openLevels) << c.what;
        // Every entry, whichever the state, marks the background dirty.
        EXPECT_EQ(g_BackgroundDirty, 1) << c.what;
        size_t at = 0;
        // `at` only moves forward, so the listed calls must occur in this order, though other
        // recorded calls may sit between them.
        for (const std::string& call : c.calls) {
            while (at < host.calls.size() && host.calls[at] != call) ++at;
            EXPECT_LT(at, host.calls.size()) << c.what << ": no " << call << " in order";
        }
        const bool resets = host.Called("ResetScore");
        // The score is reset only on entering the main menu from one of the score checks, whose
        // states both carry the GS_MASK_SCORE_CHECK bit as the first two cases expect; the pause
        // case keeps the run's score.
        EXPECT_EQ(resets, c.entered == GS_MAIN_MENU && (c.previous & GS_MASK_SCORE_CHECK)) << c.what;
    }
}

TEST_F(StatesTest, LevelCompletePageShowsScoreAndPlayTime) {
    host.lives = 1;
    host.levelIndex = 0;
    host.score = 12345;
    // 75900 ms is 75 whole seconds, shown as "01:15".
    states.playTimeMs = 75900;
    states.EnterState(GS_LEVEL_COMPLETE);
    // The host keeps only the level-complete page's texts; the score comes before the time.
    const std::vector<std::pair<std::string, std::string>> expected = {{"score", "12345"}, {"time", "01:15"}};
    EXPECT_EQ(host.texts, expected);
}

// Below an hour the text is minutes and seconds; from 3600000 ms hours are added with no cap,
// 360000000 ms giving "100:00:00". Partial seconds are dropped, 999 ms giving "00:00", and a
// negative time shows as zero.
TEST(PlayTimeFormat, MinutesBelowAnHourThenHours) {
    struct Case {
        int ms;
        const char* text;
    } cases[] = {{0, "00:00"},          {999, "00:00"},        {75900, "01:15"}, {3599999, "59:59"},
                 {3600000, "01:00:00"}, {3661000, "01:01:01"}, {-5000, "00:00"}, {360000000, "100:00:00"}};
    for (const Case& c : cases) {
        char out[32];
        EXPECT_STREQ(FormatPlayTime(c.ms, out, sizeof out), c.text) << c.ms;
    }
    char tiny[4];
    // A 4-byte buffer holds three characters and the terminator, so the text is cut after "59:".
    EXPECT_STREQ(FormatPlayTime(3599999, tiny, sizeof tiny), "59:") << "cut to the buffer";
}

TEST_F(StatesTest, AFadeEntersTheRequestedStateOnceAndEndsSteady) {
    states.state = GS_MAIN_MENU;
    states.fadePhase = FADE_STEADY;
    states.RequestState(GS_LEVEL_CHOICE);
    int entries = 0;
    float previousDarkness = -1.0f;
    // The fade out takes 1 s, as DarknessRisesThenFalls shows, and the fade in follows; 210 frames
    // of 0.01 s, 2.1 s in all, cover both.
    for (int frame = 0; frame < 210; ++frame) { // a little over 2 s at 0.01
        const int before = states.state;
        const float d = states.AdvanceFade(0.01f);
        // Counts the frames on which the state changed, so an entry made twice would show as 2.
        if (states.state != before) ++entries;
        if (states.fadePhase == FADE_OUT) {
            // Darkness must not drop while still fading out.
            EXPECT_GE(d, previousDarkness) << "darkening while fading out";
        }
        previousDarkness = d;
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(states.state, GS_LEVEL_CHOICE);
    EXPECT_EQ(states.fadePhase, FADE_STEADY);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "EnterLevelChoice"), 1);
    // With no fade running the darkness is negative.
    EXPECT_LT(states.AdvanceFade(0.01f), 0.0f) << "a steady fade draws nothing";
}

TEST_F(StatesTest, DarknessRisesThenFalls) {
    states.fadePhase = FADE_STEADY;
    states.RequestState(GS_MAIN_MENU);
    // Darkness equals the time spent fading out: 0.25, then 0.25 + 0.5 = 0.75; the next 0.3 would
    // reach 1.05 and is held at 1.0 as the fade turns to fading in.
    EXPECT_NEAR(states.AdvanceFade(0.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(states.AdvanceFade(0.5f), 0.75f, 1e-5f);
    EXPECT_NEAR(states.AdvanceFade(0.3f), 1.0f, 1e-5f) << "the fade-out ends black";
    EXPECT_EQ(states.fadePhase, FADE_IN);
    // Fading in counts back down: 1.0 - 0.25 = 0.75.
    EXPECT_NEAR(states.AdvanceFade(0.25f), 0.75f, 1e-5f);
}

TEST_F(StatesTest, ARepeatedRequestDuringItsFadeIsIgnored) {
    states.fadePhase = FADE_STEADY;
    states.RequestState(GS_MAIN_MENU);
    states.AdvanceFade(0.6f);
    states.RequestState(GS_MAIN_MENU);
    // The timer counts down from 1.0: after 0.6 s, 0.4 remains, and the same request leaves it
    // there.
    EXPECT_NEAR(states.fadeTimer, 0.4f, 1e-5f) << "the running fade was not restarted";
    states.RequestState(GS_QUIT);
    EXPECT_EQ(states.requestedState, GS_QUIT) << "another state restarts the fade";
    // Another state sets the timer back to its full 1.0.
    EXPECT_FLOAT_EQ(states.fadeTimer, 1.0f);
    while (states.fadePhase != FADE_STEADY) states.AdvanceFade(0.05f);
    // Once steady, the same state is no longer a running request and is asked for afresh.
    states.RequestState(GS_QUIT);
    EXPECT_EQ(states.fadePhase, FADE_OUT) << "the same state once the fade is over starts a new fade";
}

TEST_F(StatesTest, ResumeWithTheTipsBoxTickedTurnsTipsOff) {
    for (bool ticked : {false, true}) {
        GetInit().showTips = true;
        host.boxTicked = ticked;
        // The tip page is shown so that PageShown is true, which the host's tips box needs before
        // it can read as ticked.
        host.ShowTipPage("tip.yml");
        states.state = GS_TIP;
        g_BackgroundDirty = 0;
        states.Resume();
        // A ticked box turns tips off; an unticked one leaves them on.
        EXPECT_EQ(GetInit().showTips, !ticked);
        EXPECT_EQ(states.state, GS_PLAY);
        // Resuming takes the tip page away.
        EXPECT_FALSE(host.PageShown());
        EXPECT_EQ(g_BackgroundDirty, 1);
    }
}

TEST_F(StatesTest, EndOfTheSlideShowFadesTheMenuIn) {
    states.state = GS_SPLASH;
    states.fadePhase = FADE_STEADY;
    // Ending the slide show goes to the main menu, shows its page and sets a fade in.
    states.EndSplash();
    EXPECT_EQ(states.state, GS_MAIN_MENU);
    EXPECT_EQ(states.fadePhase, FADE_IN);
    EXPECT_EQ(host.page, PAGE_MAINMENU);
}

TEST_F(StatesTest, AQuitRequestedDuringTheSlideShowStillArrivesWhenTheShowEnds) {
    states.state = GS_SPLASH;
    states.fadePhase = FADE_STEADY;
    states.RequestState(GS_QUIT);
    // Partway into the fade out of the quit request.
    states.AdvanceFade(0.3f);
    states.EndSplash();
    // The slide show's end still enters the main menu first.
    EXPECT_EQ(states.state, GS_MAIN_MENU);
    // Up to 5 s of fading, so the pending quit has time to be entered.
    for (int i = 0; i < 100 && !host.quit; ++i) states.AdvanceFade(0.05f);
    EXPECT_TRUE(host.quit);
}

// Each case lists the mode's tips as (hits threshold, file) and steps that call OnRacketHits with
// a hit count; a tip is shown once the hits reach its threshold, but only on the first level, with
// tips on and no fade. In the last three cases nothing is shown and the tip stays armed.
TEST_F(StatesTest, TipsRule) {
    struct Step {
        int hits;
        int state; // after the call
        const char* page;
    };
    struct Case {
        const char* what;
        int levelIndex;
        bool showTips;
        int fadePhase;
        std::vector<std::pair<int, std::string>> tips; // threshold, file
        std::vector<Step> steps;
        // The expected armed flag of each tip afterwards: 0 for each tip that came due, 1 for one
        // that never did.
        std::vector<uint8_t> armedAfter;
    } cases[] = {
        {"a tip at its threshold", 0, true, FADE_STEADY, {{2, "a.yml"}}, {{1, GS_PLAY, ""}, {2, GS_TIP, "a.yml"}}, {0}},
        {"hits 3 after 5 does nothing",
         0,
         true,
         FADE_STEADY,
         {{4, "a.yml"}},
         {{5, GS_TIP, "a.yml"}, {3, GS_PLAY, ""}},
         {0}},
        {"two tips due at once: the later page stays",
         0,
         true,
         FADE_STEADY,
         {{2, "a.yml"}, {4, "b.yml"}},
         {{4, GS_TIP, "b.yml"}},
         {0, 0}},
        {"a shown tip is not shown again",
         0,
         true,
         FADE_STEADY,
         {{1, "a.yml"}, {3, "b.yml"}},
         {{1, GS_TIP, "a.yml"}, {2, GS_PLAY, ""}, {3, GS_TIP, "b.yml"}},
         {0, 0}},
        {"not beyond the first level", 1, true, FADE_STEADY, {{1, "a.yml"}}, {{5, GS_PLAY, ""}}, {1}},
        {"not with tips off", 0, false, FADE_STEADY, {{1, "a.yml"}}, {{5, GS_PLAY, ""}}, {1}},
        {"not during a fade", 0, true, FADE_IN, {{1, "a.yml"}}, {{5, GS_PLAY, ""}}, {1}},
    };
    for (const Case& c : cases) {
        ResetMode();
        GetInit().showTips = c.showTips;
        for (const auto& [hits, file] : c.tips) {
            YGameTip tip;
            tip.fileName = file;
            tip.hits = hits;
            Mode().tips.push_back(tip);
        }
        // A state machine of its own for each case, so nothing from an earlier case carries over.
        YGameStates rule(host);
        rule.fadePhase = c.fadePhase;
        host.levelIndex = c.levelIndex;
        for (const Step& s : c.steps) {
            // Each step starts in play with no page and no tip file, so the state and file checked
            // below come from this call alone.
            rule.state = GS_PLAY;
            host.ShowPage(PAGE_NONE);
            host.tipPage.clear();
            rule.OnRacketHits(s.hits);
            EXPECT_EQ(rule.state, s.state) << c.what << " at " << s.hits;
            EXPECT_EQ(host.tipPage, s.page) << c.what << " at " << s.hits;
        }
        for (size_t i = 0; i < c.armedAfter.size(); ++i) EXPECT_EQ(Mode().tips[i].armed, c.armedAfter[i]) << c.what;
    }
}

} // namespace
