/*
 * Runs the game's state machine: RequestState starts a fade, and AdvanceFade runs it each frame
 * and enters the requested state when the screen is fully dark. EnterState runs each state's entry
 * action through the host. Some entries replace the state (level start and next level become play)
 * or enter another one (level complete can become game over or all done). The tips rule on hit
 * counts, the play-time text and the background-dirty flag that entries raise live here too.
 */
#include "shell/game_states.h"

#include <algorithm>
#include <cstdio>

#include "core/init.h"
#include "shell/game_shell_host.h"

// It starts set, so the first frame draws the background.
uint8_t g_BackgroundDirty = 1;

char* FormatPlayTime(int milliseconds, char* out, int size) {
    if (size <= 0) return out;
    // Negative times count as zero and seconds are truncated: 125000 ms gives "02:05" and 3725000
    // ms gives "01:02:05"; snprintf cuts the text to fit size.
    const int s = std::max(milliseconds, 0) / 1000;
    if (s < 3600)
        std::snprintf(out, static_cast<size_t>(size), "%02d:%02d", s / 60, s % 60);
    else
        std::snprintf(out, static_cast<size_t>(size), "%02d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
    return out;
}

void YGameStates::RequestState(GameState s) {
    // A repeat of the running request is dropped; any other request restarts the fade-out from
    // full light with one second to go.
    if (s == requestedState && fadePhase != FADE_STEADY) return;
    requestedState = s;
    fadePhase = FADE_OUT;
    fadeTimer = 1.0f;
}

void YGameStates::EnterState(GameState s) {
    const int previous = state;
    state = s;
    // Every entry ends a camera drag and marks the background dirty before its own action runs.
    host_.EndOrbitDrag();
    g_BackgroundDirty = 1;
    switch (s) {
        case GS_MAIN_MENU:
            // The score is reset only when the menu is reached from a score check.
            if (previous & GS_MASK_SCORE_CHECK) host_.RacketResetScore();
            host_.ShowPage(PAGE_MAINMENU);
            host_.DeleteAllBlocks();
            host_.RacketPark();
            host_.PlayTrack(0, 0.5f);
            break;
        case GS_LEVEL_START: {
            const int index = host_.RacketLevelIndex();
            host_.LoadLevelAt(index);
            // Continues when the chosen level is the game mode's saved level, but level 0 always
            // starts a new game; the state then becomes play with no second entry action.
            if (index != 0 && index == GetInit().CurrentGameMode().level)
                host_.RacketContinueGame();
            else
                host_.RacketNewGame();
            state = GS_PLAY;
            host_.ShowPage(PAGE_NONE);
            host_.PlayNext(2.0f);
            // Only a level start zeroes the play time; GS_NEXT_LEVEL keeps it.
            playTimeMs = 0;
            break;
        }
        case GS_GAME_OVER:
            host_.RacketPrepareLevel();
            host_.PlayTrack(1, 2.0f);
            break;
        case GS_LEVEL_COMPLETE: EnterLevelComplete(); break;
        case GS_ALL_DONE:
            host_.DeleteAllBlocks();
            host_.RacketPark();
            host_.PlayTrack(0, 0.5f);
            break;
        case GS_LEVEL_CHOICE: host_.EnterLevelChoice(); break;
        case GS_SCORE_CHECK:
        case GS_SCORE_CHECK_LAST: host_.CheckScore(true); break;
        case GS_QUIT:
            host_.SaveConfig();
            host_.FadeOutAll();
            host_.Quit();
            break;
        case GS_NEXT_LEVEL:
            host_.LoadLevelAt(host_.RacketLevelIndex());
            host_.RacketNewRound();
            state = GS_PLAY;
            host_.ShowPage(PAGE_NONE);
            host_.PlayNext(2.0f);
            break;
        default: break;
    }
}

void YGameStates::EnterLevelComplete() {
    // A level finished with no lives left counts as game over.
    if (host_.RacketLives() <= 0) {
        EnterState(GS_GAME_OVER);
        return;
    }
    YGameMode& mode = GetInit().CurrentGameMode();
    const int count = host_.LevelCount();
    const int index = host_.RacketLevelIndex();
    // Before the last level, the index advances and at least that many levels are open; finishing
    // index 2 of 5 sets index 3 and openLevels to at least 3. The state stays GS_LEVEL_COMPLETE
    // with its page shown.
    if (index < count - 1) {
        host_.SetRacketLevelIndex(index + 1);
        mode.openLevels = std::max(mode.openLevels, index + 1);
        host_.DeleteAllBlocks();
        host_.RacketPark();
        host_.PlayTrack(0, 0.5f);
        host_.SetPageText(PAGE_COMPLETE, "score", std::to_string(host_.RacketScore()));
        char time[32];
        host_.SetPageText(PAGE_COMPLETE, "time", FormatPlayTime(playTimeMs, time, sizeof time));
        host_.ShowPage(PAGE_COMPLETE);
        return;
    }
    mode.openLevels = count;
    EnterState(GS_ALL_DONE);
}

void YGameStates::Resume() {
    // The box is read from the page still shown, before ShowPage clears it.
    if (host_.CurrentPageBoxTicked("showTips")) GetInit().showTips = false;
    state = GS_PLAY;
    host_.ShowPage(PAGE_NONE);
    g_BackgroundDirty = 1;
}

float YGameStates::AdvanceFade(float dt) {
    if (fadePhase == FADE_OUT) {
        fadeTimer -= dt;
        // Darkness rises from 0 to 1 as the timer falls from 1 to 0, and it is 1 on the frame the
        // requested state is entered; the fade-in then starts at 1.
        const float darkness = 1.0f - std::max(fadeTimer, 0.0f);
        if (fadeTimer < 0.0f) {
            fadePhase = FADE_IN;
            fadeTimer = 1.0f;
            EnterState(requestedState);
        }
        return darkness;
    }
    if (fadePhase == FADE_IN) {
        fadeTimer -= dt;
        if (fadeTimer < 0.0f) {
            fadePhase = FADE_STEADY;
            return -1.0f;
        }
        // During the fade-in the darkness is the timer itself, falling to 0; when steady, the
        // result is -1.
        return fadeTimer;
    }
    return -1.0f;
}

void YGameStates::EndSplash() {
    // A request made during the show (F10) keeps its fade-out, so that it still arrives: F10
    // pressed during the show quits after it, on purpose.
    if (fadePhase != FADE_OUT) {
        fadePhase = FADE_IN;
        fadeTimer = 1.0f;
    }
    EnterState(GS_MAIN_MENU);
}

void YGameStates::OnRacketHits(int hits) {
    Init& init = GetInit();
    // Tips fire only when they are on, the level index is 0 or less, the hit count has grown past
    // the last one seen, and no fade runs.
    if (!init.showTips || host_.RacketLevelIndex() > 0 || hits <= lastHits || fadePhase != FADE_STEADY) return;
    lastHits = hits;
    for (YGameTip& tip : init.CurrentGameMode().tips) {
        // Every armed tip at or below the count fires and is disarmed; if several fire in one
        // call, the last one's page is the one shown.
        if (!tip.armed || tip.hits > hits) continue;
        state = GS_TIP;
        host_.ShowTipPage(tip.fileName);
        g_BackgroundDirty = 1;
        tip.armed = 0;
    }
}
