#include "platform/prefs/PrefFileCheck.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/prefs/PrefStoreError.h"

namespace lc {

namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
constexpr std::size_t kHeaderSize = 100;
// A backup or the sqlite3 shell may hold the file for a moment.
constexpr int kBusyWaitMs = 100;

[[noreturn]] void Refuse(const std::string& path, const std::string& problem) { throw PrefStoreError(path, problem); }

void CheckSqliteHeader(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Refuse(path, std::string("cannot read: ") + std::strerror(errno));
    unsigned char header[kHeaderSize] = {};
    std::size_t got = 0;
    while (got < kHeaderSize) {
        const ssize_t n = ::read(fd, header + got, kHeaderSize - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            Refuse(path, std::string("cannot read: ") + std::strerror(error));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got < kHeaderSize || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        Refuse(path, "not a SQLite database, so not a preference store");
    // Bytes 18 and 19 name the file format SQLite needs to write and to read
    // the file: 1 (rollback journal) or 2 (write-ahead log). A higher one
    // opens read-only, and every save of the session would fail.
    for (const auto& [offset, what] : {std::pair{18, "write"}, std::pair{19, "read"}}) {
        const int version = header[offset];
        if (version != 1 && version != 2)
            Refuse(path, std::string("a SQLite database of an unknown file format (") + what + " version " +
                             std::to_string(version) + " at byte " + std::to_string(offset) +
                             ", expected 1 or 2): the game could not save to it");
    }
}

bool HasBytes(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// A file URI for SQLite: '%', '?' and '#' would otherwise be read as URI syntax.
std::string FileUri(const std::string& path, const char* query) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    std::string uri = "file://";
    for (char c : (ec ? std::filesystem::path(path) : absolute).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri + query;
}

// Names and values from a foreign file, shown in a message: control
// characters escaped, long ones cut. Named() leaves a plain word unquoted.
std::string Escaped(const unsigned char* text, int size) {
    constexpr int kShown = 60;
    std::string out;
    for (int i = 0; i < size && i < kShown; ++i) {
        const unsigned char c = text[i];
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (size > kShown) out += "...";
    return out;
}

std::string Quoted(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    return text == nullptr ? "NULL" : "\"" + Escaped(text, sqlite3_column_bytes(s, column)) + "\"";
}

std::string Named(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    const int size = sqlite3_column_bytes(s, column);
    bool plain = text != nullptr && size > 0 && size <= 60;
    for (int i = 0; plain && i < size; ++i) plain = std::isalnum(text[i]) || text[i] == '_';
    return plain ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : Quoted(s, column);
}

bool EqualsNoCase(const unsigned char* text, const char* expected) {
    return text != nullptr && sqlite3_stricmp(reinterpret_cast<const char*>(text), expected) == 0;
}

class Reader {
public:
    explicit Reader(const std::string& path) : path_(path), db_(nullptr, &sqlite3_close_v2) {
        // Without a log or journal beside it the database file holds
        // everything, and an immutable read leaves no -wal or -shm file next
        // to a file that may not be ours. A log with content (a store whose
        // game was killed, or one open right now) has to be read through.
        const bool fileHoldsAll = !HasBytes(path + "-wal") && !HasBytes(path + "-journal");
        const std::string name = FileUri(path, fileHoldsAll ? "?immutable=1" : "");
        sqlite3* db = nullptr;
        const int rc =
            sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        db_.reset(db);
        if (rc != SQLITE_OK) Fail("cannot open as a database");
        sqlite3_busy_timeout(db, kBusyWaitMs);
    }

    Statement Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql, -1, &s, nullptr) != SQLITE_OK) Fail("cannot read as a database");
        return Statement(s, &sqlite3_finalize);
    }

    // The next row, or false at the end; a read error refuses the file.
    bool Next(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail("cannot read as a database");
        return false;
    }

    [[noreturn]] void Fail(const std::string& what) {
        std::string problem = what;
        if (db_ && (sqlite3_errcode(db_.get()) & 0xff) == SQLITE_BUSY) {
            problem = "cannot read: in use by another program (another copy of the game?)";
        } else if (db_) {
            problem += ": ";
            problem += sqlite3_errmsg(db_.get());
            if (sqlite3_extended_errcode(db_.get()) == SQLITE_READONLY_ROLLBACK)
                problem += " (a program stopped in the middle of a change; open it once with sqlite3 to finish it)";
        }
        Refuse(path_, problem);
    }

    const std::string& path() const { return path_; }

private:
    std::string path_;
    Connection db_;
};

void CheckOnlyPrefsTable(Reader& r) {
    Statement s = r.Prepare("SELECT type, name FROM sqlite_schema WHERE substr(name, 1, 7) <> 'sqlite_' ORDER BY name");
    bool hasPrefs = false;
    std::string others;
    while (r.Next(s.get())) {
        const unsigned char* type = sqlite3_column_text(s.get(), 0);
        const unsigned char* name = sqlite3_column_text(s.get(), 1);
        if (EqualsNoCase(type, "table") && EqualsNoCase(name, "prefs")) {
            hasPrefs = true;
            continue;
        }
        if (!others.empty()) others += ", ";
        others += Named(s.get(), 0) + " " + Named(s.get(), 1);
    }
    if (!hasPrefs && others.empty())
        Refuse(r.path(), "a SQLite database without a prefs table, not a preference store");
    if (!hasPrefs) Refuse(r.path(), "a SQLite database of another program (" + others + "), not a preference store");
    if (!others.empty())
        Refuse(r.path(), "holds more than the prefs table (" + others + "), not a preference store of this game");
}

void CheckPrefsShape(Reader& r) {
    Statement s = r.Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid");
    std::string found;
    bool matches = true;
    int columns = 0;
    while (r.Next(s.get())) {
        const unsigned char* name = sqlite3_column_text(s.get(), 0);
        const unsigned char* type = sqlite3_column_text(s.get(), 1);
        const bool notNull = sqlite3_column_int(s.get(), 2) != 0;
        const bool primary = sqlite3_column_int(s.get(), 3) != 0;
        if (!found.empty()) found += ", ";
        found += Named(s.get(), 0);
        if (type != nullptr && *type != '\0') found += " " + Named(s.get(), 1);
        if (primary) found += " PRIMARY KEY";
        if (notNull) found += " NOT NULL";
        if (columns == 0) matches = matches && EqualsNoCase(name, "key") && EqualsNoCase(type, "TEXT") && primary;
        if (columns == 1)
            matches = matches && EqualsNoCase(name, "value") && EqualsNoCase(type, "INTEGER") && notNull && !primary;
        ++columns;
    }
    if (columns != 2 || !matches)
        Refuse(r.path(),
               "table prefs has columns (" + found + "), expected (key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
}

// The whole check, not the quick one: a row changed behind its key's index
// passes the quick check, and the game's writes, which find their row
// through the index, would then land beside it and read back as another
// value at the next start. A save is a few pages, so the whole check is
// cheap.
void CheckIntact(Reader& r) {
    Statement s = r.Prepare("PRAGMA integrity_check(1)");
    if (!r.Next(s.get())) r.Fail("cannot check the database");
    const unsigned char* verdict = sqlite3_column_text(s.get(), 0);
    if (EqualsNoCase(verdict, "ok")) return;
    std::string detail = verdict ? reinterpret_cast<const char*>(verdict) : "";
    constexpr const char* kBanner = "*** in database main ***\n";
    if (detail.rfind(kBanner, 0) == 0) detail.erase(0, std::strlen(kBanner));
    Refuse(r.path(), "damaged database: " + Escaped(reinterpret_cast<const unsigned char*>(detail.data()),
                                                    static_cast<int>(detail.size())));
}

void CheckRows(Reader& r) {
    Statement s = r.Prepare("SELECT key, typeof(key), value, typeof(value) FROM prefs");
    while (r.Next(s.get())) {
        const unsigned char* keyType = sqlite3_column_text(s.get(), 1);
        const unsigned char* valueType = sqlite3_column_text(s.get(), 3);
        if (!EqualsNoCase(keyType, "text"))
            Refuse(r.path(), "prefs holds a key of type " + Named(s.get(), 1) + ", expected text");
        const std::string key = Quoted(s.get(), 0);
        if (!EqualsNoCase(valueType, "integer")) {
            const auto* number = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 2));
            const bool real = EqualsNoCase(valueType, "real") && number != nullptr;
            Refuse(r.path(), "prefs key " + key + " holds " + Named(s.get(), 3) + " " +
                                 (real ? std::string(number) : Quoted(s.get(), 2)) + ", expected an integer");
        }
        const std::int64_t value = sqlite3_column_int64(s.get(), 2);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            Refuse(r.path(), "prefs key " + key + " holds " + std::to_string(value) +
                                 ", outside the 32-bit range of the game's values");
    }
}

}  // namespace

void PrefFileCheck::Check(const std::string& path) {
    CheckSqliteHeader(path);
    Reader reader(path);
    // Cheapest first: a big foreign database is refused by its schema alone.
    CheckOnlyPrefsTable(reader);
    CheckPrefsShape(reader);
    CheckIntact(reader);
    CheckRows(reader);
}

}  // namespace lc
