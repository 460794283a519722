#pragma once
// The quoted includes of a source file, as (line number, path): what the
// layering tests look at. Angled includes are outside libraries.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lc::test {

inline std::vector<std::pair<int, std::string>> QuotedIncludes(const std::string& text) {
    std::vector<std::pair<int, std::string>> found;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#') continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
        const std::size_t open = line.find_first_of("\"<", at + 7);
        if (open == std::string::npos || line[open] != '"') continue;
        const std::size_t close = line.find('"', open + 1);
        found.emplace_back(number, line.substr(open + 1, close == std::string::npos ? close : close - open - 1));
    }
    return found;
}

}  // namespace lc::test
