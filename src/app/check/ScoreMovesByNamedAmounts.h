#pragma once
// The score moves only by the amounts the game's rules name, each told as a
// game event by the code that writes it (a payment, a drain step, a staff
// purchase, ground cash, the pile's count-up): money that appears or goes
// without one is a fault. The first frame is the baseline, since the
// start-up may set the score as it rebuilds the cafe.
#include <optional>
#include <vector>

#include "app/check/InvariantRule.h"

namespace lc {

class ScoreMovesByNamedAmounts : public InvariantRule {
public:
    std::string_view name() const override { return "the score moves only by the amounts the rules name"; }
    void Heard(const GameEvent& event) override;
    std::optional<RuleBreach> Check(World& world) override;

private:
    std::optional<int> last_;
    long long named_ = 0;
    std::vector<std::string> told_;
};

}  // namespace lc
