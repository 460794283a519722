#include "platform/prefs/SqlitePrefStore.h"
#include "platform/prefs/WalFrameJoiner.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/prefs/PrefFileCheck.h"

namespace lc {

namespace {

namespace fs = std::filesystem;

// At open, another program may be reading the file for a moment (a backup,
// the sqlite3 shell): wait for it a little before calling the file busy.
constexpr int kBusyWaitMs = 100;

// Room for every key of the game in the list of unsaved writes.
constexpr std::size_t kUnsavedRoom = 32;

// Small pages and no rowid: a write puts about one kilobyte into the log
// instead of four, and sixteen keys fit in one page anyway.
constexpr const char* kCreateStore =
    "PRAGMA page_size=1024; PRAGMA journal_mode=WAL;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID";

constexpr const char* kWriteProbe =
    "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs(key, value) VALUES('lancafe write probe', 0); ROLLBACK";

std::string Problem(sqlite3* db) {
    if (db == nullptr) return "out of memory";
    std::string text = sqlite3_errmsg(db);
    if (const int error = sqlite3_system_errno(db); error != 0) text += std::string(" (") + std::strerror(error) + ")";
    return text;
}

void RemoveIfPresent(const std::string& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

void CreateFolders(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) throw PrefStoreError(path, "cannot create the folder \"" + parent.string() + "\": " + ec.message());
}

// Why the folder of `path` takes no new files (the store and its -wal and
// -shm live there), or "" when it does.
std::string FolderProblem(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (::access(folder.c_str(), W_OK | X_OK) == 0) return "";
    return "the folder \"" + folder.string() + "\" does not take new files (" + std::strerror(errno) + ")";
}

// True when the file holds something to check; false when it is absent or
// empty and so becomes a new store.
bool HasContent(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) return false;
    if (ec) throw PrefStoreError(path, "cannot read: " + ec.message());
    if (fs::is_directory(st)) throw PrefStoreError(path, "a folder, expected a save file");
    if (!fs::is_regular_file(st)) throw PrefStoreError(path, "not a regular file, expected a save file");
    const auto size = fs::file_size(path, ec);
    if (ec) throw PrefStoreError(path, "cannot read: " + ec.message());
    return size > 0;
}

// The new store is built whole beside its place and then renamed into it,
// so a kill at any moment leaves either no store (made again next start) or
// a complete one, never a half-made file that would read as foreign.
void CreateStore(const std::string& path) {
    if (const std::string problem = FolderProblem(path); !problem.empty())
        throw PrefStoreError(path, "cannot create the store: " + problem);
    const std::string temp = path + "-new";
    auto removeTemp = [&temp] {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) RemoveIfPresent(temp + suffix);
    };
    removeTemp();
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        WalFrameJoinerVfs());
    std::string problem;
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, kCreateStore, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) problem = Problem(db);
    // The last connection's close moves everything into the file itself.
    if (sqlite3_close(db) != SQLITE_OK && problem.empty()) problem = "cannot close the new file";
    if (!problem.empty()) {
        removeTemp();
        throw PrefStoreError(path, "cannot create the store: " + problem);
    }
    // A log or journal lying beside a missing or empty file belongs to no
    // database any more; SQLite would replay it into the new store as if it
    // were its own.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) RemoveIfPresent(path + suffix);
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        removeTemp();
        throw PrefStoreError(path, "cannot create the store: " + ec.message());
    }
}

std::string QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(s, 0)) result = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(s);
    return result;
}

sqlite3* OpenForWriting(const std::string& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, WalFrameJoinerVfs());
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    if (rc != SQLITE_OK) throw PrefStoreError(path, "cannot open for writing: " + Problem(raw));
    if (sqlite3_db_readonly(raw, "main") == 1)
        throw PrefStoreError(path, "cannot write: the file is read-only for this user");
    sqlite3_busy_timeout(raw, kBusyWaitMs);

    auto cannotWrite = [&path, raw]() {
        if ((sqlite3_errcode(raw) & 0xff) == SQLITE_BUSY)
            return PrefStoreError(path, "cannot write: in use by another program (another copy of the game?)");
        const std::string folder = FolderProblem(path);
        return PrefStoreError(path, "cannot write: " + (folder.empty() ? Problem(raw) : folder));
    };
    // The game holds its save to itself while it runs: a second copy of the
    // game is refused at open instead of mixing its progress into ours, and
    // no commit pays for the file locks a shared file needs (six lock calls
    // each, most of a write's cost).
    if (sqlite3_exec(raw, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw PrefStoreError(path, "cannot set up: " + Problem(raw));
    if (QueryText(raw, "PRAGMA journal_mode=WAL") != "wal") throw cannotWrite();
    // NORMAL, not FULL: when SetInt returns, its commit has been written to
    // the log, that is handed to the kernel, but not fsync'ed. A killed or
    // crashed game loses nothing, because the kernel still writes out what
    // it was given. Only a power cut or a kernel crash can lose the last
    // moments of play, and even then the log's checksums bring the file back
    // to a whole earlier commit, never a torn one (checkpoints do fsync, so
    // the file itself is never damaged). FULL would fsync every commit: a
    // write costs some 170 us instead of 6 on a desktop disk, more on phone
    // flash, at up to 120 writes a second while a pad drains.
    if (sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw PrefStoreError(path, "cannot set up: " + Problem(raw));
    // Taking the write lock proves now, not at the first purchase, that the
    // file and its folder take writes; in exclusive mode it is kept.
    if (sqlite3_exec(raw, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) throw cannotWrite();
    // A lock is not a write: a file SQLite takes as read-only for its own
    // reasons (a format byte it does not know) grants the lock and then
    // refuses every save. One row written and rolled back proves it before
    // a whole session is played and lost.
    if (sqlite3_exec(raw, kWriteProbe, nullptr, nullptr, nullptr) != SQLITE_OK) {
        const PrefStoreError refused = cannotWrite();
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        throw refused;
    }
    // An exclusive connection keeps the log's index in memory; the index
    // file that reading a killed game's log made is of no use to anyone.
    RemoveIfPresent(path + "-shm");
    return db.release();
}

}  // namespace

struct SqlitePrefStore::Statements {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    ~Statements() {
        for (sqlite3_stmt* s : {upsert, begin, commit, rollback}) sqlite3_finalize(s);
    }
    // Runs a statement without results; SQLITE_DONE on success.
    static int Run(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc;
    }
};

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path) {
    if (path.empty()) throw PrefStoreError("cannot open a preference store: no file name given");
    CreateFolders(path);
    if (HasContent(path))
        PrefFileCheck::Check(path);
    else
        CreateStore(path);
    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, OpenForWriting(path)));
    store->Prepare();
    store->LoadValues();
    return store;
}

SqlitePrefStore::SqlitePrefStore(std::string path, sqlite3* db)
    : path_(std::move(path)), db_(db), statements_(std::make_unique<Statements>()) {
    unsaved_.reserve(kUnsavedRoom);
}

// At exit the last frame's writes are saved too.
SqlitePrefStore::~SqlitePrefStore() {
    if (!unsaved_.empty() && !SavePending())
        spdlog::error("{}: closing with {} change(s) not saved: {}", path_, unsaved_.size(), lastWriteError_);
    statements_.reset();
    sqlite3_close(db_);
}

void SqlitePrefStore::Prepare() {
    auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) != SQLITE_OK)
            throw PrefStoreError(path_, "cannot set up: " + Problem(db_));
    };
    prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            &statements_->upsert);
    prepare("BEGIN IMMEDIATE", &statements_->begin);
    prepare("COMMIT", &statements_->commit);
    prepare("ROLLBACK", &statements_->rollback);
}

void SqlitePrefStore::LoadValues() {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &s, nullptr) != SQLITE_OK)
        throw PrefStoreError(path_, "cannot read: " + Problem(db_));
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> guard(s, &sqlite3_finalize);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const sqlite3_int64 value = sqlite3_column_int64(s, 1);
        // Checked before opening; only another program writing in between
        // could get here.
        if (key == nullptr || sqlite3_column_type(s, 1) != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max())
            throw PrefStoreError(path_, "changed by another program while opening");
        values_.emplace(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(s, 0))),
                        Value{static_cast<int>(value), false});
    }
    if (rc != SQLITE_DONE) throw PrefStoreError(path_, "cannot read: " + Problem(db_));
}

int SqlitePrefStore::GetInt(std::string_view key) const {
    const Values::value_type* entry = recent_.Find(values_, key);
    return entry ? entry->second.value : 0;
}

void SqlitePrefStore::Write(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
    it->second.value = value;
    if (!it->second.unsaved) {
        it->second.unsaved = true;
        unsaved_.push_back(it);
    }
    if (!inFrame_) SavePending();
}

std::vector<std::pair<std::string, int>> SqlitePrefStore::All() const {
    std::vector<std::pair<std::string, int>> all;
    all.reserve(values_.size());
    for (const auto& [key, entry] : values_) all.emplace_back(key, entry.value);
    return all;
}

void SqlitePrefStore::DropUnsaved() {
    for (const Values::iterator& it : unsaved_) it->second.unsaved = false;
    unsaved_.clear();
}

void SqlitePrefStore::BeginFrame() { inFrame_ = true; }

void SqlitePrefStore::EndFrame() {
    inFrame_ = false;
    if (!unsaved_.empty()) SavePending();
}

bool SqlitePrefStore::Save(std::string_view key, int value) {
    sqlite3_stmt* s = statements_->upsert;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, value);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) lastWriteError_ = Problem(db_);
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

// All unsaved values in one commit, so the file never holds one of them
// without the others.
bool SqlitePrefStore::SaveInOneTransaction() {
    if (unsaved_.size() == 1) return Save(unsaved_.front()->first, unsaved_.front()->second.value);
    if (Statements::Run(statements_->begin) != SQLITE_DONE) {
        lastWriteError_ = Problem(db_);
        return false;
    }
    for (const Values::iterator& it : unsaved_) {
        if (!Save(it->first, it->second.value)) {
            Statements::Run(statements_->rollback);
            return false;
        }
    }
    if (Statements::Run(statements_->commit) != SQLITE_DONE) {
        lastWriteError_ = Problem(db_);
        Statements::Run(statements_->rollback);
        return false;
    }
    return true;
}

bool SqlitePrefStore::SavePending() {
    if (!SaveInOneTransaction()) {
        NoteFailure();
        return false;
    }
    NoteRecovery();
    for (const Values::iterator& it : unsaved_) it->second.unsaved = false;
    unsaved_.clear();
    return true;
}

// Logged when saving starts to fail, not at every frame it goes on failing.
void SqlitePrefStore::NoteFailure() {
    if (failing_) return;
    failing_ = true;
    spdlog::error("{}: could not save {} change(s): {}; the game keeps them and tries again at the next change",
                  path_, unsaved_.size(), lastWriteError_);
}

void SqlitePrefStore::NoteRecovery() {
    if (!failing_) return;
    failing_ = false;
    spdlog::info("{}: saved again ({} pending change(s) written)", path_, unsaved_.size());
    lastWriteError_.clear();
}

}  // namespace lc
