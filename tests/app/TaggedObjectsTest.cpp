#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/autoplay/CafeSight.h"
#include "app/autoplay/TaggedObjects.h"
#include "platform/loop/World.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/InterfaceWalk.h"

using namespace lc;

namespace {

std::vector<std::string> Names(const std::vector<const GameObject*>& objects) {
    std::vector<std::string> names;
    for (const GameObject* o : objects) names.push_back(o->name);
    return names;
}

GameObject& Make(Scene& scene, const char* name, const char* tag, GameObject* parent = nullptr) {
    GameObject& o = scene.CreateObject(name, parent);
    o.tag = tag;
    return o;
}

}  // namespace

// The look walks the tagged objects as a walk down the tree meets them: a
// parent before its children, and every change of the tree shows at once.
TEST(TaggedObjects, InTreeOrderAndFollowingEveryChangeOfTheTree) {
    World w;
    Scene& scene = w.scene();
    GameObject& cafe = Make(scene, "Cafe", "Untagged");
    GameObject& desk = Make(scene, "Desk", "ComputerManagerTable", &cafe);
    Make(scene, "Pad", "AddComputer", &desk);
    Make(scene, "Wall", "Untagged", &cafe);
    GameObject& player = Make(scene, "Player", "Player");
    TaggedObjects tagged;
    EXPECT_EQ(Names(tagged.Of(scene)), (std::vector<std::string>{"Desk", "Pad", "Player"}));

    GameObject& note = scene.Instantiate(player, &cafe);
    note.name = "Copy";
    EXPECT_EQ(Names(tagged.Of(scene)), (std::vector<std::string>{"Desk", "Pad", "Copy", "Player"})) << "made";
    player.SetParent(&desk);
    EXPECT_EQ(Names(tagged.Of(scene)), (std::vector<std::string>{"Desk", "Pad", "Player", "Copy"})) << "moved";
    scene.Destroy(desk);
    w.RunFrames(1);
    EXPECT_EQ(Names(tagged.Of(scene)), (std::vector<std::string>{"Copy"})) << "destroyed";
    World other;
    Make(other.scene(), "Elsewhere", "Player");
    EXPECT_EQ(Names(tagged.Of(other.scene())), (std::vector<std::string>{"Elsewhere"})) << "another scene";
}

// Showing and hiding changes no tree: a look through kept tagged objects
// must still skip what sits under a hidden parent, as a fresh walk does, and
// a sight looked into again forgets what it saw before.
TEST(TaggedObjects, ALookThroughThemSeesWhatAFreshLookSees) {
    World w;
    Scene& scene = w.scene();
    GameObject& floor = Make(scene, "Floor", "Untagged");
    GameObject& cash = Make(scene, "Cash", "GroundMoney", &floor);
    cash.transform.SetLocalPosition(Vec3(1, 0, 2));
    GameObject& player = Make(scene, "Player", "Player");
    player.transform.SetLocalPosition(Vec3(3, 0, 0));
    TaggedObjects tagged;
    TaggedObjects keptForAgain;
    InterfaceWalk panel;
    CafeSight again;
    struct Case {
        bool floorShown, playerShown;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "floor " << c.floorShown << ", player " << c.playerShown);
        floor.SetActive(c.floorShown);
        player.SetActive(c.playerShown);
        const CafeSight kept = CafeSight::Look(w, tagged);
        const CafeSight fresh = CafeSight::Look(w);
        again.LookAgain(w, keptForAgain, panel);
        for (const CafeSight* s : std::initializer_list<const CafeSight*>{&kept, &again}) {
            EXPECT_EQ(s->groundCash, fresh.groundCash);
            EXPECT_EQ(s->seen, fresh.seen);
            EXPECT_EQ(s->player, fresh.player);
        }
        EXPECT_EQ(fresh.groundCash.size(), c.floorShown ? 1u : 0u);
        EXPECT_EQ(fresh.seen, c.playerShown);
    }
}
