#pragma once
// Reads a save as the game can play it: every key outside its sane range
// (SaveRanges.h) reads the nearest value inside it, with one warning line
// naming the key, the value found and the value played, and the file keeps
// what it holds until the game writes that key.
#include <string>
#include <vector>

namespace lc {

class LogService;
class PrefReadOverlay;

class SaveCorrection {
public:
    // Corrects what `store` reads; returns the warning lines, also given to `log`.
    static std::vector<std::string> Apply(PrefReadOverlay& store, LogService& log);
};

}  // namespace lc
