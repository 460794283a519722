#pragma once
// A store seen through corrected values: a key given a correction reads the
// corrected value, while the store below keeps what it holds, until the game
// writes that key itself. A save edited by hand into values the game cannot
// hold then plays as a sane cafe without being rewritten behind the
// player's back: the file changes only where play changes it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/PrefStore.h"

namespace lc {

class PrefReadOverlay final : public PrefStore {
public:
    explicit PrefReadOverlay(std::unique_ptr<PrefStore> below) : below_(std::move(below)) {}

    // From now on `key` reads `value` until it is written.
    void Correct(std::string_view key, int value);
    // The keys that still read a corrected value.
    std::vector<std::string> correctedKeys() const;
    PrefStore& below() { return *below_; }

    int GetInt(std::string_view key) const override;
    // Its own changes and the store's below.
    std::uint64_t changes() const override { return PrefStore::changes() + below_->changes(); }
    std::vector<std::pair<std::string, int>> All() const override;
    void BeginFrame() override { below_->BeginFrame(); }
    void EndFrame() override { below_->EndFrame(); }

private:
    void Write(std::string_view key, int value) override;

    std::unique_ptr<PrefStore> below_;
    // A handful of keys at most, and none at all in a save nobody edited: a
    // read costs a look along an empty list.
    std::vector<std::pair<std::string, int>> corrections_;
};

}  // namespace lc
