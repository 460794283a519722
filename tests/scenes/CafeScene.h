#pragma once
// The real cafe scene in a headless World, for the tests that check what the
// game expects of it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/loop/World.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace lc::test {

// assets/scenes/cafe.json of this source tree.
std::string CafeScenePath();

// A World with the cafe loaded into a fresh in-memory store, after `saved`
// has been written to it, as a returning player's save would be.
class CafeScene {
public:
    using Save = std::vector<std::pair<std::string_view, int>>;
    explicit CafeScene(const Save& saved = {});

    World& world() { return world_; }
    // The object at a scene path; fails the test when there is none.
    GameObject& At(const std::string& path);
    GameObject& Template(const std::string& name);
    // The log's error lines so far.
    std::string Errors();

private:
    World world_;
};

}  // namespace lc::test

namespace lc::test {

// Every object of the scene, shown or hidden, parents before children.
std::vector<GameObject*> AllObjects(Scene& scene);

// The one component of type T in the scene; fails the test unless there is
// exactly one.
template <class T>
T& TheOne(Scene& scene, const char* what) {
    T* found = nullptr;
    int count = 0;
    for (GameObject* o : AllObjects(scene))
        for (T* c : o->GetComponents<T>()) {
            found = c;
            ++count;
        }
    if (count != 1) {
        ADD_FAILURE() << "the cafe has " << count << " " << what << ", expected exactly one";
        if (!found) throw std::runtime_error(std::string("no ") + what);
    }
    return *found;
}

}  // namespace lc::test
