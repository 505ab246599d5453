// The table: reshaping its models for a size, the material list, the on-table test, spots,
// decals and wall flashes, and what its overlay pass draws (over the null device).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/init.h"
#include "core/log.h"
#include "platform/gpu/null/null_device.h"
#include "render/draw_list.h"
#include "render/mesh/mesh.h"
#include "render/render_d3d.h"
#include "render/shader.h"
#include "render/video_mode.h"
#include "support/temp_dir.h"
#include "world/physics/table_size.h"
#include "world/physics/wall_contacts.h"
#include "world/table/table.h"
#include "world/table/table_materials.h"

namespace {

// One triangle per subset, each corner its own position group, placed at (x, y) from `corners`
// and with first texture u = `u`.
void FillMesh(YMesh* mesh, int subsets, const std::vector<YVector>& corners, float u) {
    // Clears the old geometry first, so a later call (as in the fewer-subsets test) replaces the
    // mesh rather than adding to it.
    mesh->ClearGeometry();
    mesh->subsets.clear();
    for (int s = 0; s < subsets; ++s) {
        for (int c = 0; c < 3; ++c) {
            const int v = static_cast<int>(mesh->vertices.size());
            // With three corners, vertex k of the mesh sits at corners[k % 3], so each subset
            // holds all three corners.
            const YVector p = corners[static_cast<std::size_t>((s * 3 + c) % corners.size())];
            mesh->vertices.push_back(YVertex(p, YVector(0, 0, 1), YVector2(u, 0.5f)));
            mesh->indices.push_back(static_cast<uint16_t>(v));
            // Each vertex gets its own position group with one member, so any moved group moves
            // exactly one vertex.
            YPositionGroup g{};
            g.pos = p;
            g.vertexCount = 1;
            g.vertices[0] = v;
            mesh->positionGroups.push_back(g);
        }
        mesh->subsets.push_back(YMeshSubset{s * 3, 1, s, s * 3, 3});
    }
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Logging goes to a file in the temporary directory, so Log() can search what was written.
        LogReopen(dir_.File("log.txt"));
        // The corners have x of +12, -12 and +3, so an outward shift can be checked on both sides,
        // and the corner at +3 shows that any x >= 0 moves out in the +x direction.
        corners_ = {{12.0f, 11.0f, 0.0f}, {-12.0f, 11.0f, -1.0f}, {3.0f, -4.0f, 0.0f}};
        // Nine pyramid subsets and one border subset, each with u = 3, so any change to the
        // texture coordinates shows up. The table is built only after both meshes are filled.
        FillMesh(GetMesh("mesh\\pyramid.mes"), 9, corners_, 3.0f);
        FillMesh(GetMesh("mesh\\border.mes"), 1, corners_, 3.0f);
        table_ = std::make_unique<YTable>();
    }
    void TearDown() override {
        // The table is destroyed before the wall contacts are cleared, because destroying the
        // table also touches that global list (see AGoneTableLeavesNoFlashQueued).
        table_.reset();
        WallContacts().clear();
        LogReopen("");
    }
    std::string Log() const { return dir_.Read("log.txt"); }

    TempDir dir_;
    std::vector<YVector> corners_;
    std::unique_ptr<YTable> table_;
};

TEST_F(TableTest, WideTableMovesGroupsOutAndStretchesTextures) {
    // A width of 30 is 5 more per side than the half width of 10 that leaves the models unchanged
    // (see the 20 x 20 rebuild), so every group moves 5 units outward along x.
    table_->Build(30.0f, 20.0f, nullptr);
    EXPECT_FLOAT_EQ(g_TableSize.halfWidth, 15.0f);
    const std::vector<YVertex>& v = table_->pyramid->vertices;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Every subset has three vertices and there are three corners, so vertex i is always
        // corner i % 3.
        const YVector& p0 = corners_[i % 3];
        EXPECT_FLOAT_EQ(v[i].pos.x, p0.x + (p0.x >= 0 ? 5.0f : -5.0f)) << i;
        EXPECT_FLOAT_EQ(v[i].pos.y, p0.y) << i;
        EXPECT_FLOAT_EQ(v[i].pos.z, p0.z) << i;
    }
    // k = 5: subset 4 rounds 3 x 1.25 = 3.75 to 4; subset 6 stretches by 1 + 5 / 18; subset 7 maps
    // the moved corner at 0.11 per unit.
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(v[12 + c].uv1.u, 4.0f);
        EXPECT_FLOAT_EQ(v[18 + c].uv1.u, 3.0f * (1.0f + 5.0f / 18.0f));
        EXPECT_FLOAT_EQ(v[21 + c].uv1.u, v[21 + c].pos.x * 0.11f);
        EXPECT_FLOAT_EQ(v[21 + c].uv1.v, v[21 + c].pos.y * 0.11f);
        EXPECT_FLOAT_EQ(v[c].uv1.u, 3.0f) << "other subsets keep theirs";
        // The border's u is rounded up from 3 to 4, like subset 4 of the pyramid.
        EXPECT_FLOAT_EQ(table_->border->vertices[c].uv1.u, 4.0f);
    }
    // Building back at 20 x 20 restores the modelled shape.
    table_->Build(20.0f, 20.0f, nullptr);
    // Rebuilding starts from the modelled positions, not from the last build, so the shifts never
    // add up.
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_FLOAT_EQ(v[i].pos.x, corners_[i % 3].x);
    EXPECT_FLOAT_EQ(v[12].uv1.u, 3.0f);
}

TEST_F(TableTest, ModelsWithFewerSubsetsAreReshapedWhereTheyCan) {
    // Refilled with two pyramid subsets and no border subsets before a new table is built; a width
    // of 40 shifts by 10, and the missing subsets are skipped without error.
    FillMesh(GetMesh("mesh\\pyramid.mes"), 2, corners_, 3.0f);
    FillMesh(GetMesh("mesh\\border.mes"), 0, corners_, 3.0f);
    YTable small;
    small.Build(40.0f, 30.0f, nullptr);
    EXPECT_FLOAT_EQ(small.pyramid->vertices[0].pos.x, 12.0f + 10.0f);
}

TEST_F(TableTest, MaterialsFromTheFileAndUnknownNames) {
    const std::string file = dir_.File("env.yml");
    // The unnamed pyramid entry takes the defaults, and each stone entry adds a block of ten
    // shaders, with shaderN filling slot N−1 of its block. So shader1 lands at index 0 and the
    // second block's shader10 at index 19. The environment entry adds no table material, and the
    // unknown tag is logged.
    dir_.Write("env.yml",
               "<pyramid/>\n<pyramid name=\"stone\" shader1=\"t_a\"/>\n<environment name=\"x\" "
               "shader=\"y\"/>\n<bogus a=\"1\"/>\n<pyramid name=\"stone\" shader10=\"t_b\"/>\n");
    TableMaterials().clear();
    LoadTableMaterials(file.c_str());
    ASSERT_EQ(TableMaterials().size(), 2u);
    const YTableMaterial* unnamed = FindTableMaterial("");
    ASSERT_NE(unnamed, nullptr);
    const char* defaults[] = {"pyr1", "pyr2", "pyr2", "pyr4", "pyr5", "pyr6", "pyr7", "pyr2", "pyr9", "border"};
    ASSERT_EQ(unnamed->shaders.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(unnamed->shaders[i], FindShader(defaults[i]));
    const YTableMaterial* stone = FindTableMaterial("stone");
    ASSERT_NE(stone, nullptr);
    ASSERT_EQ(stone->shaders.size(), 20u) << "a repeated name appends";
    EXPECT_EQ(stone->shaders[0], FindShader("t_a"));
    EXPECT_EQ(stone->shaders[19], FindShader("t_b"));
    // The search string must match the logged text exactly as it is written.
    EXPECT_NE(Log().find("Table Marterial Loader error, "), std::string::npos) << "the unknown tag is logged";

    const std::vector<YShaderBase*> before = table_->pyramid->shaders;
    // An unknown material name leaves the shaders that are already in place.
    table_->Build(20.0f, 20.0f, "no such material");
    EXPECT_EQ(table_->pyramid->shaders, before);
    table_->Build(20.0f, 20.0f, "stone");
    EXPECT_EQ(table_->pyramid->shaders.size(), 20u);
    // With stone, the border gets a single shader, the last of stone's twenty.
    ASSERT_EQ(table_->border->shaders.size(), 1u);
    EXPECT_EQ(table_->border->shaders[0], FindShader("t_b"));
    TableMaterials().clear();
}

// Runs on a table that was never built. A point must have |x| and |y| below 10 and z of at least
// 0; the edge values 10 and -10 are outside, and there is no upper limit on height.
TEST_F(TableTest, InsideIsStrictAtTheEdges) {
    const struct {
        YVector p;
        bool inside;
    } cases[] = {{{0, 0, 0}, true},       {{9.99f, 0, 0}, true}, {{10, 0, 0}, false},     {{0, -10, 0}, false},
                 {{0, 0, -0.01f}, false}, {{0, 0, 50}, true},    {{-9.9f, 9.9f, 1}, true}};
    for (const auto& c : cases) EXPECT_EQ(table_->IsInside(&c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
}

// A spot is rejected at a height equal to its size, below the floor, or off the table at x 13.5.
// Halfway up, at z 1 with size 2, it grows from 2 to 3 and its colour drops from 0.5 to 0.25.
TEST_F(TableTest, SpotAndDecalAcceptance) {
    const float colour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    YShader* s = FindShader("lmap");
    const YVector atLimit(0, 0, 2.0f), onFloor(1, 2, 0.0f), halfway(0, 0, 1.0f), below(0, 0, -0.1f),
        farOut(13.5f, 0, 0.5f);
    table_->AddSpot(&atLimit, s, colour, 2.0f);
    table_->AddSpot(&below, s, colour, 2.0f);
    table_->AddSpot(&farOut, s, colour, 2.0f);
    EXPECT_TRUE(table_->spots.empty());
    table_->AddSpot(&onFloor, s, colour, 2.0f);
    table_->AddSpot(&halfway, s, colour, 2.0f);
    ASSERT_EQ(table_->spots.size(), 2u);
    EXPECT_FLOAT_EQ(table_->spots[0].halfSize, 2.0f);
    EXPECT_FLOAT_EQ(table_->spots[0].colour[0], 1.0f);
    EXPECT_FLOAT_EQ(table_->spots[1].halfSize, 3.0f) << "higher: larger";
    EXPECT_FLOAT_EQ(table_->spots[1].colour[1], 0.25f) << "and fainter";

    const YVector decalHigh(0, 0, 1.0f), decalLow(0, 0, 0.5f);
    table_->AddDecal(1.0f, 1.0f, 1.0f, &decalHigh, s, colour, colour);
    EXPECT_TRUE(table_->decals.empty()) << "a decal at z = size is not added";
    // A decal at z 0.5 is accepted when the third argument is 3. After UpdateDecals(0.5) it shows
    // as a spot of half size 2.5; after a further 0.6, 1.1 in all, it is gone.
    table_->AddDecal(1.0f, 1.0f, 3.0f, &decalLow, s, colour, colour);
    ASSERT_EQ(table_->decals.size(), 1u);
    table_->spots.clear();
    table_->UpdateDecals(0.5f);
    ASSERT_EQ(table_->spots.size(), 1u) << "a live decal shows as a spot";
    EXPECT_FLOAT_EQ(table_->spots[0].halfSize, 2.0f + 0.5f);
    table_->UpdateDecals(0.6f);
    EXPECT_TRUE(table_->decals.empty());
    table_->Build(20.0f, 20.0f, nullptr);
    EXPECT_TRUE(table_->decals.empty());
}

TEST_F(TableTest, CornerSpotIsCutNotSqueezed) {
    YLightSpot spot{9.0f, -9.5f, 2.0f, {1, 1, 1, 1}, nullptr};
    YTexVertex q[4];
    // A spot at (9, -9.5) with half size 2 reaches past the 10 × 10 edges. It is cut at the edge
    // and its first texture set is cut in proportion, instead of being shrunk to fit.
    ASSERT_TRUE(SpotQuad(spot, 10.0f, 10.0f, q));
    // x runs 7..11, cut at 10: u 0..0.75; y runs -11.5..-7.5, cut at -10: v 0.375..1.
    EXPECT_FLOAT_EQ(q[0].pos.x, 7.0f);
    EXPECT_FLOAT_EQ(q[1].pos.x, 10.0f);
    EXPECT_FLOAT_EQ(q[0].pos.y, -10.0f);
    EXPECT_FLOAT_EQ(q[2].pos.y, -7.5f);
    EXPECT_FLOAT_EQ(q[1].uv.u, 0.75f);
    EXPECT_FLOAT_EQ(q[0].uv.v, 0.375f);
    EXPECT_FLOAT_EQ(q[2].uv.v, 1.0f);
    // Spots lie 0.01 above the floor.
    EXPECT_FLOAT_EQ(q[0].pos.z, 0.01f);
    EXPECT_FLOAT_EQ(q[0].uv2.u, 1.0f) << "the second set is not cut";
    YLightSpot outside{30.0f, 0.0f, 2.0f, {1, 1, 1, 1}, nullptr};
    // A spot lying entirely off the table produces no quad.
    EXPECT_FALSE(SpotQuad(outside, 10.0f, 10.0f, q));
}

TEST_F(TableTest, WallContactsBelowTheFloorMakeNoFlash) {
    const YVector n(0, -1, 0), side(1, -0.05f, 0);
    const YVector below(0, 10, -0.1f), above(0, 10, 0.5f), onSide(-10, 3, 0.5f);
    // A contact below the floor is dropped. The side normal (1, -0.05, 0) is marked as a side
    // wall, while (0, -1, 0) is not.
    OnWallContact(&below, &n);
    EXPECT_TRUE(WallContacts().empty());
    OnWallContact(&above, &n);
    OnWallContact(&onSide, &side);
    ASSERT_EQ(WallContacts().size(), 2u);
    EXPECT_FALSE(WallContacts()[0].sideWall);
    EXPECT_TRUE(WallContacts()[1].sideWall);
    // 0.2 then 0.1 makes 0.3 seconds, which is past the 0.25 lifetime, so both flashes go in the
    // second update.
    table_->UpdateDecals(0.2f);
    EXPECT_EQ(WallContacts().size(), 2u);
    table_->UpdateDecals(0.1f);
    EXPECT_TRUE(WallContacts().empty()) << "gone after 0.25 s";

    // The flash square stays on the wall and above the floor.
    YTexVertex q[4];
    // For a contact at z 0.2 with size 1 the square would run from -0.8 to 1.2. It is cut at the
    // floor, so v starts at 1 − 0.8 / 2 = 0.6. x runs 8.5..10.5, cut at 10, giving u 0.75, and the
    // square is set 0.05 in front of the wall at y 10.
    const YVector low(9.5f, 10.0f, 0.2f);
    ASSERT_TRUE(WallContactQuad(&low, false, 1.0f, q));
    EXPECT_FLOAT_EQ(q[0].pos.z, 0.0f);
    EXPECT_FLOAT_EQ(q[0].uv.v, 1.0f - 0.8f / 2.0f);
    EXPECT_FLOAT_EQ(q[1].pos.x, 10.0f);
    EXPECT_FLOAT_EQ(q[1].uv.u, 0.75f);
    EXPECT_FLOAT_EQ(q[0].pos.y, 9.95f);
}

TEST_F(TableTest, AGoneTableLeavesNoFlashQueued) {
    // A flash queued by the table's last update, beside something else queued the same frame.
    struct : YDrawObj {
        // Counts how often the blended queue asks this drawer to draw.
        void Draw(void*) override { ++drawn; }
        int drawn = 0;
    } other;
    int item = 0;
    const YVector n(0, -1, 0), wall(0, 10, 0.5f);
    OnWallContact(&wall, &n);
    // The table's update queues its flash into the shared blended queue, beside the item added
    // next, so the queue holds two entries.
    table_->UpdateDecals(0.01f);
    QueueBlendedDraw(&item, &wall, &other);
    ASSERT_EQ(BlendedDrawQueue().Count(), 2);

    // Destroying the table removes its queued flash and its wall contacts, and leaves the other
    // drawer's entry to be drawn once.
    table_.reset();
    EXPECT_TRUE(WallContacts().empty());
    EXPECT_EQ(BlendedDrawQueue().Count(), 1) << "only the other drawer's entry is left";
    DrawBlendedQueue();
    EXPECT_EQ(other.drawn, 1);
}

TEST_F(TableTest, OverlaysDrawTheIceOnceAndEmptyTheSpots) {
    gpu::NullAdapterScript script;
    // A single 1024 × 768 mode is scripted for the null adapter, so the mode list and device
    // creation have something to work with.
    script.modes = {gpu::DisplayMode{1024, 768, 75, gpu::D3DFMT_X8R8G8B8}};
    script.displayMode = gpu::DisplayMode{1024, 768, 60, gpu::D3DFMT_X8R8G8B8};
    auto d3d = std::make_shared<gpu::NullDirect3D>(script);
    {
        // The factory ignores its argument and always returns the same shared null Direct3D, so
        // the device it creates can be read back afterwards.
        Render_D3D render([d3d](uint32_t) -> gpu::Direct3DPtr { return d3d; });
        std::vector<YVideoMode> modes;
        render.GetVideoModes(&modes);
        g_VideoModes.Assign(modes);
        ASSERT_TRUE(render.CreateDevice(nullptr, false, 0));
        gpu::NullDevice& dev = *d3d->LastDevice();
        // Counts the recorded calls whose text starts with DrawPrimitiveUP; rfind from position 0
        // matches only at the start.
        auto draws = [&] {
            int n = 0;
            for (const gpu::NullCall& c : dev.Calls())
                if (c.text.rfind("DrawPrimitiveUP", 0) == 0) ++n;
            return n;
        };
        // Frost of 0.5 plus one spot should add an ice quad and a spot quad to the depth floor.
        // The pass then resets frost to 0 and empties the spots, so the next pass draws the floor
        // alone.
        table_->frostLevel = 0.5f;
        const float colour[4] = {1, 1, 1, 1};
        const YVector p(0, 0, 0);
        table_->AddSpot(&p, FindShader("lmap"), colour, 1.0f);
        const int before = draws();
        table_->Draw(TABLE_DRAW_OVERLAYS);
        // Without the full-pass flag the floor goes in depth only: one quad, then the overlays.
        EXPECT_EQ(draws() - before, 3) << "depth floor, ice cover and one spot";
        EXPECT_FLOAT_EQ(table_->frostLevel, 0.0f);
        EXPECT_TRUE(table_->spots.empty());
        const int after = draws();
        table_->Draw(TABLE_DRAW_OVERLAYS);
        EXPECT_EQ(draws() - after, 1) << "no frost, no spots: the depth floor alone";
        // The device is released inside the inner scope, before render is destroyed.
        render.ReleaseDevice();
    }
}

} // namespace
