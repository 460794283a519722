// The SQLite store as a file on disk: what survives a restart, what the file
// looks like to other tools, and writes the disk refuses for a while.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "PrefTestFiles.h"
#include "state/SaveKeys.h"
#include "platform/prefs/SqlitePrefStore.h"

using namespace lc;
using namespace lc::test;
namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// Writes through the store in a child process that is then killed, leaving
// a write-ahead log with content beside the file, as a crashed game does.
void WriteAndDie(const std::string& path, const Entries& entries) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        try {
            auto store = SqlitePrefStore::Open(path);
            for (const auto& [key, value] : entries) store->SetInt(key, value);
            raise(SIGKILL);
        } catch (...) {
        }
        _exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed before its kill";
}

// Checks gathered in a child process, reported back as one text.
class ChildChecks {
public:
    void Expect(bool ok, const std::string& what) {
        if (!ok) failures_ += what + "; ";
    }
    std::string failures() const { return failures_; }

private:
    std::string failures_;
};

void LimitFileSize(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

TEST(SqlitePrefStoreFile, ProgressSurvivesReopening) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = SqlitePrefStore::Open(path);
        for (std::string_view key : keys::All) store->SetInt(key, 1);
        store->SetInt(keys::Score, 1234);
        store->SetInt(keys::Score, -20);
        store->SetInt(keys::ComputerBuyPrice, 70);
    }
    Entries afterFirstRun;
    {
        auto store = SqlitePrefStore::Open(path);
        EXPECT_EQ(store->GetInt(keys::Score), -20);
        EXPECT_EQ(store->GetInt(keys::ComputerBuyPrice), 70);
        EXPECT_EQ(store->GetInt(keys::HelperSpeed), 1);
        EXPECT_EQ(store->All().size(), 16u);
        store->SetInt(keys::LandCount, 2);
        afterFirstRun = store->All();
    }
    EXPECT_EQ(SqlitePrefStore::Open(path)->All(), afterFirstRun);
}

TEST(SqlitePrefStoreFile, CreatesMissingFoldersAndTakesAnEmptyFile) {
    TempFolder dir;
    const std::string nested = dir.File("data/lancafe/deeper/prefs.db");
    SqlitePrefStore::Open(nested)->SetInt(keys::Tutorial, 1);
    EXPECT_EQ(SqlitePrefStore::Open(nested)->GetInt(keys::Tutorial), 1);

    const std::string empty = dir.File("empty.db");
    WriteBytes(empty, "");
    SqlitePrefStore::Open(empty)->SetInt(keys::Score, 25);
    EXPECT_EQ(SqlitePrefStore::Open(empty)->GetInt(keys::Score), 25);
}

// Other tools (the sqlite3 shell, a support engineer) read the file once
// the game has closed it.
TEST(SqlitePrefStoreFile, TheClosedFileIsAPlainWalDatabase) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = SqlitePrefStore::Open(path);
        store->SetInt(keys::LandBuyPrice, 30);
        store->SetInt(keys::Score, 12);
    }
    EXPECT_FALSE(fs::exists(path + "-wal")) << "a clean close merges the log";
    EXPECT_EQ(SqlText(path, "PRAGMA journal_mode", true), "wal");
    EXPECT_EQ(SqlText(path, "SELECT sql FROM sqlite_schema WHERE name = 'prefs'", true),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID");
    EXPECT_EQ(SqlText(path, "SELECT group_concat(key || '=' || value) FROM prefs", true), "LandBuyPrice=30,Score=12");
}

// Two copies of the game on one save would overwrite each other's progress.
TEST(SqlitePrefStoreFile, ASecondOpenerIsRefusedWhileTheGameRuns) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    auto store = SqlitePrefStore::Open(path);
    for (const bool afterAWrite : {false, true}) {
        if (afterAWrite) store->SetInt(keys::Score, 40);
        try {
            SqlitePrefStore::Open(path);
            ADD_FAILURE() << "a second store opened the same file";
        } catch (const PrefStoreError& e) {
            EXPECT_NE(std::string(e.what()).find(path + ": cannot "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("in use by another program"), std::string::npos) << e.what();
        }
    }
    store->SetInt(keys::Score, 50);
    EXPECT_EQ(store->unsavedCount(), 0u);
    store.reset();
    EXPECT_EQ(SqlitePrefStore::Open(path)->GetInt(keys::Score), 50);
}

TEST(SqlitePrefStoreFile, AdoptsAStoreMadeByOtherToolsAndSwitchesItToWal) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    Sql(path,
        "CREATE TABLE prefs(key text primary key not null, value integer not null);"
        "INSERT INTO prefs VALUES('Score', 900), ('HelperCount', 2);");
    ASSERT_EQ(SqlText(path, "PRAGMA journal_mode"), "delete");
    {
        auto store = SqlitePrefStore::Open(path);
        EXPECT_EQ(store->All(), (Entries{{"HelperCount", 2}, {"Score", 900}}));
        store->SetInt(keys::Score, 880);
    }
    EXPECT_EQ(SqlText(path, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(SqlitePrefStore::Open(path)->GetInt(keys::Score), 880);
}

TEST(SqlitePrefStoreFile, OpensTheLogOfAKilledGame) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    WriteAndDie(path, {{"Score", 640}, {"ComputerCount", 3}});
    ASSERT_TRUE(fs::file_size(path + "-wal") > 0) << "the kill should leave the log unmerged";
    EXPECT_EQ(SqlitePrefStore::Open(path)->All(), (Entries{{"ComputerCount", 3}, {"Score", 640}}));
    EXPECT_FALSE(fs::exists(path + "-shm")) << "the check's index of the log is not left behind";
}

// A player who clears the save by emptying or deleting prefs.db (but not
// its -wal) starts a new game, not the old one replayed from the stale log.
TEST(SqlitePrefStoreFile, AClearedSaveDoesNotComeBackFromItsOldLog) {
    for (const bool deleteFile : {false, true}) {
        TempFolder dir;
        const std::string path = dir.File("prefs.db");
        WriteAndDie(path, {{"Score", 999}, {"Tutorial", 1}});
        ASSERT_TRUE(fs::file_size(path + "-wal") > 0);
        if (deleteFile)
            fs::remove(path);
        else
            WriteBytes(path, "");
        EXPECT_TRUE(SqlitePrefStore::Open(path)->All().empty()) << (deleteFile ? "deleted" : "emptied");
    }
}

// A kill while the new file was being made leaves only the unfinished copy.
TEST(SqlitePrefStoreFile, TheLeftoverOfAnUnfinishedCreationIsReplaced) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    WriteBytes(path + "-new", "half a database");
    SqlitePrefStore::Open(path)->SetInt(keys::Score, 5);
    EXPECT_FALSE(fs::exists(path + "-new"));
    EXPECT_EQ(SqlitePrefStore::Open(path)->GetInt(keys::Score), 5);
}

// A full disk: the file may not grow. The running game keeps what it wrote
// and saves all of it once the disk takes writes again.
TEST(SqlitePrefStoreFile, WritesRefusedByAFullDiskAreKeptAndSavedWithTheNext) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    const std::string failures = RunInChild([&path] {
        signal(SIGXFSZ, SIG_IGN);
        ChildChecks check;
        auto store = SqlitePrefStore::Open(path);
        store->SetInt(keys::Score, 100);
        LimitFileSize(fs::file_size(path + "-wal"));
        store->SetInt(keys::Score, 90);
        store->SetInt(keys::ComputerBuyPrice, 10);
        check.Expect(store->unsavedCount() == 2, "two writes wait for the disk");
        check.Expect(!store->lastWriteError().empty(), "the failure is told");
        check.Expect(store->GetInt(keys::Score) == 90, "the game reads what it wrote");
        check.Expect(store->All() == Entries{{"ComputerBuyPrice", 10}, {"Score", 90}}, "All shows pending writes");

        LimitFileSize(RLIM_INFINITY);
        store->SetInt(keys::LandCount, 1);
        check.Expect(store->unsavedCount() == 0, "all saved with the next write");
        check.Expect(store->lastWriteError().empty(), "the failure is over");
        return check.failures();
    });
    EXPECT_EQ(failures, "");
    EXPECT_EQ(SqlitePrefStore::Open(path)->All(), (Entries{{"ComputerBuyPrice", 10}, {"LandCount", 1}, {"Score", 90}}));
}

TEST(SqlitePrefStoreFile, WritesRefusedByAFullDiskAreSavedAtClose) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    const std::string failures = RunInChild([&path] {
        signal(SIGXFSZ, SIG_IGN);
        ChildChecks check;
        auto store = SqlitePrefStore::Open(path);
        store->SetInt(keys::Score, 100);
        LimitFileSize(fs::file_size(path + "-wal"));
        store->SetInt(keys::AutoCashier, 1);
        check.Expect(store->unsavedCount() == 1, "the write waits for the disk");
        LimitFileSize(RLIM_INFINITY);
        store.reset();
        return check.failures();
    });
    EXPECT_EQ(failures, "");
    EXPECT_EQ(SqlitePrefStore::Open(path)->GetInt(keys::AutoCashier), 1);
}
