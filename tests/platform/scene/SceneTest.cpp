#include <gtest/gtest.h>

#include "platform/loop/World.h"

using namespace lc;

TEST(Scene, FindByPath) {
    World w;
    GameObject& cafe = w.scene().CreateObject("Cafe");
    GameObject& desk = w.scene().CreateObject("Desk", &cafe);
    w.scene().CreateObject("Slot", &desk);
    GameObject& second = w.scene().CreateObject("Slot", &desk);
    EXPECT_EQ(w.scene().Find("Cafe/Desk/Slot#1"), &second);
    EXPECT_EQ(second.Path(), "Cafe/Desk/Slot#1");
    EXPECT_EQ(w.scene().Find("Cafe/Nope"), nullptr);
}

// Removing objects frees their slots for new ones, and old references to
// them read as empty. (Under AddressSanitizer this once caught the slot
// index being read from an object already freed.)
TEST(Scene, DestroyedObjectsFreeTheirSlots) {
    World w;
    GameObject& parent = w.scene().CreateObject("Parent");
    GameObject& child = w.scene().CreateObject("Child", &parent);
    GameObject& keep = w.scene().CreateObject("Keep");
    const Ref<GameObject> toParent(&parent), toChild(&child), toKeep(&keep);
    w.scene().Destroy(parent);
    w.RunFrames(1);
    EXPECT_FALSE(toParent);
    EXPECT_FALSE(toChild);
    EXPECT_EQ(toKeep.get(), &keep);
    EXPECT_EQ(w.scene().objectCount(), 1u);

    GameObject& a = w.scene().CreateObject("A");
    GameObject& b = w.scene().CreateObject("B");
    EXPECT_LT(a.handle().index, 3u);
    EXPECT_LT(b.handle().index, 3u);
    EXPECT_NE(a.handle().index, keep.handle().index);
    EXPECT_NE(b.handle().index, keep.handle().index);
    EXPECT_FALSE(toParent);
    EXPECT_FALSE(toChild);
}
