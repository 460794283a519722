#pragma once
// A save file the game cannot use. The message is one line a player or an
// engineer can act on: the file, then what is wrong with it.
#include <stdexcept>
#include <string>

namespace lc {

class PrefStoreError : public std::runtime_error {
public:
    PrefStoreError(const std::string& file, const std::string& problem)
        : std::runtime_error(OneLine(file + ": " + problem)) {}
    explicit PrefStoreError(const std::string& line) : std::runtime_error(OneLine(line)) {}

private:
    // Names and texts read from a foreign file may carry line breaks; the
    // message stays one line whatever the file holds.
    static std::string OneLine(std::string text) {
        for (char& c : text)
            if (c == '\n' || c == '\r') c = ' ';
        return text;
    }
};

}  // namespace lc
