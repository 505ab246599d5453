/*
 * Builds the grenade and runs its life. It waits in the hero's hand, is thrown over a timed
 * wind-up, is launched with the racket's tilt and aim, and then flies until its fuse burns down.
 * The racket gets a fresh grenade carrying the remaining count at each launch, until the supply
 * runs out.
 */
#include "world/weapons/grenade.h"

#include "core/init.h"
#include "render/mesh/mesh.h"
#include "render/shader.h"
#include "sound/sound_fx.h"
#include "world/racket/racket.h"

namespace {

// These statics are made once, so every grenade shares one drawable and one shader.
YThrownWeaponBuild GrenadeBuild() {
    static YMeshInstanceBase* instance = new YMeshInstanceBase(GetMesh("mesh\\grenade.mes"), 1.0f);
    static YShader* shell = FindShader("grenade");
    return {.instance = instance,
            .shell = shell,
            .kind = TACKED_GRENADE,
            .boneIndex = 2,
            .radius = 0.25f,
            .speed = 15.0f,
            .mass = 0.5f,
            .inertia = 0.000125f};
}

} // namespace

YGrenade::YGrenade(int count) : YThrownWeapon(GrenadeBuild()), grenadesLeft(count) {}

void YGrenade::Release(bool keepSupply) {
    // A grenade that is already being thrown or is flying ignores further releases.
    if (throwTimer != 0.0f) return;
    // A release without keepSupply empties the supply. With keepSupply it uses one grenade, never
    // going below zero.
    grenadesLeft = keepSupply ? grenadesLeft - 1 : 0;
    if (grenadesLeft < 0) grenadesLeft = 0;
    if (g_Racket) g_Racket->OnGrenadeThrown();
    fuse = FUSE;
    throwTimer = THROW_TIME;
}

void YGrenade::Update(float dt) {
    if (throwTimer >= 0.0f) {
        // A held grenade, with throwTimer at 0, does nothing until it is released.
        if (throwTimer <= 0.0f) return; // waiting in the hand
        if (ThrowGoesOn(dt)) {
            if (g_Racket) {
                // During the throw, an empty-handed racket in play takes this grenade back while
                // some remain, and the grenade keeps following the hand.
                if (!g_Racket->held && grenadesLeft > 0 && g_Racket->state == RACKET_PLAY) g_Racket->Hold(this);
                g_Racket->AttachHeld(this);
            }
            return;
        }
        // In low-ball game modes the pitch is fixed at 10. Otherwise it is the racket's aim angle.
        const float pitch = GetInit().CurrentGameMode().lowBall ? 10.0f : (g_Racket ? g_Racket->aimAngle : 0.0f);
        Launch(GrenadeThrowDirection(g_Racket ? g_Racket->tilt : 0.0f, pitch));
        if (g_Racket) g_Racket->LetGo(this);
        if (grenadesLeft > 0 && g_Racket && g_Racket->state == RACKET_PLAY)
            g_Racket->TakeGrenade(new YGrenade(grenadesLeft));
        return;
    }
    // From here on the grenade is flying (throwTimer is -1).
    if (!FollowBody()) return;
    if (fuse > 0.0f) {
        if (BurnFuse(dt))
            Explode();
        else
            sparks.Emit(dt, world, 50.0f, 0.45f, 0.074f);
    }
}

void YGrenade::ShortenFuse() { fuse = CutFuse(fuse, 0.05f); }

void YGrenade::Explode() {
    static YSoundFx* sound = GetSoundFx("grenade");
    Blast(2.75f, 500.0f, 25, sound);
}
