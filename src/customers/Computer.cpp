/*
 * Registers a computer and exposes its seat number, its screen and the call that switches the
 * screen to the scene.
 */
#include "customers/Computer.h"

#include "platform/sceneio/Registry.h"

#include "platform/scene/GameObject.h"

namespace lc {

InstanceSlot<Computer> Computer::instance;

void Computer::Describe(Fields<Computer>& f) {
    f.field("ComId", &Computer::ComId);
    f.field("Screen", &Computer::Screen);
    f.operation("ManageScreen", &Computer::ManageScreen);
}
LC_REGISTER_COMPONENT(Computer)

Computer::~Computer() {
    // A later computer may hold the slot by now, and it must stay.
    if (instance == this) instance = nullptr;
}

void Computer::Awake() { instance = this; }

void Computer::ManageScreen(bool status) {
    if (GameObject* s = Screen.get()) s->SetActive(status);
}

}  // namespace lc
