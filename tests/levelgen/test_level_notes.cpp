// The levels' notes tool (scripts/level-notes) over runs kept before, as playrun prints them: the
// table's counts and medians, the checks it prints, the refusal of runs played without the hero's
// whole model, and the rewrite of the notes file that keeps the text outside its markers (or
// leaves a file with broken markers alone).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

const std::string BEGIN =
    "<!-- level-notes: begin (written by scripts/level-notes; edits between the markers are overwritten) -->";
const std::string END = "<!-- level-notes: end -->";

struct RunEnd {
    const char* outcome;
    int frames;
    int left;
    int hard;
    int ninety; // frame by which nine tenths were broken; -1 never
    bool byNext;
    int lost;
    int caught;
};

class LevelNotes : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.MakeDir("runs");
        dir_.MakeDir("src");
    }
    // playrun's output of the six seeds of `level`, ending in `heroLine`.
    void Runs(const std::string& level, const std::vector<RunEnd>& runs,
              const std::string& heroLine = "hero model: complete\n") {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const RunEnd& r = runs[i];
            dir_.Write("runs/" + level + "." + std::to_string(i + 1),
                       std::string("outcome: ") + r.outcome + "\nframes: " + std::to_string(r.frames) +
                           "\nscore: 100\nlives: 3\nblocks left: " + std::to_string(r.left) +
                           "\nballs lost: " + std::to_string(r.lost) + "\nbonuses caught: " + std::to_string(r.caught) +
                           "\nhash: 0123456789abcdef\nblocks at start: 40\nhard blocks left: " +
                           std::to_string(r.hard) + "\nninety percent at frame: " + std::to_string(r.ninety) +
                           "\nended by next bonus: " + (r.byNext ? "yes" : "no") +
                           "\ntable: marble\nsky: dusk\nbonuses: 5\nbonuses placed: 2\n" + heroLine);
        }
    }
    // Runs the tool on the kept runs; its exit code, its output in out_.
    int Tool() {
        const std::string command = "bash '" KORVELIN_SOURCE_DIR "/scripts/level-notes' --runs '" + dir_.File("runs") +
                                    "' --notes '" + dir_.File("README.md") + "' --sources '" + dir_.File("src") +
                                    "' > '" + dir_.File("out.txt") + "' 2>&1";
        const int status = std::system(command.c_str());
        out_ = dir_.Read("out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The table row of `level`.
    std::string Row(const std::string& level) const {
        const std::string notes = dir_.Read("README.md");
        const std::size_t at = notes.find("| " + level + " |");
        if (at == std::string::npos) return "";
        return notes.substr(at, notes.find('\n', at) - at);
    }

    testsupport::TempDir dir_;
    std::string out_;
};

TEST_F(LevelNotes, TheTableCountsClearsMediansAndSlogsAndTheChecksNameTheFaults) {
    dir_.Write("src/01_alpha.txt", "# Alpha: a wall to break.\ntable 20 20 marble\n");
    dir_.Write("src/02_beta.txt", "# Beta | two: towers that topple.\n");
    // No description file for the third: its name stands for its title.
    const char* DONE = "level complete";
    Runs("01_alpha", {{DONE, 1000, 0, 0, 900, false, 0, 1},
                      {DONE, 2000, 0, 0, 1500, false, 1, 2},
                      {DONE, 3000, 0, 0, 2500, false, 1, 2},
                      {DONE, 4000, 0, 0, 3900, false, 2, 3},
                      {DONE, 5000, 0, 0, 4500, false, 2, 3},
                      {DONE, 6000, 0, 0, 5500, false, 3, 4}});
    // Two clears by a Next bonus with a few hard blocks standing (slogs), a time-out and a game over.
    Runs("02_beta", {{DONE, 8000, 0, 0, 7000, false, 0, 0},
                     {DONE, 9000, 3, 3, -1, true, 1, 1},
                     {DONE, 10000, 2, 1, 8000, true, 1, 1},
                     {DONE, 11000, 0, 0, 10000, false, 1, 1},
                     {"running", 60000, 30, 2, -1, false, 4, 0},
                     {"game over", 20000, 12, 0, -1, false, 5, 0}});
    // Quicker than the one before it, and one run whose last tenth took most of its time.
    Runs("03_gamma", {{DONE, 4000, 0, 0, 3000, false, 0, 0},
                      {DONE, 4000, 0, 0, 3000, false, 0, 0},
                      {DONE, 4000, 0, 0, 3000, false, 0, 0},
                      {DONE, 5000, 0, 0, 1000, false, 0, 0},
                      {DONE, 5000, 0, 0, 4000, false, 0, 0},
                      {DONE, 5000, 0, 0, 4000, false, 0, 0}});
    dir_.Write("README.md", "# Levels\n\nHow levels are made.\n\n" + BEGIN + "\n| old | table |\n" + END +
                                "\n\nWritten by hand after the table.\n");

    ASSERT_EQ(Tool(), 0) << out_;
    const std::string notes = dir_.Read("README.md");
    EXPECT_EQ(notes.rfind("# Levels\n\nHow levels are made.\n\n" + BEGIN + "\n", 0), 0u) << notes;
    EXPECT_NE(notes.find(END + "\n\nWritten by hand after the table.\n"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("| old | table |"), std::string::npos);

    EXPECT_EQ(Row("01_alpha"),
              "| 01_alpha | Alpha | marble | dusk | 40 | 5 (2 placed) | 6/6 | 0 | 3,500 (70 s) | 500 | 1 | 2 |  |  |");
    // Not cleared counts as the whole allowance: 8,000 9,000 10,000 11,000 60,000 60,000. The last
    // tenths: 1,000, 9,000 (nine tenths never broken: the whole run), 2,000, 1,000, and the two
    // runs not cleared whole, 60,000.
    EXPECT_EQ(Row("02_beta"),
              "| 02_beta | Beta \\| two | marble | dusk | 40 | 5 (2 placed) | 4/6 | 2 (3, 2 standing) | "
              "10,500 (210 s) | 5,500 | 1 | 0 | seed 5: 30 left (2 hard); seed 6: game over, 12 left (0 hard) | "
              "2/6 |");
    EXPECT_EQ(Row("03_gamma"),
              "| 03_gamma | gamma | marble | dusk | 40 | 5 (2 placed) | 6/6 | 0 | 4,500 (90 s) | 1,000 | 0 | 0 |  | "
              "1/6 |");
    EXPECT_NE(notes.find("- 01_alpha, **Alpha**: a wall to break.\n"), std::string::npos) << notes;

    for (const std::string& check :
         {std::string("- Cleared in at least 5 of 6 seeds: 2 of 3 levels; not: 02_beta (4/6)."),
          std::string("- The median time to clear does not rise through the list (steps back of more than a quarter: "
                      "1); steps back at: 03_gamma (-58%)."),
          std::string("- Ended by a Next bonus with blocks standing (runs of 6): 02_beta (2)."),
          std::string("- Cleared in all 6 seeds: 2 of 3 levels; not: 02_beta (4/6)."),
          std::string("- Ended by a Next bonus with more than a quarter of the blocks standing: no run."),
          std::string("- The last tenth of the blocks takes more than half of the run (medians): 02_beta (last "
                      "tenth 5,500 of 10,500 frames)."),
          std::string("- Slogs: 02_beta (2 of 6: 2 with few hard blocks left, 0 with a long tail); 03_gamma (1 of "
                      "6: 0 with few hard blocks left, 1 with a long tail).")}) {
        EXPECT_NE(notes.find(check), std::string::npos) << check << "\n" << notes;
        EXPECT_NE(out_.find(check), std::string::npos) << check << "\n" << out_;
    }
}

TEST_F(LevelNotes, LevelsEndedWithBlocksStandingOrALongLastTenthAreNamed) {
    const char* DONE = "level complete";
    // Cleared every time; the last tenth exactly half of each run.
    Runs("01_a", std::vector<RunEnd>(6, RunEnd{DONE, 1000, 0, 0, 500, false, 0, 0}));
    // Two ends by Next: a quarter of the 40 blocks standing, then one more than a quarter.
    Runs("02_b", {{DONE, 1000, 10, 0, -1, true, 0, 0},
                  {DONE, 1000, 11, 0, -1, true, 0, 0},
                  {DONE, 1000, 0, 0, 900, false, 0, 0},
                  {DONE, 1000, 0, 0, 900, false, 0, 0},
                  {DONE, 1000, 0, 0, 900, false, 0, 0},
                  {DONE, 1000, 0, 0, 900, false, 0, 0}});
    // Five clears whose last tenth is just over half, and a run that ran out of frames.
    std::vector<RunEnd> c(5, RunEnd{DONE, 1000, 0, 0, 499, false, 0, 0});
    c.push_back(RunEnd{"running", 60000, 4, 4, -1, false, 0, 0});
    Runs("03_c", c);

    ASSERT_EQ(Tool(), 0) << out_;
    for (const std::string& check :
         {std::string("- Cleared in all 6 seeds: 2 of 3 levels; not: 03_c (5/6)."),
          std::string("- Ended by a Next bonus with more than a quarter of the blocks standing: 02_b seed 2 (11 of "
                      "40 standing)."),
          std::string("- The last tenth of the blocks takes more than half of the run (medians): 03_c (last tenth "
                      "501 of 1,000 frames).")})
        EXPECT_NE(out_.find(check), std::string::npos) << check << "\n" << out_;
    EXPECT_NE(Row("01_a").find("| 1,000 (20 s) | 500 |"), std::string::npos) << Row("01_a");

    // All clear: every check says so.
    Runs("02_b", std::vector<RunEnd>(6, RunEnd{DONE, 1000, 0, 0, 900, false, 0, 0}));
    Runs("03_c", std::vector<RunEnd>(6, RunEnd{DONE, 1000, 0, 0, 900, false, 0, 0}));
    ASSERT_EQ(Tool(), 0) << out_;
    for (const char* check : {"- Cleared in all 6 seeds: all 3 levels.",
                              "- Ended by a Next bonus with more than a quarter of the blocks standing: no run.",
                              "- The last tenth of the blocks takes at most half of the run (medians): all 3 levels."})
        EXPECT_NE(out_.find(check), std::string::npos) << check << "\n" << out_;
}

TEST_F(LevelNotes, RunsWithoutTheHeroesWholeModelAreRefused) {
    const char* DONE = "level complete";
    const std::vector<RunEnd> runs(6, RunEnd{DONE, 1000, 0, 0, 900, false, 0, 0});
    Runs("01_alpha", runs);
    Runs("02_beta", runs);
    // Seed 3 of the second played without the model, seed 5 says nothing of it (an older playrun),
    // seed 6 ended with no output at all (no result, counted as such, not refused).
    dir_.Write("runs/02_beta.3", dir_.Read("runs/02_beta.3").substr(0, dir_.Read("runs/02_beta.3").find("hero")) +
                                     "hero model: incomplete\n");
    dir_.Write("runs/02_beta.5", dir_.Read("runs/02_beta.5").substr(0, dir_.Read("runs/02_beta.5").find("hero")));
    dir_.Write("runs/02_beta.6", "");
    const std::string before = "# Levels\n\n" + BEGIN + "\nold\n" + END + "\n";
    dir_.Write("README.md", before);
    EXPECT_EQ(Tool(), 1) << out_;
    EXPECT_NE(out_.find("2 runs"), std::string::npos) << out_;
    EXPECT_NE(out_.find("02_beta.3, 02_beta.5;"), std::string::npos) << out_;
    EXPECT_EQ(dir_.Read("README.md"), before);

    dir_.Write("runs/02_beta.3", dir_.Read("runs/02_beta.1"));
    dir_.Write("runs/02_beta.5", dir_.Read("runs/02_beta.1"));
    EXPECT_EQ(Tool(), 0) << out_;
    EXPECT_NE(Row("02_beta").find("seed 6: no result"), std::string::npos) << Row("02_beta");
}

TEST_F(LevelNotes, NotesWithoutMarkersGetTheTableAtTheEndAndBrokenMarkersAreLeftAlone) {
    const char* DONE = "level complete";
    Runs("01_alpha", std::vector<RunEnd>(6, RunEnd{DONE, 1000, 0, 0, 900, false, 0, 0}));
    struct Case {
        const char* name;
        std::string before; // the notes file; "" none
        int exitCode;
        std::string startsWith; // of the file afterwards
    };
    const Case cases[] = {
        {"no file: a heading and the table", "", 0, "# Levels\n\n" + BEGIN + "\n"},
        {"no markers: the table after the text", "# Notes\n\nText.\n", 0, "# Notes\n\nText.\n\n" + BEGIN + "\n"},
        {"a begin without an end: left alone", "# Notes\n" + BEGIN + "\nmine\n", 1, "# Notes\n" + BEGIN + "\nmine\n"},
        {"an end before the begin: left alone", END + "\n" + BEGIN + "\n", 1, END + "\n" + BEGIN + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir_.File("README.md"));
        if (!c.before.empty()) dir_.Write("README.md", c.before);
        EXPECT_EQ(Tool(), c.exitCode) << out_;
        const std::string notes = dir_.Read("README.md");
        EXPECT_EQ(notes.rfind(c.startsWith, 0), 0u) << notes;
        if (c.exitCode == 0) {
            EXPECT_NE(notes.find("| 01_alpha | alpha |"), std::string::npos) << notes;
        } else {
            EXPECT_EQ(notes, c.before);
        }
        // No temporary file is left beside the notes.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
            EXPECT_EQ(entry.path().filename().string().rfind(".level-notes", 0), std::string::npos);
    }
    // No runs at all: nothing to write.
    std::filesystem::remove_all(dir_.File("runs"));
    EXPECT_EQ(Tool(), 1) << out_;
}

} // namespace
