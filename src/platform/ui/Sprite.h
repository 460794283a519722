#pragma once
// A picture by name ("coin", "buy", "unbuy", "arrow", ...). The renderer
// draws the known names procedurally; an empty or unknown name draws a plain
// rectangle in the element's colour.
#include <string>

namespace lc {

struct Sprite {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace lc
