// What the glowing modes show while they live: the phantom's trail, the flames and light of fire
// and explosive balls, and the electro ball's lightning strikes.
#include <cmath>

#include "core/random.h"
#include "render/scene/particles.h"
#include "render/shader.h"
#include "sound/sound_fx.h"
#include "world/balls/ball.h"
#include "world/balls/ball_mode.h"
#include "world/blocks/block_hits.h"
#include "world/effects/world_sound.h"
#include "world/table/table.h"

namespace {

// The whole number of items due at `rate` per second; the accumulator keeps the rest.
int Due(float* accumulator, float dt, float rate) {
    *accumulator += dt;
    // For example, at rate 25 an accumulator of 0.1 s gives n = 2 and leaves 0.02 s for the next
    // frame.
    const float n = std::floor(*accumulator * rate);
    // The negated test also returns 0 when n is NaN, not just when it is below one.
    if (!(n >= 1.0f)) return 0;
    // A stalled frame emits at most a second's worth.
    const int count = n > rate ? static_cast<int>(rate) : static_cast<int>(n);
    *accumulator -= n / rate;
    return count;
}

void Flames(float* accumulator, float dt, const YVector& p, float radius, const float start[4], const float end[4],
            const float light[4]) {
    static YShader* shader = FindShader("ballfire_particles");
    // Twenty-five flame particles a second, each placed within 0.4 radius of the centre and given
    // no velocity, so they stay where they were emitted.
    const int n = Due(accumulator, dt, 25.0f);
    const YVector still(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < n; ++i) {
        const YVector at = p + RandomDirection() * (radius * 0.4f);
        // Life spreads by ±0.025 around 0.4 s when Rand01 gives values from 0 to 1.
        const float life = 0.4f + Rand01() * 0.05f - 0.025f;
        g_ParticleSystem.Emit(life, 0.75f, 0.1f, &at, &still, -1.0f, nullptr, shader, start, end);
    }
    // The light is added every frame, even when Due returns no particles.
    AddLightSpot(&p, light, 3.0f);
}

} // namespace

void YBallPhantom::Update(float dt) {
    // A held phantom emits nothing and its accumulator does not advance, so no backlog builds
    // while it sits on the racket.
    if (IsHeld()) return;
    static YShader* shader = FindShader("ballphantom_particles");
    static const float start[4] = {0.8f, 0.8f, 1.0f, 1.0f};
    static const float end[4] = {0.8f, 0.8f, 1.0f, 0.5f};
    const int n = Due(&accumulator, dt, 20.0f);
    // The accumulator has already advanced, so frames without an owner still use up their due
    // particles.
    if (n < 1 || !owner) return;
    YVector v;
    owner->body.GetLinearVel(&v);
    // The trail moves at three quarters of the ball's speed, so it falls behind the ball.
    v = v * 0.75f;
    const YVector p = Position();
    for (int i = 0; i < n; ++i) {
        const YVector at = p + RandomDirection() * (radius * 1.1f);
        const float life = 0.25f + Rand01() * 0.015f - 0.0075f;
        g_ParticleSystem.Emit(life, 0.25f, 0.01f, &at, &v, -1.0f, nullptr, shader, start, end);
    }
}

void YBallFire::Update(float dt) {
    static const float fireStart[4] = {1.0f, 0.7f, 0.5f, 1.0f};
    static const float fireEnd[4] = {1.0f, 0.3f, 0.0f, 0.75f};
    static const float fireLight[4] = {1.0f, 0.7f, 0.5f, 1.0f};
    static const float boomStart[4] = {1.0f, 0.3f, 0.5f, 1.0f};
    static const float boomEnd[4] = {0.5f, 0.3f, 1.0f, 0.1f};
    static const float boomLight[4] = {1.0f, 0.3f, 0.5f, 1.0f};
    // Explosive balls share this class and differ only in colour; every other index gets the fire
    // colours.
    if (index == BALL_EXPLOSIVE)
        Flames(&accumulator, dt, Position(), radius, boomStart, boomEnd, boomLight);
    else
        Flames(&accumulator, dt, Position(), radius, fireStart, fireEnd, fireLight);
}

YBallElectro::YBallElectro() : YBallModeSuper(BALL_ELECTRO) {
    // Each arc starts resting with a random timer, so the arcs reach IDLE at different times
    // instead of all striking together.
    for (ElectroArc& arc : arcs) {
        arc.state = ElectroArc::RESTING;
        arc.timer = Rand01();
    }
}

YBallElectro::~YBallElectro() {
    for (ElectroArc& arc : arcs)
        if (arc.state == ElectroArc::STRIKING) ReleaseTarget(arc.target);
}

void YBallElectro::Update(float dt) {
    static YSoundFx* sound = GetSoundFx("lightning");
    static const float light[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    const YVector p = Position();
    // While held, arcs are frozen in whatever state they are in, but the light below is still
    // added.
    if (!IsHeld()) {
        for (ElectroArc& arc : arcs) {
            switch (arc.state) {
                case ElectroArc::IDLE:
                    // An idle arc checks every frame for a target within 7 and stays idle until
                    // one is found.
                    arc.target = PickLightningTarget(&p, 7.0f);
                    if (arc.target) {
                        arc.state = ElectroArc::STRIKING;
                        arc.timer = 0.0f;
                        PlayWorldSound(sound, &p);
                    }
                    break;
                case ElectroArc::STRIKING:
                    arc.timer += dt;
                    if (arc.timer < 0.25f) {
                        // A target that dies mid-strike ends the arc early without being doomed.
                        if (!IsTargetAlive(arc.target)) {
                            arc.state = ElectroArc::RESTING;
                            arc.timer = 0.0f;
                            arc.target = nullptr;
                        } else {
                            const YVector to = TargetPosition(arc.target);
                            // The bolt is rebuilt toward the target's current position each frame
                            // during the 0.25 s strike.
                            BuildLightning(arc.segments, 10, &p, &to, 0.25f, 1.0f);
                        }
                    } else {
                        arc.state = ElectroArc::RESTING;
                        arc.timer = 0.0f;
                        // The target is doomed only when the strike runs its full 0.25 s.
                        if (IsTargetAlive(arc.target)) DoomTarget(arc.target);
                        arc.target = nullptr;
                    }
                    break;
                default:
                    arc.timer += dt;
                    // Each rest lasts one second before the arc may look for a new target.
                    if (arc.timer >= 1.0f) {
                        arc.state = ElectroArc::IDLE;
                        arc.timer = 0.0f;
                    }
                    break;
            }
        }
    }
    AddLightSpot(&p, light, 3.0f);
}
