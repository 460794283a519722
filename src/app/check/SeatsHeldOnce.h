#pragma once
// Every reserved seat is held by exactly one customer and a free seat by
// none: a seat reserved for nobody is lost to the cafe for the rest of the
// run, and two customers on one seat play at one computer. A customer holds
// the seat of its computer from the moment it reserves it until its play
// time ends (it then carries its cash to the desk).
#include "app/check/InvariantRule.h"

namespace lc {

class SeatsHeldOnce : public InvariantRule {
public:
    std::string_view name() const override { return "every reserved seat is held by exactly one customer"; }
    std::optional<RuleBreach> Check(World& world) override;
};

}  // namespace lc
