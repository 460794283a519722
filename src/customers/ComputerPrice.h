#pragma once
// The full price of what a purchase pad sells (a computer or a piece of land).
#include "platform/scene/Component.h"
#include "platform/sceneio/Registry.h"

namespace lc {

class ComputerPrice : public Component {
public:
    static void Describe(Fields<ComputerPrice>& f) { f.field("computerPrice", &ComputerPrice::computerPrice); }

    int computerPrice = 0;
};

}  // namespace lc
