#pragma once
// Decides, reading only, whether an existing file is a preference store the
// game may open for writing. Anything else is refused before a single byte
// is written, so a file picked by mistake (or a damaged save) stays as it was.
//
// A store is a SQLite database whose only table is
// prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL), with text keys and
// 32-bit integer values. A SQLite database without that table belongs to
// some other program, even when it holds no tables at all: it is refused,
// never adopted. The same goes for one that holds the prefs table next to
// other tables, views or triggers.
#include <string>

namespace lc {

class PrefFileCheck {
public:
    // Throws PrefStoreError naming the file and the first problem found.
    static void Check(const std::string& path);
};

}  // namespace lc
