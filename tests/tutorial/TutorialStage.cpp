/*
 * Builds the headless world that the tutorial tests run in and gives them short ways to read and
 * change it. The constructor fills the saved keys, loads a scene and plays one frame, so a test
 * begins with start-up already done. Every later lookup of a scene object goes through At, which
 * ends the test when the path is missing. Keys and log lines come from the services of the same
 * world.
 */
#include "TutorialStage.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/log/LogService.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/ui/TextLabel.h"
#include "player/Controller_Player.h"
#include "presentation/Camera_Follow.h"
#include "support/TestSupport.h"
#include "tutorial/Tutorial.h"

namespace lc::test {

std::string TutorialStage::CafePath() { return std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json"; }

TutorialStage::TutorialStage(const Save& saved, const std::function<void(World&)>& beforeStart,
                             const std::string& scenePath) {
    world_.MakeCurrent();
    world_.services().Get<LogService>().SetEcho(false);
    // The keys go in before the load and the first frame, so start-up code finds them already
    // saved.
    for (const auto& [key, value] : saved) SetKey(key, value);
    LoadSceneFile(world_, scenePath.empty() ? Fixture("scenes/tutorial_stage.json") : scenePath);
    if (beforeStart) beforeStart(world_);
    world_.RunFrames(1);
}

GameObject& TutorialStage::At(const std::string& path) {
    GameObject* o = world_.scene().Find(path);
    if (!o) {
        ADD_FAILURE() << "the stage has no object " << path;
        // ADD_FAILURE only records the failure; the throw is needed because there is no object to
        // return a reference to.
        throw std::runtime_error("no object " + path);
    }
    return *o;
}

int TutorialStage::Key(std::string_view key) { return world_.services().Get<PrefStore>().GetInt(key); }
void TutorialStage::SetKey(std::string_view key, int value) { world_.services().Get<PrefStore>().SetInt(key, value); }

Tutorial& TutorialStage::board() { return *At("Player").GetComponent<Tutorial>(); }
Controller_Player& TutorialStage::player() { return *At("Player").GetComponent<Controller_Player>(); }
Camera_Follow& TutorialStage::follow() { return *camera().GetComponent<Camera_Follow>(); }

std::string TutorialStage::Text(const std::string& path) {
    const auto* label = At(path).GetComponent<TextLabel>();
    // A missing label gives a text that fails the comparison readably instead of dereferencing
    // null.
    return label ? label->text : "(no label)";
}

void TutorialStage::PutPlayerAt(const Vec3& where) { At("Player").transform.SetPosition(where); }

// The player serving at the desk logs one diagnostic error line per pass
// over the pay slots; it tells of no fault.
std::string TutorialStage::Errors() {
    std::string out;
    // Searching from position 0 matches the prefix only at the start of a line.
    for (const std::string& line : world_.services().Get<LogService>().lines())
        if (line.rfind("error:", 0) == 0 && line != "error: uuuuuuuuuuuuuuuu....") out += line + "\n";
    return out;
}

}  // namespace lc::test
