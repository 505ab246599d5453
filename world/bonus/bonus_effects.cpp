/*
 * Each bonus type's Apply acts on the racket or the physics world, then emits a burst at or around
 * the catch. Racket effects are skipped when there is no racket, but the sparks still appear.
 * YBonusRandom draws another kind from the current game mode's probabilities and applies a
 * temporary instance of it. It then copies that kind and its sound back, so the catch reads as the
 * drawn kind. DropNextBonus launches a level-completion bonus above the table.
 */
#include "world/bonus/bonus_effects.h"

#include "core/init.h"
#include "core/random.h"
#include "platform/sys/crt_rand.h"
#include "world/bonus/bonus.h"
#include "world/bonus/bonus_bursts.h"
#include "world/bonus/bonus_config.h"
#include "world/bonus/bonus_registry.h"
#include "world/physics/physics_world.h"
#include "world/physics/table_size.h"
#include "world/racket/racket.h"
#include "world/weapons/bomb.h"
#include "world/weapons/boomer.h"
#include "world/weapons/grenade.h"

namespace {

// Each timed effect lasts as long as its kind's config says.
float Timeout(BonusKind kind) { return BonusConfig(kind).timeout; }

} // namespace

void YBonusBall::Apply(const YVector* caughtAt) {
    if (g_Racket) g_Racket->SetBallModeAll(BonusKindIndex(kind), Timeout(kind));
    SpawnBonusCatchSparks(caughtAt);
}

void YBonusGloves::Apply(const YVector* caughtAt) {
    if (g_Racket) g_Racket->StartGloves(Timeout(kind));
    SpawnBonusCatchSparks(caughtAt);
}

void YBonusBoomer::Apply(const YVector* caughtAt) {
    if (g_Racket) {
        // Whatever the racket held tacked is released before the new boomer is held and attached.
        g_Racket->ReleaseTacked(false);
        YBoomer* boomer = new YBoomer();
        g_Racket->Hold(boomer);
        g_Racket->AttachHeld(boomer);
    }
    SpawnBonusCatchSparks(caughtAt);
}

void YBonusBomb::Apply(const YVector* caughtAt) {
    if (g_Racket) g_Racket->TakeBomb(new YBomb());
    SpawnBonusCatchSparks(caughtAt);
}

void YBonusGrenade::Apply(const YVector* caughtAt) {
    if (g_Racket) g_Racket->TakeGrenade(new YGrenade(5));
    SpawnBonusCatchSparks(caughtAt);
}

void YBonusMinSpeedup::Apply(const YVector* caughtAt) {
    g_PhysicsWorld.ResetBallSpeed();
    SpawnBonusCatchSparks(caughtAt);
}

void YBonusMaxSpeedup::Apply(const YVector* caughtAt) {
    g_PhysicsWorld.MaxBallSpeed();
    SpawnBonusCatchSparks(caughtAt);
}

void YBonusLife::Apply(const YVector* caughtAt) {
    if (g_Racket) g_Racket->GainLife();
    SpawnBonusLifeBurst();
}

void YBonusDeath::Apply(const YVector* caughtAt) {
    if (g_Racket) g_Racket->LoseLife();
    SpawnBonusDeathBurst();
}

void YBonusSlumber::Apply(const YVector* caughtAt) {
    if (g_Racket) g_Racket->StartSlumber(Timeout(kind));
    SpawnBonusCatchSparks(caughtAt);
}

void YBonusVivacity::Apply(const YVector* caughtAt) {
    if (g_Racket) g_Racket->StartVivacity(Timeout(kind));
    SpawnBonusCatchSparks(caughtAt);
}

void YBonusBackWall::Apply(const YVector* caughtAt) {
    if (g_Racket) g_Racket->StartShield(Timeout(kind));
    SpawnBonusCatchSparks(caughtAt);
}

void YBonusFrost::Apply(const YVector* caughtAt) {
    if (g_Racket) g_Racket->StartFrost(Timeout(kind));
    SpawnBonusColdSparks(caughtAt);
}

void YBonusSlip::Apply(const YVector* caughtAt) {
    if (g_Racket) g_Racket->StartSlip(Timeout(kind));
    SpawnBonusColdSparks(caughtAt);
}

void YBonusReset::Apply(const YVector* caughtAt) {
    if (g_Racket) g_Racket->ClearEffects();
    SpawnBonusCatchSparks(caughtAt);
}

std::optional<BonusKind> DrawRandomBonusKind() {
    // Random and the kinds after it are never drawn.
    constexpr int DRAWN_KINDS = BonusKindIndex(BonusKind::Random);
    // Only whether each probability is positive matters here; an allowed kind is accepted on any
    // draw that hits it.
    const std::vector<float>& probabilities = GetInit().CurrentGameMode().probabilities;
    // Kinds past the end of the vector count as not allowed.
    auto allowed = [&](int k) { return static_cast<std::size_t>(k) < probabilities.size() && probabilities[k] > 0.0f; };
    bool any = false;
    for (int k = 0; k < DRAWN_KINDS && !any; ++k) any = allowed(k);
    // With no allowed kind the caller gets nothing.
    if (!any) return std::nullopt;
    int k = 0;
    for (int draw = 0; draw < RANDOM_BONUS_DRAWS; ++draw) {
        // Up to RANDOM_BONUS_DRAWS uniform tries.
        k = plat::CrtRand() % DRAWN_KINDS;
        if (allowed(k)) return BonusKindAt(k);
    }
    while (!allowed(k)) k = (k + 1) % DRAWN_KINDS;
    return BonusKindAt(k);
}

void YBonusRandom::Apply(const YVector* caughtAt) {
    const std::optional<BonusKind> k = DrawRandomBonusKind();
    // With nothing allowed, the bonus stays Random and has no effect.
    if (!k) return;
    YBonusType* drawn = CreateBonusType(*k);
    drawn->Apply(caughtAt);
    // Copied before the temporary is deleted, because YBonus::Update reads the kind and sound
    // after Apply for its caption and sound.
    kind = drawn->kind;
    sound = drawn->sound;
    delete drawn;
}

void YBonusNext::Apply(const YVector* caughtAt) {
    if (g_Racket) g_Racket->LevelComplete();
    SpawnBonusCatchSparks(caughtAt);
}

void DropNextBonus() {
    YBonusType* type = new YBonusNext();
    // Each velocity component lies in -0.5..0.5.
    const YVector velocity(Rand01() - 0.5f, Rand01() - 0.5f, Rand01() - 0.5f);
    YVector p;
    // x lies within an eighth of the table width either side of the centre, y between an eighth
    // and three eighths of its depth, and z from 17.5 to 22.5.
    p.x = g_TableSize.width / 4.0f * (Rand01() - 0.5f);
    p.y = g_TableSize.depth / 4.0f * (Rand01() + 0.5f);
    p.z = 20.0f - 2.5f + 5.0f * Rand01();
    YMatrix at;
    at.SetRotationX(90.0f);
    at.m[12] = p.x;
    at.m[13] = p.y;
    at.m[14] = p.z;
    // Not kept here: the YBonus constructor adds it to the bonus list, and it is deleted from
    // there.
    new YBonus(type, at, velocity);
}
