#include "customers/CustomerNavmesh.h"

#include "customers/Computer.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/sceneio/Registry.h"

namespace lc {

InstanceSlot<CustomerNavmesh> CustomerNavmesh::instance;

// The template decides the look; everything else a customer holds is worked
// out as it walks through the cafe.
void CustomerNavmesh::Describe(Fields<CustomerNavmesh>& f) {
    f.field("boy", &CustomerNavmesh::boy);
    f.field("girl", &CustomerNavmesh::girl);
}
LC_REGISTER_COMPONENT(CustomerNavmesh)

CustomerNavmesh::~CustomerNavmesh() {
    if (instance == this) instance = nullptr;
}

}  // namespace lc
