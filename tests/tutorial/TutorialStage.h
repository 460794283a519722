#pragma once
// The tutorial's first stage in a headless World, started from a given
// save: the small fixture tutorial_stage.json, or the real cafe.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/loop/World.h"
#include "platform/scene/GameObject.h"

namespace lc {
class Tutorial;
class Controller_Player;
class Camera_Follow;
}  // namespace lc

namespace lc::test {

class TutorialStage {
public:
    using Save = std::vector<std::pair<std::string_view, int>>;
    // Loads the stage over `saved`, lets `beforeStart` change the scene, and
    // runs the first frame.
    explicit TutorialStage(const Save& saved = {}, const std::function<void(World&)>& beforeStart = {},
                           const std::string& scenePath = "");
    // assets/scenes/cafe.json of this source tree.
    static std::string CafePath();

    World& world() { return world_; }
    GameObject& At(const std::string& path);
    int Key(std::string_view key);
    void SetKey(std::string_view key, int value);
    Tutorial& board();
    Controller_Player& player();
    Camera_Follow& follow();
    GameObject& camera() { return At("Main Camera"); }
    bool Shown(const std::string& path) { return At(path).activeSelf(); }
    std::string Text(const std::string& path);
    // Puts the player somewhere at once; its volume meets what is there from
    // the next physics step.
    void PutPlayerAt(const Vec3& where);
    // Frames until `done` holds, at most `seconds`; false if it never did.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
            if (done()) return true;
            world_.RunFrames(1);
        }
        return done();
    }
    // The log's error lines so far.
    std::string Errors();

private:
    World world_;
};

}  // namespace lc::test
