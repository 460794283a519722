// Writes arbitrary bytes as a save file and opens it as the game does: the
// check, then the open for writing. Seeded with real saves, so most inputs
// are mutated SQLite files. A refusal must be one line naming the file and
// leave every byte as it was. A save that is taken must take the game's
// writes at once and give them back when opened again: a save that opens
// and then refuses every write would be a whole session played and lost.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "FuzzCheck.h"
#include "platform/prefs/PrefStoreError.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace fs = std::filesystem;
using lc::fuzz::Check;

namespace {

// One folder a fuzzing process, gone when it ends.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("lancafe-fuzz-save-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& FolderPath() {
    static const Folder folder;
    return folder.path;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Clear(const std::string& save) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal", "-new"}) fs::remove(save + suffix);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string save = (FolderPath() / "prefs.db").string();
    Clear(save);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(save, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    try {
        auto store = lc::SqlitePrefStore::Open(save);
        const int score = store->GetInt("Score");
        store->SetInt("Score", score == 12345 ? 54321 : 12345);
        Check(store->unsavedCount() == 0, "a taken save takes a write outside a frame at once");
        store->BeginFrame();
        store->SetInt("HelperCount", 2);
        store->SetInt("LandCount", 1);
        store->EndFrame();
        Check(store->unsavedCount() == 0, "a taken save takes a frame's writes");
        const int written = store->GetInt("Score");
        store.reset();
        auto again = lc::SqlitePrefStore::Open(save);
        Check(again->GetInt("Score") == written && again->GetInt("HelperCount") == 2 && again->GetInt("LandCount") == 1,
              "the writes are there at the next open");
    } catch (const lc::PrefStoreError& e) {
        lc::fuzz::CheckRefusal(e.what(), save);
        // Refused at the first open, so the bytes are as they came; a refusal
        // at the second open would mean the game broke its own save.
        Check(Read(save) == bytes, "a refused file is left as it was");
    }
    Clear(save);
    return 0;
}
