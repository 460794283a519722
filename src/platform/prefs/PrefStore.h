#pragma once
// The saved progress of the game: integers under case-sensitive string keys.
// A key never written reads 0, so a cleared store is a first start.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lc {

class PrefStore {
public:
    // The in-memory backend: what tests and headless runs start with.
    static std::unique_ptr<PrefStore> CreateDefault();
    virtual ~PrefStore() = default;

    virtual int GetInt(std::string_view key) const = 0;
    // Stored at once: the game never asks for a flush.
    void SetInt(std::string_view key, int value) {
        ++changes_;
        Write(key, value);
    }
    // Grows with every write and every other change of what a key reads, so
    // a reader that keeps a value read from the store may keep it for as
    // long as this stands still.
    virtual std::uint64_t changes() const { return changes_; }
    // Every stored key with its value, sorted by key (byte order).
    virtual std::vector<std::pair<std::string, int>> All() const = 0;

    // The World brackets each frame with these. A store that keeps a file
    // saves the writes of one frame together when the frame ends, so a game
    // killed at any moment finds every frame it ran whole or not at all: a
    // purchase step never leaves the price paid and the money still there.
    // Reads see every write at once, inside a frame or not; writes made
    // outside any frame are saved at once.
    virtual void BeginFrame() {}
    virtual void EndFrame() {}

protected:
    virtual void Write(std::string_view key, int value) = 0;
    // A change that is not a write (a corrected read).
    void NoteChange() { ++changes_; }

private:
    std::uint64_t changes_ = 0;
};

}  // namespace lc
