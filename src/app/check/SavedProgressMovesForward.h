#pragma once
// The saved flags only ever go from 0 to 1, the tutorial stages only step
// forward and the counts of what was bought only grow: a save that moves
// back has lost what the player earned.
#include <array>
#include <optional>

#include "app/check/InvariantRule.h"

namespace lc {

class SavedProgressMovesForward : public InvariantRule {
public:
    std::string_view name() const override { return "saved progress only moves forward"; }
    std::optional<RuleBreach> Check(World& world) override;

    static const std::array<std::string_view, 12> kForwardKeys;

private:
    std::optional<std::array<int, 12>> last_;
};

}  // namespace lc
