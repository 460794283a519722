#include "platform/prefs/DefaultSavePath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/prefs/PrefStoreError.h"

namespace lc {

namespace {

// HOME first, as every desktop program does; the account's entry when a
// launcher started us with a bare environment.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0')
        return found->pw_dir;
    throw PrefStoreError(
        "lancafe/prefs.db: no place for the save file: HOME is not set and the account has "
        "no home folder");
}

}  // namespace

std::string DefaultSavePath() {
    namespace fs = std::filesystem;
    // A relative XDG_DATA_HOME would put the save wherever the game happened
    // to be started, and the progress would seem lost on the next start.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const fs::path base =
        (xdg != nullptr && fs::path(xdg).is_absolute()) ? fs::path(xdg) : fs::path(HomeFolder()) / ".local" / "share";
    return (base / "lancafe" / "prefs.db").string();
}

}  // namespace lc
