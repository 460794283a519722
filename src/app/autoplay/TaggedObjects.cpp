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
        kinds_.clear();
        kindOf_ = nullptr;
        for (const GameObject* root : scene.roots()) Collect(*root, tagged_);
        scene_ = &scene;
        shapeVersion_ = scene.shapeVersion();
    }
    return tagged_;
}

const std::vector<std::uint8_t>& TaggedObjects::Kinds(std::uint8_t (*kindOf)(std::string_view tag)) {
    if (kindOf != kindOf_) {
        kinds_.clear();
        for (const GameObject* o : tagged_) kinds_.push_back(kindOf(o->tag));
        kindOf_ = kindOf;
    }
    return kinds_;
}

}  // namespace lc
