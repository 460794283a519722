#pragma once
// Reading a sprite from a scene file, for the sources whose components hold
// one.
#include <string>

#include "platform/sceneio/FieldCodec.h"
#include "platform/ui/Sprite.h"

namespace lc {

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
