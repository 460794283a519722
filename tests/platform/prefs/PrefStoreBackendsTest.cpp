// The in-memory store and the SQLite store must be interchangeable: every
// test here runs against both.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "PrefTestFiles.h"
#include "platform/prefs/KeptPref.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefReadOverlay.h"
#include "state/SaveKeys.h"
#include "platform/prefs/SqlitePrefStore.h"

using namespace lc;
using lc::test::TempFolder;

namespace {

// One store under test. The name ends up in the test names and in failure output, and make builds
// a new store for each test.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<PrefStore>(const TempFolder&)> make;
};

const Backend kBackends[] = {
    {"Memory", [](const TempFolder&) { return std::make_unique<MemoryPrefStore>(); }},
    {"Sqlite", [](const TempFolder& dir) { return SqlitePrefStore::Open(dir.File("prefs.db")); }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Backend's namespace;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const Backend& b, std::ostream* out) { *out << b.name; }

class PrefStoreBackends : public ::testing::TestWithParam<Backend> {
protected:
    // Must stay declared before store: members are initialised in this order, so the folder exists
    // when make runs, and destroyed in reverse, so the store closes its file before the folder is
    // removed.
    TempFolder dir;
    std::unique_ptr<PrefStore> store = GetParam().make(dir);
};

using Entries = std::vector<std::pair<std::string, int>>;

}  // namespace

TEST_P(PrefStoreBackends, AFirstStartReadsZeroEverywhere) {
    EXPECT_TRUE(store->All().empty());
    for (std::string_view key : keys::All) EXPECT_EQ(store->GetInt(key), 0) << key;
    EXPECT_EQ(store->GetInt(""), 0);
}

TEST_P(PrefStoreBackends, AWriteReadsBackAtOnceOverWholeIntRange) {
    for (int value : {170, 0, -10, 1, INT_MAX, INT_MIN, -1, 500}) {
        store->SetInt(keys::Score, value);
        EXPECT_EQ(store->GetInt(keys::Score), value);
    }
    // Eight writes to one key leave a single entry holding the last value.
    EXPECT_EQ(store->All(), (Entries{{"Score", 500}}));
}

TEST_P(PrefStoreBackends, KeysAreCaseSensitive) {
    store->SetInt("Score", 1);
    store->SetInt("score", 2);
    store->SetInt("SCORE", 3);
    EXPECT_EQ(store->GetInt("Score"), 1);
    EXPECT_EQ(store->GetInt("score"), 2);
    EXPECT_EQ(store->GetInt("SCORE"), 3);
    // This spelling was never written, so anything but 0 would mean the lookup folds case.
    EXPECT_EQ(store->GetInt("ScorE"), 0);
}

TEST_P(PrefStoreBackends, AllListsEachKeyOnceInByteOrder) {
    // Each value is the key's length in bytes: "ключ" has four letters of two UTF-8 bytes each,
    // hence 8. Byte order puts capitals before small letters, and the Cyrillic key comes last only
    // if bytes compare as unsigned.
    for (const char* key : {"b", "Score", "a", "", "B", "Score", "key with spaces", "ключ", "a"})
        store->SetInt(key, static_cast<int>(std::string(key).size()));
    store->SetInt("Score", 42);
    EXPECT_EQ(store->All(),
              (Entries{{"", 0}, {"B", 1}, {"Score", 42}, {"a", 1}, {"b", 1}, {"key with spaces", 15}, {"ключ", 8}}));
}

TEST_P(PrefStoreBackends, TheSixteenKeysKeepTheirOwnValues) {
    // The values run -3, 4, 11 and so on, all different, so two keys sharing one slot would show
    // up in the second loop.
    for (std::size_t i = 0; i < keys::All.size(); ++i) store->SetInt(keys::All[i], static_cast<int>(i) * 7 - 3);
    for (std::size_t i = 0; i < keys::All.size(); ++i)
        EXPECT_EQ(store->GetInt(keys::All[i]), static_cast<int>(i) * 7 - 3) << keys::All[i];
    EXPECT_EQ(store->All().size(), keys::All.size());
}

// A long seeded mix of reads and writes compared against a plain map.
TEST_P(PrefStoreBackends, AgreesWithAPlainMapOverAThousandSteps) {
    std::map<std::string, int> expected;
    std::uint32_t seed = 12345;
    // A linear congruential generator that wraps modulo 2^32. The shift drops the low bits, which
    // repeat with short periods, and leaves 24 bits. The fixed seed makes a failing step number
    // repeatable.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int step = 0; step < 1000; ++step) {
        const std::string key(keys::All[next() % keys::All.size()]);
        if (next() % 3 == 0) {
            // Uses find because operator[] would add a zero entry for a key that was only read,
            // and the final comparison with All would then fail.
            auto it = expected.find(key);
            ASSERT_EQ(store->GetInt(key), it == expected.end() ? 0 : it->second) << "step " << step;
        } else {
            // Shifts the 24-bit number to the range -8388608 to 8388607, so negative values are
            // covered too.
            const int value = static_cast<int>(next()) - (1 << 23);
            store->SetInt(key, value);
            expected[key] = value;
        }
    }
    // std::map iterates its string keys in byte order, the order All must give, so the two lists
    // compare directly.
    EXPECT_EQ(store->All(), Entries(expected.begin(), expected.end()));
}

// The keys read most are kept aside for the next read: a key read from a
// buffer that held another key, a key written after a read found nothing, and
// keys that share a place among those kept all read their own values.
TEST_P(PrefStoreBackends, KeysReadAgainAndAgainReadTheirOwnValues) {
    std::string key = "ComputerPrice1";
    store->SetInt(key, 10);
    EXPECT_EQ(store->GetInt(key), 10);
    // Changes the key in place: address and length stay the same, so a kept read matched on those
    // alone would wrongly answer 10.
    key.back() = '2';
    EXPECT_EQ(store->GetInt(key), 0) << "the same storage, another key";
    store->SetInt(key, 20);
    EXPECT_EQ(store->GetInt(key), 20);
    key.back() = '1';
    EXPECT_EQ(store->GetInt(key), 10);
    EXPECT_EQ(store->GetInt(keys::Score), 0);
    EXPECT_EQ(store->GetInt(keys::Score), 0) << "read twice while missing";
    store->SetInt(keys::Score, 5);
    EXPECT_EQ(store->GetInt(keys::Score), 5) << "written after it was read missing";
    for (int i = 0; i < 200; ++i) store->SetInt("Key" + std::to_string(i), i);
    // The second round reads each key after all the others have been read, when keys sharing a
    // place may have pushed each other out.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 200; ++i) ASSERT_EQ(store->GetInt("Key" + std::to_string(i)), i) << "round " << round;
}

// Gives names such as PrefStoreBackends.KeysAreCaseSensitive/Sqlite. The suite is expanded when
// the test program starts, so tests defined below this line run against both stores as well.
INSTANTIATE_TEST_SUITE_P(, PrefStoreBackends, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.name); });

// A reader keeps the score between the store's changes: every write, of
// that key or another, and of the same value too, must show in the count.
TEST_P(PrefStoreBackends, AKeptReadFollowsEveryWrite) {
    KeptPref score(keys::Score);
    EXPECT_EQ(score.Get(*store), 0);
    // The second 170 changes no value but must still raise the count; "Score2" merely begins like
    // the key being watched.
    const std::pair<std::string_view, int> writes[] = {
        {keys::Score, 170}, {keys::Score, 170}, {keys::Tutorial, 1}, {keys::Score, -5}, {"Score2", 9}, {keys::Score, 0}};
    for (const auto& [key, value] : writes) {
        const std::uint64_t before = store->changes();
        store->SetInt(key, value);
        EXPECT_GT(store->changes(), before) << key;
        EXPECT_EQ(score.Get(*store), store->GetInt(keys::Score)) << key << " = " << value;
    }
}

// A corrected read changes what the key reads without a write below; the
// game's own write of that key ends the correction.
TEST(PrefReadOverlay, AKeptReadFollowsCorrectionsAndTheWritesThatEndThem) {
    auto below = std::make_unique<MemoryPrefStore>();
    below->SetInt(keys::Score, -40);
    // The overlay takes ownership, which leaves the local pointer null; from here the inner store
    // is reached through store.below().
    PrefReadOverlay store(std::move(below));
    KeptPref score(keys::Score);
    EXPECT_EQ(score.Get(store), -40);
    store.Correct(keys::Score, 0);
    EXPECT_EQ(score.Get(store), 0);
    store.Correct(keys::Score, 7);
    EXPECT_EQ(score.Get(store), 7);
    store.SetInt(keys::Score, 12);
    EXPECT_EQ(score.Get(store), 12);
    store.below().SetInt(keys::Score, 30);
    EXPECT_EQ(score.Get(store), 30) << "a write to the store below shows through";
    // Has no entries, so reading 30 here would mean the value kept for the first store was reused.
    MemoryPrefStore other;
    EXPECT_EQ(score.Get(other), 0) << "another store is read afresh";
}

TEST(PrefStore, TheDefaultBackendIsInMemory) {
    EXPECT_NE(dynamic_cast<MemoryPrefStore*>(PrefStore::CreateDefault().get()), nullptr);
}


TEST(MemoryPrefStore, ACopyReadsItsOwnValues) {
    MemoryPrefStore a;
    a.SetInt(keys::Score, 1);
    // Reads before copying, so that anything the store keeps aside for repeated reads is already
    // filled when the copy is made.
    EXPECT_EQ(a.GetInt(keys::Score), 1);
    MemoryPrefStore b = a;
    b.SetInt(keys::Score, 2);
    EXPECT_EQ(a.GetInt(keys::Score), 1);
    EXPECT_EQ(b.GetInt(keys::Score), 2);
    // Assignment is checked like construction: both hold 2 here, then b moves to 3 and a must stay
    // at 2.
    a = b;
    b.SetInt(keys::Score, 3);
    EXPECT_EQ(a.GetInt(keys::Score), 2);
    EXPECT_EQ(b.GetInt(keys::Score), 3);
}
