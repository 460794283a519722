#include "tutorial/Tutorial.h"

#include "platform/sceneio/Registry.h"

namespace lc {

InstanceSlot<Tutorial> Tutorial::instance;

// The scene places the board's objects; its flags, counters and the saved
// camera position start empty at every start of the game.
void Tutorial::Describe(Fields<Tutorial>& f) {
    f.field("tutorialPc", &Tutorial::tutorialPc);
    f.field("tutorialplus", &Tutorial::tutorialplus);
    f.field("secondPlus", &Tutorial::secondPlus);
    f.field("groundCash", &Tutorial::groundCash);
    f.field("computerParent", &Tutorial::computerParent);
    f.field("tutorialArrow", &Tutorial::tutorialArrow);
    f.field("tutorialCashCollider", &Tutorial::tutorialCashCollider);
    f.field("tutorialCashRoundObject", &Tutorial::tutorialCashRoundObject);
    f.field("directionArrow", &Tutorial::directionArrow);
    f.field("tutorialText1", &Tutorial::tutorialText1);
    f.field("tutorialText2", &Tutorial::tutorialText2);
    f.field("tutorialText3", &Tutorial::tutorialText3);
    f.field("tutorialText4", &Tutorial::tutorialText4);
    f.field("tutorialText5", &Tutorial::tutorialText5);
    f.field("tutorialText6", &Tutorial::tutorialText6);
}
LC_REGISTER_COMPONENT(Tutorial)

Tutorial::~Tutorial() {
    if (instance == this) instance = nullptr;
}

// The board goes up after the restore, the seats and the player have started,
// so every prompt and tutorial step that follows can reach it.
void Tutorial::Start() { instance = this; }

}  // namespace lc
