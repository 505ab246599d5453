/*
 * Particle bursts for bonus catches, and the two force fields that steer them relative to the
 * racket. The spawn functions emit through g_ParticleSystem and pass a global warp whose Apply
 * then runs on each particle every time step. Both warps read the racket's current place on each
 * call, so the sparks follow a moving racket. Hue turns a random number into a bright colour.
 */
#include "world/bonus/bonus_bursts.h"

#include <cmath>

#include "core/random.h"
#include "render/scene/particles.h"
#include "render/shader.h"
#include "world/racket/racket.h"

YSpaceRacketVortex g_SpaceRacketVortex;
YSpaceRacketIn g_SpaceRacketIn;

namespace {

// HSV with saturation 0.75 and value 1 of hue h in 0..1.
void Hue(float h, float rgb[3]) {
    // s runs over [0, 6): its integer part picks one of six sectors and f is the position within
    // it. Example: h = 0.25 gives s = 1.5, sector 1, q = 0.625, so rgb = (0.625, 1, 0.25).
    const float s = 6.0f * (h - std::floor(h));
    const float f = s - std::floor(s);
    const float q = 1.0f - 0.75f * f;
    const float t = 1.0f - 0.75f * (1.0f - f);
    // Every channel stays between 0.25 and 1.
    float r = 1.0f, g = t, b = 0.25f;
    switch (static_cast<int>(s)) {
        case 0: r = 1.0f, g = t, b = 0.25f; break;
        case 1: r = q, g = 1.0f, b = 0.25f; break;
        case 2: r = 0.25f, g = 1.0f, b = t; break;
        case 3: r = 0.25f, g = q, b = 1.0f; break;
        case 4: r = t, g = 0.25f, b = 1.0f; break;
        default: r = 1.0f, g = 0.25f, b = q; break;
    }
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
}

void WhirlingSparks(const YVector* at, const float* fixedColour) {
    // Looked up once, on the first call.
    static YShader* shader = FindShader("spark2");
    const YVector still(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 20; ++i) {
        const YVector d = RandomDirection();
        float rgb[3];
        if (fixedColour) {
            rgb[0] = fixedColour[0];
            rgb[1] = fixedColour[1];
            rgb[2] = fixedColour[2];
        } else {
            Hue(Rand01(), rgb);
        }
        const float from[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
        const float to[4] = {rgb[0], rgb[1], rgb[2], 0.1f};
        // A life between 0.9375 and 1.0625 seconds.
        const float life = 1.0f - 0.0625f + 0.125f * Rand01();
        // Sparks start at rest on a sphere of radius 2 round `at`; only the vortex warp moves
        // them.
        const YVector p = *at + d * 2.0f;
        g_ParticleSystem.Emit(life, 0.3f, 0.2f, &p, &still, -1.0f, &g_SpaceRacketVortex, shader, from, to);
    }
}

// Between 0.4875 and 0.5125 seconds.
float BurstLife() { return 0.5f - 0.0125f + 0.025f * Rand01(); }

} // namespace

// z is always 0; each warp adds its own height.
YVector RacketPlace() { return g_Racket ? YVector(g_Racket->posX, g_Racket->posY, 0.0f) : YVector(0.0f, 0.0f, 0.0f); }

void YSpaceRacketVortex::Apply(YParticle* particle, float dt) {
    const YVector r = RacketPlace();
    const YVector d(particle->position.x - r.x, particle->position.y - r.y, 0.0f);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Stops at the racket's axis, where the tangent has no direction.
    if (length * 0.5f < 1e-6f) return;
    const YVector n = d * (1.0f / length);
    // (n.y, -n.x) is the unit tangent of the circle round the racket, and subtracting half of d
    // pulls back in proportion to distance. Example: d = (2, 0) gives a = (-1, -1, 0.05).
    const YVector a(n.y - d.x * 0.5f, -n.x - d.y * 0.5f, 0.05f);
    particle->velocity = particle->velocity + a * (dt * 50.0f);
}

void YSpaceRacketIn::Apply(YParticle* particle, float dt) {
    const YVector r = RacketPlace();
    const YVector d(r.x - particle->position.x, r.y - particle->position.y, 2.5f - particle->position.z);
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length < 1e-6f) return;
    // d / length is a unit vector, so the pull is 50 units per second squared whatever the
    // distance.
    particle->velocity = particle->velocity + d * (dt * 50.0f / length);
}

void SpawnBonusCatchSparks(const YVector* at) { WhirlingSparks(at, nullptr); }

void SpawnBonusColdSparks(const YVector* at) {
    static const float cold[3] = {0.5f, 0.5f, 1.0f};
    WhirlingSparks(at, cold);
}

void SpawnBonusLifeBurst() {
    static YShader* shader = FindShader("spark");
    static const float from[4] = {0.2f, 1.0f, 0.1f, 1.0f};
    static const float to[4] = {0.2f, 1.0f, 0.1f, 0.1f};
    const YVector r = RacketPlace();
    const YVector still(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 30; ++i) {
        const YVector d = RandomDirection();
        // Thirty points on a sphere of radius 5 round the target 2.5 above the racket.
        const YVector p(r.x + 5.0f * d.x, r.y + 5.0f * d.y, 2.5f + 5.0f * d.z);
        g_ParticleSystem.Emit(BurstLife(), 0.05f, 0.3f, &p, &still, -1.0f, &g_SpaceRacketIn, shader, from, to);
    }
}

void SpawnBonusDeathBurst() {
    static YShader* shader = FindShader("spark");
    static const float from[4] = {1.0f, 0.2f, 0.1f, 1.0f};
    static const float to[4] = {1.0f, 0.2f, 0.1f, 0.1f};
    const YVector r = RacketPlace();
    const YVector p(r.x, r.y, 2.5f);
    for (int i = 0; i < 30; ++i) {
        const YVector v = RandomDirection() * 7.5f;
        // No warp: these fly straight out at 7.5 units per second.
        g_ParticleSystem.Emit(BurstLife(), 0.3f, 0.1f, &p, &v, -1.0f, nullptr, shader, from, to);
    }
}
