#pragma once
// How a sphere body (YRigidBall: a ball, a bomb, a grenade, a falling bonus) meets other bodies.
// The ball modes name theirs in their table; the falling bonuses take theirs from the game mode.
enum SphereCollision : int {
    SPHERE_ORDINARY = 0, // bounces off what a ball meets
    SPHERE_ROLLS = 1,    // rolls towards the racket: its own category, fixed when the body is made
    SPHERE_PASSES = 2,   // passes through every body that is not a ball sphere
};
