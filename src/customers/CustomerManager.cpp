#include "customers/CustomerManager.h"

namespace lc {

InstanceSlot<CustomerManager> CustomerManager::instance;

void CustomerManager::Describe(Fields<CustomerManager>& f) {
    f.field("customers", &CustomerManager::customers);
    f.field("parentObj", &CustomerManager::parentObj);
    f.field("startCustomerPos", &CustomerManager::startCustomerPos);
    f.field("endCustomerPos", &CustomerManager::endCustomerPos);
    f.field("customerCashierTablePos", &CustomerManager::customerCashierTablePos);
    f.field("customerDestroyPos", &CustomerManager::customerDestroyPos);
    f.field("cashCollectPositions", &CustomerManager::cashCollectPositions);
}
LC_REGISTER_COMPONENT(CustomerManager)

CustomerManager::~CustomerManager() {
    if (instance == this) instance = nullptr;
}

void CustomerManager::Awake() { instance = this; }

}  // namespace lc
