/*
 * Runs one ball's life. Construction picks or adopts a mode, points the mode back at the ball and
 * lets it configure the sphere body, then records the ball in a shared list that BallList exposes.
 * Each Update counts down the kick cooldown and the mode timer, swaps in a new mode object when
 * the wanted index differs from the current one, and drops out-of-bounds or non-finite positions.
 * It then passes the body's pose to the mode and lets either the racket hold the ball or physics
 * step it. Destruction removes the ball from the list, can spawn a blast and sound, and deletes
 * the mode.
 */
#include "world/balls/ball.h"

#include <algorithm>
#include <cmath>

#include "render/scene/particles.h"
#include "sound/sound_fx.h"
#include "world/balls/racket_hand.h"
#include "world/blocks/block.h"
#include "world/effects/world_sound.h"
#include "world/physics/table_size.h"

namespace {

// A function-local static, so the list exists on first use by any constructor.
std::vector<YBall*>& Balls() {
    static std::vector<YBall*> list;
    return list;
}

bool Finite(const YVector& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

const std::vector<YBall*>& BallList() { return Balls(); }

YBall::YBall(int modeIndex)
    : mode(CreateBallMode(modeIndex)), body(mode->radius, SPHERE_ORDINARY, BALL_BODY_SPEED), modeTime(-1.0f) {
    // modeTime is -1 here, so this ball never times out of its mode.
    Attach();
}

// A null mode is replaced by a fresh normal mode, which keeps the never-null rule on `mode`.
YBall::YBall(YBallMode* mode_, float modeTime_)
    : mode(mode_ ? mode_ : CreateBallMode(BALL_NORMAL)),
      body(mode->radius, SPHERE_ORDINARY, BALL_BODY_SPEED),
      modeTime(modeTime_) {
    Attach();
}

void YBall::Attach() {
    kind = TACKED_BALL;
    boneIndex = 0;
    // owner must be set before ApplyBody, because ApplyBody calls back into SetupBody on the
    // owner.
    mode->owner = this;
    mode->ApplyBody();
    // Matching wantedMode to the current index stops the first Update from rebuilding the mode.
    wantedMode = mode->index;
    Balls().push_back(this);
}

YBall::~YBall() {
    std::vector<YBall*>& list = Balls();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    if (BlockEffectsEnabled) {
        static YSoundFx* sound = GetSoundFx("destroy_ball");
        static const float colour[4] = {1.0f, 0.7f, 0.2f, 1.0f};
        static const float sparkEnd[4] = {0.7f, 0.0f, 0.0f, 1.0f};
        YMatrix m;
        body.GetMatrix(&m);
        const YVector p(m.m[12], m.m[13], m.m[14]);
        // A non-finite position gets no blast or sound.
        if (Finite(p)) {
            YVector v;
            body.GetLinearVel(&v);
            SpawnBlast(&p, &v, 2.0f * mode->radius, 7, colour, sparkEnd);
            PlayWorldSound(sound, &p);
        }
    }
    // The body was given the mode as its listener in SetupBody; clearing it first means the body
    // never points at the deleted mode.
    body.listener = nullptr;
    delete mode;
    mode = nullptr;
}

void YBall::SetMode(int index, float time) {
    // Out-of-range indices fall back to normal, e.g. -1 or BALL_MODE_COUNT both give BALL_NORMAL.
    wantedMode = (index >= 0 && index < BALL_MODE_COUNT) ? index : BALL_NORMAL;
    modeTime = time;
}

void YBall::SetupBody(float mass, SphereCollision collisionKind, float speed) {
    const float r = mode ? mode->radius : body.GetRadius();
    body.Configure(r, collisionKind, speed, mode ? static_cast<YBumpEvent*>(mode) : nullptr);
    // 0.4·m·r² scaled by 1e-4; for mass 2 and radius 5, i = 0.4·2·0.5·0.5·0.01 = 0.002.
    const float i = 0.4f * mass * (0.1f * r) * (0.1f * r) * 0.01f;
    const YVector inertia(i, i, i);
    body.SetMassDiagonal(mass, &inertia, false);
}

void YBall::Launch(const YVector* launch, const YVector* position) {
    body.Launch(launch, position);
    if (kickCooldown <= 0.0f) {
        const YVector p = mode->Position();
        PlayWorldSound(mode->kickSound, &p);
        kickCooldown = 0.25f;
    }
}

void YBall::SetTransform(const YMatrix* m) {
    mode->SetTransform(m->m);
    body.SetMatrix(m);
}

void YBall::Release(bool byPlayer) {
    YRacketTacked::Release(byPlayer);
    body.SetEnabled(true);
    if (g_RacketHand) g_RacketHand->LaunchBall(this);
}

void YBall::Update(float dt) {
    YRacketTacked::Update(dt);
    if (kickCooldown > 0.0f) kickCooldown -= dt;
    if (modeTime >= 0.0f) {
        modeTime -= dt;
        // After the timer crosses zero it stays negative, so the reset to normal happens once.
        if (modeTime < 0.0f) wantedMode = BALL_NORMAL;
    }
    if (mode->index != wantedMode) {
        static YSoundFx* mutation = GetSoundFx("mutation");
        // The pose is kept before the old mode is deleted, so the new mode appears where the old
        // one was.
        const YMatrix kept = mode->world;
        delete mode;
        mode = CreateBallMode(wantedMode);
        mode->SetTransform(kept.m);
        mode->owner = this;
        mode->ApplyBody();
        const YVector p(kept.m[12], kept.m[13], kept.m[14]);
        PlayWorldSound(mutation, &p);
    }

    YMatrix m;
    body.GetMatrix(&m);
    const YVector p(m.m[12], m.m[13], m.m[14]);
    // A position that is no number is scheduled at once by the play-area test; nothing of it may
    // reach the drawable, the effects or the racket.
    if (IsOutOfBounds(&p, 2.0f * mode->radius)) Schedule(UsualDelay());
    if (!Finite(p)) return;
    mode->SetTransform(m.m);
    mode->Update(dt);

    if (!g_RacketHand) {
        body.Update(dt);
        return;
    }
    // A held ball skips body.Update; the racket places it instead.
    if (g_RacketHand->Holds(this)) {
        g_RacketHand->HoldBall(this);
        return;
    }
    body.Update(dt);
    // MeetBall gets the position read before this frame's physics step.
    g_RacketHand->MeetBall(this, p);
}
