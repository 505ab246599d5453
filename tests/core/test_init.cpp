/*
 * Tests the Init settings object against files written into a scratch folder. It covers loading
 * tag-based settings text, falling back to defaults and matching the configured language against
 * the folders under "ui". It also covers merging game-mode progress with the modes read from
 * "data/modes.yml" and writing it all back with Save. Each test gets a new Init through Fresh, so
 * the language folders and modes file it sees are the ones that exist at that moment. Splash
 * slides are recorded through the addSplashSlide hook, and the save tests plant a write-step hook
 * in a forked child to cut a save short at each step.
 */
#include "core/init.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "platform/sys/files.h"
#include "support/temp_dir.h"

namespace {

// The modes file every test starts with: "easy" lands at index 0 and "classic" at index 1, which
// the tests reach both by index and through FindGameMode.
const char* const kModes =
    "<game name=\"easy\" lowBall=\"1\">\n"
    "  <tip filename=\"tip_move.yml\" hits=\"1\"/>\n"
    "</game>\n"
    "<game name=\"classic\" lowBall=\"0\" bonusMode=\"0\"></game>\n";

// One recorded call of the splash hook, with its fields in the hook's argument order.
struct Slide {
    std::string shader, bgShader;
    YColor colour;
    float width, height;
};

// Runs in a scratch game folder holding "data\modes.yml" and the language folders given.
class InitTest : public ::testing::Test {
protected:
    // The log goes to a file in the scratch folder so Log() can search what Init reported.
    void SetUp() override {
        LogReopen("log.txt");
        dir.MakeDir("data");
        dir.Write("data/modes.yml", kModes);
        // Slides are appended in call order, so slides[0] is the first splash tag read.
        InitHooks().addSplashSlide = [this](const std::string& shader, const std::string& bgShader, const YColor& c,
                                            float w, float h) {
            slides.push_back({shader, bgShader, c, w, h});
        };
    }
    void TearDown() override {
        // Assigning a default-constructed hook set drops the lambda that captured this fixture, so
        // a later test cannot call into it.
        InitHooks() = YInitHooks();
        LogReopen("");
    }

    // A new configuration object, which lists the language folders that exist now.
    Init& Fresh(std::vector<const char*> languages = {"deutsch", "english", "zz.v2"}) {
        for (const char* name : languages) dir.MakeDir(std::string("ui/") + name);
        init = std::make_unique<Init>();
        return *init;
    }
    std::string Log() const { return dir.Read("log.txt"); }

    // Load and Save paths such as "config.yml" and the paths given to dir name the same files.
    testsupport::TempDir dir{true};
    std::unique_ptr<Init> init;
    std::vector<Slide> slides;
};

// A full settings file: tags are left unclosed and read fine, and it adds a splash tag and a game
// entry for a mode that modes.yml lacks.
const char* const kConfig =
    "<config>\n"
    "  <video fullscreen=\"0\" mode=\"1024x768:32\" double_buffer=\"1\">\n"
    "  <window width=\"1024\" height=\"700\" maximize=\"1\">\n"
    "  <sound volume=\"0.5\" music=\"0.25\">\n"
    "  <render fps=\"1\" shadows=\"0\">\n"
    "  <splash shader=\"logo\" bgshader=\"bg\" bgcolor=\"ff8000\" width=\"256\" height=\"128\"/>\n"
    "  <interface language=\"deutsch\" showtips=\"0\">\n"
    "  <game name=\"classic\" level=\"4\" scores=\"1200\" lives=\"3\" player=\"Ann\" openLevels=\"7\">\n"
    "  <game name=\"unknown\" level=\"9\">\n"
    "</config>\n";

// Save's output after loading kConfig. The splash line is gone, and "easy" appears with defaults
// (level -1, empty player) because it is a known mode. Game lines follow the order of the modes,
// and the unknown entry comes last with its missing attributes written as zero or empty.
const char* const kSaved =
    "<config>\n"
    "  <video fullscreen=\"0\" mode=\"1024x768:32\" double_buffer=\"1\">\n"
    "  <window width=\"1024\" height=\"700\" maximize=\"1\">\n"
    "  <sound volume=\"0.5\" music=\"0.25\">\n"
    "  <render fps=\"1\" shadows=\"0\">\n"
    "  <interface language=\"deutsch\" showtips=\"0\">\n"
    "  <game name=\"easy\" level=\"-1\" scores=\"0\" lives=\"0\" player=\"\" openLevels=\"0\">\n"
    "  <game name=\"classic\" level=\"4\" scores=\"1200\" lives=\"3\" player=\"Ann\" openLevels=\"7\">\n"
    "  <game name=\"unknown\" level=\"9\" scores=\"0\" lives=\"0\" player=\"\" openLevels=\"0\">\n"
    "</config>\n";

} // namespace

// With no config.yml, everything takes its default. English is index 1 because the folders are
// listed in byte order (deutsch, english, zz.v2), and "zz.v2" is listed under the name before its
// '.'.
TEST_F(InitTest, FirstRunUsesTheDefaults) {
    Init& c = Fresh();
    c.Load("config.yml");
    EXPECT_TRUE(c.fullscreen);
    EXPECT_EQ(c.videoMode, "800x600:32");
    EXPECT_EQ(c.windowWidth, 800);
    EXPECT_EQ(c.windowHeight, 600);
    EXPECT_FALSE(c.maximize);
    EXPECT_TRUE(c.doubleBuffer);
    EXPECT_FLOAT_EQ(c.soundVolume, 1.0f);
    EXPECT_FLOAT_EQ(c.musicVolume, 1.0f);
    EXPECT_FALSE(c.fps);
    EXPECT_TRUE(c.shadows);
    EXPECT_TRUE(c.showTips);
    EXPECT_EQ(c.languageIndex, 1);
    EXPECT_EQ(c.GetLanguagePath(), "ui\\english");
    EXPECT_EQ(c.currentGameMode, 0);
    ASSERT_EQ(c.gameModes.size(), 2u);
    EXPECT_EQ(c.gameModes[1].name, "classic");
    EXPECT_EQ(c.languages.GetNames(), (std::vector<std::string>{"deutsch", "english", "zz"}));
}

// Save writes to the path of the last Load. The second Fresh, Load and Save checks that the output
// reads back to identical text.
TEST_F(InitTest, SaveWritesEveryAttributeOneGameLinePerModeThenTheUnknownEntries) {
    dir.Write("config.yml", kConfig);
    Init& c = Fresh();
    c.Load("config.yml");
    EXPECT_FALSE(c.fullscreen);
    EXPECT_EQ(c.languageIndex, 0);
    EXPECT_FLOAT_EQ(c.musicVolume, 0.25f);
    ASSERT_TRUE(c.Save());
    EXPECT_EQ(dir.Read("config.yml"), kSaved);

    // What was written reads back to the same file.
    Init& again = Fresh();
    again.Load("config.yml");
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(dir.Read("config.yml"), kSaved);
}

// openLevels keeps the larger of the held and newly read values: 5 then 3 stays 5, 5 then 8
// becomes 8, 0 then -4 stays 0. level simply takes the last value read.
TEST_F(InitTest, OpenedLevelsOnlyRise) {
    struct Case {
        int first, second, expected;
    };
    const Case cases[] = {{5, 3, 5}, {5, 8, 8}, {0, -4, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.first) + " then " + std::to_string(k.second));
        Init& c = Fresh();
        // Files holding only a bare game tag, with no config element around it, are read too.
        dir.Write("a.yml", "<game name=\"classic\" level=\"1\" openLevels=\"" + std::to_string(k.first) + "\"/>");
        dir.Write("b.yml", "<game name=\"classic\" level=\"2\" openLevels=\"" + std::to_string(k.second) + "\"/>");
        c.Load("a.yml");
        c.Load("b.yml");
        EXPECT_EQ(c.FindGameMode("classic")->openLevels, k.expected);
        EXPECT_EQ(c.FindGameMode("classic")->level, 2);
    }
}

// The match is case-sensitive, so "English" misses. Any miss falls to index 0.
TEST_F(InitTest, LanguageIsLookedUpAmongTheFolders) {
    struct Case {
        const char* language;
        int index;
        const char* path;
    };
    const Case cases[] = {
        {"english", 1, "ui\\english"},
        {"zz", 2, "ui\\zz.v2"},        // known by the part before the first '.'
        {"klingon", 0, "ui\\deutsch"}, // no such folder: the first in byte order
        {"English", 0, "ui\\deutsch"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.language);
        dir.Write("config.yml", std::string("<interface language=\"") + k.language + "\">");
        Init& c = Fresh();
        c.Load("config.yml");
        EXPECT_EQ(c.languageIndex, k.index);
        EXPECT_EQ(c.GetLanguagePath(), k.path);
    }
}

// With no folders to match against, the configured name becomes the path unchanged and is written
// back. showtips="1" is its default.
TEST_F(InitTest, WithoutLanguageFoldersTheConfiguredLanguageIsKept) {
    dir.Write("config.yml", "<config><interface language=\"deutsch\"></config>");
    Init& c = Fresh({});
    EXPECT_TRUE(c.languages.entries.empty());
    EXPECT_EQ(c.GetLanguagePath(), "ui\\english"); // the default, before any load
    c.Load("config.yml");
    EXPECT_EQ(c.GetLanguagePath(), "ui\\deutsch");
    ASSERT_TRUE(c.Save());
    EXPECT_NE(dir.Read("config.yml").find("<interface language=\"deutsch\" showtips=\"1\">"), std::string::npos);
}

// The second tag's colour "12" is rejected and that tag adds no slide. The tag with only a shader
// gets defaults, such as width 500. "ff8000" traces to r = 255/255 = 1, g = 128/255, b = 0.
TEST_F(InitTest, SplashTagsAddSlidesAndAreNeverSaved) {
    dir.Write("splash.yml",
              "<config>\n"
              "<splash shader=\"a\" bgshader=\"b\" bgcolor=\"ff8000\" width=\"256\" height=\"128\"/>\n"
              "<splash shader=\"bad\" bgcolor=\"12\"/>\n"
              "<splash shader=\"c\"/>\n"
              "</config>\n");
    Init& c = Fresh();
    c.Load("splash.yml");
    ASSERT_EQ(slides.size(), 2u);
    EXPECT_EQ(slides[0].shader, "a");
    EXPECT_EQ(slides[0].bgShader, "b");
    EXPECT_FLOAT_EQ(slides[0].colour.r, 1.0f);
    EXPECT_FLOAT_EQ(slides[0].colour.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(slides[0].colour.b, 0.0f);
    EXPECT_FLOAT_EQ(slides[0].width, 256.0f);
    EXPECT_FLOAT_EQ(slides[0].height, 128.0f);
    EXPECT_EQ(slides[1].shader, "c"); // every attribute of a tag starts at its default
    EXPECT_EQ(slides[1].bgShader, "");
    EXPECT_FLOAT_EQ(slides[1].width, 500.0f);
    // Reported on the line of the faulty tag.
    EXPECT_NE(Log().find("Init parser error, Error color format., file: splash.yml, line: 3"), std::string::npos);

    dir.Write("config.yml", kConfig);
    // Each Load appends slides to those already recorded, so the count goes from 2 to 3.
    c.Load("config.yml"); // "splash" in config.yml adds a slide too
    EXPECT_EQ(slides.size(), 3u);
    ASSERT_TRUE(c.Save());
    EXPECT_EQ(dir.Read("config.yml").find("splash"), std::string::npos);
}

TEST_F(InitTest, PlayerNamesWithQuotesSurviveASave) {
    Init& c = Fresh();
    // config.yml does not exist yet, but the Load still sets the path the later Save writes to.
    c.Load("config.yml");
    c.gameModes[0].player = "Ann \"the hammer\"";
    c.gameModes[0].openLevels = 3;
    c.gameModes[1].player = "O'Neil \"X\""; // both quote kinds: the double ones become single ones
    c.gameModes[1].openLevels = 6;
    c.gameModes[1].scores = 900;
    // A name holding only double quotes reads back unchanged, and no parser error is logged. A
    // name holding both kinds loses its double quotes to single ones.
    ASSERT_TRUE(c.Save());

    Init& again = Fresh();
    again.Load("config.yml");
    EXPECT_EQ(again.gameModes[0].player, "Ann \"the hammer\"");
    EXPECT_EQ(again.gameModes[0].openLevels, 3);
    EXPECT_EQ(again.gameModes[1].player, "O'Neil 'X'");
    EXPECT_EQ(again.gameModes[1].openLevels, 6);
    EXPECT_EQ(again.gameModes[1].scores, 900);
    EXPECT_EQ(Log().find("Init parser error"), std::string::npos);
}

// Each file that is read resets every setting to its default before applying its tags. A missing
// file changes nothing.
TEST_F(InitTest, TagsLeftOutOfAReadFileTakeTheirDefaults) {
    dir.Write("a.yml", "<config><window width=\"1024\"></config>");
    dir.Write("b.yml", "<config><video fullscreen=\"0\"></config>");
    Init& c = Fresh();
    c.Load("a.yml");
    EXPECT_EQ(c.windowWidth, 1024);
    c.Load("missing.yml"); // nothing read: the values of the last load stay
    EXPECT_EQ(c.windowWidth, 1024);
    c.Load("b.yml"); // every tag starts from its defaults in each file read
    EXPECT_EQ(c.windowWidth, 800);
    EXPECT_FALSE(c.fullscreen);
}

// Both volumes are clamped to the range 0 to 1 when read. "nan" and the unparsable "x" give 0, and
// "1e40", beyond the float range, gives 1.
TEST_F(InitTest, VolumesAreClampedWhenRead) {
    struct Case {
        const char* text;
        float volume;
    };
    const Case cases[] = {{"0.25", 0.25f}, {"2", 1.0f}, {"-1", 0.0f}, {"nan", 0.0f}, {"1e40", 1.0f}, {"x", 0.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        dir.Write("config.yml", std::string("<sound volume=\"") + k.text + "\" music=\"" + k.text + "\">");
        Init& c = Fresh();
        c.Load("config.yml");
        EXPECT_FLOAT_EQ(c.soundVolume, k.volume);
        EXPECT_FLOAT_EQ(c.musicVolume, k.volume);
    }
}

TEST_F(InitTest, TheVideoModeTextIsKeptAsWrittenForTheStartUpToResolve) {
    dir.Write("config.yml", "<video mode=\"640x480:16\">");
    Init& c = Fresh();
    c.Load("config.yml");
    EXPECT_EQ(c.videoMode, "640x480:16");
}

// A Save into a folder that does not exist fails, logs "Configuration not saved" and does not
// create the folder.
TEST_F(InitTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    Init& c = Fresh();
    EXPECT_FALSE(c.Save()); // nothing loaded yet: no file to write

    c.Load("no_such_folder\\config.yml");
    EXPECT_FALSE(c.Save());
    EXPECT_FALSE(dir.Exists("no_such_folder"));
    EXPECT_NE(Log().find("Configuration not saved"), std::string::npos);
}

namespace {

// The writer's step hook of a test: the steps in g_failing fail, and the step numbered g_killAt
// kills the process before it runs (-1: none).
unsigned g_failing = 0;
// Both globals are read in the forked child, which inherits the values the parent set just before
// fork.
int g_killAt = -1;

// One mask bit per step, by the step's enum value.
constexpr unsigned Bit(plat::WriteStep step) { return 1u << static_cast<int>(step); }

// Returning false makes the writer treat the step as failed. SIGKILL cannot be caught, so the
// child dies before the step runs.
bool PlantedStep(plat::WriteStep step) {
    if (static_cast<int>(step) == g_killAt) ::kill(::getpid(), SIGKILL);
    return (g_failing & Bit(step)) == 0;
}

} // namespace

// A save cut short at any of its steps, by a failure (a full disk, a folder that takes no new
// file) or by a kill, leaves the old settings: never an empty or cut file. Each save runs in a
// child process, which the kill ends for real.
TEST_F(InitTest, ASaveCutShortAtAnyStepLeavesTheOldSettingsWhole) {
    using S = plat::WriteStep;
    constexpr int NONE = -1;
    struct Row {
        const char* name;
        unsigned failing;  // steps that fail
        int killAt;        // the step the process is killed before (NONE: none)
        const char* after; // the file after the save
    };
    const Row rows[] = {
        {"not cut short", 0, NONE, kSaved},
        {"no temporary file", Bit(S::MakeTemp), NONE, kConfig},
        {"write fails", Bit(S::Write), NONE, kConfig},
        {"sync fails", Bit(S::Sync), NONE, kConfig},
        {"rename fails", Bit(S::Rename), NONE, kConfig},
        {"killed before writing", 0, int(S::Write), kConfig},
        {"killed before syncing", 0, int(S::Sync), kConfig},
        {"killed before renaming", 0, int(S::Rename), kConfig},
        // With no temporary file the save must not go on over the old file itself.
        {"no temporary file, then killed", Bit(S::MakeTemp), int(S::Write), kConfig},
        {"no temporary file, then the write fails", Bit(S::MakeTemp) | Bit(S::Write), NONE, kConfig},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from kConfig, so an "after" of kConfig means the old file was left
        // untouched.
        dir.Write("config.yml", kConfig);
        Init& c = Fresh();
        c.Load("config.yml");
        LogReopen("log.txt");
        g_failing = row.failing;
        g_killAt = row.killAt;
        // Only the child sets the hook, so the parent's own writer stays unhooked. The child runs
        // Save on its copy of c and reports the result through its exit code, and _exit skips the
        // test framework's teardown in the child.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            plat::SetWriteStepHook(&PlantedStep);
            ::_exit(c.Save() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_EQ(dir.Read("config.yml"), row.after);
        // A killed child may leave a temporary file behind, so killed rows check only the file's
        // content.
        const bool killed = WIFSIGNALED(status);
        if (row.killAt == NONE) {
            // A row with no planned kill must end by exiting, not by a signal.
            ASSERT_FALSE(killed);
        }
        if (killed) continue;
        ASSERT_TRUE(WIFEXITED(status));
        // The save counts as done exactly when the row expects kSaved. The exit code and the
        // logged failure must both agree with that.
        const bool saved = row.after == std::string(kSaved);
        EXPECT_EQ(WEXITSTATUS(status), saved ? 0 : 1);
        EXPECT_EQ(Log().find("Configuration not saved") != std::string::npos, !saved) << Log();
        // A save that ended by itself leaves no temporary file behind.
        const std::string temp = "config.yml.tmp" + std::to_string(child) + "_";
        // rfind(temp, 0) == 0 tests whether a name starts with the child's temporary prefix
        // "config.yml.tmp<pid>_".
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_NE(entry.path().filename().string().rfind(temp, 0), 0u) << entry.path();
    }
}

// With no modes file there are no modes, and CurrentGameMode gives a fallback record whose
// BONUS_KIND_COUNT probabilities are all equal.
TEST_F(InitTest, ModesAreReadOnceAndAgainWhileMissing) {
    std::filesystem::remove(dir.File("data/modes.yml"));
    Init& c = Fresh();
    c.Load("config.yml");
    EXPECT_TRUE(c.gameModes.empty());
    YGameMode& fallback = c.CurrentGameMode(); // no mode: a record with the defaults
    EXPECT_EQ(fallback.probabilities.size(), static_cast<std::size_t>(BONUS_KIND_COUNT));
    EXPECT_FLOAT_EQ(fallback.probabilities[0], 1.0f / BONUS_KIND_COUNT);

    dir.Write("data/modes.yml", kModes);
    // Once the file appears, the next Load reads it. The Load after that does not add the modes
    // again, so there are two, not four.
    c.Load("config.yml");
    c.Load("config.yml");
    ASSERT_EQ(c.gameModes.size(), 2u);
    c.currentGameMode = 1;
    EXPECT_EQ(&c.CurrentGameMode(), &c.gameModes[1]);
    // An index past the end also gives the fallback record, whose name is empty.
    c.currentGameMode = 2;
    EXPECT_EQ(c.CurrentGameMode().name, "");
}

// An unknown tag does not stop the reading: the window tag after "bogus" still sets 1024. An
// unknown attribute discards the rest of its tag, leaving width at 800. A file cut inside a value
// keeps the values read before the cut, and height stays 600.
TEST_F(InitTest, BrokenFilesGiveLoggedErrorsAndDefaults) {
    struct Case {
        const char* text;
        bool fullscreen;
        int width;
        const char* logged;
    };
    const Case cases[] = {
        {"<config>\n<bogus/>\n<window width=\"1024\">", true, 1024,
         "Init parser error, Unknown tag: bogus, file: config.yml, line: 2"},
        {"<config><video fullscreen=\"0\"><window widht=\"1\"></config>", false, 800,
         "Unknown attribute: widht of tag: window"},
        {"<?xml version=\"1.0\"?><config>", true, 800, "Unknown tag: ?xml"},
        {"\x01\x02 binary \xff", true, 800, "Expected '<'."},
        {"<config>\n  <window width=\"1024\" height=\"7", true, 1024, "ends inside"},
        {"<config><game name=\"classic\" level=\"3\" lives=\"", true, 800, "ends inside"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        LogReopen("log.txt");
        dir.Write("config.yml", k.text);
        Init& c = Fresh();
        c.Load("config.yml");
        EXPECT_EQ(c.fullscreen, k.fullscreen);
        EXPECT_EQ(c.windowWidth, k.width);
        EXPECT_EQ(c.windowHeight, 600);
        EXPECT_EQ(c.FindGameMode("classic")->level, -1); // no "game" tag completed
        EXPECT_NE(Log().find(k.logged), std::string::npos) << Log();
    }
}

// Progress for modes missing from modes.yml is kept as unknown entries and written back. Once the
// modes can be read, those entries fill the matching modes, including a player name containing
// '&'.
TEST_F(InitTest, ProgressOfModesThatCouldNotBeReadSurvivesASave) {
    const char* const progress =
        "<config>\n"
        "  <game name=\"easy\" level=\"2\" scores=\"300\" lives=\"4\" player=\"Bo\" openLevels=\"3\">\n"
        "  <game name=\"classic\" level=\"5\" scores=\"1200\" lives=\"2\" player=\"Ann & Co\" "
        "openLevels=\"8\">\n"
        "</config>\n";
    struct Case {
        const char* name;
        const char* modes; // nullptr: no file
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"binary", "\x01\x02 binary \xff"},
        {"cut inside the second mode", "<game name=\"easy\"></game>\n<game name=\"clas"},
        {"unknown tags only", "<mode name=\"easy\"/>\n<mode name=\"classic\"/>\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.modes)
            dir.Write("data/modes.yml", k.modes);
        else
            std::filesystem::remove(dir.File("data/modes.yml"));
        dir.Write("config.yml", progress);
        Init& damaged = Fresh();
        damaged.Load("config.yml");
        ASSERT_TRUE(damaged.Save());
        // Saved twice, as quitting after a stored score does: the entries are written once each.
        ASSERT_TRUE(damaged.Save());
        const std::string saved = dir.Read("config.yml");
        for (const char* name : {"easy", "classic"}) {
            const std::string line = std::string("<game name=\"") + name + "\"";
            // Searching again from at + 1 checks that each name's line appears exactly once.
            const std::size_t at = saved.find(line);
            EXPECT_NE(at, std::string::npos) << saved;
            EXPECT_EQ(saved.find(line, at + 1), std::string::npos) << saved;
        }

        dir.Write("data/modes.yml", kModes);
        Init& restored = Fresh();
        restored.Load("config.yml");
        ASSERT_NE(restored.FindGameMode("easy"), nullptr);
        ASSERT_NE(restored.FindGameMode("classic"), nullptr);
        const YGameMode& easy = *restored.FindGameMode("easy");
        EXPECT_EQ(easy.level, 2);
        EXPECT_EQ(easy.scores, 300);
        EXPECT_EQ(easy.lives, 4);
        EXPECT_EQ(easy.player, "Bo");
        EXPECT_EQ(easy.openLevels, 3);
        const YGameMode& classic = *restored.FindGameMode("classic");
        EXPECT_EQ(classic.level, 5);
        EXPECT_EQ(classic.scores, 1200);
        EXPECT_EQ(classic.lives, 2);
        EXPECT_EQ(classic.player, "Ann & Co");
        EXPECT_EQ(classic.openLevels, 8);
    }
}

// The second read of "gone" replaces the first one's values rather than adding a second entry. An
// entry with an empty name is kept as well.
TEST_F(InitTest, AnUnknownEntryReadTwiceIsKeptOnceWithItsLatestValues) {
    dir.Write("a.yml", "<game name=\"gone\" level=\"1\" openLevels=\"2\"/>");
    dir.Write("b.yml", "<game name=\"gone\" level=\"6\" openLevels=\"4\"/><game name=\"\" level=\"3\"/>");
    Init& c = Fresh();
    c.Load("a.yml");
    c.Load("b.yml");
    ASSERT_TRUE(c.Save());
    const std::string saved = dir.Read("b.yml");
    const std::string gone = "<game name=\"gone\" level=\"6\" scores=\"0\" lives=\"0\" player=\"\" openLevels=\"4\">";
    EXPECT_NE(saved.find(gone), std::string::npos) << saved;
    EXPECT_EQ(saved.find("name=\"gone\" level=\"1\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<game name=\"\" level=\"3\""), std::string::npos) << saved;
}

// Once its mode exists, the stored entry is merged into the mode. Only the mode's line is written,
// so the old level 4 is gone.
TEST_F(InitTest, AnUnknownEntryWhoseModeIsReadLaterIsWrittenOnceAsThatMode) {
    std::filesystem::remove(dir.File("data/modes.yml"));
    dir.Write("config.yml", "<game name=\"classic\" level=\"4\" openLevels=\"5\"/>");
    Init& c = Fresh();
    c.Load("config.yml"); // no modes: the entry is kept as read
    dir.Write("data/modes.yml", kModes);
    c.Load("config.yml"); // modes read now, and the entry fills its mode
    ASSERT_NE(c.FindGameMode("classic"), nullptr);
    c.FindGameMode("classic")->level = 7;
    ASSERT_TRUE(c.Save());
    const std::string saved = dir.Read("config.yml");
    EXPECT_NE(saved.find("<game name=\"classic\" level=\"7\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("level=\"4\""), std::string::npos) << saved;
}
