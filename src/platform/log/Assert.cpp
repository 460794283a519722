/*
 * Prints the place, message and condition to standard error, then aborts without returning to the
 * failed check.
 */
#include "platform/log/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace lc::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace lc::detail
