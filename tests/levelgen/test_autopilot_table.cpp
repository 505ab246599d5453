// The autopilot table (scripts/autopilot-table) over a stand-in build folder: its playrun is a
// small script that prints a run's end, what its working folder holds and whether the hero's model
// was there, so the test sees in which folder each run played.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

// Prints a cleared run of 100 frames, the entries of its working folder, and "hero model:
// complete" only where mesh/hero.ams can be read; writes its log where it runs, as playrun does.
const char* const FAKE_PLAYRUN = R"sh(#!/usr/bin/env bash
echo "run $*" > playrun_log.txt
echo "outcome: level complete"
echo "frames: 100"
echo "blocks left: 0"
echo "bonuses caught: 1"
echo "entries: $(ls -A | grep -vx playrun_log.txt | sort | tr '\n' ' ')"
if [ -f mesh/hero.ams ]; then echo "hero model: complete"; else echo "hero model: incomplete"; fi
)sh";

class AutopilotTable : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"build/game/data", "build/game/levels", "build/game/mesh", "build/game/sounds"})
            dir_.MakeDir(folder);
        dir_.Write("build/game/levels/01_a.lev", "level");
        dir_.Write("build/game/mesh/hero.ams", "hero");
        dir_.Write("build/game/config.yml", "config");
        // A log left in the game folder by an earlier run there: no run may write into it.
        dir_.Write("build/game/playrun_log.txt", "old log\n");
        dir_.Write("build/playrun", FAKE_PLAYRUN);
        std::filesystem::permissions(dir_.File("build/playrun"), std::filesystem::perms::owner_all);
        dir_.MakeDir("keep");
    }
    // Runs the script on the stand-in build with two jobs and 100 frames; its exit code, its
    // output in out_ and its errors in err_.
    int Tool() {
        const std::string command = "AUTOPILOT_KEEP='" + dir_.File("keep") +
                                    "' bash '" KORVELIN_SOURCE_DIR "/scripts/autopilot-table' '" + dir_.File("build") +
                                    "' 2 100 > '" + dir_.File("out.txt") + "' 2> '" + dir_.File("err.txt") + "'";
        const int status = std::system(command.c_str());
        out_ = dir_.Read("out.txt");
        err_ = dir_.Read("err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testsupport::TempDir dir_;
    std::string out_, err_;
};

TEST_F(AutopilotTable, EveryRunPlaysInTheWholeGameFolderWithALogOfItsOwn) {
    ASSERT_EQ(Tool(), 0) << out_ << err_;
    EXPECT_NE(out_.find("| 01_a | 100 | 100 | 100 | 100 | 100 | 100 | 6/6 | 6 |"), std::string::npos) << out_;
    for (int seed = 1; seed <= 6; ++seed) {
        const std::string run = dir_.Read("keep/01_a." + std::to_string(seed));
        EXPECT_NE(run.find("entries: config.yml data levels mesh sounds \n"), std::string::npos) << run;
        EXPECT_NE(run.find("hero model: complete"), std::string::npos) << run;
    }
    EXPECT_EQ(dir_.Read("build/game/playrun_log.txt"), "old log\n");
}

TEST_F(AutopilotTable, RunsWithoutTheHeroesModelGiveNoTable) {
    std::filesystem::remove_all(dir_.File("build/game/mesh"));
    EXPECT_EQ(Tool(), 1) << out_ << err_;
    EXPECT_NE(err_.find("6 runs played without the hero's whole model (first: 01_a.1)"), std::string::npos) << err_;
    EXPECT_EQ(out_.find("| 01_a |"), std::string::npos) << out_;
}

} // namespace
