#pragma once
// What the scene itself needs of a registered component type while it runs:
// its name, and how a copied template's references are re-pointed inside
// the copy. The scene-file side (field readers, button operations) builds
// on it in sceneio.
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/CastAnswers.h"

namespace lc {

class Component;
class CopyMap;

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    // One for each field that holds references.
    std::vector<std::function<void(Component& copy, const Component& original, const CopyMap&)>> remaps;
    // Whether its components are of each kind GetComponent was asked for.
    CastAnswers casts;

    // Re-points the references of `copy` that lead inside the copied tree.
    void Remap(Component& copy, const Component& original, const CopyMap& map) const {
        for (const auto& remap : remaps) remap(copy, original, map);
    }
};

}  // namespace lc
