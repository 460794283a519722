#include "tutorial/ArrowLookAt.h"

#include "platform/sceneio/Registry.h"

namespace lc {

void ArrowLookAt::Describe(Fields<ArrowLookAt>& f) {
    f.field("firstComputerTarget", &ArrowLookAt::firstComputerTarget);
    f.field("groundCashTarget", &ArrowLookAt::groundCashTarget);
    f.field("cashierTarget", &ArrowLookAt::cashierTarget);
}
LC_REGISTER_COMPONENT(ArrowLookAt)

}  // namespace lc
