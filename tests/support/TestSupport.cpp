#include "support/TestSupport.h"

namespace lc::test {

std::string Fixture(const std::string& name) { return std::string(LANCAFE_FIXTURES) + "/" + name; }

}  // namespace lc::test
