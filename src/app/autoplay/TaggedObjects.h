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
    // A tagged object a reader looks for, with the small number its
    // `kindOf` gives its tag.
    struct Kinded {
        const GameObject* object;
        std::uint8_t kind;
    };

    // Every tagged object of the scene's tree, shown or not.
    const std::vector<const GameObject*>& Of(const Scene& scene);
    // Of the last list, the objects whose tag `kindOf` knows (gives other
    // than 0), in the same order, worked out once a list: a reader switches
    // on the kind every frame instead of comparing the tag with each name it
    // knows, and never meets the tagged objects it has no use for.
    const std::vector<Kinded>& Known(std::uint8_t (*kindOf)(std::string_view tag));

private:
    // The tree the lists were found in: its world's serial, since a scene
    // made where another was freed may have the same address and version.
    std::uint64_t worldSerial_ = 0;
    std::uint64_t shapeVersion_ = 0;
    std::vector<const GameObject*> tagged_;
    std::vector<Kinded> known_;
    std::uint8_t (*kindOf_)(std::string_view) = nullptr;  // what known_ was worked out with
};

}  // namespace lc
