#pragma once
// One thing that must hold after every frame of the game, checked by
// --check. A rule may keep what it saw in earlier frames.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/GameEvents.h"

namespace lc {

class World;

// What a rule found wrong, and the paths of the objects involved.
struct RuleBreach {
    std::string what;
    std::vector<std::string> objects;
};

class InvariantRule {
public:
    virtual ~InvariantRule() = default;
    virtual std::string_view name() const = 0;
    // Every game event, as it is posted during the frame.
    virtual void Heard(const GameEvent&) {}
    // At the end of each frame.
    virtual std::optional<RuleBreach> Check(World& world) = 0;
};

}  // namespace lc
