#pragma once
// What every fuzzer of the game shares: a broken expectation stops the run
// (libFuzzer keeps the input), and LANCAFE_FUZZ_VERBOSE=1 prints why each
// input was refused, for triage.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lc::fuzz {

inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: broken expectation: %s\n", what);
    std::abort();
}

inline bool Verbose() {
    static const bool on = std::getenv("LANCAFE_FUZZ_VERBOSE") != nullptr;
    return on;
}

// A refusal is one line that starts with the file's name.
inline void CheckRefusal(const std::string& message, const std::string& file) {
    if (Verbose()) std::fprintf(stderr, "refused: %s\n", message.c_str());
    Check(message.rfind(file + ":", 0) == 0, "the message starts with the file name");
    Check(message.find('\n') == std::string::npos && message.find('\r') == std::string::npos,
          "the message is one line");
}

}  // namespace lc::fuzz
