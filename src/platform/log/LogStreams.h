#pragma once
// Where the program's log lines go: information to standard output, warnings
// and errors to standard error, so that a script reading the game's output
// never takes an error for progress, and `2>/dev/null` hides only problems.
// Quiet runs drop the information and keep every warning and error.
namespace lc {

class LogStreams {
public:
    // Replaces spdlog's default logger; call once, before anything logs.
    static void Route(bool quiet);
};

}  // namespace lc
