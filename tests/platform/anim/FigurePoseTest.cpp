// A figure's sitting and hopping parts follow the controller above them now,
// even after a part changes figure or a nearer controller appears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/HopPose.h"
#include "platform/anim/SitPose.h"
#include "platform/loop/World.h"

using namespace lc;

namespace {

Animator& AddFigure(World& w, const std::string& name, float seated, const std::string& state = "Idle") {
    GameObject& o = w.scene().CreateObject(name);
    Animator& a = o.AddComponent<Animator>();
    a.SetFloat("Sit", seated);
    a.Play(state);
    return a;
}

SitPose& AddSeat(World& w, GameObject& figure) {
    GameObject& part = w.scene().CreateObject("Legs", &figure);
    part.SetActive(false);
    SitPose& sit = part.AddComponent<SitPose>();
    sit.parameter = "Sit";
    sit.speed = 0.0f;  // the pose follows at once
    part.SetActive(true);
    return sit;
}

}  // namespace

TEST(FigurePose, APartFollowsTheControllerItIsUnderNow) {
    World w;
    Animator& seated = AddFigure(w, "Seated", 1.0f);
    Animator& standing = AddFigure(w, "Standing", 0.0f);
    SitPose& legs = AddSeat(w, seated.gameObject());
    w.RunFor(0.1);
    EXPECT_EQ(legs.amount(), 1.0f);
    seated.SetFloat("Sit", 0.0f);
    w.RunFor(0.1);
    EXPECT_EQ(legs.amount(), 0.0f) << "a part at rest still follows its controller's values";
    seated.SetFloat("Sit", 1.0f);
    w.RunFor(0.1);
    EXPECT_EQ(legs.amount(), 1.0f);

    legs.gameObject().SetParent(&standing.gameObject());
    w.RunFor(0.1);
    EXPECT_EQ(legs.amount(), 0.0f) << "moved under a standing figure";

    // A controller on the part's own object is nearer than its figure's.
    legs.gameObject().AddComponent<Animator>().SetFloat("Sit", 1.0f);
    w.RunFor(0.1);
    EXPECT_EQ(legs.amount(), 1.0f);

    seated.SetFloat("Sit", 0.0f);
    standing.SetFloat("Sit", 1.0f);
    legs.gameObject().SetParent(nullptr);
    w.RunFor(0.1);
    EXPECT_EQ(legs.amount(), 1.0f) << "its own controller still sets it";
}

TEST(FigurePose, AHopFollowsTheFigureItIsMovedTo) {
    World w;
    Animator& idle = AddFigure(w, "Idle", 0.0f, "Idle");
    GameObject& part = w.scene().CreateObject("Body", &idle.gameObject());
    part.SetActive(false);
    HopPose& hop = part.AddComponent<HopPose>();
    hop.state = "Pay";
    hop.duration = 10.0f;
    part.SetActive(true);
    w.RunFor(0.1);
    EXPECT_EQ(part.transform.localPosition().y, 0.0f);

    Animator& paying = AddFigure(w, "Paying", 0.0f, "Pay");
    part.SetParent(&paying.gameObject(), false);
    w.RunFor(0.5);
    EXPECT_GT(part.transform.localPosition().y, 0.0f) << "hops with the paying figure";

    part.SetParent(&idle.gameObject(), false);
    w.RunFor(0.1);
    EXPECT_EQ(part.transform.localPosition().y, 0.0f) << "back on the ground under an idle figure";
}

// A part at rest in its pose is passed over by the frame loop; whatever it
// follows wakes it, on a figure with more parts than its controller lists
// too.
TEST(FigurePose, PartsAtRestWakeForWhatTheyFollow) {
    World w;
    Animator& figure = AddFigure(w, "Figure", 0.0f);
    GameObject& body = w.scene().CreateObject("Body", &figure.gameObject());
    body.SetActive(false);
    HopPose& hop = body.AddComponent<HopPose>();
    hop.state = "Pay";
    hop.duration = 0.5f;
    body.SetActive(true);
    std::vector<SitPose*> legs;
    for (int i = 0; i < 20; ++i) legs.push_back(&AddSeat(w, figure.gameObject()));
    w.RunFor(0.1);
    EXPECT_TRUE(legs.front()->resting()) << "standing, as asked";
    EXPECT_TRUE(hop.resting()) << "on the ground";

    figure.SetFloat("Blend", 0.5f);  // a value the parts do not read
    w.RunFor(0.1);
    for (SitPose* s : legs) EXPECT_EQ(s->amount(), 0.0f);
    figure.SetFloat("Sit", 1.0f);
    w.RunFor(0.1);
    for (SitPose* s : legs) EXPECT_EQ(s->amount(), 1.0f) << "every part of the figure sits";
    EXPECT_TRUE(legs.front()->resting()) << "seated, as asked";

    figure.Play("Pay");
    w.RunFor(0.1);
    EXPECT_GT(body.transform.localPosition().y, 0.0f) << "hops as the state starts";
    w.RunFor(1.0);
    EXPECT_EQ(body.transform.localPosition().y, 0.0f) << "back on the ground after the state's hops";

    // A part gone while the others rest: the controller's list of them is
    // dropped, not walked.
    w.scene().Destroy(legs.back()->gameObject());
    legs.pop_back();
    w.RunFor(0.1);
    figure.SetFloat("Sit", 0.0f);
    w.RunFor(0.1);
    for (SitPose* s : legs) EXPECT_EQ(s->amount(), 0.0f) << "the parts left stand up";
}
