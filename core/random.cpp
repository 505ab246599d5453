/*
 * Maps the platform's 15-bit generator to floats in 0..1 and to direction vectors built from three
 * such draws.
 */
#include "core/random.h"

#include <cmath>

#include "platform/sys/crt_rand.h"

float Rand01() { return static_cast<float>(plat::CrtRand()) / 32767.0f; }

YVector RandomDirection(float length) {
    for (;;) {
        const float z = Rand01() - 0.5f;
        const float y = Rand01() - 0.5f;
        const float x = Rand01() - 0.5f;
        const YVector d(x, y, z);
        const float len = std::sqrt(d.Dot(d));
        // Each retry costs three more draws and so shifts every later number of a seeded run.
        if (len > 1e-6f) return d * (length / len);
    }
}
