// Steering the hero, its hit gestures, and taking and throwing objects.
#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "world/balls/racket_tacked.h"
#include "world/physics/table_size.h"
#include "world/racket/racket.h"

namespace {

// Below this the table leaves the hero no room to walk: every target is the centre.
constexpr float MIN_HALF_TRACK = 1e-4f;

} // namespace

// Example: a table 20 wide and a racket 3 wide give 8.5. The value goes negative when the racket
// is wider than the table, which MoveTo and MoveStep treat as no room at all.
float YRacket::HalfTrack() const { return (g_TableSize.width - width) * 0.5f; }

// Every accepted steering call cancels the idle gestures and puts off the next one by 6 to 8
// seconds.
float YRacket::MoveTo(float t) {
    if (state != RACKET_PLAY) return t;
    hero.StopChannel(HeroChannel::IdleLookRound, 0.05f);
    hero.StopChannel(HeroChannel::IdleStretchBack, 0.05f);
    hero.StopChannel(HeroChannel::IdleScratchHead, -1.0f);
    idleTime = 6.0f + 2.0f * Rand01();

    if (!(t >= -1.0f)) t = -1.0f; // also a NaN: the near end rather than a NaN target
    if (t > 1.0f) t = 1.0f;
    const float half = HalfTrack();
    if (!(half > MIN_HALF_TRACK)) {
        // A table no wider than the racket: the hero stays at the centre.
        target = 0.0f;
        return 0.0f;
    }
    // When the hero is already walking towards a target and the new place lies between the hero
    // and that target, more than 5% of the table width short of it, the hero stops where it
    // stands. Example: width 20 gives a margin of 1; with posX 0, target 6 and a new x of 3 (3 < 5
    // and 3 > 0), target becomes 0.
    const float x = t * half;
    const float margin = g_TableSize.width * 0.05f;
    const bool backOut = (target > posX && x < target - margin && x > posX);
    const bool backIn = (target < posX && x > target + margin && x < posX);
    if (backOut || backIn) {
        target = posX;
        return posX / half;
    }
    target = x;
    return t;
}

// MoveStep goes through MoveTo, so the play-state check and clamping apply. Example: posX 2,
// walkRange 3, half 8.5 and direction +1 give t = 5 / 8.5 ≈ 0.59.
float YRacket::MoveStep(float direction) {
    const float half = HalfTrack();
    if (!(half > MIN_HALF_TRACK)) return MoveTo(0.0f);
    return MoveTo((direction * walkRange + posX) / half);
}

void YRacket::AdjustAimAngle(float step) { aimAngle = std::clamp(aimAngle + step, 0.0f, 55.0f); }

// contactNormal must not be null. A normal with x = 0 counts as the right side. The strong and
// weak weights add up to 7, and the weak one grows as the normal turns sideways. Example: nx =
// 0.25 gives c = 0.5 and a = 3.5, an even mix; nx ≥ 0.5 gives weak 7 and strong 0.
void YRacket::PlayHitAnimation(const YVector* contactNormal) {
    float nx = contactNormal->x;
    if (tilt != 0.0f) {
        // Into the hero's frame: turned about z by -tilt.
        const float a = DegreesToRadians(-tilt);
        nx = contactNormal->x * std::cos(a) - contactNormal->y * std::sin(a);
    }
    const float c = std::clamp(2.0f * nx, -1.0f, 1.0f);
    const float a = 7.0f * std::fabs(c);
    if (c < 0.0f) {
        hero.StartChannel(HeroChannel::HitLeftStrong, -1.0f, 7.0f - a);
        hero.StartChannel(HeroChannel::HitLeftWeak, -1.0f, a);
        hero.StopChannel(HeroChannel::HitRightStrong, -1.0f);
        hero.StopChannel(HeroChannel::HitRightWeak, -1.0f);
    } else {
        hero.StartChannel(HeroChannel::HitRightStrong, -1.0f, 7.0f - a);
        hero.StartChannel(HeroChannel::HitRightWeak, -1.0f, a);
        hero.StopChannel(HeroChannel::HitLeftStrong, -1.0f);
        hero.StopChannel(HeroChannel::HitLeftWeak, -1.0f);
    }
}

// If ReleaseTacked leaves something held, obj is not taken and no gesture starts.
void YRacket::TakeBoomer(YRacketTacked* obj) {
    if (state != RACKET_PLAY) return;
    ReleaseTacked(false);
    if (held) return;
    held = obj;
    AttachHeld(obj);
    hero.StartChannel(HeroChannel::BoomerCaught, -1.0f, -1.0f);
}

// Unlike TakeBoomer, there is no play-state check. The Holding channel started here is stopped by
// OnBombThrown.
void YRacket::TakeBomb(YRacketTacked* obj) {
    ReleaseTacked(false);
    if (held) return;
    held = obj;
    AttachHeld(obj);
    hero.StartChannel(HeroChannel::Holding, -1.0f, -1.0f);
}

void YRacket::TakeGrenade(YRacketTacked* obj) {
    ReleaseTacked(false);
    if (held) return;
    held = obj;
    AttachHeld(obj);
}

void YRacket::OnBoomerThrown() { hero.StartChannel(HeroChannel::BoomerThrown, -1.0f, -1.0f); }

void YRacket::OnBombThrown() {
    hero.StartChannel(HeroChannel::BombThrown, -1.0f, -1.0f);
    hero.StopChannel(HeroChannel::Holding, 0.01f);
}

void YRacket::OnGrenadeThrown() { hero.StartChannel(HeroChannel::GrenadeThrown, -1.0f, -1.0f); }
