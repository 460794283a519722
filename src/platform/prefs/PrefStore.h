#pragma once
// The saved progress of the game: integers under case-sensitive string keys.
// A key never written reads 0, so a cleared store is a first start.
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
    virtual void SetInt(std::string_view key, int value) = 0;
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
};

}  // namespace lc
