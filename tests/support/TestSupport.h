#pragma once
// Helpers shared by the test programs.
#include <exception>
#include <string>

namespace lc::test {

// Absolute path of a file under tests/fixtures.
std::string Fixture(const std::string& name);

// The message of the exception `run` throws, or "" when it throws none.
template <class F>
std::string ErrorOf(F&& run) {
    try {
        run();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace lc::test
