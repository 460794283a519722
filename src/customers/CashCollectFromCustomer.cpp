#include "customers/CashCollectFromCustomer.h"

namespace lc {

LC_REGISTER_COMPONENT(CashCollectFromCustomer)

}  // namespace lc
