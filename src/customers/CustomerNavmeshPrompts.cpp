// The two one-time prompts that customers raise on a fresh install: the
// first customer to sit down, and the first to reach the desk. Both run on
// the tutorial board, return included: the customer that raised one may be
// served and gone before the camera is back, and the player must still be
// let go.
#include "customers/CustomerNavmesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "state/GameEvents.h"
#include "state/SaveKeys.h"
#include "state/SceneHelpers.h"
#include "tutorial/Tutorial.h"

namespace lc {

void CustomerNavmesh::FirstCustomerPrompt() {
    Prefs::SetInt(keys::FirstCustomerTutorial, 1);
    GameEvents::Of(*this).Prompt("FirstCustomer");
    Tutorial* board = Tutorial::instance;
    if (!board) return;
    board->HoldForPrompt();
    const Tutorial::Prompt& prompt = Tutorial::kFirstCustomerPrompt;
    Ref<Tutorial> keep(board);
    board->FlyCamera(prompt.spot, prompt.out, [keep] {
        Tutorial& b = *keep.get();
        b.ShowPromptText(b.tutorialText3.get());
        b.StartBackTOPosition();
    });
}

void CustomerNavmesh::FirstPaymentPrompt() {
    GameEvents::Of(*this).Prompt("FirstPayment");
    Tutorial* board = Tutorial::instance;
    if (!board) return;
    board->HoldForPrompt();
    const Tutorial::Prompt& prompt = Tutorial::kFirstPaymentPrompt;
    Ref<Tutorial> keep(board);
    board->FlyCamera(prompt.spot, prompt.out, [keep] {
        Tutorial& b = *keep.get();
        if (auto* box = scene::Part<BoxCollider>(b.tutorialCashCollider.get(), "BoxCollider (desk service)"))
            box->SetEnabled(true);
        b.PopIn(b.tutorialCashRoundObject.get(), Tutorial::kFirstPaymentPrompt.popInScale, [keep] {
            Tutorial& t = *keep.get();
            t.ShowPromptText(t.tutorialText4.get());
            t.StartBackTOPosition();
        });
    });
}

}  // namespace lc
