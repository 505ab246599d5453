/*
 * Loads the hero mesh and sets it up once per mesh object that GetSkelMesh returns. A set-up mesh
 * gets its pose lists and playable channels, is scaled, and has its parked walk's root y offsets
 * moved into a turn table. The result is recorded in a static list keyed by mesh pointer, which
 * HeroModelComplete and HeroRootTurns search afterwards.
 */
#include "world/racket/hero_model.h"

#include <algorithm>
#include <utility>

#include "core/log.h"
#include "render/mesh/hero_channels.h"
#include "render/mesh/skel_channels.h"
#include "render/mesh/skel_mesh.h"

std::string g_HeroMeshFile = "mesh\\hero.ams";

namespace {

// Applied once per mesh, because later calls return before scaling again.
constexpr float HERO_SCALE = 0.02f;
// The fewest hold points the racket's objects use: 0 balls and bombs, 2 grenades, 3 the pipe.
constexpr int HERO_MIN_BONES = 4;

struct SetUpMesh {
    const YSkelMesh* mesh;
    std::vector<float> turns;
    bool complete;
};

// A function-local static list; entries are never removed.
std::vector<SetUpMesh>& SetUp() {
    static std::vector<SetUpMesh> done;
    return done;
}

// A pose range counts as playable only when it is non-empty and lies inside the mesh's poses. Each
// pose in it also needs frames and one rotation per bone. With firstPose 5 and poseCount 3, poses
// 5 to 7 must exist.
bool AnimationPlayable(const YSkelMesh& mesh, int animation) {
    const HeroAnimation& a = HERO_ANIMATIONS[animation];
    if (a.poseCount <= 0) return false;
    const int last = a.firstPose + a.poseCount - 1;
    if (a.firstPose < 0 || last >= static_cast<int>(mesh.poses.size())) return false;
    for (int p = a.firstPose; p <= last; ++p) {
        if (mesh.poses[p].frames <= 0 || mesh.poses[p].rotations.size() != mesh.bones.size()) return false;
    }
    return true;
}

// Pose lists and channels; returns how many channels were left out.
int SetUpChannels(YSkelMesh& mesh) {
    mesh.poseLists.clear();
    // A pose list is built for every animation, including ones that turn out unplayable.
    for (const HeroAnimation& a : HERO_ANIMATIONS) mesh.poseLists.push_back(MakeIntRange(a.firstPose, a.poseCount));
    int leftOut = 0;
    // Without bones every channel counts as left out and none is set.
    if (mesh.bones.empty()) return static_cast<int>(HERO_CHANNELS.size());
    for (std::size_t c = 0; c < HERO_CHANNELS.size(); ++c) {
        const HeroChannelSetup& ch = HERO_CHANNELS[c];
        // A sync channel that is not playable would leave this one without timing of its own.
        const bool syncOk = ch.syncChannel < 0 || AnimationPlayable(mesh, HERO_CHANNELS[ch.syncChannel].animation);
        if (!AnimationPlayable(mesh, ch.animation) || !syncOk) {
            ++leftOut;
            continue;
        }
        mesh.SetChannel(static_cast<int32_t>(c), ch.syncChannel, ch.animation, ch.weight, ch.fadeIn, ch.fadeOut,
                        ch.loop, HERO_CHANNEL_REWIND);
        // Per-bone weights apply only when the bone count matches HERO_BONE_COUNT. Otherwise the
        // channel still plays, just without them.
        if (ch.boneWeights && mesh.bones.size() == static_cast<std::size_t>(HERO_BONE_COUNT)) {
            mesh.SetChannelBoneWeights(static_cast<int32_t>(c), ch.boneWeights);
        }
    }
    return leftOut;
}

// The parked walk's root offsets y move into the turning table (the racket turns the figure).
std::vector<float> TakeRootTurns(YSkelMesh& mesh) {
    std::vector<float> turns;
    const int animation = HERO_CHANNELS[ChannelNumber(HeroChannel::ParkedWalk)].animation;
    if (mesh.bones.empty() || !AnimationPlayable(mesh, animation)) return turns;
    const HeroAnimation& a = HERO_ANIMATIONS[animation];
    for (int p = a.firstPose; p < a.firstPose + a.poseCount; ++p) {
        turns.push_back(mesh.poses[p].rootOffset.y);
        // Zeroing y keeps the walk from moving the figure itself; the racket applies the stored
        // turns instead.
        mesh.poses[p].rootOffset.y = 0.0f;
    }
    return turns;
}

} // namespace

YSkelMesh* HeroSkelMesh() {
    YSkelMesh* mesh = GetSkelMesh(g_HeroMeshFile);
    for (const SetUpMesh& s : SetUp())
        if (s.mesh == mesh) return mesh;

    const int leftOut = SetUpChannels(*mesh);
    mesh->Scale(HERO_SCALE);
    const int bones = static_cast<int>(mesh->bones.size());
    const int attachments = static_cast<int>(mesh->attachments.size());
    // Complete needs every channel set, at least HERO_MIN_BONES bones and HERO_ATTACHMENT_COUNT
    // attachment points.
    const bool complete = leftOut == 0 && bones >= HERO_MIN_BONES && attachments >= HERO_ATTACHMENT_COUNT;
    // TakeRootTurns runs after Scale, so the stored turns are in scaled units.
    SetUp().push_back({mesh, TakeRootTurns(*mesh), complete});

    // Logged only on first set-up, since later calls return early above.
    if (!complete) {
        LogPrintf("Hero model %s: %d bones, %d poses, %d attachment points; %d of %d channels left out.",
                  g_HeroMeshFile.c_str(), bones, static_cast<int>(mesh->poses.size()), attachments, leftOut,
                  static_cast<int>(HERO_CHANNELS.size()));
    }
    return mesh;
}

bool HeroModelComplete(const YSkelMesh* mesh) {
    for (const SetUpMesh& s : SetUp())
        if (s.mesh == mesh) return s.complete;
    // A mesh never set up is not complete.
    return false;
}

const std::vector<float>& HeroRootTurns(const YSkelMesh* mesh) {
    static const std::vector<float> none;
    for (const SetUpMesh& s : SetUp())
        if (s.mesh == mesh) return s.turns;
    // A mesh never set up gets the shared empty table.
    return none;
}
