#pragma once
// The argument an interface button passes to its operation.
#include <string>
#include <variant>

namespace lc {

using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

}  // namespace lc
