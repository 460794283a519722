#pragma once
// A picture by name ("coin", "buy", "unbuy", "arrow", ...). The renderer
// draws the known names procedurally; an empty or unknown name draws a plain
// rectangle in the element's colour.
#include <string>

#include "platform/sceneio/FieldCodec.h"

namespace lc {

struct Sprite {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

// In a scene file: "coin", or null for no picture.
template <>
struct FieldCodec<Sprite> {
    static constexpr bool kHoldsRefs = false;
    static void Read(const nlohmann::json& j, Sprite& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.name.clear();
            return;
        }
        if (!j.is_string()) ctx.Fail("a sprite name or null", j);
        out.name = j.get<std::string>();
    }
};

}  // namespace lc
