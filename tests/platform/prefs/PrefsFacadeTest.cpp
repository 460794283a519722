/*
 * Checks that the static Prefs calls act on the store held by the current World, writing on one
 * side and reading on the other. Constructing a World makes it current and destroying it restores
 * the one before, so scopes decide which store a call reaches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "PrefTestFiles.h"
#include "platform/loop/World.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "state/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefStore.h"

using namespace lc;

TEST(Prefs, ReachesTheCurrentWorldsStore) {
    World world;
    Prefs::SetInt(keys::Score, 170);
    PrefStore& store = world.services().Get<PrefStore>();
    EXPECT_NE(dynamic_cast<MemoryPrefStore*>(&store), nullptr) << "a World starts with the in-memory store";
    EXPECT_EQ(store.GetInt(keys::Score), 170);
    store.SetInt(keys::LandCount, 2);
    EXPECT_EQ(Prefs::GetInt(keys::LandCount), 2);
}

TEST(Prefs, EachWorldHasItsOwnProgress) {
    World first;
    Prefs::SetInt(keys::Score, 500);
    {
        World second;
        EXPECT_EQ(Prefs::GetInt(keys::Score), 0);
        Prefs::SetInt(keys::Score, 7);
    }
    EXPECT_EQ(Prefs::GetInt(keys::Score), 500);
}

TEST(Prefs, WritesReachTheSaveFileOfTheWorld) {
    lc::test::TempFolder dir;
    const std::string path = dir.File("prefs.db");
    {
        World world;
        // Must come before the write, which would otherwise go to the in-memory store.
        world.services().Set<PrefStore>(SqlitePrefStore::Open(path));
        Prefs::SetInt(keys::TutorialComputerBuyPrice, 500);
    }
    // Opens only after the World's scope has ended, since the file admits one store at a time.
    EXPECT_EQ(SqlitePrefStore::Open(path)->GetInt(keys::TutorialComputerBuyPrice), 500);
}

TEST(Prefs, WithoutAWorldIsAClearError) {
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_THROW(Prefs::GetInt(keys::Score), std::logic_error);
    EXPECT_THROW(Prefs::SetInt(keys::Score, 1), std::logic_error);
}
