#pragma once
// One run of the game as the command line asked for it: the World with its
// save file, seed, platform kind, input script and scene, and the frames.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/InputScript.h"
#include "app/Options.h"
#include "platform/loop/World.h"

namespace lc {

// Why the game cannot start; one line naming the file and the problem.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameSession {
public:
    // Opens the save, writes the --set values, loads the scene. Throws
    // StartupError; nothing of the game has run by then.
    explicit GameSession(const Options& options);

    World& world() { return world_; }
    const Options& options() const { return options_; }
    // Feeds the input script's due events, then runs one frame.
    void Frame(float seconds);
    // --seconds of game time have run.
    bool finished() const;
    // Writes --dump-state, if asked, and tries a last time to save what the
    // disk refused. False, with the reason printed, when some progress could
    // not be saved: the run must not end as a success then.
    bool Finish();

    // The scene file of this run: --scene, or the cafe next to the program.
    static std::string ResolveScenePath(const std::string& requested);

private:
    Options options_;
    World world_;
    std::optional<InputScript> script_;
};

}  // namespace lc
