/*
 * Gives the preference tests throwaway folders, raw file and SQLite access, and child processes.
 * The SQL helpers open and close their own connection on each call and report errors as failures
 * of the running test. RunUnprivileged goes through RunInChild only when the effective user is
 * root; otherwise the body runs in the caller's process. A child hands back nothing but text
 * through a pipe, so a GoogleTest failure recorded inside it does not reach the parent.
 */
#include "PrefTestFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lc::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string name = (fs::temp_directory_path() / "lancafe-prefs-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs the string's writable buffer.
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = name;
}

TempFolder::~TempFolder() {
    // The error_code overloads keep the destructor from throwing on file system errors.
    std::error_code ignored;
    // Tests take permissions away; give them back so everything can go.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

// A file that cannot be opened gives "", the same as an empty one.
std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        // Marking folders makes one that appears or vanishes show up even when it is empty.
        files[name] = entry.is_regular_file() ? ReadBytes(entry.path().string()) : "<folder>";
    }
    return files;
}

void Sql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK) << file;
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // error stays null on success, and a std::string must not be built from null. The text is
    // copied because the next line frees it.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Comes last because a failed ASSERT returns at once and would skip the cleanup above.
    ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << message;
}

std::string SqlText(const std::string& file, const std::string& sql, bool readOnly) {
    sqlite3* db = nullptr;
    // Neither mode creates a file, so a wrong path fails here, whereas Sql would make a new
    // database.
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW &&
            sqlite3_column_text(s, 0) != nullptr)
            result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        else
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        // Has to precede sqlite3_close, which refuses to close a connection with an unfinalized
        // statement.
        sqlite3_finalize(s);
    } else {
        ADD_FAILURE() << "cannot open " << file;
    }
    sqlite3_close(db);
    return result;
}

std::string RunInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "skip: no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "skip: no fork";
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("unexpected exception: ") + e.what();
        }
        const char* p = result.data();
        std::size_t left = result.size();
        // write may accept only part of the text, so the loop continues from where it stopped.
        while (left > 0) {
            const ssize_t n = write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        // Ends the child without running exit handlers or flushing output buffers copied from the
        // test program.
        _exit(0);
    }
    // While the parent holds a write end, read never sees the end of the pipe. Reading comes
    // before waitpid because a child blocked on a full pipe would never exit.
    close(fds[1]);
    std::string result;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child process failed";
    return result;
}

std::string RunUnprivileged(const std::function<std::string()>& body) {
    if (geteuid() != 0) return body();
    return RunInChild([&body]() -> std::string {
        constexpr uid_t kNobody = 65534;
        // The group goes first: once the user is no longer root, setgid would be refused.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) return "skip: cannot drop root";
        return body();
    });
}

}  // namespace lc::test
