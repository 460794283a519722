// Bullet's own memory for colliders joining and leaving its world: once a
// collider has come and gone, the next ones reuse its blocks.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>

#include "platform/log/AddressPoison.h"
#include "platform/loop/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletBlocks.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"

using namespace lc;

namespace {

// As the game's main does, before this program's first Bullet object.
const bool gInstalled = (BulletBlocks::Install(), true);

}  // namespace

TEST(BulletBlocks, CollidersComingAndGoingReuseBulletsBlocks) {
    World w;
    Scene& scene = w.scene();
    GameObject& floor = scene.CreateObject("Floor");
    floor.AddComponent<BoxCollider>().size = Vec3(20, 1, 20);
    GameObject& tmpl = scene.CreateTemplate("Visitor");
    tmpl.AddComponent<CapsuleCollider>().SetTrigger(true);
    ASSERT_TRUE(gInstalled && BulletBlocks::installed());
    auto comeAndGo = [&](int times) {
        for (int i = 0; i < times; ++i) {
            GameObject& v = scene.Instantiate(tmpl, Vec3(0, 1, 0), kIdentity);
            w.RunFor(0.1);
            scene.Destroy(v);
            w.RunFor(0.1);
        }
    };
    comeAndGo(3);
    const std::size_t fresh = BulletBlocks::freshBlocks();
    comeAndGo(20);
    EXPECT_EQ(BulletBlocks::freshBlocks(), fresh);
    EXPECT_GT(BulletBlocks::spareBlocks(), 0u);
}

TEST(BulletBlocks, BlocksKeepTheAlignmentBulletAsksFor) {
    for (int alignment : {4, 16, 64}) {
        for (std::size_t size : {std::size_t{1}, std::size_t{48}, std::size_t{512}, std::size_t{4096}}) {
            SCOPED_TRACE(testing::Message() << size << " bytes aligned to " << alignment);
            void* a = btAlignedAlloc(size, alignment);
            void* b = btAlignedAlloc(size, alignment);
            ASSERT_TRUE(a && b);
            EXPECT_NE(a, b);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % static_cast<std::uintptr_t>(alignment), 0u);
            std::memset(a, 0xab, size);  // the whole block is the caller's
            std::memset(b, 0xcd, size);
            btAlignedFree(a);
            void* again = btAlignedAlloc(size, alignment);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(again) % static_cast<std::uintptr_t>(alignment), 0u);
            if (size <= 512 && alignment <= 16) {
                EXPECT_EQ(again, a) << "a small block given back is reused";
            }
            btAlignedFree(again);
            btAlignedFree(b);
        }
    }
}

// Bullet writing into a block after giving it back would corrupt whichever
// collider takes it next; the sanitizer build stops at the write.
TEST(BulletBlocksDeathTest, TouchingABlockGivenBackIsCaughtUnderAddressSanitizer) {
    if (!kAddressPoison) GTEST_SKIP() << "only the sanitizer build can see the write";
    auto* block = static_cast<char*>(btAlignedAlloc(96, 16));
    block[64] = 1;
    btAlignedFree(block);
    EXPECT_DEATH(static_cast<volatile char*>(block)[64] = 2, "use-after-poison");
    EXPECT_DEATH((void)static_cast<volatile char*>(block)[8], "use-after-poison");  // just past the list's link

    char* again = static_cast<char*>(btAlignedAlloc(96, 16));
    ASSERT_EQ(again, block);
    again[64] = 3;  // taken again, the whole block is Bullet's
    again[0] = 3;
    btAlignedFree(again);
}
