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
