// The specials that change a touching ball's mode: fire, water, heavy and electro.
#include <cmath>

#include "core/random.h"
#include "platform/sys/crt_rand.h"
#include "sound/sound_fx.h"
#include "world/balls/ball.h"
#include "world/balls/ball_mode_rules.h"
#include "world/balls/ball_mode_timeout.h"
#include "world/effects/world_sound.h"
#include "world/specials/block_specials.h"
#include "world/specials/fire_emission.h"

namespace {

// Makes the ball behind `other` mode m for a quarter of that mode bonus's time; a ball in that
// mode already keeps the longer time and hears nothing.
void ModeEffect(YBumpEvent* other, int m, YSoundFx* sound) {
    // A missing event or one with no ball changes nothing.
    YBall* ball = other ? other->GetBall() : nullptr;
    if (!ball) return;
    float time = 0.0f;
    const float T = SpecialModeTime(BallModeTimeout(m));
    // A false return leaves the mode alone but still stores the time SpecialModeChange wrote, so
    // only the timer is refreshed.
    if (!SpecialModeChange(ball->ModeIndex(), ball->modeTime, m, T, &time)) {
        ball->modeTime = time;
        return;
    }
    ball->SetMode(m, time);
    YMatrix place;
    ball->GetMatrix(&place);
    // The translation row of the ball's matrix, so the sound plays where the ball is.
    const YVector p(place.m[12], place.m[13], place.m[14]);
    PlayWorldSound(sound, &p);
}

// A point inside a block of this extent, away from its centre.
YVector ArcTarget(const YVector& size) {
    const float m = std::fmin(size.x, std::fmin(size.y, size.z));
    // Squared quarter of the smallest extent: a 2 x 2 x 1 block gives keep 0.0625, so the point
    // must lie more than 0.25 from the centre.
    const float keep = (m * 0.25f) * (m * 0.25f);
    for (int tries = 0; tries < 64; ++tries) {
        // Each axis is drawn from the block shrunk by 0.3 and centred on 0; for size.x 2 that is
        // ±0.85.
        const YVector p(Rand01() * (size.x - 0.3f) - (size.x - 0.3f) * 0.5f,
                        Rand01() * (size.y - 0.3f) - (size.y - 0.3f) * 0.5f,
                        Rand01() * (size.z - 0.3f) - (size.z - 0.3f) * 0.5f);
        if (p.Dot(p) > keep) return p;
    }
    // A block too thin to hold such a point: a corner of its inner box.
    return YVector((size.x - 0.3f) * 0.5f, (size.y - 0.3f) * 0.5f, (size.z - 0.3f) * 0.5f);
}

} // namespace

bool YBlockFire::Hit(YBumpEvent* other, YBlockSingle* block) {
    static YSoundFx* sound = GetSoundFx("firing");
    if (other) ModeEffect(other, BALL_FIRE, sound);
    return true;
}

// The set overload forwards with no block, which the single overload never reads.
bool YBlockFire::Hit(YBumpEvent* other, YBlockSet* set, YBlockItem* item) { return Hit(other, nullptr); }

void YBlockFire::UpdatePlaced(float dt, const YMatrix* world, const YVector* size) {
    // accumulator keeps the leftover fraction of a particle from one update to the next.
    EmitBlockFlames(&accumulator, dt, *world, *size);
}

bool YBlockWater::Hit(YBumpEvent* other, YBlockSingle* block) {
    static YSoundFx* sound = GetSoundFx("psshh");
    YBall* ball = other ? other->GetBall() : nullptr;
    // WaterModeAfter only decides whether to act; the ball then always goes to BALL_NORMAL with
    // zero time.
    if (ball && WaterModeAfter(ball->ModeIndex()) != ball->ModeIndex()) {
        ball->SetMode(BALL_NORMAL, 0.0f);
        YMatrix place;
        ball->GetMatrix(&place);
        const YVector p(place.m[12], place.m[13], place.m[14]);
        PlayWorldSound(sound, &p);
    }
    return true;
}

bool YBlockWater::Hit(YBumpEvent* other, YBlockSet* set, YBlockItem* item) { return Hit(other, nullptr); }

bool YBlockHeavy::Hit(YBumpEvent* other, YBlockSingle* block) {
    static YSoundFx* sound = GetSoundFx("heavy");
    ModeEffect(other, BALL_HEAVY, sound);
    return true;
}

bool YBlockHeavy::Hit(YBumpEvent* other, YBlockSet* set, YBlockItem* item) { return Hit(other, nullptr); }

bool YBlockElectro::Hit(YBumpEvent* other, YBlockSingle* block) {
    static YSoundFx* sound = GetSoundFx("lightning");
    ModeEffect(other, BALL_ELECTRO, sound);
    return true;
}

bool YBlockElectro::Hit(YBumpEvent* other, YBlockSet* set, YBlockItem* item) { return Hit(other, nullptr); }

void YBlockElectro::UpdatePlaced(float dt, const YMatrix* world, const YVector* size) {
    // Zero marks the first placement: every arc gets a target and a short wait; later expiries
    // reset timer to 0.5 + Rand01() and retarget a single arc.
    if (timer == 0.0f) {
        for (Arc& arc : arcs) arc.target = ArcTarget(*size);
        timer = 0.15f + 0.3f * Rand01();
    } else {
        timer -= dt;
        if (timer <= 0.0f) {
            timer = 0.5f + Rand01();
            // Picks arc 0, 1 or 2.
            arcs[plat::CrtRand() % 3].target = ArcTarget(*size);
        }
    }
    // Arcs run from the block's world centre to targets given in block space.
    const YVector centre(world->m[12], world->m[13], world->m[14]);
    for (Arc& arc : arcs) {
        const YVector to = world->TransformPoint(arc.target);
        // Rebuilt on every update from the current world matrix, so the arcs follow the block.
        BuildLightning(arc.segments, 3, &centre, &to, 0.25f, 0.3f);
    }
}
