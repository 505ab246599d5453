#include "world/play/world_setup.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/game_mode.h"
#include "core/log.h"
#include "render/draw_list.h"
#include "world/balls/ball_mode_timeout.h"
#include "world/balls/falling_bonus_link.h"
#include "world/balls/racket_tacked.h"
#include "world/blocks/block_hooks.h"
#include "world/bonus/bonus.h"
#include "world/bonus/bonus_config.h"
#include "world/bonus/bonus_effects.h"
#include "world/bonus/bonus_kinds.h"
#include "world/bonus/bonus_registry.h"
#include "world/effects/world_sound.h"
#include "world/physics/physics_world.h"
#include "world/physics/wall_contacts.h"
#include "world/racket/racket.h"
#include "world/specials/block_specials.h"

namespace {

// The slots' unconnected states, taken before main runs: the slots are constant-initialized, this
// copy is made in the dynamic initialization that follows.
struct Unconnected {
    void (*caption)(const std::string& text, const YColor& colour);
    void (*clearCaptions)();
    float (*modeTimeout)(int kind);
};
const Unconnected UNCONNECTED{g_BonusCaptionHook, g_ClearHudCaptions, g_BonusModeTimeout};

float RecordTimeout(int kind) { return BonusConfig(kind).timeout; }

void VisitPositions(void (*visit)(const YVector& position, void* context), void* context) {
    for (YBonus* bonus : BonusList()) {
        YVector p;
        bonus->body.GetPosition(&p);
        visit(p, context);
    }
}

// The racket scores the points of a destroyed block and counts its hits since a break afresh.
void ScoreForRacket(int32_t points) {
    if (!g_Racket) return; // between the racket's lives (menus being built, a test's teardown)
    g_Racket->OnBlockDestroyed(points);
}

// Without a racket (the editor) nothing scores and no bonus completes a level.
void ScoreForNoOne(int32_t) {}
void DropNothing() {}
void NoCaption(const std::string&, const YColor&) {}
void NoCaptionsToClear() {}

// What the program leaves out of the connections it needs, one reason each.
std::vector<const char*> MissingConnections(const YWorldOutside& outside) {
    std::vector<const char*> missing;
    if (outside.racket && !outside.showCaption) missing.push_back("no caption connection for caught bonuses");
    if (outside.racket && !outside.clearCaptions) missing.push_back("no connection that clears the captions");
    return missing;
}

} // namespace

bool SetUpWorld(const YWorldOutside& outside) {
    const std::vector<const char*> missing = MissingConnections(outside);
    for (const char* reason : missing) LogPrintf(g_Log, "World set-up refused: %s", reason);
    if (!missing.empty()) return false;

    // The block specials (which spawn balls and change their modes) are made by name when the
    // block materials are read.
    RegisterBlockSpecials();

    YBlockHooks& blocks = BlockHooks();
    blocks.createBonusBuilder = CreateBonusBuilder;
    blocks.deleteAllTacked = DeleteAllTacked;
    blocks.blockDestroyed = outside.racket ? ScoreForRacket : ScoreForNoOne;
    blocks.dropNextBonus = outside.racket ? DropNextBonus : DropNothing;

    YFallingBonusLink& falling = FallingBonusLink();
    falling.updateAll = UpdateBonuses;
    falling.deleteAll = DeleteAllBonuses;
    falling.visitPositions = VisitPositions;

    g_BonusModeTimeout = RecordTimeout;
    GameModeHooks().bonusKindName = [](BonusKind kind) { return BonusKindInfo(kind).name; };

    g_BonusCaptionHook = outside.racket ? outside.showCaption : NoCaption;
    g_ClearHudCaptions = outside.racket ? outside.clearCaptions : NoCaptionsToClear;
    g_WorldSoundObserver = outside.soundObserver;
    g_PhysicsStepObserver = outside.stepObserver;
    return true;
}

void SetUpWorldOrExit(const YWorldOutside& outside) {
    if (SetUpWorld(outside)) return;
    for (const char* reason : MissingConnections(outside)) std::fprintf(stderr, "World set-up refused: %s\n", reason);
    LogLine("The program cannot run without its world: stopping.");
    std::fprintf(stderr, "The program cannot run without its world: stopping.\n");
    std::exit(1);
}

void TearDownWorld() {
    BlockHooks() = YBlockHooks();
    FallingBonusLink() = YFallingBonusLink();
    g_BonusModeTimeout = UNCONNECTED.modeTimeout;
    GameModeHooks().bonusKindName = nullptr;
    g_BonusCaptionHook = UNCONNECTED.caption;
    g_ClearHudCaptions = UNCONNECTED.clearCaptions;
    g_WorldSoundObserver = nullptr;
    g_PhysicsStepObserver = nullptr;
    // Nothing drawn later may point into the world that is going: its flashes and queued draws.
    ClearWallContacts();
    ForgetQueuedDraws();
}

YWorldOutside HeadlessWorldOutside() {
    YWorldOutside outside;
    outside.racket = true;
    outside.showCaption = [](const std::string& text, const YColor&) { LogPrintf(g_Log, "Caption: %s", text.c_str()); };
    outside.clearCaptions = [] {};
    return outside;
}
