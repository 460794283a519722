#pragma once
// Sits on each seat spot and names the customer who sat down there last.
// The link outlives that customer's stay: it reads as empty once the
// customer has left the cafe, until the next one sits down.
#include "platform/scene/Component.h"

namespace lc {

class CustomerNavmesh;

class AssignCustomerNavmesh : public Component {
public:
    // Set by a customer once it has turned to face this seat; helpers look
    // here for the customer they are to serve.
    Ref<CustomerNavmesh> customerNavmesh;
};

}  // namespace lc
