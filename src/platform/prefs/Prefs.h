#pragma once
// The current World's saved progress, as the game reads and writes it:
// `if (Prefs::GetInt(keys::Score) < price) return;`
#include <string>

namespace lc {

struct Prefs {
    static int GetInt(const std::string& key);
    static void SetInt(const std::string& key, int value);
};

}  // namespace lc
