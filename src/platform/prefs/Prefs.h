#pragma once
// The current World's saved progress, as the game reads and writes it:
// `if (Prefs::GetInt(keys::Score) < price) return;`
// Keys are views: a read looks the key up as it stands, building no string.
#include <string_view>

namespace lc {

struct Prefs {
    static int GetInt(std::string_view key);
    static void SetInt(std::string_view key, int value);
};

}  // namespace lc
