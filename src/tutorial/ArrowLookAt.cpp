#include "tutorial/ArrowLookAt.h"

#include "platform/scene/GameObject.h"
#include "platform/sceneio/Registry.h"
#include "tutorial/Tutorial.h"

namespace lc {

void ArrowLookAt::Describe(Fields<ArrowLookAt>& f) {
    f.field("firstComputerTarget", &ArrowLookAt::firstComputerTarget);
    f.field("groundCashTarget", &ArrowLookAt::groundCashTarget);
    f.field("cashierTarget", &ArrowLookAt::cashierTarget);
}
LC_REGISTER_COMPONENT(ArrowLookAt)

// Each later turn overwrites the one before: the floor money wins over the
// desk, and the desk over the first computer. With no goal the arrow keeps
// the way it last pointed.
void ArrowLookAt::Update() {
    const Tutorial* board = Tutorial::instance;
    if (!board) return;
    if (board->isComputerDirection) Face(firstComputerTarget);
    if (board->isCashierDirection) Face(cashierTarget);
    if (board->isGroundCashDirection) Face(groundCashTarget);
}

// The arrow lies flat by the player's feet: it turns about the vertical axis
// only, to the goal's bearing.
void ArrowLookAt::Face(const Ref<GameObject>& target) {
    const GameObject* goal = target.get();
    if (!goal) return;
    Transform& t = transform();
    t.LookAt(goal->transform.position(), Vec3(0, 1, 0));
    Vec3 angles = t.eulerAngles();
    angles.x = 0.0f;
    t.SetEulerAngles(angles);
}

}  // namespace lc
