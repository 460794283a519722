#pragma once
// A save file of its own for a benchmark, in the temporary directory (set
// TMPDIR=/dev/shm to keep the disk's fsync out of the figures), removed with
// the journal files that go with it.
#include <filesystem>
#include <string>

namespace lc::bench {

inline void RemoveSave(const std::filesystem::path& save) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        std::filesystem::remove(save.string() + suffix, ignored);
    }
}

// A fresh path for the save: whatever an earlier run left there is gone.
inline std::string FreshSave(const std::string& name) {
    const std::filesystem::path save = std::filesystem::temp_directory_path() / name;
    RemoveSave(save);
    return save.string();
}

}  // namespace lc::bench
