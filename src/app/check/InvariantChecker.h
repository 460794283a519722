#pragma once
// --check: after every frame, every rule of what must always hold; the first
// that fails stops the run with the rule, the frame, the game time and the
// objects involved.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/check/InvariantRule.h"

namespace lc {

struct InvariantFailure {
    std::string rule;
    RuleBreach breach;
    std::int64_t frame = 0;
    double time = 0;  // game seconds

    // "check failed at frame F (game time m:ss.mmm): <rule>: <what>", then
    // one indented line per object.
    std::string Message() const;
};

class InvariantChecker {
public:
    // Every rule of the cafe.
    static std::vector<std::unique_ptr<InvariantRule>> CafeRules();

    InvariantChecker(World& world, std::vector<std::unique_ptr<InvariantRule>> rules);
    // Hears the World's game events from now on.
    void Listen();
    // The first rule that fails at the end of this frame, if any.
    std::optional<InvariantFailure> AfterFrame();

private:
    World& world_;
    std::vector<std::unique_ptr<InvariantRule>> rules_;
};

}  // namespace lc
