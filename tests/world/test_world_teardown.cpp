// Tearing the world down (leaving a level, a test's end) while a frame has drawing queued: nothing
// queued is left pointing into the world that went, so the next drain draws none of it.
#include <gtest/gtest.h>

#include "render/draw_list.h"
#include "world/physics/wall_contacts.h"
#include "world/physics_fixture.h"
#include "world/play/world_setup.h"

namespace {

// Counts what it is asked to draw.
class Counter : public YDrawObj {
public:
    void Draw(void*) override { ++drawn; }
    int drawn = 0;
};

using WorldTearDown = PhysicsTest;

TEST_F(WorldTearDown, LeavesNoFlashNorQueuedDrawBehind) {
    ASSERT_TRUE(SetUpWorld(HeadlessWorldOutside()));
    const YVector wall(0.0f, 10.0f, 0.5f), normal(0.0f, -1.0f, 0.0f);
    OnWallContact(&wall, &normal);
    UpdateWallContacts(0.01f); // the flash is queued for the frame's blended drain
    Counter counter;
    int item = 0;
    QueueOpaqueDraw(&item, &wall, &counter);
    QueueBlendedDraw(&item, &wall, &counter);
    ASSERT_EQ(BlendedDrawQueue().Count(), 2);

    TearDownWorld();
    EXPECT_TRUE(WallContacts().empty());
    EXPECT_EQ(OpaqueDrawQueue().Count(), 0);
    EXPECT_EQ(BlendedDrawQueue().Count(), 0);
    DrawOpaqueQueue();
    DrawBlendedQueue();
    EXPECT_EQ(counter.drawn, 0);
}

} // namespace
