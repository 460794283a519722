#include "state/ComputerPrice.h"

#include "platform/sceneio/Registry.h"

namespace lc {

void ComputerPrice::Describe(Fields<ComputerPrice>& f) { f.field("computerPrice", &ComputerPrice::computerPrice); }

LC_REGISTER_COMPONENT(ComputerPrice)

}  // namespace lc
