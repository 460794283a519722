#include "app/autoplay/TaggedObjects.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace lc {

namespace {

void Collect(const GameObject& o, std::vector<const GameObject*>& out) {
    if (!o.CompareTag("Untagged")) out.push_back(&o);
    for (const GameObject* c : o.children()) Collect(*c, out);
}

}  // namespace

const std::vector<const GameObject*>& TaggedObjects::Of(const Scene& scene) {
    if (&scene != scene_ || scene.shapeVersion() != shapeVersion_) {
        tagged_.clear();
        for (const GameObject* root : scene.roots()) Collect(*root, tagged_);
        scene_ = &scene;
        shapeVersion_ = scene.shapeVersion();
    }
    return tagged_;
}

}  // namespace lc
