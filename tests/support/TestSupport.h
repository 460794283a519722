#pragma once
// Helpers shared by the test programs.
#include <exception>
#include <string>

namespace lc::test {

// What a program run from the shell printed (standard output and error
// together) and its exit code (-1 when it did not exit by itself).
struct ProgramRun {
    int code = -1;
    std::string output;
};
// Runs `command` (shell words) and waits for it to end.
ProgramRun RunProgram(const std::string& command);
// The game program with `args` (shell words); each test program is told
// where the game is built (LANCAFE_BINARY).
#ifdef LANCAFE_BINARY
inline ProgramRun RunGameProgram(const std::string& args) { return RunProgram(std::string(LANCAFE_BINARY) + " " + args); }
#endif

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
