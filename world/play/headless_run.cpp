/*
 * Plays a level with no window or sound and reports how it ended. RunHeadless seeds both random
 * generators, resets the ball speed and splinter counts, makes a table if there is none and its
 * own racket, then loads the level. Each frame applies the input to the racket, then ticks
 * deferred deletions, physics, blocks and the racket, in that order. The run stops at the
 * listener's first game-over or level-complete event, and lets pending deletions finish. It then
 * fills the outcome, hashes the final state and deletes every block before dropping its racket and
 * any table it made.
 */
#include "world/play/headless_run.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/sys/crt_rand.h"
#include "world/balls/racket_tacked.h"
#include "world/blocks/block.h"
#include "world/blocks/block_material.h"
#include "world/blocks/block_set.h"
#include "world/blocks/block_single.h"
#include "world/blocks/splinter.h"
#include "world/bonus/bonus.h"
#include "world/level/level_loader.h"
#include "world/physics/physics_world.h"
#include "world/physics/zdelete.h"
#include "world/racket/racket.h"
#include "world/table/table.h"

#include <ode/ode.h>

namespace {

// 64-bit FNV-1a over raw bytes: each byte is xored in, then the hash is multiplied by the prime.
class Fnv {
public:
    void Add(const void* data, std::size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 1099511628211ull;
        }
    }
    void Int(int64_t v) { Add(&v, sizeof v); }
    // Hashes the float's bit pattern, so two states match only when their floats are bitwise
    // equal.
    void Float(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Add(&bits, sizeof bits);
    }
    // Only the translation part of the matrix is hashed (elements 12 to 14), not its rotation.
    void Point(const YMatrix& m) {
        Float(m.m[12]);
        Float(m.m[13]);
        Float(m.m[14]);
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

// Covers the frame count, the racket's counters and position, the world's block count, each tacked
// object's kind and position, and each block's position, in list order, so a different order gives
// a different hash.
uint64_t StateHash(const YRacket& racket, int frames) {
    Fnv h;
    h.Int(frames);
    h.Int(racket.score);
    h.Int(racket.lives);
    h.Int(racket.state);
    h.Int(racket.hits);
    h.Float(racket.posX);
    h.Float(racket.target);
    h.Int(static_cast<int64_t>(g_BlockWorld.blocksLeft));
    for (YRacketTacked* obj : TackedList()) {
        YMatrix m;
        obj->GetMatrix(&m);
        h.Int(obj->kind);
        h.Point(m);
    }
    for (YBlock* block : g_BlockWorld.blocks) h.Point(block->matrix);
    return h.Value();
}

// A null type or material counts as not hard.
bool Hard(const YBlockType* type) { return type && type->material && type->material->health >= HARD_BLOCK_HEALTH; }

// Blocks and set cells still to break (health above 0), as a block step counts them; with
// `hardOnly`, those made of a hard material.
int BlocksLeft(bool hardOnly) {
    int left = 0;
    // A block that is neither a single block nor a set adds nothing to the count.
    for (YBlock* block : g_BlockWorld.blocks) {
        if (const auto* single = dynamic_cast<const YBlockSingle*>(block)) {
            if (single->health > 0.0f && (!hardOnly || Hard(single->type))) ++left;
        } else if (const auto* set = dynamic_cast<const YBlockSet*>(block)) {
            for (const YBlockItem* item : set->items)
                if (item->health > 0.0f && (!hardOnly || Hard(item->type))) ++left;
        }
    }
    return left;
}

} // namespace

// Any value other than the three named results, that is Running, reads "running".
const char* PlayResultName(YPlayResult result) {
    switch (result) {
        case YPlayResult::LevelComplete: return "level complete";
        case YPlayResult::GameOver: return "game over";
        case YPlayResult::LevelRefused: return "level refused";
        default: return "running";
    }
}

YPlayScript MakeSeededScript(uint32_t seed, int frameCount) {
    YPlayScript script;
    script.seed = seed;
    plat::CrtSrand(seed);
    int untilMove = 0;
    for (int i = 0; i < frameCount; ++i) {
        YPlayFrame f{NAN, false};
        // untilMove starts at 0, so frame 0 always moves. After a move it waits 10 + rand % 41,
        // that is 10 to 50 frames, which is 0.2 to 1 s at 0.02 s a frame.
        if (--untilMove <= 0) {
            f.target = 2.0f * static_cast<float>(plat::CrtRand()) / 32767.0f - 1.0f;
            untilMove = 10 + plat::CrtRand() % 41;
        }
        // About one frame in 60 clicks.
        f.click = plat::CrtRand() % 60 == 0;
        script.frames.push_back(f);
    }
    return script;
}

namespace {

// The frames of a script, in order; no input past its end.
class ScriptInput final : public YPlayInput {
public:
    explicit ScriptInput(const YPlayScript& script) : script_(script) {}
    YPlayFrame Frame(int frame, const YRacket&) override {
        // A NaN target means the racket is not moved.
        if (frame < 0 || frame >= static_cast<int>(script_.frames.size())) return YPlayFrame{NAN, false};
        return script_.frames[static_cast<std::size_t>(frame)];
    }

private:
    // Held by reference: the script must outlive this input, as it does inside RunHeadless.
    const YPlayScript& script_;
};

} // namespace

YPlayOutcome RunHeadless(const std::string& levelPath, const YPlayScript& script, int frameCount) {
    ScriptInput input(script);
    return RunHeadless(levelPath, input, frameCount, script.seed, script.dt);
}

YPlayOutcome RunHeadless(const std::string& levelPath, YPlayInput& input, int frameCount, uint32_t seed, float dt) {
    YPlayOutcome out;
    // Both the C runtime and ODE generators are seeded, so a run repeats when its seed and input
    // repeat.
    plat::CrtSrand(seed);
    dRandSetSeed(seed);
    g_PhysicsWorld.ResetBallSpeed();
    YSplinter::ResetCounts();
    // The negated test also catches NaN, which falls back to 0.02 s like zero or a negative dt.
    if (!(dt > 0.0f)) dt = 0.02f;

    std::unique_ptr<YTable> ownTable;
    // The table is made only when none exists, and it is destroyed at the end of the run.
    if (!g_Table) ownTable = std::make_unique<YTable>();
    YPlayEndListener listener;
    auto racket = std::make_unique<YRacket>(&listener);
    racket->Park();
    // The caught-bonus count is cumulative, so the run reports the difference from this value.
    const int caughtBefore = BonusesCaught();
    // A refused level plays no frame, so the counts below come from the direct block count.
    if (!LoadLevel(levelPath)) {
        out.result = YPlayResult::LevelRefused;
    } else {
        racket->NewGame();
        int lastState = racket->state;
        for (int i = 0; i < frameCount; ++i) {
            // Input is read before the step, so it sees the world as the previous frame left it.
            const YPlayFrame f = input.Frame(i, *racket);
            if (!std::isnan(f.target)) racket->MoveTo(f.target);
            if (f.aim != 0.0f) racket->AdjustAimAngle(f.aim);
            if (f.click) racket->ReleaseTacked(true);
            YZDelete::TickAll(dt);
            g_PhysicsWorld.PhysicsStep(dt);
            BlockWorldUpdate(dt, true);
            racket->RacketUpdate(dt);
            out.frames = i + 1;
            const int left = static_cast<int>(g_BlockWorld.blocksLeft);
            if (i == 0) out.blocksAtStart = left;
            // The first frame sets blocksAtStart. With blocksAtStart 40, the frame is marked once
            // left * 10 <= 40, that is 4 or fewer blocks left.
            if (out.ninetyPercentFrame < 0 && left * 10 <= out.blocksAtStart) out.ninetyPercentFrame = out.frames;
            // Only the change into RACKET_BALL_LOST counts, not each frame spent there.
            if (racket->state == RACKET_BALL_LOST && lastState != RACKET_BALL_LOST) ++out.ballsLost;
            lastState = racket->state;
            if (listener.gameOver) {
                out.result = YPlayResult::GameOver;
                break;
            }
            if (listener.levelComplete) {
                out.result = YPlayResult::LevelComplete;
                // A level completed while blocks still stand was ended by something other than
                // clearing it.
                out.endedByNext = left > 0;
                break;
            }
        }
        // Blocks broken at the end are deleted (and scored) a moment later: let that happen.
        for (int i = 0; i < 50 && !YZDelete::Pending().empty(); ++i) {
            YZDelete::TickAll(dt);
            g_PhysicsWorld.PhysicsStep(dt);
            BlockWorldUpdate(dt, false);
        }
    }
    out.score = racket->score;
    out.lives = racket->lives;
    // The world's count is that of the last block step; before the first one it stands at 1 (a
    // loaded level is not cleared yet), so a run that played no frame counts the blocks itself.
    if (out.frames > 0) {
        out.blocksLeft = static_cast<int>(g_BlockWorld.blocksLeft);
    } else {
        out.blocksLeft = BlocksLeft(false);
        out.blocksAtStart = out.blocksLeft;
    }
    // Hard blocks are always counted directly, whatever the world's count says.
    out.hardLeft = BlocksLeft(true);
    out.bonusesCaught = BonusesCaught() - caughtBefore;
    // Hashed before the teardown below removes the blocks.
    out.hash = StateHash(*racket, out.frames);
    out.splintersThinned = YSplinter::ThinnedCount();
    out.mostLiveSplinters = YSplinter::MostLive();

    DeleteAllBlocks();
    // Up to four one-second ticks flush the deletions that DeleteAllBlocks queued.
    for (int i = 0; i < 4 && !YZDelete::Pending().empty(); ++i) YZDelete::TickAll(1.0f);
    racket.reset();
    ownTable.reset();
    return out;
}
