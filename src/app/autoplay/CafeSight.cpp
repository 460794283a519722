/*
 * Builds a CafeSight from the scene in three steps: the tagged objects, the two managers, then the
 * open panel's buttons. LookAgain runs them in that order, and the order matters: the managers'
 * step sets panelOpen, which decides whether the buttons are looked at. What persists between
 * looks lives with the caller, in the tagged list and the interface walk; both forms of Look go
 * through LookAgain with an interface walk of their own.
 */
#include "app/autoplay/CafeSight.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>

#include "app/autoplay/TaggedObjects.h"
#include "platform/loop/World.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceWalk.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLabel.h"
#include "staff/Helper.h"
#include "staff/HelperManager.h"
#include "state/GameManager.h"

namespace lc {

namespace {

// Places among a customer's children, counted from 0. SeeObject finds the cash bundle and the
// start prompt by these alone, so reordering a customer's children means changing them too.
constexpr std::size_t kCashBundle = 2;
constexpr std::size_t kStartPrompt = 5;

bool Shown(const GameObject& o) { return !o.isTemplate() && o.activeInHierarchy() && !o.destroyPending(); }

// The number a label reads; 0 when it reads none.
int Reads(const GameObject* o) {
    const TextLabel* label = o ? o->GetComponentInChildren<TextLabel>(true) : nullptr;
    if (!label) return 0;
    int v = 0;
    const std::string& t = label->text;
    // Only a number at the very start of the text counts: "120 left" reads 120. With no leading
    // number, or one too big for an int, from_chars leaves v alone and the result stays 0.
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

const GameObject* ChildNamed(const GameObject& o, const std::string& name) {
    for (const GameObject* c : o.children())
        if (c->name == name) return c;
    return nullptr;
}

const GameObject* ChildAt(const GameObject& o, std::size_t i) {
    const std::vector<GameObject*>& children = o.children();
    return i < children.size() ? children[i] : nullptr;
}

void SeeButtons(World& world, InterfaceWalk& walk, CafeSight& s) {
    walk.Collect(world.scene(), world.services().Get<Screen>());
    for (const InterfaceItem& item : walk.items()) {
        if (!item.ownButton || !item.ownButton->acceptsTaps()) continue;
        const GameObject& o = *item.object;
        SeenButton b;
        const GameObject* card = o.parent();
        // A buy button goes by its parent's name, since the name "BuyButton" alone would not tell
        // one card from another: under "HelperCard" it is recorded as "HelperCard". Other buttons
        // keep their own name.
        b.card = o.name == "BuyButton" && card ? card->name : o.name;
        // The middle is worked out in the item's own space and then carried to the screen: a rect
        // from (10, 20) of size (100, 40) gives (60, 40) before item.world is applied. The last 1
        // lets the matrix's translation count.
        const Vec4 middle = item.world * Vec4(item.rect.min + item.rect.size * 0.5f, 0.0f, 1.0f);
        b.at = Vec2(middle.x, middle.y);
        b.price = Reads(ChildNamed(o, "Price"));
        const GameObject* soldOut = ChildNamed(o, "SoldOut");
        b.soldOut = soldOut && soldOut->activeInHierarchy();
        s.buttons.push_back(b);
    }
}

// The tags the look knows.
enum Kind : std::uint8_t {
    kOther,  // 0: the tagged objects list leaves these out
    kPlayer,
    kGroundMoney,
    kComputerPad,
    kLandPad,
    kTutorialPad,
    kCustomer,
    kDesk,
    kPile,
    kUpgrade,
};

// TaggedObjects keeps the answers for as long as its list stands, so the result must depend on the
// tag alone and on nothing that changes between frames.
std::uint8_t KindOf(std::string_view tag) {
    if (tag == "Player") return kPlayer;
    if (tag == "GroundMoney") return kGroundMoney;
    if (tag == "AddComputer") return kComputerPad;
    if (tag == "AddLand") return kLandPad;
    if (tag == "AddTutorialComputer") return kTutorialPad;
    if (tag == "Customer") return kCustomer;
    if (tag == "ComputerManagerTable") return kDesk;
    if (tag == "CashCollect") return kPile;
    if (tag == "Upgrade") return kUpgrade;
    return kOther;
}

// Nothing under a hidden object, a template or one on its way out shows.
bool ShownWithItsParents(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (!Shown(*p)) return false;
    return true;
}

// One tagged object as it shows, by its tag alone: the managers are read
// once, below. Only an object of interest has its place worked out, and
// what rules an object out by itself is asked before the walk up its
// parents.
void SeeObject(const GameObject& o, std::uint8_t kind, CafeSight& s) {
    // The kinds handled here return on their own; the others fall through to one shared visibility
    // test and the second switch.
    switch (kind) {
        case kGroundMoney:
            // A piece picked up shrinks to nothing and stays where it was.
            if (o.transform.localScale().x > 0.01f && ShownWithItsParents(o))
                s.groundCash.push_back(o.transform.position());
            return;
        case kComputerPad:
        case kLandPad:
        case kTutorialPad:
            // The price is read from the pad's first child; a pad without that child, or without a
            // label in it, gets price 0.
            if (ShownWithItsParents(o))
                s.pads.push_back(
                    {o.transform.position(), Reads(ChildAt(o, 0)), kind == kLandPad, kind == kTutorialPad});
            return;
        default:
            break;
    }
    if (!ShownWithItsParents(o)) return;
    switch (kind) {
        case kPlayer:
            s.seen = true;
            // A sight holds one player, desk, pile and upgrade area. If several of a kind show,
            // the last in tree order is kept.
            s.player = o.transform.position();
            break;
        case kCustomer: {
            const GameObject* prompt = ChildAt(o, kStartPrompt);
            // activeSelf is enough for the prompt and the cash bundle: the customer above them has
            // already been found to show.
            if (prompt && prompt->activeSelf()) s.customersToStart.push_back(o.transform.position());
            const GameObject* cash = ChildAt(o, kCashBundle);
            if (cash && cash->activeSelf()) ++s.customersWithCash;
            break;
        }
        case kDesk:
            s.desk = o.transform.position();
            break;
        case kPile:
            s.pile = o.transform.position();
            break;
        case kUpgrade:
            s.upgradeArea = o.transform.position();
            break;
        default:
            break;
    }
}

void SeeManagers(CafeSight& s) {
    if (const HelperManager* staff = HelperManager::instance.get())
        for (const Ref<GameObject>& helper : staff->helper)
            if (const GameObject* h = helper.get(); h && Shown(*h) && h->GetComponent<Helper>()) ++s.helpers;
    const GameManager* game = GameManager::instance.get();
    // Without a game manager that shows, the score, the pile count, the cashier and the panel keep
    // their defaults, so the panel counts as closed. The helpers are counted before this and stand
    // either way.
    if (!game || !Shown(game->gameObject())) return;
    s.score = Reads(game->score ? &game->score->gameObject() : nullptr);
    // Counts the direct children of the pile's parent that are active: with three of ten places
    // active, pileShown is 3.
    if (const GameObject* pile = game->cashJathhoParent.get())
        for (const GameObject* place : pile->children()) s.pileShown += place->activeInHierarchy() ? 1 : 0;
    const GameObject* cashier = game->cahierObject.get();
    s.cashierAtDesk = cashier && cashier->activeInHierarchy();
    const GameObject* panel = game->upgradePanel.get();
    s.panelOpen = panel && panel->activeInHierarchy();
}

}  // namespace

CafeSight CafeSight::Look(World& world) {
    // This list lasts for one call, so the whole tree is walked each time. A caller that looks
    // every frame should keep its own.
    TaggedObjects tagged;
    return Look(world, tagged);
}

CafeSight CafeSight::Look(World& world, TaggedObjects& tagged) {
    CafeSight s;
    InterfaceWalk panel;
    s.LookAgain(world, tagged, panel);
    return s;
}

void CafeSight::LookAgain(World& world, TaggedObjects& tagged, InterfaceWalk& panel) {
    Forget();
    // Of has to come before Known, which sorts whatever list Of last brought up to date.
    tagged.Of(world.scene());
    for (const TaggedObjects::Kinded& k : tagged.Known(KindOf)) SeeObject(*k.object, k.kind, *this);
    SeeManagers(*this);
    if (panelOpen) SeeButtons(world, panel, *this);
}

// Everything back to a fresh sight's, the lists emptied but keeping their
// storage.
void CafeSight::Forget() {
    // The old lists are lent to a default sight, emptied there and moved back with it, as clear
    // keeps a vector's capacity. A new plain field is reset without further work; a new list is
    // emptied too, but needs its own swap and clear here to keep its storage.
    CafeSight fresh;
    fresh.groundCash.swap(groundCash);
    fresh.pads.swap(pads);
    fresh.customersToStart.swap(customersToStart);
    fresh.buttons.swap(buttons);
    fresh.groundCash.clear();
    fresh.pads.clear();
    fresh.customersToStart.clear();
    fresh.buttons.clear();
    *this = std::move(fresh);
}

}  // namespace lc
