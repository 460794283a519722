/*
 * Runs shell commands for tests and builds fixture paths.
 */
#include "support/TestSupport.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace lc::test {

ProgramRun RunProgram(const std::string& command) {
    ProgramRun run;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return run;
    std::array<char, 4096> buf;
    // Reading to the end before pclose lets the program finish writing.
    for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) run.output.append(buf.data(), n);
    const int status = pclose(p);
    // pclose returns a wait status, from which the exit code is extracted.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Fixture(const std::string& name) { return std::string(LANCAFE_FIXTURES) + "/" + name; }

}  // namespace lc::test
