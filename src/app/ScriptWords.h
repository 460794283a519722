#pragma once
// The words of one line of an input script or a replay, and a number read
// from one word whole (no trailing junk, no leading blank).
#include <charconv>
#include <sstream>
#include <string>
#include <vector>

namespace lc::script {

inline std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

template <class T>
bool ToNumber(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace lc::script
