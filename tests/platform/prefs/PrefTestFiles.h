#pragma once
// Files, folders and raw SQLite access for the preference store tests.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace lc::test {

// A fresh folder under the system's temporary folder, removed with its
// content at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::string& file);
void WriteBytes(const std::string& file, const std::string& bytes);
// Every file under `folder` (relative name -> bytes), to show nothing changed.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder);

// Runs SQL on the database at `file` through a connection of its own;
// fails the test on an SQLite error.
void Sql(const std::string& file, const std::string& sql);
// The first column of the first row of a query, as text ("" when none).
std::string SqlText(const std::string& file, const std::string& sql, bool readOnly = false);

// Runs `body` in a child process (for limits and signals that must not touch
// the test program) and returns what it returned; an exception in the child
// comes back as "unexpected exception: ...".
std::string RunInChild(const std::function<std::string()>& body);

// Runs `body` as an ordinary user: in a child process that drops root, when
// the tests run as root (where file permissions would not hold). Returns
// what `body` returned, or "skip: ..." when no ordinary user can be had.
std::string RunUnprivileged(const std::function<std::string()>& body);

}  // namespace lc::test
