#pragma once
// Helpers shared by the test programs.
#include <string>

namespace lc::test {

// Absolute path of a file under tests/fixtures.
std::string Fixture(const std::string& name);

}  // namespace lc::test
