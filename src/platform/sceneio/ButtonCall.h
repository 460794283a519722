#pragma once
// A component operation bound to an interface button by the scene file:
//   {"target": "Cafe/GameManager", "component": "GameManager",
//    "operation": "BuyCashier", "argument": 500}
// The target, the component type, the operation and the argument's type are
// all checked when the scene loads.
#include "platform/scene/Ref.h"
#include "platform/sceneio/OpArg.h"

namespace lc {

class GameObject;
struct TypeInfo;
struct OperationInfo;

struct ButtonCall {
    Ref<GameObject> target;
    const TypeInfo* type = nullptr;
    const OperationInfo* operation = nullptr;
    OpArg argument;

    // Calls the operation on the target's component; false when the target
    // is gone or no longer has that component.
    bool Invoke() const;
};

}  // namespace lc
