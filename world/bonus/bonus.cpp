/*
 * Falling bonus pickups: each YBonus wraps a bonus type and a sphere body, joins a file-local list
 * when built and leaves it when destroyed. UpdateBonuses steps every listed bonus. A step grows
 * the bonus if the game mode swells bonuses and copies the body's transform to the type for
 * drawing. When the racket touches it, the step applies, scores and captions it once; caught or
 * lost bonuses are scheduled for deletion. A bonus owns its type and deletes it, and one that was
 * not caught leaves a blast and a sound.
 */
#include "world/bonus/bonus.h"

#include <algorithm>
#include <cmath>

#include "core/init.h"
#include "render/scene/particles.h"
#include "sound/sound_fx.h"
#include "world/blocks/block.h"
#include "world/bonus/bonus_config.h"
#include "world/bonus/bonus_type.h"
#include "world/effects/world_sound.h"
#include "world/physics/unconnected.h"
#include "world/racket/racket.h"

// Stays in place until another hook is assigned; it only reports the call through
// UnconnectedWorldCall.
void (*g_BonusCaptionHook)(const std::string& text, const YColor& colour) = [](const std::string&, const YColor&) {
    UnconnectedWorldCall("bonus: caption");
};

namespace {

std::vector<YBonus*>& Bonuses() {
    static std::vector<YBonus*> bonuses;
    return bonuses;
}

SphereCollision SphereKind(int bonusMode) {
    switch (bonusMode) {
        case 0: return SPHERE_ORDINARY;
        case 2: return SPHERE_ROLLS;
        // Any mode other than 0 and 2 gives SPHERE_PASSES, whose contacts with non-ball bodies
        // PhysicsNearCallback leaves unattached.
        default: return SPHERE_PASSES;
    }
}

bool Finite(const YVector& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Counts only catches made while the racket is in RACKET_PLAY.
int caughtInPlay = 0;

} // namespace

int BonusesCaught() { return caughtInPlay; }

YBonus::YBonus(YBonusType* type_, const YMatrix& at, const YVector& velocity)
    : type(type_),
      body(type_->radius, SphereKind(GetInit().CurrentGameMode().bonusMode), 7.0f),
      baseRadius(type_->radius) {
    // Equal inertia on all axes, r² * 0.0012, with a fixed mass of 0.3.
    const float v = baseRadius * baseRadius * 0.12f * 0.01f;
    const YVector inertia(v, v, v);
    body.SetMassDiagonal(0.3f, &inertia, false);
    body.SetMatrix(&at);
    body.SetLinearVel(&velocity);
    // Sends this body's contacts to OnContact.
    body.listener = this;
    type->SetTransform(at.m);
    Bonuses().push_back(this);
}

YBonus::~YBonus() {
    std::vector<YBonus*>& list = Bonuses();
    auto it = std::find(list.begin(), list.end(), this);
    // Swap-and-pop: removal takes constant time but does not keep the list's order.
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    // Only a bonus that was not caught leaves a blast and a sound, and only while block effects
    // are enabled.
    if (!caught && BlockEffectsEnabled) {
        static YSoundFx* sound = GetSoundFx("destroy_ball");
        static const float colour[4] = {1.0f, 0.7f, 0.2f, 1.0f};
        static const float sparkEnd[4] = {0.7f, 0.0f, 0.0f, 1.0f};
        YVector p;
        body.GetPosition(&p);
        // Skipped for a non-finite position.
        if (Finite(p)) {
            YVector vel;
            body.GetLinearVel(&vel);
            SpawnBlast(&p, &vel, 2.0f * type->radius, 7, colour, sparkEnd);
            PlayWorldSound(sound, &p);
        }
    }
    body.listener = nullptr;
    delete type;
}

void YBonus::Update(float dt) {
    if (GetInit().CurrentGameMode().swellBonuses && scale < BONUS_SWELL_MAX) {
        // Grows at BONUS_SWELL_RATE per second, never past BONUS_SWELL_MAX; the body's radius
        // follows.
        scale = std::min(scale + BONUS_SWELL_RATE * dt, BONUS_SWELL_MAX);
        type->radius = scale * baseRadius;
        body.SetRadius(type->radius);
    }
    body.Update(dt);
    YMatrix m;
    body.GetMatrix(&m);
    YMatrix scaling;
    scaling.MatrixSetTranslation(YVector(0.0f, 0.0f, 0.0f));
    scaling.m[0] = scaling.m[5] = scaling.m[10] = scale;
    // The body matrix with a uniform scale folded in, so the drawn model grows with the collision
    // radius.
    const YMatrix drawn = m * scaling;
    type->SetTransform(drawn.m);

    const YVector p(m.m[12], m.m[13], m.m[14]);
    // A bonus already caught or lost waits for its deletion: it must not take
    // effect again.
    if (caught || scheduled) return;
    if (g_Racket && Finite(p) && g_Racket->Touches(&p, type->radius)) {
        if (g_Racket->state == RACKET_PLAY) {
            ++caughtInPlay;
            // Points are read before Apply: a Random bonus scores as Random even though Apply
            // changes its kind.
            const int points = BonusConfig(type->kind).score;
            type->Apply(&p);
            g_Racket->AddScore(points);
            // Read after Apply: a Random bonus sounds and shows as the kind it drew.
            const YBonusConfig& config = BonusConfig(type->kind);
            const YVector still(0.0f, 0.0f, 0.0f);
            PlayWorldSound(type->sound, &p, -1.0f, &still);
            g_BonusCaptionHook(config.text + ": +" + std::to_string(points), config.colour);
        }
        // Set even outside RACKET_PLAY, so a touch then removes the bonus with no effect and no
        // score.
        caught = true;
        Schedule(0.0f);
        return;
    }
    // A lost bonus leaves after the usual delay.
    if (IsOutOfBounds(&p, type->radius)) Schedule(YZDelete::UsualDelay());
}

void YBonus::OnContact(void* ownGeomData, YBumpEvent* other, const YVector* force, const YVector* torque,
                       const YVector* position, const YVector* normal, float depth) {
    // Blast contacts pass the body's own listener as other, so they never meet this test; wall
    // contacts from BallMeetsStatic arrive with a null other.
    if (other == nullptr && normal->y > 0.9f && g_RacketLink) g_RacketLink->ShieldTick(5.0f);
}

void YBonus::SetMatrix(const YMatrix* matrix) {
    body.SetMatrix(matrix);
    type->SetTransform(matrix->m);
}

YMatrix* YBonus::GetMatrix(YMatrix* result) { return body.GetMatrix(result); }

const std::vector<YBonus*>& BonusList() { return Bonuses(); }

void UpdateBonuses(float dt) {
    std::vector<YBonus*>& list = Bonuses();
    // Uses an index rather than iterators, so the loop stays valid if the list grows during the
    // pass.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->Update(dt);
}

void DeleteAllBonuses() {
    // Each delete removes its own entry through the destructor, so the loop ends once every bonus
    // is gone.
    std::vector<YBonus*>& list = Bonuses();
    while (!list.empty()) delete list.back();
}
