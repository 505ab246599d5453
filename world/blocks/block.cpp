/*
 * Keeps the global registry of blocks and the per-frame bookkeeping built on it, plus helpers that
 * block kinds share when a block breaks. Each YBlock adds itself to g_BlockWorld.blocks when
 * constructed and takes itself out by swapping with the last entry when destroyed, using its
 * stored index. BlockWorldUpdate zeroes the blocksLeft and blocksInPlay counters, which the
 * blocks' Update calls then add to. It then runs a timer that drops a bonus once few blocks stay
 * in play. DeleteAllBlocks switches BlockEffectsEnabled off while it deletes, so destructors skip
 * debris, bonuses and scoring.
 */
#include "world/blocks/block.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/init.h"
#include "core/random.h"
#include "platform/sys/crt_rand.h"
#include "render/camera.h"
#include "render/font.h"
#include "render/scene/particles.h"
#include "sound/sound_fx.h"
#include "world/blocks/block_faces.h"
#include "world/blocks/block_hooks.h"
#include "world/blocks/block_material.h"
#include "world/blocks/splinter.h"
#include "world/physics/rigid_body.h"
#include "world/physics/table_size.h"
#include "world/table/table.h"

YBlockWorld g_BlockWorld;
// This is false only while DeleteAllBlocks runs. YBlockSet's destructor checks it before making
// debris, running a bonus or scoring.
bool BlockEffectsEnabled = true;

namespace {

// Only the translation column is tested. This is enough to reject a block whose position is NaN or
// infinite before effects are placed there.
bool Finite(const YMatrix& m) { return std::isfinite(m.m[12]) && std::isfinite(m.m[13]) && std::isfinite(m.m[14]); }

} // namespace

YBlock::YBlock() {
    matrix.MatrixSetTranslation({0, 0, 0});
    // The index is taken before push_back, so it equals the new entry's slot. The destructor
    // relies on this.
    listIndex_ = g_BlockWorld.blocks.size();
    g_BlockWorld.blocks.push_back(this);
}

YBlock::~YBlock() {
    // The block knows its place: no search through thousands of blocks when many break at once.
    auto& list = g_BlockWorld.blocks;
    std::size_t i = listIndex_;
    // If the stored index no longer points at this block, a linear search is used instead. A block
    // not found at all leaves the list untouched.
    if (i >= list.size() || list[i] != this) {
        // The list was reordered behind the blocks' backs: look for it.
        i = static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
        if (i == list.size()) return;
    }
    // Removal swaps in the last entry, so the moved block's stored index must be rewritten. When i
    // is already the last slot, last is this block and the writes are undone by pop_back.
    YBlock* last = list.back();
    list[i] = last;
    last->listIndex_ = i;
    list.pop_back();
}

// The delay is 0.15 s plus 0.025·Rand01() − 0.0125. A Rand01() of 0.5 gives exactly 0.15 s.
void YBlock::ScheduleDeath() { Schedule(0.15f + 0.025f * Rand01() - 0.0125f); }

void DeleteAllBlocks() {
    BlockEffectsEnabled = false;
    auto& list = g_BlockWorld.blocks;
    while (!list.empty()) delete list.back();
    g_ParticleSystem.Clear();
    // Tacked objects are removed through the hook while effects are still off.
    BlockHooks().deleteAllTacked();
    BlockEffectsEnabled = true;
}

bool IsBlockAlive(const YBlock* block) {
    const auto& list = g_BlockWorld.blocks;
    return std::find(list.begin(), list.end(), block) != list.end();
}

YBlock* PickRandomBlockInReach(uint32_t seed, const YVector& from, float maxDistance) {
    auto& list = g_BlockWorld.blocks;
    if (list.empty()) return nullptr;
    // Seeding makes the choice repeatable for a given seed. The second CrtRand value becomes
    // ReachTest's own seed.
    plat::CrtSrand(seed);
    YBlock* b = list[static_cast<std::size_t>(plat::CrtRand()) % list.size()];
    return b->ReachTest(static_cast<uint32_t>(plat::CrtRand()), from, maxDistance);
}

void UpdateAllBlocks(float dt) {
    // The face list is rebuilt every frame: cleared here, filled by each block's Update, then
    // queued.
    BlockFaceList().clear();
    auto& list = g_BlockWorld.blocks;
    // The size is read again on every pass, so blocks appended during the walk are also updated
    // this frame.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->Update(dt);
    QueueBlockFaces();
}

void BlockWorldUpdate(float dt, bool timerOn) {
    YBlockWorld& w = g_BlockWorld;
    // The counters start at zero because every block's Update adds to them.
    w.blocksLeft = 0;
    w.blocksInPlay = 0;
    UpdateAllBlocks(dt);
    if (timerOn) {
        // With five or more blocks in play the timer is held at 0.
        if (w.blocksInPlay >= 5) {
            w.fewBlocksTimer = 0.0f;
        } else {
            // The timer is armed at 15 s plus 3·Rand01() − 1.5 when it is idle or when the in-play
            // count changed since last frame. Any change restarts the countdown. When it expires,
            // a bonus drops, the timer resets to 0, and it rearms on the next frame.
            if (w.fewBlocksTimer == 0.0f || w.blocksInPlay != w.lastInPlay) {
                w.fewBlocksTimer = 15.0f + 3.0f * Rand01() - 1.5f;
            }
            if (w.fewBlocksTimer > 0.0f) {
                w.fewBlocksTimer -= dt;
                if (w.fewBlocksTimer <= 0.0f) {
                    BlockHooks().dropNextBonus();
                    w.fewBlocksTimer = 0.0f;
                }
            }
        }
    }
    // lastInPlay is recorded even with the timer off, so the first timed frame compares against a
    // current value.
    w.lastInPlay = w.blocksInPlay;
}

// A refused level never counts as cleared, even with no blocks left.
bool AllBlocksCleared() { return !g_BlockWorld.levelRefused && g_BlockWorld.blocksLeft == 0; }

bool BlockOnTable(const YVector& p) {
    // The table's own shape is used when a table exists. Otherwise a box of g_TableSize's half
    // sizes is used, at or above z = 0.
    if (g_Table) return g_Table->IsInside(&p);
    return p.z >= 0.0f && std::fabs(p.x) < g_TableSize.halfWidth && std::fabs(p.y) < g_TableSize.halfDepth;
}

float StrokeVolume(float strength, float bodyMass) {
    // The negated test also catches zero, negative and NaN masses, which get full volume.
    // Otherwise the volume is strength / mass / 10, capped at 1. For example, strength 50 against
    // mass 100 gives 0.05.
    if (!(bodyMass > 0.0f)) return 1.0f;
    return std::min(1.0f, strength / bodyMass * 0.1f);
}

void SpawnDamagePopup(const YVector& p, float strength) {
    if (!GetInit().CurrentGameMode().popupLosses) return;
    // A NaN strength fails the first test. The 2e9 cap keeps the int cast below in range.
    if (!(strength >= 1.0f) || strength > 2e9f) return;
    // The font is looked up once, on the first popup.
    static YFont* font = FindFont("billboard");
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(strength));
    const YVector pos = p + g_Camera.back * 2.0f;
    const YVector vel(0, 0, 1.5f);
    const float from[4] = {1, 0.5f, 0.5f, 1}, to[4] = {1, 0.5f, 0.5f, 0};
    g_ParticleSystem.EmitText(text, 0.75f, 0.5f, &pos, &vel, font, from, to);
}

void SpawnScorePopup(const YVector& p, int32_t points) {
    if (!GetInit().CurrentGameMode().popupScores) return;
    static YFont* font = FindFont("billboard");
    char text[16];
    std::snprintf(text, sizeof text, "+%d", points);
    const YVector pos = p + g_Camera.back * 2.0f;
    const YVector vel(0, 0, 1.5f);
    const float from[4] = {1, 1, 1, 1}, to[4] = {1, 1, 1, 0};
    g_ParticleSystem.EmitText(text, 0.75f, 0.75f, &pos, &vel, font, from, to);
}

void SpawnBlockDebris(const YBlockType* type, const YMatrix& m, YRigidBody* body) {
    if (!type || !Finite(m)) return;
    float splits[8];
    // Each split value is 0.5·Rand01() + 0.25, and life is 0.5·Rand01() + 0.75.
    for (float& s : splits) s = 0.5f * Rand01() + 0.5f - 0.25f;
    const float life = 0.5f * Rand01() + 1.0f - 0.25f;
    // The pieces made are the splinters' share of the eight (all of them unless many splinters
    // live already), picked by a running sum so that the choice is even and repeatable; the sum
    // starts afresh whenever no splinter lives, so a level plays the same in every run.
    static float made = 0.0f;
    if (YSplinter::LiveCount() == 0) made = 0.0f;
    int left = 0;
    for (int i = 0; i < 8; ++i) {
        // For example, with Share() = 0.5 and made starting at 0, the sum runs 0.5, 1.0→0, 0.5,
        // 1.0→0 and so on. Pieces 1, 3, 5 and 7 are made, and left ends at 4.
        made += YSplinter::Share();
        if (made < 1.0f) {
            ++left;
            continue;
        }
        made -= 1.0f;
        new YSplinter(type, m, i, splits, life, body);
    }
    // The splinter class is told how many of the eight pieces were skipped.
    YSplinter::CountThinned(left);
    const YVector pos(m.m[12], m.m[13], m.m[14]);
    YVector vel(0, 0, 0);
    if (body) body->GetLinearVel(&vel);
    const YVector& h = type->halfExtents;
    const float colour[4] = {1.0f, 0.7f, 0.2f, 1.0f}, sparkEnd[4] = {0.7f, 0.0f, 0.0f, 1.0f};
    // The blast is sized by the block's smallest half extent and takes the body's velocity, if
    // there is a body.
    SpawnBlast(&pos, &vel, std::min({h.x, h.y, h.z}), 20, colour, sparkEnd);
    PlaySoundFx(type->material->soundDestroy, &pos, 1.0f, &vel);
}

void ScoreDestroyedBlock(const YBlockType* type, const YVector& position) {
    // The points come from the material. The hook records them before the popup shows them.
    const int32_t points = type->material->scores;
    BlockHooks().blockDestroyed(points);
    SpawnScorePopup(position, points);
}
