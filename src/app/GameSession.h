#pragma once
// One run of the game as the command line asked for it: the World with its
// save file, seed, platform kind, input script and scene, and the frames.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/Options.h"
#include "app/autoplay/Autoplay.h"
#include "app/check/InvariantChecker.h"
#include "app/progress/ProgressLines.h"
#include "app/progress/Timeline.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayRecorder.h"
#include "platform/loop/World.h"

namespace lc {

class PrefReadOverlay;
class SqlitePrefStore;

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
    // The length of the next frame: the recorded one when the input script
    // is a replay, `paced` otherwise.
    float FrameSeconds(float paced) const;
    // Feeds the input script's due events, then runs one frame.
    void Frame(float seconds);
    // --seconds of game time have run, every frame of a replay, a rule of
    // --check broke, or the player quit.
    bool finished() const;
    // The rule of --check that broke, if one did.
    const std::optional<InvariantFailure>& checkFailure() const { return checkFailure_; }
    // Writes --dump-state, if asked, and tries a last time to save what the
    // disk refused. False, with the reason printed, when some progress could
    // not be saved: the run must not end as a success then.
    bool Finish();

    // The scene file of this run: --scene, or the cafe next to the program.
    static std::string ResolveScenePath(const std::string& requested);

private:
    void OpenSave(const std::string& savePath);
    void SetUp(const Options& options, const std::string& savePath);
    void OpenSpeakers();
    Options options_;
    // Before the World, which they listen to: they go after it.
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ProgressLines> progress_;
    std::unique_ptr<Timeline> timeline_;
    std::unique_ptr<InvariantChecker> checker_;
    std::unique_ptr<Autoplay> autoplay_;
    std::optional<InvariantFailure> checkFailure_;
    bool quit_ = false;
    World world_;
    std::optional<ReplayFile> script_;
    // The save file, and the corrected view of it that the game reads; both
    // are owned by the World's services.
    SqlitePrefStore* save_ = nullptr;
    PrefReadOverlay* overlay_ = nullptr;
};

}  // namespace lc
