#pragma once
// No customer or helper stands still for more than a minute of game time
// away from where it is heading: one stuck in a crowd, or left with nowhere
// to go, never comes back into play. Standing at its destination (a seat, the
// waiting spot, a pay slot, a helper's post) is a reason to stand.
#include <unordered_map>

#include "app/check/InvariantRule.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace lc {

class GameObject;

class NobodyStandsStill : public InvariantRule {
public:
    static constexpr double kLongestStill = 60.0;  // game seconds
    static constexpr float kMoved = 0.01f;         // metres: less is standing still
    static constexpr float kAtDestination = 2.0f;  // metres, along the floor

    std::string_view name() const override { return "nobody stands still without a reason"; }
    std::optional<RuleBreach> Check(World& world) override;

private:
    struct Still {
        Ref<GameObject> who;
        Vec3 at{0.0f};
        const GameObject* heading = nullptr;
        double since = 0;
    };
    // How long `who` has stood still by now, heading for `destination` all
    // the while; 0 when it moved or was given a new destination.
    double StillFor(const GameObject& who, const GameObject* destination, double now);
    std::optional<RuleBreach> Judge(const GameObject& who, const GameObject* destination, double now);

    std::unordered_map<const GameObject*, Still> still_;
};

}  // namespace lc
