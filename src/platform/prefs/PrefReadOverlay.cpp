/*
 * Answers reads from the corrections first and the store below otherwise; a write drops the key's
 * correction and passes down.
 */
#include "platform/prefs/PrefReadOverlay.h"

#include <algorithm>

namespace lc {

void PrefReadOverlay::Correct(std::string_view key, int value) {
    for (auto& [k, v] : corrections_)
        if (k == key) {
            v = value;
            NoteChange();
            return;
        }
    corrections_.emplace_back(std::string(key), value);
    // No write happened, so without this a KeptPref would go on returning its old value.
    NoteChange();
}

std::vector<std::string> PrefReadOverlay::correctedKeys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : corrections_) keys.push_back(k);
    return keys;
}

int PrefReadOverlay::GetInt(std::string_view key) const {
    for (const auto& [k, v] : corrections_)
        if (k == key) return v;
    return below_->GetInt(key);
}

void PrefReadOverlay::Write(std::string_view key, int value) {
    std::erase_if(corrections_, [key](const auto& c) { return c.first == key; });
    below_->SetInt(key, value);
}

std::vector<std::pair<std::string, int>> PrefReadOverlay::All() const {
    std::vector<std::pair<std::string, int>> all = below_->All();
    // Only keys stored below are listed; a correction for a key absent there shows in GetInt
    // alone.
    for (auto& [k, v] : all) v = GetInt(k);
    return all;
}

}  // namespace lc
