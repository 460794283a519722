#include <gtest/gtest.h>

#include <vector>

#include "platform/loop/World.h"

using namespace lc;

// Removing objects frees their slots for new ones; the handles of the
// removed ones stay dead. (Run under AddressSanitizer, this also catches the
// removal reading an object it has just freed.)
TEST(SceneDestroy, RemovedTreeFreesItsSlotsForNewObjects) {
    World w;
    GameObject& pile = w.scene().CreateObject("Pile");
    std::vector<ObjectHandle> old{pile.handle()};
    for (int i = 0; i < 4; ++i) old.push_back(w.scene().CreateObject("Place", &pile).handle());
    w.scene().Destroy(pile);
    w.RunFrames(1);
    EXPECT_EQ(w.scene().objectCount(), 0u);
    std::vector<ObjectHandle> fresh;
    for (int i = 0; i < 5; ++i) fresh.push_back(w.scene().CreateObject("Coin").handle());
    for (const ObjectHandle& h : old) EXPECT_FALSE(w.scene().IsAlive(h));
    for (const ObjectHandle& h : fresh) {
        EXPECT_TRUE(w.scene().IsAlive(h));
        EXPECT_LT(h.index, 5u) << "a freed slot was not reused";
    }
}
