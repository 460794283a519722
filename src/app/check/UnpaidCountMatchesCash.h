#pragma once
// The desk's count of customers whose cash has not been taken matches the
// customers in the cafe that still carry their cash bundle: a count that
// drifts up lets fewer and fewer customers in until none come; one that
// drifts down lets more in than the desk has pay slots.
#include <unordered_map>

#include "app/check/InvariantRule.h"
#include "platform/scene/Ref.h"

namespace lc {

class GameObject;

class UnpaidCountMatchesCash : public InvariantRule {
public:
    std::string_view name() const override {
        return "the count of unpaid customers matches the customers that carry their cash";
    }
    std::optional<RuleBreach> Check(World& world) override;

private:
    // Each customer's cash bundle, as it came in: it carries its cash while
    // that bundle is still its own child.
    struct Seen {
        Ref<GameObject> customer;
        Ref<GameObject> bundle;
    };
    std::unordered_map<const GameObject*, Seen> seen_;
};

}  // namespace lc
