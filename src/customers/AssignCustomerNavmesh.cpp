#include "customers/AssignCustomerNavmesh.h"

#include "customers/CustomerNavmesh.h"
#include "platform/sceneio/Registry.h"

namespace lc {

// The scene only places it; the link is made in play.
LC_REGISTER_COMPONENT(AssignCustomerNavmesh)

}  // namespace lc
