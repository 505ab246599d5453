/*
 * Gives the throw directions for bombs and grenades and emits the fuse sparks. A direction is a
 * row of a rotation matrix. Sparks come out at a steady rate per second, whatever the frame times.
 */
#include "world/weapons/fuse.h"

#include <cmath>

#include "core/random.h"
#include "render/scene/particles.h"
#include "render/shader.h"

// The direction is the second row of a rotation about z by yaw.
YVector BombThrowDirection(float yaw) {
    YMatrix r;
    r.SetRotationZ(yaw);
    return YVector(r.m[4], r.m[5], r.m[6]);
}

YVector GrenadeThrowDirection(float yaw, float pitch) {
    YMatrix3 z, x;
    z.SetRotationZ(yaw);
    x.SetRotationX(pitch);
    // The pitch about x is applied after the yaw about z, and the direction is the second row of
    // the result.
    const YMatrix3 r = x * z;
    return YVector(r.m[3], r.m[4], r.m[5]);
}

void YFuseSparks::Emit(float dt, const YMatrix& m, float rate, float up, float back) {
    static YShader* shader = FindShader("bomb_fuse_particles");
    static const float start[4] = {1.0f, 1.0f, 0.25f, 1.0f};
    static const float end[4] = {1.0f, 0.5f, 0.2f, 1.0f};
    accumulator += dt;
    // Only whole sparks are emitted, and the fraction left over carries into the next call. For
    // example, with rate 50 and an accumulator of 0.05, due is 2 and 0.01 stays. Writing the test
    // as !(due >= 1) also returns when due is NaN.
    const float due = std::floor(accumulator * rate);
    if (!(due >= 1.0f)) return;
    accumulator -= due / rate;
    // A stalled frame shows at most a second's worth.
    const int n = due > rate ? static_cast<int>(rate) : static_cast<int>(due);
    // The tip is the origin, moved up along the third axis and back along the first.
    const YVector tip = YVector(m.m[12], m.m[13], m.m[14]) + YVector(m.m[8], m.m[9], m.m[10]) * up -
                        YVector(m.m[0], m.m[1], m.m[2]) * back;
    for (int i = 0; i < n; ++i) {
        const YVector v = RandomDirection(2.0f);
        g_ParticleSystem.Emit(0.15f, 0.1f, 0.07f, &tip, &v, -1.0f, nullptr, shader, start, end);
    }
}
