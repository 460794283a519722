#pragma once
// The save file of a real game: a SQLite database with one table,
// prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL), in WAL mode.
//
// Inside a frame (between BeginFrame and EndFrame, which the World calls
// around every frame) writes are kept and saved together in one transaction
// when the frame ends; a write outside any frame is saved at once. A game
// killed at any moment therefore loses at most the frame it was in, whole:
// never a price step without its score step. Reads are served from a copy
// of the table taken at open and kept in step by every write, so a read sees
// every write at once, never waits on the disk and never fails. The file is
// held exclusively while open: other programs (a second copy of the game,
// the sqlite3 shell) can read it once the game has closed it.
//
// A save the disk refuses (full, failing) is not lost for the running game:
// it stays readable, the failure is logged once and kept in
// lastWriteError(), and every later save, and the close, try again to save
// all that is pending.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefStoreError.h"
#include "platform/prefs/RecentEntries.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lc {

class SqlitePrefStore final : public PrefStore {
public:
    // Opens the store at `path`, creating its folders, and the file itself
    // when it is absent or empty. Throws PrefStoreError, leaving the file as
    // it was, when the file is anything but a store (see PrefFileCheck) or
    // cannot be read and written.
    static std::unique_ptr<SqlitePrefStore> Open(const std::string& path);

    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;
    ~SqlitePrefStore() override;

    int GetInt(std::string_view key) const override;
    std::vector<std::pair<std::string, int>> All() const override;
    void BeginFrame() override;
    void EndFrame() override;

    const std::string& path() const { return path_; }
    // Keys written and not saved yet (the frame's, or those the disk refused),
    // and why the last save failed (empty once all are saved).
    std::size_t unsavedCount() const { return unsaved_.size(); }
    const std::string& lastWriteError() const { return lastWriteError_; }
    // Tries once more to save the writes the disk has not taken; true when
    // nothing is left unsaved.
    bool SaveWaiting() { return unsaved_.empty() || SavePending(); }
    // Forgets the writes not saved yet: the file keeps what it held, and the
    // close saves nothing (a start that failed before its first frame).
    void DropUnsaved();

private:
    void Write(std::string_view key, int value) override;

    struct Statements;
    struct Value {
        int value = 0;
        bool unsaved = false;
    };
    using Values = std::map<std::string, Value, std::less<>>;

    SqlitePrefStore(std::string path, sqlite3* db);
    void Prepare();
    void LoadValues();
    bool Save(std::string_view key, int value);
    bool SaveInOneTransaction();
    bool SavePending();
    void NoteFailure();
    void NoteRecovery();

    std::string path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    Values values_;
    RecentEntries<Values> recent_;
    // The entries with unsaved values, each once; map entries stay put, and
    // the list keeps its room, so a steady frame allocates nothing here.
    std::vector<Values::iterator> unsaved_;
    bool inFrame_ = false;
    bool failing_ = false;
    std::string lastWriteError_;
};

}  // namespace lc
