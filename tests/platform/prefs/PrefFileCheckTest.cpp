// Files that are not a preference store are refused with one line naming
// the file, and are left exactly as they were: no write, no switch to WAL,
// no -wal or -shm file beside them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "PrefTestFiles.h"
#include "platform/prefs/SqlitePrefStore.h"

using namespace lc;
using namespace lc::test;
namespace fs = std::filesystem;

namespace {

// One way to make a file the store must refuse. make gets a path inside a fresh folder where
// nothing exists yet.
struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* problem;  // a part of the expected message
};

// Fills up with zero bytes. For the 15 characters of "SQLite format 3" the first of them completes
// the 16-byte signature, and a size of 100 gives a bare database header with no page behind it.
std::string Padded(std::string bytes, std::size_t size) {
    bytes.resize(size, '\0');
    return bytes;
}

// Overwrites the middle of the file: the pages of the prefs table.
void Damage(const std::string& path) {
    // Only the middle third changes: of 9000 bytes, those from 3000 to 5999. The header at the
    // front stays intact, so the file still looks like a database and the damage has to be found
    // further in.
    std::string bytes = ReadBytes(path);
    for (std::size_t i = bytes.size() / 3; i < bytes.size() * 2 / 3; ++i) bytes[i] = '\xA5';
    WriteBytes(path, bytes);
}

void PatchByte(const std::string& path, std::size_t offset, unsigned char value) {
    std::string bytes = ReadBytes(path);
    // at() throws if the file is too short, so a patch cannot land outside it.
    bytes.at(offset) = static_cast<char>(value);
    WriteBytes(path, bytes);
}

// The cases go from files that are no database, through foreign and wrongly shaped tables, to bad
// values, damage and unknown formats. Each expects its own wording, so a file refused for another
// reason fails the test.
const BadFile kBadFiles[] = {
    {"GarbageBytes",
     [](const std::string& p) { WriteBytes(p, Padded("these are not the saves you are looking for\n\x01\xff", 3000)); },
     "not a SQLite database"},
    {"AFewBytes", [](const std::string& p) { WriteBytes(p, "SQL"); }, "not a SQLite database"},
    {"ASqliteHeaderAndNothingElse", [](const std::string& p) { WriteBytes(p, Padded("SQLite format 3", 100)); },
     "database"},
    {"AnotherProgramsDatabase",
     [](const std::string& p) {
         Sql(p, "CREATE TABLE players(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO players VALUES(1, 'Ana');");
     },
     "another program (table players)"},
    {"AnotherProgramsDatabaseInWalMode",
     [](const std::string& p) { Sql(p, "PRAGMA journal_mode=WAL; CREATE TABLE scores(points INTEGER);"); },
     "another program (table scores)"},
    {"ADatabaseWithNoTables", [](const std::string& p) { Sql(p, "PRAGMA user_version = 7;"); },
     "without a prefs table"},
    {"PrefsAsAView",
     [](const std::string& p) {
         // The view has the right name and column names, so the check must also look at what kind
         // of object prefs is.
         Sql(p, "CREATE TABLE t(k, v); CREATE VIEW prefs AS SELECT k AS key, v AS value FROM t;");
     },
     "another program"},
    {"PrefsBesideOtherTables",
     [](const std::string& p) {
         Sql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); CREATE TABLE inventory(item TEXT);");
     },
     "more than the prefs table (table inventory)"},
    {"PrefsWithTextValues",
     [](const std::string& p) { Sql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"); },
     "expected (key TEXT PRIMARY KEY, value INTEGER NOT NULL)"},
    {"PrefsWithAThirdColumn",
     [](const std::string& p) {
         Sql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, changed INTEGER);");
     },
     "table prefs has columns"},
    {"PrefsWithoutAPrimaryKey",
     [](const std::string& p) { Sql(p, "CREATE TABLE prefs(key TEXT, value INTEGER NOT NULL);"); },
     "table prefs has columns (key TEXT, value INTEGER NOT NULL)"},
    {"PrefsWithColumnsSwapped",
     [](const std::string& p) { Sql(p, "CREATE TABLE prefs(value INTEGER NOT NULL, key TEXT PRIMARY KEY);"); },
     "table prefs has columns"},
    {"AValueThatIsText",
     [](const std::string& p) {
         // SQLite's INTEGER column type is only a preference: text that is no number is stored as
         // text. The declared columns are therefore right and only reading the rows shows the
         // problem.
         Sql(p,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
             "INSERT INTO prefs VALUES('HelperCount', 2), ('Score', 'lots');");
     },
     "key \"Score\" holds text \"lots\", expected an integer"},
    {"AValueThatIsReal",
     [](const std::string& p) {
         Sql(p,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO prefs VALUES('Score', "
             "1.5);");
     },
     "key \"Score\" holds real 1.5, expected an integer"},
    {"AValueBeyond32Bits",
     [](const std::string& p) {
         // SQLite integers hold up to 64 bits, so 5000000000 is stored intact although the 32-bit
         // limit is 2147483647.
         Sql(p,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
             "INSERT INTO prefs VALUES('Score', 5000000000);");
     },
     "holds 5000000000, outside the 32-bit range"},
    {"AKeyThatIsNotText",
     [](const std::string& p) {
         // SQLite lets a primary key that is not an INTEGER one hold NULL, so this insert
         // succeeds.
         Sql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO prefs VALUES(NULL, 3);");
     },
     "a key of type null"},
    {"AKeyWithALineBreak",
     [](const std::string& p) {
         // char(10) puts a real line break into the key. The message must show it as the four
         // characters \x0a, which keeps the error on one line.
         Sql(p,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
             "INSERT INTO prefs VALUES('Sco' || char(10) || 're', 'x');");
     },
     "key \"Sco\\x0are\" holds"},
    {"ADamagedStore",
     [](const std::string& p) {
         // The 3000 rows make the file many pages long, so the overwritten middle third lies well
         // behind the first page with the schema.
         Sql(p,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
             "INSERT INTO prefs SELECT 'key number ' || i, i FROM n;");
         Damage(p);
     },
     "damaged database: "},
    {"AFolder", [](const std::string& p) { fs::create_directory(p); }, "a folder, expected a save file"},
    // A key changed in its row but not in the key's index (a store made by
    // the sqlite3 shell keeps them apart): the quick check takes it, and the
    // game's writes would read back as other values at the next start.
    {"AStoreWhoseRowDisagreesWithItsIndex",
     [](const std::string& p) {
         Sql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) ;"
                "INSERT INTO prefs VALUES('Score', 40), ('ComputerCount', 2);");
         std::string bytes = ReadBytes(p);
         const std::size_t page = 4096;  // the table's page comes before its index's
         // The search starts behind the first page, which holds the schema, and the check below
         // makes sure the match lies in the second page, the table's. It also catches a failed
         // search, since npos is larger than any offset. The replacement has the same five-byte
         // length, so the record's layout stays valid and only the key differs.
         const std::size_t at = bytes.find("Score", page);
         ASSERT_LT(at, 2 * page);
         bytes.replace(at, 5, "Compu");
         WriteBytes(p, bytes);
     },
     "damaged database: "},
    // SQLite opens a file whose format bytes are past what it knows, but
    // read-only: the check passed, the open passed, then every save failed.
    {"AStoreOfAnUnknownWriteFormat",
     [](const std::string& p) {
         Sql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO prefs VALUES('Score', 5);");
         // Bytes 18 and 19 of a SQLite header hold the write and read versions, 1 for a rollback
         // journal and 2 for WAL. Each of these two cases changes one of them and leaves the rest
         // valid.
         PatchByte(p, 18, 3);
     },
     "unknown file format (write version 3 at byte 18, expected 1 or 2): the game could not save to it"},
    {"AStoreOfAnUnknownReadFormat",
     [](const std::string& p) {
         Sql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);");
         PatchByte(p, 19, 0xff);
     },
     "unknown file format (read version 255 at byte 19, expected 1 or 2)"},
};

void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

class PrefFileCheckBadFiles : public ::testing::TestWithParam<BadFile> {};

}  // namespace

TEST_P(PrefFileCheckBadFiles, IsRefusedByNameAndLeftUntouched) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    GetParam().make(path);
    // Taken of the whole folder, so a journal or WAL file left beside the store would show up as a
    // difference too.
    const auto before = Snapshot(dir.path());

    try {
        SqlitePrefStore::Open(path);
        // Records the failure without leaving the test, so the folder is still compared below.
        ADD_FAILURE() << "opened as a store";
    } catch (const PrefStoreError& e) {
        const std::string message = e.what();
        // rfind with position 0 matches only at the start, so this asks whether the message begins
        // with the path.
        EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    EXPECT_EQ(Snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(, PrefFileCheckBadFiles, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefFileCheck, AFolderThatCannotBeMadeIsNamed) {
    TempFolder dir;
    // A plain file takes the name of a parent folder, so creating data/lancafe must fail.
    WriteBytes(dir.File("data"), "a file where the folder should be");
    const std::string path = dir.File("data/lancafe/prefs.db");
    try {
        SqlitePrefStore::Open(path);
        ADD_FAILURE() << "opened";
    } catch (const PrefStoreError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(path + ": cannot create the folder", 0), 0u) << e.what();
    }
}

// Permissions, checked as an ordinary user (root reads and writes anything).
namespace {

struct Permissions {
    const char* name;
    fs::perms file;  // fs::perms::unknown: no file, a new store is wanted
    fs::perms folder;
    const char* problem;
};

constexpr fs::perms kAll = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// Everyone may list and enter such a folder, but nobody may create files in it.
constexpr fs::perms kOpenFolder = kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// The third case has a fully writable file and still fails: SQLite needs to create its journal or
// WAL file beside the database, so the folder must be writable too.
const Permissions kPermissionCases[] = {
    {"UnreadableFile", fs::perms::none, kAll, "cannot read: Permission denied"},
    {"ReadOnlyFile", kReadOnly, kAll, "cannot write"},
    {"StoreInAReadOnlyFolder", kAll, kOpenFolder, "cannot write: the folder"},
    {"NewStoreInAReadOnlyFolder", fs::perms::unknown, kOpenFolder, "cannot create the store: the folder"},
};

void PrintTo(const Permissions& c, std::ostream* out) { *out << c.name; }

class PrefFileCheckPermissions : public ::testing::TestWithParam<Permissions> {};

}  // namespace

TEST_P(PrefFileCheckPermissions, AreReportedAndLeaveTheFileAsItWas) {
    TempFolder dir;
    const fs::path folder = dir.path() / "save";
    fs::create_directory(folder);
    const std::string path = (folder / "prefs.db").string();
    if (GetParam().file != fs::perms::unknown) {
        // The store is made while the folder is still open; the permissions are tightened only
        // afterwards, from the file outwards.
        SqlitePrefStore::Open(path)->SetInt("Score", 70);
        fs::permissions(path, GetParam().file);
    }
    // The folder above stays readable and enterable for everyone, so the unprivileged user can get
    // as far as the save folder, whose own permissions are the ones under test.
    fs::permissions(dir.path(), kOpenFolder);
    fs::permissions(folder, GetParam().folder);
    const auto before = Snapshot(folder);

    // The outcome comes back as text, so the exception is turned into its message inside the call.
    // An unexpected success returns "opened", which then fails the check for the path at the
    // start.
    const std::string message = RunUnprivileged([&path]() -> std::string {
        try {
            SqlitePrefStore::Open(path);
            return "opened";
        } catch (const PrefStoreError& e) {
            return e.what();
        }
    });
    if (message.rfind("skip: ", 0) == 0) GTEST_SKIP() << message;
    EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    // Opens the folder again before its content is compared with the earlier snapshot.
    fs::permissions(folder, kAll);
    EXPECT_EQ(Snapshot(folder), before);
}

INSTANTIATE_TEST_SUITE_P(, PrefFileCheckPermissions, ::testing::ValuesIn(kPermissionCases),
                         [](const auto& info) { return std::string(info.param.name); });
