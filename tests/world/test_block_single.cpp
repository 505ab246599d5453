// Single blocks and splinters: damage, popups, death and destruction, the arena test, the reach
// test, the few-blocks timer.
#include "world/block_fixture.h"

#include <cmath>
#include <vector>

#include "world/blocks/block_faces.h"
#include "world/blocks/splinter.h"

namespace {

using blocktest::BlockWorldTest;

TEST(BlockStroke, VolumeFollowsStrengthOverMass) {
    // The three results fit a tenth of strength over mass, capped at 1. For example, 50/10 gives
    // 0.5, and 200/10 would give 2 but gives 1.
    EXPECT_FLOAT_EQ(StrokeVolume(5, 10), 0.05f); // below 0.1: not played
    EXPECT_FLOAT_EQ(StrokeVolume(200, 10), 1.0f);
    EXPECT_FLOAT_EQ(StrokeVolume(50, 10), 0.5f);
}

TEST_F(BlockWorldTest, HealthTenHitBySixSixSix) {
    const YBlockType* t = FindBlockType("opaque", 1, 1, 1);
    auto* b = new YBlockSingle(t, nullptr, OnFloor(t, 0, 0));
    const YVector p(0, 0, 0.5f);
    ASSERT_TRUE(g_ParticleSystem.Texts().empty()) << "texts of an earlier test";
    struct Step {
        bool killed;
        float health;
        bool dying;
        std::size_t popups;
    } steps[] = {{false, 4, false, 1}, {true, 0, true, 1}, {false, 0, true, 1}};
    for (const Step& s : steps) {
        EXPECT_EQ(b->Damage(6, p), s.killed);
        EXPECT_FLOAT_EQ(b->health, s.health);
        EXPECT_EQ(b->Dying(), s.dying);
        EXPECT_EQ(g_ParticleSystem.Texts().size(), s.popups);
    }
    EXPECT_EQ(g_ParticleSystem.Texts()[0].text, "6");
    // Deleted within 0.1375..0.1625 s, with its score.
    Frames(6, 0.02f);
    EXPECT_TRUE(IsBlockAlive(b));
    Frames(3, 0.02f);
    EXPECT_FALSE(IsBlockAlive(b));
    ASSERT_EQ(record.scores.size(), 1u);
    EXPECT_EQ(record.scores[0], 5);
}

TEST_F(BlockWorldTest, ALevelOfIndestructibleBlocksIsClearedAtOnce) {
    const YBlockType* t = FindBlockType("hard", 1, 1, 1);
    auto* b = new YBlockSingle(t, nullptr, OnFloor(t, 0, 0));
    // A hard block takes any damage without dying. With only such blocks left, one frame is enough
    // for the level to count as cleared.
    EXPECT_FALSE(b->Damage(1000, {0, 0, 0.5f}));
    EXPECT_FALSE(b->Dying());
    Frames(1);
    EXPECT_TRUE(AllBlocksCleared());
}

TEST_F(BlockWorldTest, OffTableDestructionScoresButGivesNoBonus) {
    const YBlockType* t = FindBlockType("opaque", 1, 1, 1);
    auto* on = new YBlockSingle(t, new blocktest::RecordingBonus(&record), OnFloor(t, 0, 0));
    auto* off = new YBlockSingle(t, new blocktest::RecordingBonus(&record), OnFloor(t, 0, 0));
    YMatrix far = OnFloor(t, 12.0f, 0);
    // At x = 12 this block is off the table. Its destruction still scores, but its bonus does not
    // run.
    off->Place(far);
    on->ScheduleDeath();
    off->ScheduleDeath();
    YZDelete::TickAll(1.0f);
    EXPECT_EQ(record.scores.size(), 2u);
    EXPECT_EQ(record.bonusesRun, 1);
}

TEST_F(BlockWorldTest, DeleteAllBlocksHasNoEffects) {
    const YBlockType* t = FindBlockType("opaque", 1, 1, 1);
    for (int i = 0; i < 5; ++i)
        new YBlockSingle(t, new blocktest::RecordingBonus(&record), OnFloor(t, i * 2.0f - 4, 0));
    g_ParticleSystem.Clear();
    // Mass deletion gives no scores, bonuses or particles, and afterwards the effects flag is true
    // again.
    DeleteAllBlocks();
    EXPECT_TRUE(g_BlockWorld.blocks.empty());
    EXPECT_TRUE(record.scores.empty());
    EXPECT_EQ(record.bonusesRun, 0);
    EXPECT_TRUE(g_ParticleSystem.Particles().empty());
    EXPECT_TRUE(BlockEffectsEnabled);
}

TEST_F(BlockWorldTest, FewBlocksTimerDropsWithinItsWindowAndRearmsOnChange) {
    const YBlockType* t = FindBlockType("opaque", 1, 1, 1);
    for (int i = 0; i < 4; ++i) new YBlockSingle(t, nullptr, OnFloor(t, i * 2.0f - 4, 0));
    float elapsed = 0;
    // The loop steps 0.05 s at a time until the few-blocks bonus drops, giving up at 20 s. That is
    // why the window allows 0.06 s of slack on each side.
    while (record.nextBonusDrops == 0 && elapsed < 20.0f) {
        BlockWorldUpdate(0.05f, true);
        elapsed += 0.05f;
    }
    EXPECT_EQ(g_BlockWorld.blocksInPlay, 4u);
    EXPECT_GE(elapsed, 13.5f - 0.06f);
    EXPECT_LE(elapsed, 16.5f + 0.06f);
    // Four seconds on the timer runs below 13.45 s; a change of the count re-arms it to 13.5 s or more.
    for (int i = 0; i < 81; ++i) BlockWorldUpdate(0.05f, true);
    EXPECT_LT(g_BlockWorld.fewBlocksTimer, 13.45f);
    // Deleting a block changes the count from 4 to 3, and the next update re-arms the timer.
    delete g_BlockWorld.blocks.back();
    BlockWorldUpdate(0.05f, true);
    EXPECT_EQ(g_BlockWorld.blocksInPlay, 3u);
    EXPECT_GE(g_BlockWorld.fewBlocksTimer, 13.45f);
}

TEST_F(BlockWorldTest, ArenaTestCountsFourCornersInsideAndDeletesABlockWithNone) {
    const YBlockType* t = FindBlockType("opaque", 2, 2, 2);
    auto* edge = new YBlockSingle(t, nullptr, OnFloor(t, 10.0f, 0)); // half its corners beyond x = 10
    auto* gone = new YBlockSingle(t, nullptr, OnFloor(t, 0, 0));
    YMatrix below = OnFloor(t, 0, 0);
    // Element 14 of the matrix is set to -5; the test expects this block to have no corner inside
    // the arena.
    below.m[14] = -5.0f;
    gone->Place(below);
    edge->body.SetEnabled(false);
    gone->body.SetEnabled(false);
    BlockWorldUpdate(0.0f, false);
    // Only the edge block counts, as four of its corners lie inside. The one with none gets a
    // death countdown between 0.325 and 0.775 s.
    EXPECT_EQ(g_BlockWorld.blocksInPlay, 1u);
    EXPECT_TRUE(gone->Dying());
    EXPECT_GE(gone->countdown, 0.325f - 1e-4f);
    EXPECT_LE(gone->countdown, 0.775f + 1e-4f);
    EXPECT_FALSE(edge->Dying());
}

TEST_F(BlockWorldTest, ADeletedBlockLeavesTheListAndTheLastTakesItsPlace) {
    const YBlockType* t = FindBlockType("hard", 1, 1, 1);
    struct Case {
        const char* what;
        std::vector<int> deleted; // indexes into the blocks as made, deleted in this order
        std::vector<int> left;    // the list afterwards
    };
    // Removal moves the last block into the freed slot. In the third case, deleting block 1 gives
    // {0, 4, 2, 3}; then deleting block 4, now second, moves 3 into its place and gives {0, 3, 2}.
    const Case cases[] = {
        {"the last", {4}, {0, 1, 2, 3}},
        {"the first", {0}, {4, 1, 2, 3}},
        {"a middle one, then the one moved into its place", {1, 4}, {0, 3, 2}},
        {"every one, first to last", {0, 1, 2, 3, 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<YBlock*> made;
        for (int i = 0; i < 5; ++i) made.push_back(new YBlockSingle(t, nullptr, OnFloor(t, -6.0f + 3.0f * i, 0)));
        BlockEffectsEnabled = false; // no splinters: they would join the list
        // Deleting a block through its destructor also takes it out of the world's list.
        for (int i : c.deleted) delete made[static_cast<std::size_t>(i)];
        BlockEffectsEnabled = true;
        std::vector<YBlock*> want;
        for (int i : c.left) want.push_back(made[static_cast<std::size_t>(i)]);
        EXPECT_EQ(g_BlockWorld.blocks, want);
        // This clears the list so that the next case starts from five new blocks.
        DeleteAllBlocks();
        EXPECT_TRUE(g_BlockWorld.blocks.empty());
    }
}

TEST_F(BlockWorldTest, TheReachTestSkipsTargetedAndIndestructibleBlocks) {
    const YBlockType* t = FindBlockType("opaque", 1, 1, 1);
    const YBlockType* h = FindBlockType("hard", 1, 1, 1);
    auto* b = new YBlockSingle(t, nullptr, OnFloor(t, 0, 3));
    auto* metal = new YBlockSingle(h, nullptr, OnFloor(h, 3, 3));
    const YVector from(0, -2, 0.52f);
    // The block sits at y = 3, about 5 from the starting point, so a reach of 7 finds it and a
    // reach of 2 does not.
    EXPECT_EQ(b->ReachTest(1, from, 7.0f), b);
    EXPECT_EQ(b->ReachTest(1, from, 2.0f), nullptr); // out of reach
    b->targeted = true;
    EXPECT_EQ(b->ReachTest(1, from, 7.0f), nullptr);
    // The hard block at (3, 3) is about 5.8 away, within the reach of 7, yet it is still skipped.
    EXPECT_EQ(metal->ReachTest(1, from, 7.0f), nullptr);
}

TEST_F(BlockWorldTest, ASplinterIsScheduledOnceNinetyPercentOfItsLifeHasPassed) {
    const YBlockType* t = FindBlockType("opaque", 1, 1, 1);
    const float splits[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    // The last argument gives a life of 1.0 s, so death is scheduled once 0.9 s have passed.
    auto* s = new YSplinter(t, OnFloor(t, 0, 0), 0, splits, 1.0f, nullptr);
    for (int i = 0; i < 44; ++i) s->Update(0.02f); // 0.88 s
    EXPECT_FALSE(s->Dying());
    // This brings the total from 0.88 s to 0.91 s, just past 0.9 s.
    s->Update(0.03f); // 0.91 s
    EXPECT_TRUE(s->Dying());
}

TEST_F(BlockWorldTest, SplinterOctantZeroShowsTheOuterShaderOnItsOuterFaces) {
    const YBlockType* t = FindBlockType("glass", 1, 1, 1); // blended: every face is built
    const float splits[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    auto* s = new YSplinter(t, OnFloor(t, 0, 0), 0, splits, 1.0f, nullptr);
    // Faces built before this point are cleared, so the list holds only the six faces of this
    // splinter.
    BlockFaceList().clear();
    s->Update(0.0f);
    // Faces are built in face order -x, +x, -y, +y, -z, +z.
    ASSERT_EQ(BlockFaceList().size(), 6u);
    // In octant zero the -x, -y and -z faces take the outer shader; the other three take the inner
    // one.
    const bool outer[6] = {true, false, true, false, true, false};
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(BlockFaceList()[f].shader, outer[f] ? glass->shader : glass->inShader) << f;
    }
}

TEST_F(BlockWorldTest, BlocksBreakingTogetherLeaveSplintersWithinTheBudget) {
    // Blocks destroyed in one frame, as a chain of blasts destroys them: up to 256 leave all their
    // eight pieces; four hundred leave fewer and fewer, never more than the limit together.
    const YBlockType* t = FindBlockType("opaque", 1, 1, 1);
    struct Row {
        int blocks;
        int splinters;
    };
    for (const Row row : {Row{1, 8}, Row{100, 800}, Row{256, 2048}, Row{400, -1}}) {
        SCOPED_TRACE(row.blocks);
        // The live, thinned and most-live counts carry over from the last row unless they are
        // reset here.
        YSplinter::ResetCounts();
        // Blocks are laid out in rows of 20, one unit apart along x from -9.5 to 9.5, with rows
        // 0.5 apart along y from -5.
        for (int i = 0; i < row.blocks; ++i)
            SpawnBlockDebris(t, OnFloor(t, static_cast<float>(i % 20) - 9.5f, static_cast<float>(i / 20) * 0.5f - 5.0f),
                             nullptr);
        const int live = YSplinter::LiveCount();
        if (row.splinters >= 0)
            EXPECT_EQ(live, row.splinters);
        else
            EXPECT_GT(live, YSplinter::SPLINTER_SHARE_FROM);
        EXPECT_LE(live, YSplinter::SPLINTER_LIMIT);
        // Splinters join the world's block list, so its size equals the live count.
        EXPECT_EQ(live, static_cast<int>(g_BlockWorld.blocks.size()));
        // What a run reports: the pieces left out and the most alive at once.
        EXPECT_EQ(YSplinter::ThinnedCount(), 8 * row.blocks - live);
        EXPECT_EQ(YSplinter::MostLive(), live);
        DeleteAllBlocks();
        EXPECT_EQ(YSplinter::LiveCount(), 0);
        EXPECT_EQ(YSplinter::MostLive(), live) << "kept until the counts are reset";
    }
}

} // namespace
