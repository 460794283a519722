#pragma once
// What the command line of `lancafe` asks for.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace lc {

struct Options {
    bool headless = false;
    bool offscreen = false;
    std::optional<double> seconds;  // game seconds to run, then exit 0
    std::string scene;              // empty: the cafe
    std::string save;               // empty: the default save file
    std::vector<std::pair<std::string, int>> sets;  // written to the store before the scene loads
    std::uint64_t seed = 1;
    std::string inputScript;
    std::string record;  // replay file written as the run goes
    std::string timeline;  // JSON lines of the run's seconds and events
    bool quiet = false;    // no information lines; warnings and errors still shown
    bool autoplay = false; // the built-in player plays
    bool check = false;    // the cafe's rules after every frame; exit 3 at the first broken one
    std::string dumpState;
    std::string screenshot;
    std::string platform = "desktop";
    int width = 540;
    int height = 960;
};

// Parses the command line. Returns the options, or an exit code when the run
// ends here (--help, --version, a bad argument; the message is printed).
std::variant<Options, int> ParseCommandLine(int argc, char** argv);

}  // namespace lc
