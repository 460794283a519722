#pragma once
// A component operation bound to an interface button by the scene file:
//   {"target": "Cafe/GameManager", "component": "GameManager",
//    "operation": "BuyCashier", "argument": 500}
// The target, the component type, the operation and the argument's type are
// all checked when the scene loads.
#include "platform/sceneio/Registry.h"

namespace lc {

struct ButtonCall {
    Ref<GameObject> target;
    const TypeInfo* type = nullptr;
    const OperationInfo* operation = nullptr;
    OpArg argument;

    // Calls the operation on the target's component; false when the target
    // is gone or no longer has that component.
    bool Invoke() const;
};

template <>
struct FieldCodec<ButtonCall> {
    static constexpr bool kHoldsRefs = true;
    static void Read(const nlohmann::json& j, ButtonCall& out, LoadContext& ctx);
    static void Remap(ButtonCall& copy, const ButtonCall& original, const CopyMap& map) {
        FieldCodec<Ref<GameObject>>::Remap(copy.target, original.target, map);
    }
};

}  // namespace lc
