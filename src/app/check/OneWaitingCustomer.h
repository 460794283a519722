#pragma once
// At most one customer waits for a seat, and the arrivals manager's waiting
// customer is that one: a second would stand at the waiting spot for ever,
// since a freed seat goes to the one the manager knows.
#include "app/check/InvariantRule.h"

namespace lc {

class OneWaitingCustomer : public InvariantRule {
public:
    std::string_view name() const override { return "at most one customer waits for a seat"; }
    std::optional<RuleBreach> Check(World& world) override;
};

}  // namespace lc
