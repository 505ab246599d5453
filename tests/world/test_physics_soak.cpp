// Soak: a world of balls and blocks under random launches for 100,000 steps. No body position,
// velocity or contact record may ever become non-finite.
#include <memory>
#include <vector>

#include "tests/world/physics_fixture.h"

namespace {

// True only when all three components are finite, so a NaN or infinity in any single axis fails
// the whole vector.
bool Finite(const YVector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Maps a CrtRand draw linearly onto lo..hi, where a draw of 0 gives lo and 32767 gives hi; for
// example, Uniform(0, 6) at a draw of 16384 gives about 3.
float Uniform(float lo, float hi) { return lo + (hi - lo) * plat::CrtRand() / 32767.0f; }

// One listener is shared by every ball and block. It counts every contact callback and latches
// finite to false as soon as any reported vector or depth is non-finite, and it never sets it
// back, so a single bad record fails the per-step check.
struct Listener : YBumpEvent {
    long calls = 0;
    bool finite = true;
    void OnContact(void*, YBumpEvent*, const YVector* force, const YVector* torque, const YVector* position,
                   const YVector* normal, float depth) override {
        ++calls;
        finite =
            finite && Finite(*force) && Finite(*torque) && Finite(*position) && Finite(*normal) && std::isfinite(depth);
    }
};

TEST_F(PhysicsTest, RandomLaunchesNeverProduceNonFiniteValues) {
    dGeomID back = nullptr;
    // PhysicsSetArena writes the back wall's geometry into back, so the loop can switch that wall
    // off and on later.
    PhysicsSetArena(&back, 20.0f, 20.0f, 3.0f);
    Listener listener;
    std::vector<std::unique_ptr<YRigidBall>> balls;
    for (int i = 0; i < 5; ++i) {
        // i % 3 gives the values 0, 1, 2, 0, 1 over the five balls, so each of the first three
        // collision kinds appears at least once.
        const SphereCollision kind = static_cast<SphereCollision>(i % 3);
        auto ball = std::make_unique<YRigidBall>(0.5f, kind, 10.0f);
        // Ball 4 gets radius 0.25 instead of 0.5, and ball 3 below gets mass 5 instead of 1, so
        // the balls do not all behave alike.
        ball->Configure(i == 4 ? 0.25f : 0.5f, kind, 10.0f, &listener);
        const YVector inertia(1e-5f, 1e-5f, 1e-5f);
        ball->SetMassDiagonal(i == 3 ? 5.0f : 1.0f, &inertia, false);
        balls.push_back(std::move(ball));
    }
    std::vector<std::unique_ptr<YRigidBox>> boxes;
    for (int i = 0; i < 12; ++i) {
        // The half extents vary with i % 3 and i % 2, and the second constructor argument is true
        // for blocks 0, 4 and 8 only.
        const YVector half(0.5f + 0.25f * (i % 3), 0.5f, 0.25f + 0.25f * (i % 2));
        auto box = std::make_unique<YRigidBox>(&half, i % 4 == 0);
        const YVector inertia(0.2f, 0.2f, 0.2f);
        // The masses run from 0.05 (i % 5 == 0) up to 200.05 (i % 5 == 4), so very light and very
        // heavy blocks meet in the same scene.
        box->SetMassDiagonal(0.05f + 50.0f * (i % 5), &inertia, true);
        box->listener = &listener;
        boxes.push_back(std::move(box));
    }
    // Puts a body at a random x in -8..8 and y in -4..8 at height z, and zeroes both velocities so
    // that a re-placed body does not keep the speed it escaped with.
    auto place = [](YRigidBody& b, float z) {
        const YMatrix at = At(Uniform(-8, 8), Uniform(-4, 8), z);
        b.SetMatrix(&at);
        const YVector zero(0, 0, 0);
        b.SetLinearVel(&zero);
        b.SetAngularVel(&zero);
    };
    for (auto& b : boxes) place(*b, Uniform(0.5f, 3.0f));
    for (auto& b : balls) place(*b, 1.0f);

    constexpr int STEPS = 100000;
    for (int step = 0; step < STEPS; ++step) {
        if (step % 50 == 0) {
            YRigidBall& ball = *balls[plat::CrtRand() % balls.size()];
            YVector dir(Uniform(-1, 1), Uniform(-1, 1), Uniform(-0.2f, 1));
            dir = dir * Uniform(0.0f, 6.0f); // the length scales the speed, zero included
            YVector from;
            ball.GetPosition(&from);
            ball.Launch(&dir, &from);
        }
        // 997 and 50 share no factor, so a shove and a launch fall on the same step only at steps
        // 0 and 49850 of this run.
        if (step % 997 == 0) {
            // A hard shove of a block, a friction change and the shield switched.
            YRigidBox& box = *boxes[plat::CrtRand() % boxes.size()];
            const YVector force(Uniform(-3000, 3000), Uniform(-3000, 3000), Uniform(0, 3000));
            const YVector at = PositionOf(box);
            box.AddForceAtPos(&force, &at);
            // Every step that gets here is a multiple of 997, so friction alternates between 0.1
            // on odd multiples and -1 on even ones; -1 switches back to infinite friction.
            g_PhysicsWorld.SetContactFriction(step % 2 ? 0.1f : -1.0f);
            // The back wall is off on every third shove step (those where step is divisible by 3)
            // and on for the rest.
            SetBackWallEnabled(back, step % 3 != 0);
        }
        for (auto& b : balls) b->Update(0.025f);
        // Every seventh step is twice as long, so the solver also sees uneven time steps.
        g_PhysicsWorld.PhysicsStep(step % 7 == 0 ? 0.05f : 0.025f);
        for (auto& b : balls) {
            const YVector p = PositionOf(*b);
            ASSERT_TRUE(Finite(p) && Finite(VelocityOf(*b))) << "ball at step " << step;
            // A body that leaves the box |x|, |y| <= 15 with -2 <= z <= 60 is put back into play
            // rather than failing the run.
            if (std::fabs(p.x) > 15 || std::fabs(p.y) > 15 || p.z < -2 || p.z > 60) place(*b, 1.0f);
        }
        for (auto& b : boxes) {
            const YVector p = PositionOf(*b);
            ASSERT_TRUE(Finite(p) && Finite(VelocityOf(*b))) << "block at step " << step;
            if (std::fabs(p.x) > 15 || std::fabs(p.y) > 15 || p.z < -2 || p.z > 60) place(*b, 2.0f);
        }
        // Checked after every step, so the message names the step at which the first non-finite
        // contact record appeared.
        ASSERT_TRUE(listener.finite) << "contact record at step " << step;
        ASSERT_TRUE(std::isfinite(g_PhysicsWorld.ballSpeedFactor));
    }
    // Requiring over 1000 callbacks guards against a run that passes only because nothing ever
    // collided.
    EXPECT_GT(listener.calls, 1000) << "the bodies did meet";
}

} // namespace
