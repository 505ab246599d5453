/*
 * Implements the game shell host with no window, racket or renderer behind it. Each query answers
 * from a public field the test set beforehand, and each action updates a field, bumps a counter,
 * appends to its own vector or records its name in `calls` with its arguments folded in, so
 * LoadLevelAt(2) leaves "LoadLevel2" and PlayTrack(0, 0.5f) leaves "PlayTrack0/5". RequestState
 * only logs, and `state` changes only when a test sets it. ShowPage and ShowTipPage keep page,
 * shown and tipShown consistent, so PageShown reflects whichever was shown last. Page reloads are
 * deferred: RequestLoadPages only counts, and RunPendingLoadPages later performs one reload
 * however many requests came in.
 */
#pragma once
// A game around the state machine, the input handlers and the menus for tests: a racket, levels,
// pages and a cursor kept as plain values, the pages a test hands in, and every call that acts
// recorded (by name in `calls`, or in a list of its own).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/game_shell_host.h"

struct FakeShellHost : YGameShellHost {
    // Names of recorded actions in call order; repeats are kept, so a test can count them as well
    // as look them up.
    std::vector<std::string> calls;
    int state = GS_MAIN_MENU; // what GetState answers
    std::vector<int> states;  // every RequestState, in order
    // Number of Resume calls.
    int resumes = 0;
    int lives = 3;
    int levelIndex = 0;
    int score = 0;
    int levels = 3;
    UILayout* pages[PAGE_COUNT] = {}; // what Page answers; a test sets those it uses
    int page = PAGE_NONE;             // the page shown
    UILayout* shown = nullptr;        // its object (null for a tip page or none)
    // File of the last ShowTipPage; ShowPage clears tipShown but leaves this name as it was.
    std::string tipPage;
    bool tipShown = false;
    // Answer for the tips box, which CurrentPageBoxTicked gives only for the showTips control and
    // only while a page is shown.
    bool boxTicked = false;
    // (control, text) pairs from SetPageText for the level-complete page; texts for any other page
    // are dropped.
    std::vector<std::pair<std::string, std::string>> texts;
    // RequestLoadPages calls since the last RunPendingLoadPages.
    int loadPagesRequests = 0;
    std::function<void()> onLoadPages; // the reload a pending request runs
    std::vector<std::string> textures; // every texture asked for, in order
    std::vector<std::string> released; // every texture let go, in order
    std::vector<BonusInfoRecord> bonuses;
    std::vector<float> musicVolumes, soundVolumes;
    float racketPos = 0.0f;
    float racketLimit = 1.0f; // MoveTo stops at +-this
    // Sum of every RacketAdjustAim, in degrees.
    float aim = 0.0f;
    float levelScroll = 0.0f;
    int levelTarget = 0;
    // Last index given to SelectLevel; -1 until one is given.
    int selected = -1;
    // Indexed by virtual key code; KeyHeld reads false for codes outside 0..255.
    bool held[256] = {};
    int cursorX = 0, cursorY = 0;
    int width = 800, height = 600;
    std::vector<std::pair<int, int>> warps;
    int recreates = 0;
    std::vector<YVideoMode> sizes;
    int saves = 0;
    bool quit = false;

    void Call(const std::string& name) { calls.push_back(name); }
    // True if the name was recorded at all, whatever its position or count.
    bool Called(const std::string& name) const {
        for (const std::string& c : calls)
            if (c == name) return true;
        return false;
    }
    // What the framework does at the start of its next frame: the pages asked for are reloaded.
    void RunPendingLoadPages() {
        if (loadPagesRequests == 0) return;
        // Cleared before the reload runs, so a request made from inside onLoadPages stays pending
        // for the next call instead of being wiped.
        loadPagesRequests = 0;
        Call("LoadPages");
        if (onLoadPages) onLoadPages();
    }

    // Only logged; GetState keeps answering `state` until a test changes it.
    void RequestState(GameState s) override { states.push_back(s); }
    int GetState() const override { return state; }
    void Resume() override { ++resumes; }

    int RacketLives() override { return lives; }
    int RacketLevelIndex() override { return levelIndex; }
    void SetRacketLevelIndex(int index) override { levelIndex = index; }
    int RacketScore() override { return score; }
    void RacketNewGame() override { Call("NewGame"); }
    void RacketContinueGame() override { Call("ContinueGame"); }
    void RacketNewRound() override { Call("NewRound"); }
    void RacketPrepareLevel() override { Call("PrepareLevel"); }
    void RacketPark() override { Call("Park"); }
    void RacketResetScore() override { Call("ResetScore"); }
    // Clamps to [-racketLimit, racketLimit] and returns where the racket ended: with the limit
    // 0.5, a target of 0.95 gives 0.5.
    float RacketMoveTo(float target) override {
        racketPos = target < -racketLimit ? -racketLimit : target > racketLimit ? racketLimit : target;
        return racketPos;
    }
    // Records the direction only; racketPos stays where it was.
    float RacketMoveStep(int direction) override {
        Call(direction < 0 ? "MoveStep-" : "MoveStep+");
        return racketPos;
    }
    void RacketAdjustAim(float degrees) override { aim += degrees; }
    void RacketRelease() override { Call("Release"); }
    int LevelCount() override { return levels; }
    void LoadLevelAt(int index) override { Call("LoadLevel" + std::to_string(index)); }
    void DeleteAllBlocks() override { Call("DeleteAllBlocks"); }
    // Indices outside 0..PAGE_COUNT-1 give null instead of reading past `pages`.
    UILayout* Page(GamePage p) override { return p >= 0 && p < PAGE_COUNT ? pages[p] : nullptr; }
    void ShowPage(GamePage p) override {
        page = p;
        // Null for any page the test did not hand in.
        shown = Page(p);
        tipShown = false;
    }
    void ShowTipPage(const std::string& file) override {
        tipPage = file;
        tipShown = true;
        // The page is cleared, so PageShown rests on tipShown alone until the next ShowPage.
        page = PAGE_NONE;
        shown = nullptr;
    }
    bool PageShown() override { return page != PAGE_NONE || tipShown; }
    void SetPageText(GamePage p, const char* control, const std::string& text) override {
        if (p == PAGE_COMPLETE) texts.emplace_back(control, text);
    }
    bool CurrentPageBoxTicked(const char* control) override {
        // Needs the showTips control by name and a shown page, so a ticked box on a hidden page
        // reads as unticked.
        return boxTicked && std::string(control) == "showTips" && PageShown();
    }
    // The key code goes into the name in decimal: VK_A, 65, records "UIKey65".
    void UIKeyDown(int key) override { Call("UIKey" + std::to_string(key)); }
    void UIChar(int code) override { Call("UIChar" + std::to_string(code)); }
    // Only the button number is recorded; the position is ignored.
    void UIMouseDown(int button, int, int) override { Call("UIDown" + std::to_string(button)); }
    void UIMouseUp(int button, int, int) override { Call("UIUp" + std::to_string(button)); }
    void UIMouseMove(int, int) override { Call("UIMove"); }
    void RequestLoadPages() override { ++loadPagesRequests; }
    YTexture* GetTexture(const std::string& path) override {
        textures.push_back(path);
        // Any distinct non-null pointer will do: the menus only hand it on.
        return reinterpret_cast<YTexture*>(static_cast<std::uintptr_t>(0x1000 + 16 * textures.size()));
    }
    void ReleaseTexture(const std::string& path) override { released.push_back(path); }
    int BonusRecordCount() override { return static_cast<int>(bonuses.size()); }
    BonusInfoRecord BonusRecord(int i) override { return bonuses[static_cast<std::size_t>(i)]; }
    void PlayTrack(int track, float fade) override {
        // The fade is kept as tenths, truncated to an int: 0.5 s gives "/5" and 2 s gives "/20".
        Call("PlayTrack" + std::to_string(track) + "/" + std::to_string(static_cast<int>(fade * 10)));
    }
    void PlayNext(float fade) override { Call("PlayNext/" + std::to_string(static_cast<int>(fade * 10))); }
    void FadeOutAll() override { Call("FadeOutAll"); }
    void SetMusicVolume(float v) override { musicVolumes.push_back(v); }
    void SetSoundVolume(float v) override { soundVolumes.push_back(v); }
    void EnterLevelChoice() override { Call("EnterLevelChoice"); }
    void CheckScore(bool afterGame) override { Call(afterGame ? "CheckScore(true)" : "CheckScore(false)"); }
    void SelectLevel(int index) override { selected = index; }
    void StartSelectedLevel() override { Call("StartSelectedLevel"); }
    void ClickLevelThumbnail() override { Call("ClickLevelThumbnail"); }
    float LevelScroll() override { return levelScroll; }
    int LevelTarget() override { return levelTarget; }
    void SplashSkip() override { Call("SplashSkip"); }
    void SplashSkipAll() override { Call("SplashSkipAll"); }
    bool KeyHeld(int key) override { return key >= 0 && key < 256 && held[key]; }
    int CursorX() override { return cursorX; }
    int CursorY() override { return cursorY; }
    int ClientWidth() override { return width; }
    int ClientHeight() override { return height; }
    void SetCursorPos(int x, int y) override {
        cursorX = x, cursorY = y;
        // Each move is also logged, so a test can tell a warp apart from a cursor it set directly
        // in cursorX and cursorY.
        warps.emplace_back(x, y);
    }
    void ToggleFullscreen() override { Call("ToggleFullscreen"); }
    void RecreateWindow() override { ++recreates; }
    std::vector<YVideoMode> DisplaySizes() override { return sizes; }
    void EndOrbitDrag() override { Call("EndOrbitDrag"); }
    // Always reports success; counted in saves and also named in calls.
    bool SaveConfig() override {
        ++saves;
        Call("SaveConfig");
        return true;
    }
    void Quit() override {
        quit = true;
        Call("Quit");
    }
};
