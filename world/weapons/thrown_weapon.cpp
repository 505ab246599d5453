/*
 * Shared behaviour for thrown weapons. The constructor leaves the body off, and Launch switches it
 * on. While the weapon flies, FollowBody copies the body's matrix to the drawable and BurnFuse
 * counts the fuse down. Contacts with blocks and walls cut the fuse through the subclass's
 * ShortenFuse. Blast spawns the explosion and schedules deletion.
 */
#include "world/weapons/thrown_weapon.h"

#include <cmath>

#include "platform/sys/crt_rand.h"
#include "render/shader.h"
#include "world/blocks/block.h"
#include "world/effects/explosion.h"
#include "world/effects/world_sound.h"
#include "world/racket/racket.h"

bool IsFinitePoint(const YVector& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

YThrownWeapon::YThrownWeapon(const YThrownWeaponBuild& build)
    : YMeshInstanceRef(1, build.instance), body(build.radius, SPHERE_ORDINARY, build.speed) {
    static YShader* fuseShader = FindShader("bomb_fuse");
    shaders.push_back(build.shell);
    shaders.push_back(fuseShader);
    kind = build.kind;
    boneIndex = build.boneIndex;
    // The body is configured again with this weapon passed in, after the construction in the
    // initialiser list.
    body.Configure(build.radius, SPHERE_ORDINARY, build.speed, this);
    const YVector inertia(build.inertia, build.inertia, build.inertia);
    body.SetMassDiagonal(build.mass, &inertia, false);
    YMatrix identity;
    identity.MatrixSetTranslation(YVector(0.0f, 0.0f, 0.0f));
    body.SetMatrix(&identity);
    body.SetEnabled(false);
    body.SetGeomEnabled(false);
}

// The body's listener is cleared so that it no longer points at this weapon.
YThrownWeapon::~YThrownWeapon() { body.listener = nullptr; }

void YThrownWeapon::SetMatrix(const YMatrix* m) {
    body.SetMatrix(m);
    SetTransform(m->m);
}

YMatrix* YThrownWeapon::GetMatrix(YMatrix* out) {
    *out = world;
    return out;
}

void YThrownWeapon::OnContact(void* ownGeomData, YBumpEvent* other, const YVector* force, const YVector* torque,
                              const YVector* position, const YVector* normal, float depth) {
    // Contacts with another bump object are ignored, so only static geometry counts.
    if (other) return;
    if (normal->y < -0.9f) ShortenFuse();
    if (normal->y > 0.9f && g_Racket) g_Racket->ShieldTick(10.0f);
}

bool YThrownWeapon::BumpSingle(YBlockSingle* block, const YVector* force, const YVector* torque,
                               const YVector* position, const YVector* normal) {
    ShortenFuse();
    return false;
}

bool YThrownWeapon::BumpSetItem(YBlockSet* set, YBlockItem* item, const YVector* force, const YVector* torque,
                                const YVector* position, const YVector* normal) {
    ShortenFuse();
    return false;
}

bool YThrownWeapon::ThrowGoesOn(float dt) {
    // The throw runs faster or slower with the racket's action speed. It runs at plain dt when
    // there is no racket.
    throwTimer -= dt * (g_Racket ? g_Racket->ActionSpeed() : 1.0f);
    return throwTimer > 0.0f;
}

void YThrownWeapon::Launch(const YVector& dir) {
    // Setting throwTimer to -1 marks the weapon as flying, so Update skips the throw branch from
    // then on.
    throwTimer = -1.0f;
    body.SetEnabled(true);
    body.SetGeomEnabled(true);
    const YVector p = Position();
    body.Launch(&dir, &p);
    // r lies between 0 and 1 if CrtRand stays within 32767, which gives a spin about y from -5 to
    // 5. For example, r = 0.5 gives no spin.
    const float r = static_cast<float>(plat::CrtRand()) / 32767.0f;
    const YVector spin(0.0f, r * 10.0f - 5.0f, 0.0f);
    body.SetAngularVel(&spin);
}

bool YThrownWeapon::FollowBody() {
    YMatrix m;
    body.GetMatrix(&m);
    const YVector p(m.m[12], m.m[13], m.m[14]);
    // An out-of-bounds weapon is only scheduled for deletion, so it keeps being updated this
    // frame.
    if (IsOutOfBounds(&p, body.GetRadius())) Schedule(UsualDelay());
    // A non-finite position leaves the drawable where it was and stops this frame's fuse handling.
    if (!IsFinitePoint(p)) return false;
    SetTransform(m.m);
    return true;
}

bool YThrownWeapon::BurnFuse(float dt) {
    // Written this way, the test also rejects a fuse that is zero, negative or NaN. The result is
    // therefore true in only one step. For example, a fuse of 0.03 with dt 0.05 drops to -0.02 and
    // returns true, and the next call returns false.
    if (!(fuse > 0.0f)) return false;
    fuse -= dt;
    return fuse <= 0.0f;
}

void YThrownWeapon::Blast(float radius, float strength, int sparkCount, YSoundFx* sound) {
    const YVector p = Position();
    SpawnExplosion(&p, radius, strength, sparkCount);
    PlayWorldSound(sound, &p);
    // A delay of zero removes the weapon at the next tick, so each blast happens only once.
    Schedule(0.0f);
}
