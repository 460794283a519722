#pragma once
// Reading a button's operation call from a scene file, for the button's
// own source and the loader.
#include "platform/sceneio/ButtonCall.h"
#include "platform/sceneio/Registry.h"

namespace lc {

template <>
struct FieldCodec<ButtonCall> {
    static constexpr bool kHoldsRefs = true;
    static void Read(const nlohmann::json& j, ButtonCall& out, LoadContext& ctx);
    static void Remap(ButtonCall& copy, const ButtonCall& original, const CopyMap& map) {
        FieldCodec<Ref<GameObject>>::Remap(copy.target, original.target, map);
    }
};

}  // namespace lc
