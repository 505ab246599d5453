/*
 * Emits flame particles from inside a placed block at a rate set by its volume, and carries
 * fractional particles between frames in an accumulator the caller owns. Each particle starts at
 * rest at a random point in the block and then rises under the shared FireUpdraft.
 */
#include "world/specials/fire_emission.h"

#include <cmath>

#include "core/random.h"
#include "render/scene/particles.h"
#include "render/shader.h"

// A constant push along +z, the table's up axis, shared by every flame particle.
YSpaceGravity FireUpdraft(YVector(0.0f, 0.0f, 3.0f));

namespace {

float Spread(float extent) {
    // Leaves a 0.25 margin on each side: for extent 2, e is 1.5 and the offset lies in ±0.75.
    const float e = extent - 0.5f;
    return Rand01() * e - e * 0.5f;
}

} // namespace

int EmitBlockFlames(float* accumulator, float dt, const YMatrix& world, const YVector& size) {
    static YShader* shader = FindShader("ballfire_particles");
    static const float start[4] = {1.0f, 0.7f, 0.5f, 0.2f};
    static const float end[4] = {1.0f, 0.3f, 0.0f, 1.0f};
    *accumulator += dt;
    // Ten particles per second per unit of volume; a 1 x 1 x 2 block gives 20 per second.
    const float rate = size.x * size.y * size.z * 10.0f;
    // A zero, negative or NaN rate emits nothing and drops what had built up.
    if (!(rate > 0.0f)) {
        *accumulator = 0.0f;
        return 0;
    }
    // Whole particles now owed; with 0.13 s built up at rate 20, due is 2 and 0.03 s stays in the
    // accumulator.
    const float due = std::floor(*accumulator * rate);
    if (!(due >= 1.0f)) return 0;
    *accumulator -= due / rate;
    // A stalled frame shows at most a second's worth (and at least the one particle due).
    const float cap = rate > 1.0f ? std::floor(rate) : 1.0f;
    const int n = static_cast<int>(due > cap ? cap : due);
    const YVector still(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < n; ++i) {
        const YVector local(Spread(size.x), Spread(size.y), Spread(size.z));
        const YVector p = world.TransformPoint(local);
        g_ParticleSystem.Emit(0.7f, 0.5f, 0.05f, &p, &still, -1.0f, &FireUpdraft, shader, start, end);
    }
    return n;
}
