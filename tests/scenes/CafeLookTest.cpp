// What the player sees of the cafe through the camera: pads that read as a
// plus, prices that stay in sight while they drain, customers that sit on
// their chairs and a locked card that says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CafeScene.h"
#include "customers/Computer.h"
#include "customers/CustomerManager.h"
#include "customers/CustomerNavmesh.h"
#include "platform/anim/HopPose.h"
#include "platform/input/InputService.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLabel.h"
#include "presentation/PadProgressRing.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "tutorial/Tutorial.h"

using namespace lc;
using test::CafeScene;

namespace {

// Grows around the screen points added to it. It starts inside out, with min above max, so the
// first point sets both corners and a box without points overlaps nothing.
struct ScreenBox {
    Vec2 min{1e9f}, max{-1e9f};
    void Add(const Vec3& s) {
        min = glm::min(min, Vec2(s));
        max = glm::max(max, Vec2(s));
    }
    // The comparisons are strict, so boxes that merely share an edge do not overlap: with x from 0
    // to 10 and from 10 to 20, 10 < 10 fails.
    bool Overlaps(const ScreenBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// The screen box of every mesh under `figure`, each taken as its unit box.
ScreenBox BoxOfMeshes(const Camera& camera, const GameObject& figure) {
    ScreenBox box;
    // The objects still to visit; a list instead of recursion, and the order does not matter
    // because the box only grows.
    std::vector<const GameObject*> open{&figure};
    while (!open.empty()) {
        const GameObject* o = open.back();
        open.pop_back();
        // Skipping here, before the children are pushed, leaves out the whole branch below an
        // inactive object.
        if (!o->activeInHierarchy()) continue;
        if (o->GetComponent<MeshRenderer>()) {
            // The unit box reaches half the world scale to each side. Its eight corners are scaled
            // first and rotated after, then projected one by one, since the perspective can make
            // any of them the outermost.
            const Vec3 half = o->transform.lossyScale() * 0.5f;
            for (float x : {-1.0f, 1.0f})
                for (float y : {-1.0f, 1.0f})
                    for (float z : {-1.0f, 1.0f})
                        box.Add(camera.WorldToScreenPoint(o->transform.position() +
                                                          o->transform.rotation() * (half * Vec3(x, y, z))));
        }
        for (const GameObject* c : o->children()) open.push_back(c);
    }
    return box;
}

// A camera-facing label's screen box: a text line of its font size, about
// 0.6 of that wide a character.
ScreenBox BoxOfLabel(const Camera& camera, const GameObject& o) {
    // The object must carry a TextLabel, as the result is dereferenced at once.
    const TextLabel& label = *o.GetComponent<TextLabel>();
    const float height = label.fontSize * TextLabel::kWorldUnitsPerPoint * o.transform.lossyScale().y;
    // An empty text counts as one character, so the box keeps some width. Four characters at
    // height 1 give 1 * 0.6 * 4 = 2.4.
    const float width = height * 0.6f * static_cast<float>(std::max<std::size_t>(label.text.size(), 1));
    // The label faces the camera, so its text is laid out along the camera's axes, centred on the
    // object's position.
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    ScreenBox box;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            box.Add(camera.WorldToScreenPoint(o.transform.position() + right * (x * width) + up * (y * height)));
    return box;
}

// Degrees between a screen direction and the nearer of the screen's axes it
// should follow (0 horizontal, 1 vertical).
float OffAxis(const Vec3& from, const Vec3& to, int axis) {
    // The absolute values drop the sign, so a line and its reverse give the same angle. From (0,
    // 0) to (100, 5) on axis 0, along is 100 and across is 5, which is about 2.9 degrees.
    const Vec2 d = Vec2(to) - Vec2(from);
    const float along = std::fabs(axis == 0 ? d.x : d.y), across = std::fabs(axis == 0 ? d.y : d.x);
    return glm::degrees(std::atan2(across, along));
}

// Gathers the tutorial's pad, the computer pads and the land pads from the managers' lists. An
// entry can be null when its reference is unset, so callers check before use.
std::vector<GameObject*> AllPads() {
    std::vector<GameObject*> pads{Tutorial::instance->tutorialplus.get()};
    for (const auto& p : GameManager::instance->plusComputerObject) pads.push_back(p.get());
    for (const auto& p : GameManager::instance->plusLandObject) pads.push_back(p.get());
    return pads;
}

// Looks at direct children only and returns the first match, or null when there is none.
GameObject* ChildNamed(GameObject& o, const std::string& name) {
    for (GameObject* c : o.children())
        if (c->name == name) return c;
    return nullptr;
}

}  // namespace

TEST(CafeLook, EveryPadsPlusAndTheStaffIconLineUpWithTheScreenWhereThePlayerStandsOnThem) {
    CafeScene cafe({{keys::Tutorial, 1}, {keys::CashierDirection, 1}});
    cafe.world().RunFrames(1);
    Camera& camera = *Camera::main(cafe.world());
    GameObject& player = cafe.At("Player");
    // The follow keeps this offset; standing on a pad puts the camera there.
    const Vec3 offset = camera.transform().position() - player.transform.position();
    const std::vector<GameObject*> pads = AllPads();
    // Fixes the number of pads, so that a list that lost entries cannot pass by checking fewer of
    // them.
    ASSERT_EQ(pads.size(), 13u);
    for (GameObject* pad : pads) {
        ASSERT_TRUE(pad);
        pad->SetActive(true);
        pad->transform.SetLocalScale(Vec3(0.3f));
        // No frame runs inside this loop, so the follow cannot move the camera back before the
        // bars are projected.
        camera.transform().SetPosition(pad->transform.position() + offset);
        for (const auto& [arm, axis] : {std::pair{"PlusAcross", 0}, std::pair{"PlusAlong", 1}}) {
            GameObject* bar = ChildNamed(*pad, arm);
            ASSERT_TRUE(bar) << pad->name << " has no " << arm;
            // The bar's long side, from end to end.
            const Vec3 scale = bar->transform.lossyScale();
            // The bar lies flat, so its long side is the larger of the x and z scales. The axis
            // times that scale is the full length, and half of it to each side of the centre gives
            // the two ends.
            const Vec3 longSide = scale.x > scale.z ? bar->transform.right() * scale.x : bar->transform.forward() * scale.z;
            const Vec3 a = camera.WorldToScreenPoint(bar->transform.position() - longSide * 0.5f);
            const Vec3 b = camera.WorldToScreenPoint(bar->transform.position() + longSide * 0.5f);
            EXPECT_LT(OffAxis(a, b, axis), 5.0f) << pad->name << "/" << arm;
        }
    }
    // The person drawn on the staff area's floor stands upright on the screen.
    GameObject& area = *GameManager::instance->UpgradeArea.get();
    area.SetActive(true);
    area.transform.SetLocalScale(Vec3(1));
    GameObject* icon = ChildNamed(area, "Icon");
    ASSERT_TRUE(icon);
    camera.transform().SetPosition(icon->transform.position() + offset);
    const Vec3 foot = camera.WorldToScreenPoint(icon->transform.position());
    // Head and side are one unit from the icon's centre along its own up and right axes, enough to
    // give their directions on the screen.
    const Vec3 head = camera.WorldToScreenPoint(icon->transform.position() + icon->transform.up());
    const Vec3 side = camera.WorldToScreenPoint(icon->transform.position() + icon->transform.right());
    EXPECT_LT(OffAxis(foot, head, 1), 5.0f);
    // OffAxis cannot tell up from down, so an icon turned by 180 degrees would pass the angle
    // check; this comparison rules it out.
    EXPECT_GT(head.y, foot.y) << "the person stands on its head";
    EXPECT_LT(OffAxis(foot, side, 0), 5.0f);
}

TEST(CafeLook, PaidShareOfAPad) {
    struct Case {
        int full, remaining;
        float share;
    };
    // Besides the plain shares, such as 250 left of 500 giving 0.5, the cases pin the edges:
    // overpaying stays at 1, more left than the full price stays at 0, and a full price of 0 gives
    // 0 instead of a division by zero.
    for (const Case& c : {Case{500, 500, 0}, Case{500, 250, 0.5f}, Case{500, 0, 1}, Case{500, -10, 1},
                          Case{500, 600, 0}, Case{0, 0, 0}}) {
        EXPECT_FLOAT_EQ(PadProgressRing::PaidShare(c.full, c.remaining), c.share) << c.full << " " << c.remaining;
    }
}

// Wherever on the pad the player stops, the draining price stays in sight
// below the player, and the ring round the plus fills as it drains.
TEST(CafeLook, ThePriceStaysClearOfThePlayerAndTheRingFillsThroughADrain) {
    const Vec3 spots[] = {{0, 0, 0}, {-0.8f, 0, -0.8f}, {0.8f, 0, -0.8f}, {0, 0, 0.8f}, {0.8f, 0, 0.8f}};
    for (const Vec3& spot : spots) {
        SCOPED_TRACE("standing at " + std::to_string(spot.x) + ", " + std::to_string(spot.z));
        // Each spot gets a cafe of its own, because the drain uses up the pad's price and would
        // leave nothing to measure at the next spot.
        CafeScene cafe({{keys::Tutorial, 1}, {keys::CashierDirection, 1}, {keys::CashierTutorial, 1},
                        {keys::FirstCustomerTutorial, 1}, {keys::ComputerCount, 1}, {keys::Score, 5000}});
        cafe.world().RunFrames(1);
        GameObject* pad = nullptr;
        // Unset references are skipped; if several pads were active, the last one would be taken.
        for (const auto& p : GameManager::instance->plusComputerObject)
            if (p && p->activeInHierarchy()) pad = p.get();
        ASSERT_TRUE(pad) << "a computer pad is on offer";
        GameObject& price = *pad->GetChild(0);
        const Image* ring = nullptr;
        if (GameObject* progress = ChildNamed(*pad, "Progress")) ring = progress->GetComponent<Image>();
        ASSERT_TRUE(ring) << "the pad has a progress ring";
        // The text before the player steps on the pad. A later text that differs from it is the
        // sign that the drain has begun.
        const std::string full = price.GetComponent<TextLabel>()->text;
        GameObject& player = cafe.At("Player");
        player.transform.SetPosition(pad->transform.position() + spot);
        Camera& camera = *Camera::main(cafe.world());
        float lastFill = 0;
        int drained = 0;
        // At most 720 frames, and fewer when the pad goes inactive on being paid off.
        for (int frame = 0; frame < 60 * 12 && pad->activeInHierarchy(); ++frame) {
            cafe.world().RunFrames(1);
            // The frame just run may have switched the pad off, and its label and ring must not be
            // judged then.
            if (!pad->activeInHierarchy()) break;
            const std::string shown = price.GetComponent<TextLabel>()->text;
            if (shown == full) continue;
            ++drained;
            EXPECT_FALSE(BoxOfLabel(camera, price).Overlaps(BoxOfMeshes(camera, player)))
                << "the player covers the price " << shown;
            // The fill may stand still between two frames but must not fall back.
            EXPECT_GE(ring->fillAmount, lastFill);
            lastFill = ring->fillAmount;
        }
        // Without enough measured frames the overlap check above would pass without having tested
        // anything.
        EXPECT_GT(drained, 10) << "the price drained";
        EXPECT_GT(lastFill, 0.5f);
    }
}

TEST(CafeLook, SeatedCustomersSitOnTheirChairsAndStandUpToLeave) {
    CafeScene cafe({{keys::Tutorial, 1}, {keys::CashierDirection, 1}, {keys::CashierTutorial, 1},
                    {keys::FirstCustomerTutorial, 1}, {keys::ComputerCount, 3}, {keys::AutoHelper, 1},
                    {keys::HelperCount, 1}, {keys::AutoCashier, 1}});
    // These count sightings and not different customers: one who stays seated is counted again at
    // each sample.
    int seated = 0, leaving = 0;
    for (int frame = 0; frame < 60 * 90 && (seated < 3 || leaving < 3); ++frame) {
        cafe.world().RunFrames(1);
        // Looks at the customers on each fifteenth frame, which spreads the sightings over time.
        if (frame % 15 != 0) continue;
        for (GameObject* c : CustomerManager::instance->parentObj->children()) {
            const auto* customer = c->GetComponent<CustomerNavmesh>();
            // The parent may hold children that are not customers, and a customer already marked
            // for destruction is no longer judged.
            if (!customer || c->destroyPending()) continue;
            const GameObject* hip = c->Find("Legs/LegLeft");
            ASSERT_TRUE(hip);
            const float hips = hip->transform.position().y;
            if (customer->isPlayerDetectForTimer && !customer->cashCollect) {
                // A seat's top is at the seat height of the chair nearest the customer.
                const GameObject* computer = customer->comp ? &customer->comp->gameObject() : nullptr;
                ASSERT_TRUE(computer);
                const GameObject* seat = computer->Find("Chair/Seat");
                ASSERT_TRUE(seat) << computer->Path();
                const float top = seat->transform.position().y + seat->transform.lossyScale().y * 0.5f;
                // The hips may be from 0 to 0.2 above the seat's top, as the expected height is
                // the top plus 0.1 with a tolerance of 0.1.
                EXPECT_NEAR(hips, top + 0.1f, 0.1f) << c->Path() << " sits at its chair's height";
                // Measured on the floor plane, since the height has been checked on its own.
                EXPECT_LT(glm::distance(Vec2(hip->transform.position().x, hip->transform.position().z),
                                        Vec2(seat->transform.position().x, seat->transform.position().z)),
                          0.45f)
                    << c->Path() << " sits on its chair";
                ++seated;
            } else if (customer->cashCollect && customer->ReachCashTable) {
                EXPECT_GT(hips, 0.8f) << c->Path() << " stands at the desk";
                ++leaving;
            }
        }
    }
    EXPECT_GE(seated, 3);
    EXPECT_GE(leaving, 3);
}

TEST(CafeLook, APayingCustomersHopStartsAndEndsOnTheGround) {
    HopPose hop;
    hop.height = 0.25f;
    // Two hops in 0.6 seconds take 0.3 each, so the tops are at 0.15 and 0.45 and the ground is
    // touched at 0, 0.3 and 0.6. After the end the lift stays 0.
    hop.hops = 2;
    hop.duration = 0.6f;
    EXPECT_FLOAT_EQ(hop.LiftAt(0), 0);
    EXPECT_NEAR(hop.LiftAt(0.15f), 0.25f, 1e-4f) << "the top of the first hop";
    EXPECT_NEAR(hop.LiftAt(0.3f), 0, 1e-4f) << "down between the hops";
    EXPECT_NEAR(hop.LiftAt(0.45f), 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(hop.LiftAt(0.6f), 0) << "back on the ground";
    EXPECT_FLOAT_EQ(hop.LiftAt(5), 0);
}

TEST(CafeLook, TheLockedSpeedCardSaysWhy) {
    struct Case {
        int helper;
        const char* blurb;
    };
    for (const Case& c : {Case{0, "Hire a helper first"}, Case{1, "Helpers walk faster"}}) {
        // The same number sets both helper keys, so 0 means no helper hired and 1 means one helper
        // at work.
        CafeScene cafe({{keys::Tutorial, 1}, {keys::CashierDirection, 1}, {keys::AutoHelper, c.helper},
                        {keys::HelperCount, c.helper}});
        cafe.world().RunFrames(1);
        GameManager::instance->upgradePanel->SetActive(true);
        cafe.At("Interface/UpgradePanel/Window/UpgradePage").SetActive(true);  // the "Upgrades" tab
        // The panel and page were switched on directly, so frames must run before the card's text
        // is read.
        cafe.world().RunFrames(2);
        const GameObject& blurb = cafe.At("Interface/UpgradePanel/Window/UpgradePage/SpeedFrame/SpeedCard/Info/Blurb");
        EXPECT_EQ(blurb.GetComponent<TextLabel>()->text, c.blurb) << "with " << c.helper << " helper";
    }
}

TEST(CafeLook, ThePlayerWalksIntoTheCashierNotThroughIt) {
    CafeScene cafe({{keys::Tutorial, 1}, {keys::CashierDirection, 1}, {keys::CashierTutorial, 1},
                    {keys::FirstCustomerTutorial, 1}, {keys::ComputerCount, 1}, {keys::AutoCashier, 1}});
    cafe.world().RunFrames(1);
    GameObject& cashier = *GameManager::instance->cahierObject.get();
    ASSERT_TRUE(cashier.activeInHierarchy());
    GameObject& player = cafe.At("Player");
    const Vec3 from = cashier.transform.position() + Vec3(-2, 0, 0);
    player.transform.SetPosition(from);
    cafe.world().RunFrames(2);
    // The key is not released, so the player keeps pushing to the right for the whole two seconds.
    cafe.world().services().Get<InputService>().KeyDown("Right");
    cafe.world().RunFor(2.0);
    const float x = player.transform.position().x;
    // Starting 2 to the left of the cashier, the player must end between 1.5 and 0.3 to its left.
    // Without the lower bound a player that never moved would pass.
    EXPECT_GT(x, from.x + 0.5f) << "the player walked";
    EXPECT_LT(x, cashier.transform.position().x - 0.3f) << "the player stopped at the cashier";
}
