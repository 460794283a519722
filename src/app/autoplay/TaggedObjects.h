#pragma once
// The tagged objects of a scene in tree order (a parent before its
// children, children in their order), found again only when the tree
// changes: the built-in player's look reads these every frame, and most of
// the cafe is untagged scenery. Tags are given when an object is made.
#include <cstdint>
#include <string_view>
#include <vector>

namespace lc {

class GameObject;
class Scene;

class TaggedObjects {
public:
    // Every tagged object of the scene's tree, shown or not.
    const std::vector<const GameObject*>& Of(const Scene& scene);
    // A small number for each object of the last list, given by `kindOf`
    // from its tag once a list: a reader switches on it every frame instead
    // of comparing the tag with each name it knows.
    const std::vector<std::uint8_t>& Kinds(std::uint8_t (*kindOf)(std::string_view tag));

private:
    const Scene* scene_ = nullptr;
    std::uint64_t shapeVersion_ = 0;
    std::vector<const GameObject*> tagged_;
    std::vector<std::uint8_t> kinds_;
    std::uint8_t (*kindOf_)(std::string_view) = nullptr;  // what kinds_ was worked out with
};

}  // namespace lc
