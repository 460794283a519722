#include "app/GameSession.h"

#include <filesystem>
#include <iostream>

#include "app/StateDump.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/AttributionService.h"
#include "platform/app/ApplicationService.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/input/InputService.h"
#include "platform/log/LogService.h"
#include "platform/prefs/PrefReadOverlay.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/DefaultSavePath.h"
#include "platform/prefs/PrefStoreError.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/random/RandomService.h"
#include "platform/sceneio/SceneLoader.h"
#include "state/SaveCorrection.h"

namespace lc {

namespace fs = std::filesystem;

std::string GameSession::ResolveScenePath(const std::string& requested) {
    if (!requested.empty()) return requested;
    const fs::path relative = fs::path("assets") / "scenes" / "cafe.json";
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (fs::exists(dir / relative)) return (dir / relative).string();
    }
    return relative.string();
}

GameSession::GameSession(const Options& options) : options_(options) {
    // The input comes first: a bad script or a cut replay stops the start
    // before the save is even opened.
    if (!options.inputScript.empty()) {
        try {
            script_ = ReplayFile::Load(options.inputScript);
        } catch (const InputScriptError& e) {
            throw StartupError(e.what());
        }
    }
    const std::string savePath = options.save.empty() ? DefaultSavePath() : options.save;
    OpenSave(savePath);
    // Until the first frame has run, everything written (the --set values,
    // what the scene writes as it wakes) is held: a start that fails leaves
    // the save as it found it.
    world_.services().Get<PrefStore>().BeginFrame();
    try {
        SetUp(options, savePath);
    } catch (...) {
        save_->DropUnsaved();
        throw;
    }
}

void GameSession::OpenSave(const std::string& savePath) {
    std::unique_ptr<SqlitePrefStore> file;
    try {
        file = SqlitePrefStore::Open(savePath);
    } catch (const PrefStoreError& e) {
        throw StartupError(e.what());
    }
    save_ = file.get();
    auto overlay = std::make_unique<PrefReadOverlay>(std::move(file));
    overlay_ = overlay.get();
    world_.services().Set<PrefStore>(std::move(overlay));
}

void GameSession::SetUp(const Options& options, const std::string& savePath) {
    // The outside services are local stand-ins writing beside the save file.
    const fs::path saveDir = fs::path(savePath).parent_path();
    world_.services().Set(std::make_unique<AnalyticsService>(EventLog((saveDir / "analytics.jsonl").string())));
    world_.services().Set(std::make_unique<AttributionService>(EventLog((saveDir / "attribution.jsonl").string())));
    if (!options.headless && !options.offscreen) OpenSpeakers();
    // A replay brings the seed of the run it recorded.
    const std::uint64_t seed = script_ && script_->seed() ? *script_->seed() : options.seed;
    world_.services().Set(std::make_unique<RandomService>(seed));
    ParsePlatformKind(options.platform, world_.services().Get<ApplicationService>().platform);
    if (!options.record.empty()) {
        try {
            recorder_ = std::make_unique<ReplayRecorder>(options.record, seed);
        } catch (const std::runtime_error& e) {
            throw StartupError(e.what());
        }
        recorder_->Listen(world_.services().Get<InputService>());
    }
    if (options.headless && !options.quiet) {
        progress_ = std::make_unique<ProgressLines>(world_, std::cout);
        progress_->Listen();
    }
    if (!options.timeline.empty()) {
        try {
            timeline_ = std::make_unique<Timeline>(world_, options.timeline);
        } catch (const std::runtime_error& e) {
            throw StartupError(e.what());
        }
        timeline_->Listen();
    }
    if (options.autoplay) autoplay_ = std::make_unique<Autoplay>(world_);
    if (options.check) {
        checker_ = std::make_unique<InvariantChecker>(world_, InvariantChecker::CafeRules());
        checker_->Listen();
    }
    for (const auto& [key, value] : options.sets) overlay_->SetInt(key, value);
    // A hand-edited save plays as the nearest cafe the game can hold.
    SaveCorrection::Apply(*overlay_, world_.services().Get<LogService>());
    try {
        LoadSceneFile(world_, ResolveScenePath(options.scene));
    } catch (const SceneError& e) {
        throw StartupError(e.what());
    }
}

float GameSession::FrameSeconds(float paced) const {
    return script_ ? script_->NextFrameSeconds(paced) : paced;
}

void GameSession::Frame(float seconds) {
    const double frameEnd = world_.clock().unscaledTime + seconds;
    if (autoplay_) autoplay_->BeforeFrame(world_.services().Get<InputService>());
    if (script_) {
        script_->script().FeedUntil(frameEnd, world_.services().Get<InputService>());
        script_->FrameDone();
    }
    if (recorder_) recorder_->Frame(frameEnd, seconds);
    world_.Step(seconds);
    quit_ = quit_ || world_.services().Get<ApplicationService>().quitRequested;
    if (timeline_) timeline_->AfterFrame();
    if (checker_ && !checkFailure_) checkFailure_ = checker_->AfterFrame();
}

// The speakers are in place before the scene wakes, so that a sound played
// at start-up is heard. A machine without sound plays on silently.
void GameSession::OpenSpeakers() {
    try {
        world_.services().Set<AudioOutput>(SdlAudioOutput::Open());
    } catch (const AudioDeviceError& e) {
        std::cerr << "lancafe: " << e.what() << " (playing on without sound)\n";
    }
}

bool GameSession::finished() const {
    if (checkFailure_ || quit_) return true;
    if (script_ && script_->framesDone()) return true;
    // Half a frame of slack: --seconds 2 ends after exactly 120 frames.
    return options_.seconds && world_.clock().time + 0.5 / 60.0 >= *options_.seconds;
}

bool GameSession::Finish() {
    try {
        if (recorder_) recorder_->Finish();
        if (timeline_) timeline_->Finish();
        if (!options_.dumpState.empty()) WriteStateDump(world_, options_.dumpState);
    } catch (const std::runtime_error& e) {
        throw StartupError(e.what());
    }
    if (save_->SaveWaiting()) return true;
    std::cerr << "lancafe: " << save_->path() << ": " << save_->unsavedCount()
              << " change(s) could not be saved: " << save_->lastWriteError() << "\n";
    return false;
}

}  // namespace lc
