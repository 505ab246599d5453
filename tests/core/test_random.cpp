// The game's shared draws from the 15-bit generator: what each draws and in which order, since every
// seeded run (the headless run's hash, a recorded session) depends on it.
#include "core/random.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/sys/crt_rand.h"

namespace {

TEST(Random, Rand01ScalesOneDrawToZeroToOne) {
    plat::CrtSrand(7);
    const int raw[3] = {plat::CrtRand(), plat::CrtRand(), plat::CrtRand()};
    plat::CrtSrand(7);
    for (int r : raw) EXPECT_EQ(Rand01(), static_cast<float>(r) / 32767.0f);
}

// The components come z first, then y, then x; the length is the one asked for. Seeds whose first
// draws give a vector too short to have a direction do not occur in 15 bits, so each seed here
// takes exactly three draws, and the next draw after it is the generator's fourth.
TEST(Random, RandomDirectionDrawsZThenYThenX) {
    for (unsigned seed : {1u, 2u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        plat::CrtSrand(seed);
        float draws[4];
        for (float& d : draws) d = static_cast<float>(plat::CrtRand()) / 32767.0f - 0.5f;
        const YVector raw(draws[2], draws[1], draws[0]);
        const float len = std::sqrt(raw.Dot(raw));
        for (float length : {1.0f, 0.25f, 2.0f}) {
            plat::CrtSrand(seed);
            const YVector d = RandomDirection(length);
            EXPECT_EQ(d.x, raw.x * (length / len));
            EXPECT_EQ(d.y, raw.y * (length / len));
            EXPECT_EQ(d.z, raw.z * (length / len));
            EXPECT_NEAR(std::sqrt(d.Dot(d)), length, 1e-5f);
            EXPECT_EQ(static_cast<float>(plat::CrtRand()) / 32767.0f - 0.5f, draws[3]) << "three draws, no more";
        }
    }
    plat::CrtSrand(1);
}

} // namespace
