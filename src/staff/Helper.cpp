#include "staff/Helper.h"

#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/GameObject.h"

namespace lc {

InstanceSlot<Helper> Helper::instance;

// `customer` is set by code only, when the helper is sent to someone.
void Helper::Describe(Fields<Helper>& f) {
    f.field("agent", &Helper::agent);
    f.field("computerTransform", &Helper::computerTransform);
    f.field("helperTrasformPosition", &Helper::helperTrasformPosition);
    f.field("isHelperDetectTimer", &Helper::isHelperDetectTimer);
    f.field("busy", &Helper::busy);
    f.field("isHelperStartTimer", &Helper::isHelperStartTimer);
    f.field("helperID", &Helper::helperID);
    f.field("Starting", &Helper::Starting);
}
LC_REGISTER_COMPONENT(Helper)

Helper::~Helper() {
    if (instance == this) instance = nullptr;
}

void Helper::Start() {
    instance = this;
    isHelperDetectTimer = false;
    agent = gameObject().GetComponent<NavMeshAgent>();
}

}  // namespace lc
