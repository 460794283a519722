#include "customers/ComputerPrice.h"

namespace lc {

LC_REGISTER_COMPONENT(ComputerPrice)

}  // namespace lc
