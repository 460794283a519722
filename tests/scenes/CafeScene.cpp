/*
 * Builds the cafe world for the tests: the constructor silences log echo, writes the saved keys,
 * then loads the scene; the lookups and the error scan read the result.
 */
#include "CafeScene.h"

#include <gtest/gtest.h>

#include "platform/log/LogService.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sceneio/SceneLoader.h"

namespace lc::test {

std::string CafeScenePath() { return std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json"; }

CafeScene::CafeScene(const Save& saved) {
    world_.MakeCurrent();
    world_.services().Get<LogService>().SetEcho(false);
    PrefStore& store = world_.services().Get<PrefStore>();
    // The save goes in before the scene loads, so whatever reads the store while loading already
    // finds it.
    for (const auto& [key, value] : saved) store.SetInt(key, value);
    LoadSceneFile(world_, CafeScenePath());
}

GameObject& CafeScene::At(const std::string& path) {
    GameObject* o = world_.scene().Find(path);
    if (!o) {
        // ADD_FAILURE only records the failure and carries on; the throw keeps a null object from
        // being dereferenced.
        ADD_FAILURE() << "the cafe has no object " << path;
        throw std::runtime_error("no object " + path);
    }
    return *o;
}

GameObject& CafeScene::Template(const std::string& name) {
    GameObject* o = world_.scene().FindTemplate(name);
    if (!o) {
        ADD_FAILURE() << "the cafe has no template " << name;
        throw std::runtime_error("no template " + name);
    }
    return *o;
}

namespace {
void Collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (GameObject* c : o.children()) Collect(*c, out);
}
}  // namespace

std::vector<GameObject*> AllObjects(Scene& scene) {
    std::vector<GameObject*> out;
    for (GameObject* root : scene.roots()) Collect(*root, out);
    return out;
}

std::string CafeScene::Errors() {
    std::string out;
    // rfind from position 0 can match only at the start, making this a prefix test.
    for (const std::string& line : world_.services().Get<LogService>().lines())
        if (line.rfind("error:", 0) == 0) out += line + "\n";
    return out;
}

}  // namespace lc::test
