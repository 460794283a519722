#pragma once
#include <string>

namespace lc {

// Where the save file lives on a desktop: $XDG_DATA_HOME/lancafe/prefs.db, or
// ~/.local/share/lancafe/prefs.db when XDG_DATA_HOME is unset, empty or not
// an absolute path. Throws PrefStoreError when no home folder can be found.
std::string DefaultSavePath();

}  // namespace lc
