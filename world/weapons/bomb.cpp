/*
 * A thrown bomb built from a shared mesh and fixed physical settings, held by the racket and then
 * thrown. Release starts the throw timer and the fuse; Update runs the throw, then follows the
 * physics body, burns the fuse and lets the racket take the bomb back or throw it again while
 * frozen. A bomb destroyed without exploding makes a small blast and a sound when block effects
 * are on.
 */
#include "world/weapons/bomb.h"

#include "render/mesh/mesh.h"
#include "render/scene/particles.h"
#include "render/shader.h"
#include "sound/sound_fx.h"
#include "world/blocks/block.h"
#include "world/effects/explosion.h"
#include "world/effects/world_sound.h"
#include "world/racket/racket.h"

namespace {

YThrownWeaponBuild BombBuild() {
    // Mesh instance and shader are made once and shared by every bomb.
    static YMeshInstanceBase* instance = new YMeshInstanceBase(GetMesh("mesh\\bomb.mes"), 1.0f);
    static YShader* shell = FindShader("bomb");
    return {.instance = instance,
            .shell = shell,
            .kind = TACKED_BOMB,
            .boneIndex = 0,
            .radius = 0.5f,
            .speed = 8.0f,
            .mass = 15.0f,
            .inertia = 0.015f};
}

} // namespace

YBomb::YBomb() : YThrownWeapon(BombBuild()) {}

YBomb::~YBomb() {
    if (!exploded && BlockEffectsEnabled) {
        static YSoundFx* sound = GetSoundFx("destroy_ball");
        static const float colour[4] = {1.0f, 0.7f, 0.2f, 1.0f};
        static const float sparkEnd[4] = {0.7f, 0.0f, 0.0f, 1.0f};
        const YVector p = Position();
        if (IsFinitePoint(p)) {
            YVector v;
            body.GetLinearVel(&v);
            SpawnBlast(&p, &v, 1.0f, 7, colour, sparkEnd);
            PlayWorldSound(sound, &p);
        }
    }
}

void YBomb::Release(bool byPlayer) {
    YRacketTacked::Release(byPlayer);
    if (g_Racket) g_Racket->OnBombThrown();
    throwTimer = THROW_TIME;
    fuse = FUSE;
}

void YBomb::Throw() { Launch(BombThrowDirection(g_Racket ? g_Racket->tilt : 0.0f)); }

void YBomb::Update(float dt) {
    YRacketTacked::Update(dt);
    // A non-negative throwTimer is the throw phase; at exactly zero, as after the racket takes the
    // bomb, nothing runs here until the next Release.
    if (throwTimer >= 0.0f) {
        if (throwTimer > 0.0f) {
            // While ThrowGoesOn holds, the racket keeps the bomb attached; when it ends, the bomb
            // is thrown.
            if (ThrowGoesOn(dt)) {
                if (g_Racket) g_Racket->AttachHeld(this);
            } else {
                Throw();
            }
        }
    } else {
        if (!FollowBody()) return;
        if (BurnFuse(dt)) Explode();
        const YVector p = Position();
        if (!exploded && releaseCooldown <= 0.0f && g_Racket && g_Racket->state == RACKET_PLAY &&
            g_Racket->Touches(&p, 0.5f)) {
            // A frozen racket cannot hold the bomb and throws it back out.
            if (g_Racket->frostTime > 0.0f) {
                Throw();
            } else {
                // Taken back: the fuse is cleared and the body stops moving and colliding.
                fuse = 0.0f;
                throwTimer = 0.0f;
                body.SetEnabled(false);
                body.SetGeomEnabled(false);
                g_Racket->TakeBomb(this);
            }
        }
    }
    if (IsFinitePoint(Position())) sparks.Emit(dt, world, 70.0f, 0.808f, 0.131f);
}

void YBomb::ShortenFuse() { fuse = CutFuse(fuse, 0.1f); }

void YBomb::Explode() {
    static YSoundFx* sound = GetSoundFx("bomb");
    Blast(5.0f, 1500.0f, 50, sound);
    // Stops the destructor's blast and any later catch.
    exploded = true;
}
