// Skinned meshes: the skeleton file and its cache, the bind pose, the accumulating scale and a
// table of malformed skeletons.
#include "render/mesh/skel_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mesh_fixtures.h"
#include "render/mesh/skel_binary.h"

using meshtest::LogCatcher;

namespace {

// Two quads stacked up z, six positions.
const std::string STRIP =
    "mesh strip\n"
    "vertices 6\n-0.5 0 0\n0.5 0 0\n-0.5 0 1\n0.5 0 1\n-0.5 0 2\n0.5 0 2\n"
    "tvertices 1\n0 0\n"
    "faces 4\n0 1 3 0 0 0 0 1\n0 3 2 0 0 0 0 1\n2 3 5 0 0 0 0 1\n2 5 4 0 0 0 0 1\n";

// Bone 0 turned a quarter about z and lifted by 1, bone 1 two units along bone 0's x; the
// "sceleton" word closes the mesh block, so the skeleton's first word is its name.
const std::string BONES = "2\n0 -1 0 0 1 0 0 0.70710678 0.70710678\n1 0 2 0 0 0 0 0 1\n";
// The test below expects these weights to give bone 0 five influences, the first on position 0 at
// weight 1, and bone 1 two influences, the first on position 4 at weight 0.5.
const std::string WEIGHTS = "0\n0\n1 0 1\n1 0 1\n2 0 0.5 1 0.5\n1 1 1\n";
const std::string ATTACHMENTS = "2\n0 1 0 0 0 0 0 0 1\n1 1 0 0 0.5 0 0 0 1\n";
// Each pose is "p", a frame number, a root offset and one quaternion per bone: the last pose has
// frame 25, offset (1, 2, 3) and two rotations.
const std::string POSES =
    "3\n"
    "p 0 0 0 0 0 0 0 1 0 0 0 1\n"
    "p 10 0 0 0.5 0 0 0 1 0 0 0 1\n"
    "p 25 1 2 3 0 0 0 1 0 0 0 1\n";

// The defaults build a valid model; the malformed cases below swap in one bad section while
// keeping the others.
std::string HeroText(const std::string& bones = BONES, const std::string& weights = WEIGHTS,
                     const std::string& attachments = ATTACHMENTS, const std::string& poses = POSES) {
    // Each section follows its keyword ("points", "weights w", "poses"), so a bad section's first
    // token surfaces as the error token.
    return STRIP + "sceleton body\n" + bones + "points " + attachments + "weights w\n" + weights + "poses " + poses;
}

// The destructor's loop ends only because each delete takes the mesh out of SkelMeshCache().
class SkelMeshTest : public ::testing::Test {
protected:
    SkelMeshTest() { dir.MakeDir("mesh"); }
    ~SkelMeshTest() override {
        while (!SkelMeshCache().empty()) delete SkelMeshCache().back();
    }
    // Clears the log first, so logged holds only this load's lines; the mesh is not registered in
    // the cache.
    std::unique_ptr<YSkelMesh> Load(const std::string& name) {
        log.Clear();
        auto mesh = std::make_unique<YSkelMesh>();
        mesh->Load(name);
        logged = log.Lines();
        return mesh;
    }

    testsupport::TempDir dir{true};
    LogCatcher log;
    std::vector<std::string> logged;
};

using Lines = std::vector<std::string>;

// Offsets, rotations and matrices are compared with memcmp, so a cache round trip must reproduce
// every float bit for bit; for poses only the rotation count is compared.
void ExpectSameSkeleton(const YSkelData& a, const YSkelData& b) {
    ASSERT_EQ(a.bones.size(), b.bones.size());
    for (std::size_t i = 0; i < a.bones.size(); ++i) {
        EXPECT_EQ(a.bones[i].parent, b.bones[i].parent);
        EXPECT_EQ(0, std::memcmp(&a.bones[i].offset, &b.bones[i].offset, sizeof(YVector)));
        EXPECT_EQ(0, std::memcmp(&a.bones[i].rotation, &b.bones[i].rotation, sizeof(YQuat)));
        EXPECT_EQ(0, std::memcmp(a.bones[i].inverseBind.m, b.bones[i].inverseBind.m, sizeof(YMatrix)));
        ASSERT_EQ(a.bones[i].influences.size(), b.bones[i].influences.size());
        for (std::size_t k = 0; k < a.bones[i].influences.size(); ++k) {
            EXPECT_EQ(a.bones[i].influences[k].group, b.bones[i].influences[k].group);
            EXPECT_EQ(a.bones[i].influences[k].weight, b.bones[i].influences[k].weight);
        }
    }
    ASSERT_EQ(a.poses.size(), b.poses.size());
    for (std::size_t i = 0; i < a.poses.size(); ++i) {
        EXPECT_EQ(a.poses[i].frames, b.poses[i].frames);
        EXPECT_EQ(0, std::memcmp(&a.poses[i].rootOffset, &b.poses[i].rootOffset, sizeof(YVector)));
        ASSERT_EQ(a.poses[i].rotations.size(), b.poses[i].rotations.size());
    }
    EXPECT_EQ(a.poseLists, b.poseLists);
    ASSERT_EQ(a.attachments.size(), b.attachments.size());
    for (std::size_t i = 0; i < a.attachments.size(); ++i) {
        EXPECT_EQ(a.attachments[i].bone, b.attachments[i].bone);
        EXPECT_EQ(0, std::memcmp(a.attachments[i].local.m, b.attachments[i].local.m, sizeof(YMatrix)));
    }
}

// Goes through GetSkelMesh so the cache registration is checked as well as the import.
TEST_F(SkelMeshTest, ImportReadsTheSkeletonAndWritesTheCache) {
    dir.Write("mesh/hero.ams", HeroText());
    YSkelMesh* mesh = GetSkelMesh("mesh\\hero.ams");
    EXPECT_EQ(log.Lines(), Lines{"Load skeleton mesh file mesh\\hero.ams"});
    EXPECT_EQ(GetSkelMesh("mesh\\hero.ams"), mesh);
    // The plain GetMesh lookup finds the same skinned object, so both caches hold it under one
    // name.
    EXPECT_EQ(GetMesh("mesh\\hero.ams"), mesh);
    EXPECT_EQ(mesh->loaded, 1);
    EXPECT_EQ(mesh->faces.size(), 4u);
    ASSERT_EQ(mesh->bones.size(), 2u);
    EXPECT_EQ(mesh->bones[1].parent, 0);

    // Frame numbers 0, 10, 25 give steps of 0, 10 and 15 frames.
    ASSERT_EQ(mesh->poses.size(), 3u);
    // Frames hold the step from the previous pose: 0, 10 - 0 = 10, 25 - 10 = 15.
    EXPECT_EQ(mesh->poses[0].frames, 0);
    EXPECT_EQ(mesh->poses[1].frames, 10);
    EXPECT_EQ(mesh->poses[2].frames, 15);
    EXPECT_FLOAT_EQ(mesh->poses[2].rootOffset.y, 2.0f);
    EXPECT_EQ(mesh->poses[2].rotations.size(), 2u);

    // Position 0 ("0") follows bone 0 fully; position 4 is shared half and half.
    const std::vector<YBoneInfluence>& b0 = mesh->bones[0].influences;
    ASSERT_FALSE(b0.empty());
    EXPECT_EQ(b0[0].group, 0);
    EXPECT_EQ(b0[0].weight, 1.0f);
    EXPECT_EQ(b0.size(), 5u);
    ASSERT_EQ(mesh->bones[1].influences.size(), 2u);
    EXPECT_EQ(mesh->bones[1].influences[0].group, 4);
    EXPECT_EQ(mesh->bones[1].influences[0].weight, 0.5f);

    ASSERT_EQ(mesh->attachments.size(), 2u);
    EXPECT_EQ(mesh->attachments[1].bone, 1);
    EXPECT_FLOAT_EQ(mesh->attachments[1].local.m[14], 0.5f);

    // The cache reads back the same skeleton, nothing logged.
    ASSERT_TRUE(dir.Exists("mesh/hero.mab"));
    // Loads again on its own; with mesh/hero.mab present the import is skipped, which the empty
    // log shows.
    auto again = Load("mesh\\hero.ams");
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(again->vertices.size(), mesh->vertices.size());
    ExpectSameSkeleton(*again, *mesh);
}

TEST_F(SkelMeshTest, BindPoseInvertsTheChainOfRestMatrices) {
    dir.Write("mesh/hero.ams", HeroText());
    auto mesh = Load("mesh\\hero.ams");
    ASSERT_EQ(mesh->bones.size(), 2u);
    // The quaternion (0, 0, 0.707, 0.707) maps x to -y in the skeleton's table. Bone 1's origin
    // lies at (2, 0, 0) turned and lifted: (0, -2, 1); its inverse bind takes it home.
    const YVector origin1 = mesh->bones[1].inverseBind.TransformPoint({0, -2, 1});
    EXPECT_NEAR(origin1.x, 0, 1e-5f);
    EXPECT_NEAR(origin1.y, 0, 1e-5f);
    EXPECT_NEAR(origin1.z, 0, 1e-5f);
    // A point one unit further along bone 1's x (-y in the mesh) is (1, 0, 0) in bone 1's space.
    const YVector along = mesh->bones[1].inverseBind.TransformPoint({0, -3, 1});
    EXPECT_NEAR(along.x, 1, 1e-5f);
    EXPECT_NEAR(along.y, 0, 1e-5f);
    // Bone 0's origin is its own offset (0, 0, 1); only x and z are checked.
    const YVector origin0 = mesh->bones[0].inverseBind.TransformPoint({0, 0, 1});
    EXPECT_NEAR(origin0.x, 0, 1e-5f);
    EXPECT_NEAR(origin0.z, 0, 1e-5f);
}

// Unlike the plain mesh's absolute Scale in the mesh cache tests, each call multiplies what the
// last one left: 2 * 2 = 4.
TEST_F(SkelMeshTest, ScaleAccumulates) {
    dir.Write("mesh/hero.ams", HeroText());
    auto mesh = Load("mesh\\hero.ams");
    mesh->Scale(2.0f);
    mesh->Scale(2.0f);
    // Position group 5 starts at z = 2 and ends at 2 * 4 = 8; the loop checks every vertex moved
    // with its group.
    EXPECT_FLOAT_EQ(mesh->positionGroups[5].pos.z, 8.0f);
    for (const YPositionGroup& g : mesh->positionGroups)
        for (int i = 0; i < g.vertexCount; ++i) EXPECT_FLOAT_EQ(mesh->vertices[g.vertices[i]].pos.z, g.pos.z);
    // Bone 1's offset 2 becomes 8, attachment 1's 0.5 becomes 2, the last pose's root z 3 becomes
    // 12.
    EXPECT_FLOAT_EQ(mesh->bones[1].offset.x, 8.0f);
    EXPECT_FLOAT_EQ(mesh->attachments[1].local.m[14], 2.0f);
    EXPECT_FLOAT_EQ(mesh->poses[2].rootOffset.z, 12.0f);
    // The bind pose follows: bone 1's origin is now at (0, -8, 4).
    const YVector origin1 = mesh->bones[1].inverseBind.TransformPoint({0, -8, 4});
    EXPECT_NEAR(origin1.x, 0, 1e-4f);
    EXPECT_NEAR(origin1.y, 0, 1e-4f);
    EXPECT_NEAR(origin1.z, 0, 1e-4f);
}

TEST_F(SkelMeshTest, CacheWithoutItsEndMarkLoadsTheSame) {
    dir.Write("mesh/hero.ams", HeroText());
    auto first = Load("mesh\\hero.ams");
    std::string cache = dir.Read("mesh/hero.mab");
    // The written cache ends with SKEL_END_MARK; dropping just that byte must still read as a
    // whole cache.
    ASSERT_EQ(static_cast<unsigned char>(cache.back()), SKEL_END_MARK);
    dir.Write("mesh/hero.mab", cache.substr(0, cache.size() - 1));
    auto second = Load("mesh\\hero.ams");
    EXPECT_TRUE(logged.empty());
    ExpectSameSkeleton(*second, *first);
}

TEST_F(SkelMeshTest, EveryShorterCacheFallsBackToTheText) {
    dir.Write("mesh/hero.ams", HeroText());
    auto first = Load("mesh\\hero.ams");
    const std::string cache = dir.Read("mesh/hero.mab");
    // Cuts of 0, 7, 14, ... bytes, stopping before the size - 1 cut that the previous test covers;
    // each must fail with exactly one log line and leave all outputs empty.
    for (std::size_t n = 0; n + 1 < cache.size(); n += 7) {
        SCOPED_TRACE(n);
        std::string name;
        YMeshData mesh;
        YSkelData skel;
        dir.Write("cut.mab", cache.substr(0, n));
        log.Clear();
        InFStream in("cut.mab");
        EXPECT_FALSE(ReadSkelMeshBinary(in, name, mesh, skel, "cut.mab"));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(mesh.IsEmpty() && skel.bones.empty() && skel.poses.empty());
    }
    // Loading through a damaged cache imports the text again and mends the cache.
    dir.Write("mesh/hero.mab", cache.substr(0, cache.size() / 2));
    // Two lines are logged: the failed cache read, then the text import.
    auto mended = Load("mesh\\hero.ams");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1], "Load skeleton mesh file mesh\\hero.ams");
    ExpectSameSkeleton(*mended, *first);
    // The rewritten cache matches the first one byte for byte, so writing the same model is
    // repeatable.
    EXPECT_EQ(dir.Read("mesh/hero.mab"), cache);
}

// Each case spoils one part of the text; the import must log its offending token, leave mesh and
// skeleton empty and write no cache.
TEST_F(SkelMeshTest, MalformedSkeletonsAreRefused) {
    struct Case {
        const char* what;
        std::string text;
        const char* line;
    };
    // In "frame steps beyond 32 bits" the step is 2147483647 - (-2147483648) = 4294967295, beyond
    // int range, so the second frame number is the token named.
    const Case cases[] = {
        {"parent after its child", HeroText("2\n0 1 0 0 1 0 0 0 1\n1 -1 2 0 0 0 0 0 1\n"), "Error token: 1"},
        {"parent is itself", HeroText("1\n0 0 0 0 1 0 0 0 1\n"), "Error token: 0"},
        {"bone count beyond the file", HeroText("900000\n0 -1 0 0 1 0 0 0 1\n"), "Error token: 900000"},
        {"attachment on a missing bone", HeroText(BONES, WEIGHTS, "1\n0 2 0 0 0 0 0 0 1\n"), "Error token: 2"},
        {"influence of a missing bone", HeroText(BONES, "0\n0\n1 5 1\n1 0 1\n1 0 1\n1 1 1\n"), "Error token: 5"},
        {"negative influence count", HeroText(BONES, "0\n-1\n"), "Error token: -1"},
        {"influence count beyond the file", HeroText(BONES, "0\n4000000\n"), "Error token: 4000000"},
        {"weight that is no number", HeroText(BONES, "0\n0\n1 0 heavy\n"), "Error token: heavy"},
        {"bone 0 for a skeleton without bones", HeroText("0\n", "0\n", "0\n"), "Error token: 0"},
        {"pose with too few rotations", HeroText(BONES, WEIGHTS, ATTACHMENTS, "1\np 0 0 0 0 0 0 0 1\n"),
         "Error token: 1"},
        {"frame steps beyond 32 bits",
         HeroText(BONES, WEIGHTS, ATTACHMENTS,
                  "2\np -2147483648 0 0 0 0 0 0 1 0 0 0 1\n"
                  "p 2147483647 0 0 0 0 0 0 1 0 0 0 1\n"),
         "Error token: 2147483647"},
        {"file ends in the weights", STRIP + "sceleton body 1 0 -1 0 0 0 0 0 0 1 points 0 weights w 0 0",
         "Error token: (end of file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("mesh/bad.ams", c.text);
        auto mesh = Load("mesh\\bad.ams");
        // The error line names the file: a log holds the loads of every model.
        EXPECT_EQ(logged, (Lines{"Load skeleton mesh file mesh\\bad.ams", std::string(c.line) + " in mesh\\bad.ams"}));
        EXPECT_TRUE(mesh->IsEmpty());
        EXPECT_TRUE(mesh->bones.empty() && mesh->poses.empty() && mesh->attachments.empty());
        // A refused import leaves no cache file behind.
        EXPECT_FALSE(dir.Exists("mesh/bad.mab"));
    }
}

// The writer stores whatever skeleton it is given, so these caches are well formed on disk and
// only the reader's checks refuse them.
TEST_F(SkelMeshTest, HostileCachesAreRefused) {
    dir.Write("mesh/hero.ams", HeroText());
    auto good = Load("mesh\\hero.ams");
    struct Case {
        const char* what;
        std::function<void(YSkelData&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"parent after its child", [](YSkelData& s) { s.bones[0].parent = 1; }, "bone 0 has parent 1"},
        {"influence on a missing position", [](YSkelData& s) { s.bones[1].influences[0].group = 6; },
         "position group 6 out of range"},
        {"pose missing a rotation", [](YSkelData& s) { s.poses[1].rotations.pop_back(); },
         "pose of 1 rotations for 2 bones"},
        {"pose list naming a missing pose",
         [](YSkelData& s) {
             s.poseLists = {{0, 1, 3}};
         },
         "pose 3 out of range"},
        {"attachment on a missing bone", [](YSkelData& s) { s.attachments[0].bone = -1; },
         "bone index -1 out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils a fresh copy of the good skeleton, so one case's change does not carry
        // into the next.
        YSkelData skel = *good;
        c.spoil(skel);
        {
            OutFStream out("bad.mab");
            // Geometry comes from the good mesh, the skeleton from the spoiled copy.
            WriteSkelMeshBinary(out, "bad", *good, skel);
            ASSERT_TRUE(out.Close());
        }
        log.Clear();
        std::string name;
        YMeshData mesh;
        YSkelData read;
        InFStream in("bad.mab");
        EXPECT_FALSE(ReadSkelMeshBinary(in, name, mesh, read, "bad.mab"));
        // The name passed to the reader is the one its error line names, followed by the reason.
        EXPECT_EQ(log.Lines(), Lines{std::string("Error reading mesh file bad.mab: ") + c.reason});
        EXPECT_TRUE(mesh.IsEmpty() && read.bones.empty());
    }
}

} // namespace
