// The specials that put things elsewhere: the generator makes small balls on its faces, the
// teleport sends what touches it to another teleport block.
#include <algorithm>

#include "core/random.h"
#include "platform/sys/crt_rand.h"
#include "render/scene/particles.h"
#include "render/shader.h"
#include "sound/sound_fx.h"
#include "world/balls/ball.h"
#include "world/blocks/special_links.h"
#include "world/effects/world_sound.h"
#include "world/physics/table_size.h"
#include "world/specials/block_specials.h"
#include "world/specials/spawn_point.h"

namespace {

// One bit for each of the six faces.
constexpr unsigned ALL_FACES = 0x3F;

// A registry built on first use and shared by every teleport; the constructor adds and the
// destructor removes.
std::vector<YBlockTeleport*>& Teleports() {
    static std::vector<YBlockTeleport*> list;
    return list;
}

// A spawn point on a single block or a set item, from a random start face.
bool SpawnPointOf(YBlockSingle* block, YBlockSet* set, YBlockItem* item, YVector* point) {
    YMatrix world;
    YVector size;
    unsigned faces = ALL_FACES;
    if (block) {
        SingleBlockPlace(block, &world, &size);
    } else {
        SetItemPlace(set, item, &world, &size);
        // Set items offer only the faces SetItemVisibleFaces reports; single blocks offer all six.
        faces = SetItemVisibleFaces(set, item);
    }
    // Size is halved to extents, and the search starts from a random face, 0 to 5.
    return FindSpawnPoint(world, size * 0.5f, faces, plat::CrtRand() % 6, g_TableSize.halfWidth, g_TableSize.halfDepth,
                          point);
}

} // namespace

// ---- Generator ----

void YBlockGenerator::Update(float dt, YBlockSingle* block) {
    // The count stops once it is below zero: from 1.0 with dt 0.4 it goes 0.6, 0.2, -0.2 and stays
    // there.
    if (coolDown >= 0.0f) coolDown -= dt;
}

void YBlockGenerator::Update(float dt, YBlockSet* set, YBlockItem* item) {
    if (coolDown >= 0.0f) coolDown -= dt;
}

bool YBlockGenerator::Hit(YBumpEvent* other, YBlockSingle* block) {
    YBall* ball = other ? other->GetBall() : nullptr;
    // No spawn without a ball, during the cooldown, or when a small ball hits, so small balls
    // never make more small balls.
    if (!ball || coolDown > 0.0f || ball->ModeIndex() == BALL_SMALL) return true;
    YVector p;
    if (!SpawnPointOf(block, nullptr, nullptr, &p)) return true;
    return Spawn(other, YMatrix(), p, 0);
}

bool YBlockGenerator::Hit(YBumpEvent* other, YBlockSet* set, YBlockItem* item) {
    YBall* ball = other ? other->GetBall() : nullptr;
    if (!ball || coolDown > 0.0f || ball->ModeIndex() == BALL_SMALL) return true;
    YVector p;
    if (!SpawnPointOf(nullptr, set, item, &p)) return true;
    return Spawn(other, YMatrix(), p, 0);
}

bool YBlockGenerator::Spawn(YBumpEvent* other, const YMatrix& unused, const YVector& p, unsigned) {
    static YSoundFx* sound = GetSoundFx("small_ball");
    YMatrix m;
    m.MatrixSetTranslation(p);
    // The ball is only made and placed here; the generator keeps no pointer to it.
    YBall* ball = new YBall(BALL_SMALL);
    ball->SetTransform(&m);
    PlayWorldSound(sound, &p);
    // Blocks further spawns for one second of Update time.
    coolDown = 1.0f;
    return true;
}

// ---- Teleport ----

const std::vector<YBlockTeleport*>& TeleportList() { return Teleports(); }

YBlockTeleport::YBlockTeleport() { Teleports().push_back(this); }

YBlockTeleport::~YBlockTeleport() {
    std::vector<YBlockTeleport*>& list = Teleports();
    auto it = std::find(list.begin(), list.end(), this);
    // Swap with the last entry and pop; order does not matter, because Send starts at a random
    // entry.
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

void YBlockTeleport::Update(float dt, YBlockSingle* block) {
    // Records where the teleport sits; until its first Update a teleport has no owner and is
    // skipped as a destination.
    ownerBlock = block;
    ownerSet = nullptr;
    ownerItem = nullptr;
    if (coolDown >= 0.0f) coolDown -= dt;
}

void YBlockTeleport::Update(float dt, YBlockSet* set, YBlockItem* item) {
    ownerBlock = nullptr;
    ownerSet = set;
    ownerItem = item;
    if (coolDown >= 0.0f) coolDown -= dt;
}

bool YBlockTeleport::Hit(YBumpEvent* other, YBlockSingle* block) { return Send(other); }

bool YBlockTeleport::Hit(YBumpEvent* other, YBlockSet* set, YBlockItem* item) { return Send(other); }

bool YBlockTeleport::Send(YBumpEvent* other) {
    const std::vector<YBlockTeleport*>& list = Teleports();
    // Returns true when there is nothing to send or no other teleport, and false while cooling
    // down or after a send.
    if (!other || list.size() < 2) return true;
    if (coolDown > 0.0f) return false;
    const size_t n = list.size();
    // Visits every entry once from a random start: with n 3 and r 2 the order is 2, 0, 1.
    const size_t r = static_cast<size_t>(plat::CrtRand()) % n;
    for (size_t i = 0; i < n; ++i) {
        YBlockTeleport* d = list[(i + r) % n];
        if (d == this || (!d->ownerBlock && !d->ownerSet)) continue;
        YVector P;
        if (!SpawnPointOf(d->ownerBlock, d->ownerSet, d->ownerItem, &P)) continue;

        static YSoundFx* sound = GetSoundFx("teleport");
        static YShader* spark = FindShader("teleport_spark");
        static const float colour[4] = {0.0f, 0.5f, 1.0f, 1.0f};
        // The destination cools down so that the object landing on it is not sent straight on.
        d->coolDown = 0.5f;
        YMatrix from;
        other->GetMatrix(&from);
        const YVector P0(from.m[12], from.m[13], from.m[14]);
        YMatrix to;
        to.MatrixSetTranslation(P);
        other->SetMatrix(&to);
        // 6.6666665 is 1 / 0.15, the speed that covers the jump in the sparks' mean life of 0.15
        // s.
        const YVector v = (P - P0) * 6.6666665f;
        PlayWorldSound(sound, &P, -1.0f, &v);
        for (int k = 0; k < 10; ++k) {
            const YVector a = P0 + RandomDirection() * 0.75f;
            const YVector b = P + RandomDirection() * 0.75f;
            // If Rand01() lies in [0, 1), life runs from 0.0975 to 0.2025 s; vel makes each spark
            // travel from near the old place to near the new one in that time.
            const float life = 0.15f + 0.105f * Rand01() - 0.0525f;
            const YVector vel = (b - a) * (1.0f / life);
            g_ParticleSystem.Emit(life, 0.3f, 0.2f, &a, &vel, -1.0f, nullptr, spark, colour, colour);
        }
        return false;
    }
    return true;
}
