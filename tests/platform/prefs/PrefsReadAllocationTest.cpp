// The game reads its saved progress many times a frame: a read looks the
// key up as it stands and builds no string on the heap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PrefTestFiles.h"
#include "platform/loop/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "state/SaveKeys.h"
#include "support/CountingAllocator.h"

using namespace lc;

namespace {

// Longer than any string kept inside its own object, so a copy of the key
// would show as an allocation.
static_assert(keys::TutorialComputerBuyPrice.size() > 15);

long AllocationsOfReads(int reads) {
    const long before = test::gAllocations.load();
    int sum = 0;
    for (int i = 0; i < reads; ++i) sum += Prefs::GetInt(i % 2 ? keys::TutorialComputerBuyPrice : keys::Score);
    EXPECT_NE(sum, 0);
    return test::gAllocations.load() - before;
}

}  // namespace

TEST(PrefsRead, BuildsNoStringInTheMemoryStore) {
    World world;
    Prefs::SetInt(keys::TutorialComputerBuyPrice, 500);
    Prefs::SetInt(keys::Score, 3);
    EXPECT_EQ(AllocationsOfReads(100), 0);
}

TEST(PrefsRead, BuildsNoStringInTheSaveFile) {
    test::TempFolder dir;
    World world;
    world.services().Set<PrefStore>(SqlitePrefStore::Open(dir.File("prefs.db")));
    Prefs::SetInt(keys::TutorialComputerBuyPrice, 500);
    Prefs::SetInt(keys::Score, 3);
    EXPECT_EQ(AllocationsOfReads(100), 0);
}
