#pragma once
// The tagged objects of a scene in tree order (a parent before its
// children, children in their order), found again only when the tree
// changes: the built-in player's look reads these every frame, and most of
// the cafe is untagged scenery. Tags are given when an object is made.
#include <cstdint>
#include <vector>

namespace lc {

class GameObject;
class Scene;

class TaggedObjects {
public:
    // Every tagged object of the scene's tree, shown or not.
    const std::vector<const GameObject*>& Of(const Scene& scene);

private:
    const Scene* scene_ = nullptr;
    std::uint64_t shapeVersion_ = 0;
    std::vector<const GameObject*> tagged_;
};

}  // namespace lc
