// Balls: mode changes and time-outs, the kick sound's cooldown, the racket test (bounce or catch),
// leaving the play area with and without effects, and positions that are no numbers.
#include <limits>

#include "world/balls/ball.h"
#include "world/blocks/block.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

using Balls = WorldTest;

TEST_F(Balls, ATimedModeComesAndGoesWithoutTouchingTheBody) {
    // The ball is made in normal mode, so the switch to fire below is a real change of mode.
    YBall* ball = new YBall(BALL_NORMAL);
    Place(ball, 0, 0, 3);
    racket->held = ball; // no speed keeping, no racket test
    const YVector v0(1.0f, 2.0f, 0.5f);
    ball->body.SetLinearVel(&v0);
    const YRigidBall* body = &ball->body;

    // The fire mode lasts 3.0 s. At 0.02 s per update, the update on the next line plus the 148
    // below make 149 updates, or 2.98 s, so fire still holds after them.
    ball->SetMode(BALL_FIRE, 3.0f);
    EXPECT_EQ(ball->ModeIndex(), BALL_NORMAL) << "the change waits for the update";
    ball->Update(0.02f);
    EXPECT_EQ(ball->ModeIndex(), BALL_FIRE);
    // The same rigid body object survives the switch; only the listener moves to the new mode.
    EXPECT_EQ(&ball->body, body);
    EXPECT_EQ(ball->body.listener, static_cast<YBumpEvent*>(ball->mode));
    YVector v;
    ball->body.GetLinearVel(&v);
    EXPECT_FLOAT_EQ(v.x, v0.x);
    EXPECT_FLOAT_EQ(v.y, v0.y);
    EXPECT_FLOAT_EQ(v.z, v0.z);
    // Each applied switch is heard once as "mutation", so the count reads 1 here, 2 after the
    // time-out and 3 after the heavy mode.
    EXPECT_EQ(HeardOf("mutation"), 1);

    // Runs out in the update that takes the time below 0.
    for (int i = 0; i < 148; ++i) ball->Update(0.02f);
    EXPECT_EQ(ball->ModeIndex(), BALL_FIRE);
    // These two updates make 151 in all, or 3.02 s. That is past 3 s even if float rounding leaves
    // the 150th update just above zero.
    ball->Update(0.02f);
    ball->Update(0.02f);
    EXPECT_EQ(ball->ModeIndex(), BALL_NORMAL);
    EXPECT_EQ(HeardOf("mutation"), 2);

    // -1 keeps a mode for good.
    ball->SetMode(BALL_HEAVY, -1.0f);
    // A thousand updates are 20 s, far beyond any time-out, and the heavy mode still holds.
    for (int i = 0; i < 1000; ++i) ball->Update(0.02f);
    EXPECT_EQ(ball->ModeIndex(), BALL_HEAVY);
    EXPECT_EQ(HeardOf("mutation"), 3);
}

TEST_F(Balls, EachModeGivesItsRadiusMassAndKind) {
    YBall* ball = new YBall(BALL_NORMAL);
    racket->held = ball;
    for (int m = 0; m < BALL_MODE_COUNT; ++m) {
        SCOPED_TRACE(m);
        // With a duration of -1 the mode never times out, and the single update after it applies
        // the change.
        ball->SetMode(m, -1.0f);
        ball->Update(0.01f);
        ASSERT_EQ(ball->ModeIndex(), m);
        EXPECT_FLOAT_EQ(ball->body.GetRadius(), BallModeInfo(m).radius);
        // The universal mode is the exception: it takes the ordinary sphere kind and a mass of 1.0
        // rather than its own table entries.
        EXPECT_EQ(ball->body.kind, m == BALL_UNIVERSAL ? SPHERE_ORDINARY : BallModeInfo(m).collisionKind);
        dMass mass;
        dBodyGetMass(ball->body.body, &mass);
        EXPECT_NEAR(mass.mass, m == BALL_UNIVERSAL ? 1.0 : BallModeInfo(m).mass, 1e-6);
        // Of all the modes, only the small ball counts as not in play.
        EXPECT_EQ(ball->IsBallInPlay(), m != BALL_SMALL);
    }
}

TEST_F(Balls, TwoLaunchesWithinAQuarterSecondKickOnce) {
    YBall* ball = new YBall(BALL_NORMAL);
    const YVector dir(0, 1, 0), at(0, 0, 1);
    ball->Launch(&dir, &at);
    ball->Update(0.1f);
    // This launch comes 0.1 s after the first, inside the quarter-second cooldown, so it makes no
    // sound.
    ball->Launch(&dir, &at);
    EXPECT_EQ(HeardOf("kick"), 1);
    ball->Update(0.2f);
    // By now 0.3 s have passed, so this launch kicks again.
    ball->Launch(&dir, &at);
    EXPECT_EQ(HeardOf("kick"), 2);
    YVector v;
    ball->body.GetLinearVel(&v);
    // The direction (0, 1, 0) puts the whole launch speed on y: 10 scaled by the world's ball
    // speed factor.
    EXPECT_NEAR(v.y, 10.0f * g_PhysicsWorld.ballSpeedFactor, 1e-4f);
}

TEST_F(Balls, AtTheRacketAReleasedBallBouncesAndALaterOneIsCaughtWithGloves) {
    // Gloves are on for 5 s, so the racket may catch the ball instead of bouncing it.
    racket->glovesTime = 5.0f;
    YBall* ball = new YBall(BALL_NORMAL);
    // 1.2 in front of the racket: inside its circle of 1.5 + 0.5.
    Place(ball, 0, racket->posY + 1.2f, 0.6f);
    // A cooldown of 0.3 s is under the 0.5 s limit, so the ball bounces back toward +y and is not
    // caught.
    ball->releaseCooldown = 0.3f;
    ball->Update(0.01f);
    EXPECT_EQ(racket->held, nullptr) << "released less than 0.5 s ago: bounced";
    EXPECT_EQ(racket->hits, 1);
    YVector v;
    ball->body.GetLinearVel(&v);
    EXPECT_GT(v.y, 0.0f);

    Place(ball, 0, racket->posY + 1.2f, 0.6f);
    // With no cooldown left the ball is caught. The racket holds it, its body is disabled, and no
    // hit is counted.
    ball->releaseCooldown = 0.0f;
    ball->Update(0.01f);
    EXPECT_EQ(racket->held, ball);
    EXPECT_FALSE(ball->body.IsEnabled());
    EXPECT_EQ(racket->hits, 1);

    // Exactly at the racket's centre: nothing.
    racket->held = nullptr;
    racket->glovesTime = -1.0f;
    // At a distance of zero from the centre there is no hit, even though gloves are off and
    // nothing is held.
    Place(ball, racket->posX, racket->posY, 0.6f);
    ball->Update(0.01f);
    EXPECT_EQ(racket->hits, 1);
}

TEST_F(Balls, LeavingThePlayAreaDeletesTheBallWithOrWithoutEffects) {
    for (bool effects : {true, false}) {
        SCOPED_TRACE(effects);
        Heard().clear();
        g_ParticleSystem.Clear();
        YBall* ball = new YBall(BALL_FIRE);
        // A z of -3 lies below the play area, so one update schedules the ball's deletion about
        // 0.15 s ahead.
        Place(ball, 0, 0, -3.0f);
        ball->Update(0.01f);
        EXPECT_TRUE(ball->scheduled);
        EXPECT_NEAR(ball->countdown, 0.15f, 0.0125f + 1e-6f);
        BlockEffectsEnabled = effects;
        // Twenty ticks of 0.02 s give 0.4 s, well past the countdown. The loop stops early once
        // the list is empty.
        for (int i = 0; i < 20 && !BallList().empty(); ++i) YZDelete::TickAll(0.02f);
        // The flag is global, so it is set back before the checks; that way later cases and tests
        // run with effects.
        BlockEffectsEnabled = true;
        EXPECT_TRUE(BallList().empty());
        EXPECT_EQ(HeardOf("destroy_ball"), effects ? 1 : 0);
        EXPECT_EQ(g_ParticleSystem.Particles().empty(), !effects);
    }
}

TEST_F(Balls, APositionThatIsNoNumberNeverReachesTheRacket) {
    YBall* ball = new YBall(BALL_NORMAL);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Place(ball, nan, racket->posY + 1.0f, 0.5f);
    ball->Update(0.01f);
    EXPECT_EQ(racket->hits, 0);
    EXPECT_EQ(HeardOf("kick"), 0);
    EXPECT_TRUE(ball->scheduled);
    // A countdown of zero means the very next tick deletes the ball, with no blast sound.
    EXPECT_FLOAT_EQ(ball->countdown, 0.0f);
    YZDelete::TickAll(0.01f);
    EXPECT_TRUE(BallList().empty());
    EXPECT_EQ(HeardOf("destroy_ball"), 0) << "no blast at a position that is no number";
}

} // namespace
