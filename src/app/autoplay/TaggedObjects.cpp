/*
 * Keeps two lists from one call to the next: the tagged objects of the tree, and those of them a
 * reader's function gives a kind. Of refreshes the first when the world or the tree's shape
 * changes, and Known derives the second from it.
 */
#include "app/autoplay/TaggedObjects.h"

#include "platform/loop/World.h"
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
    if (scene.world().serial() != worldSerial_ || scene.shapeVersion() != shapeVersion_) {
        tagged_.clear();
        known_.clear();
        // Forgetting the function makes Known sort again; otherwise the same function would get
        // back the list just emptied.
        kindOf_ = nullptr;
        for (const GameObject* root : scene.roots()) Collect(*root, tagged_);
        worldSerial_ = scene.world().serial();
        shapeVersion_ = scene.shapeVersion();
    }
    return tagged_;
}

const std::vector<TaggedObjects::Kinded>& TaggedObjects::Known(std::uint8_t (*kindOf)(std::string_view tag)) {
    if (kindOf != kindOf_) {
        known_.clear();
        for (const GameObject* o : tagged_)
            if (const std::uint8_t kind = kindOf(o->tag)) known_.push_back({o, kind});
        kindOf_ = kindOf;
    }
    return known_;
}

}  // namespace lc
