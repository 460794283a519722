// A walker's object is moved and turned by the navigation with the very
// bits Transform's own setters and getters give, under any parent, and
// after the parent itself moved.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/loop/World.h"
#include "platform/nav/AgentPoseWriter.h"
#include "platform/scene/Transform.h"

using namespace lc;

namespace {

// Compares bytes, not values: 0 and -0 count as different, and so does a rounding difference in
// the last bit.
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
bool SameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

struct Parent {
    const char* name;
    // When false, no group is created and the position, degrees and scale below go unused.
    bool present;
    Vec3 position;
    Vec3 degrees;
    Vec3 scale;
};

}  // namespace

TEST(NavAgentPoseWriter, WritesAndReadsWhatTheTransformItselfWould) {
    // The cases run from no parent to a tilted one with uneven scale, where turning a world
    // position into a local one has to undo offset, rotation and scale together.
    const Parent parents[] = {
        {"no parent", false, Vec3(0), Vec3(0), Vec3(1)},
        {"a group at the origin", true, Vec3(0), Vec3(0), Vec3(1)},
        {"a moved and turned group", true, Vec3(3.25f, 0.5f, -7.1f), Vec3(0, 37, 0), Vec3(1)},
        {"a tilted, scaled group", true, Vec3(-1, 2, 0.3f), Vec3(10, -80, 5), Vec3(1.5f, 0.75f, 2)},
    };
    const Vec3 spots[] = {Vec3(1.1f, 0.0f, 2.3f), Vec3(-4.7f, 0.02f, 9.9f), Vec3(0.001f, 0.0f, -0.003f)};
    for (const Parent& p : parents) {
        World w;
        GameObject* group = nullptr;
        if (p.present) {
            group = &w.scene().CreateObject("Group");
            group->transform.SetLocalPosition(p.position);
            group->transform.SetLocalEulerAngles(p.degrees);
            group->transform.SetLocalScale(p.scale);
        }
        GameObject& ours = w.scene().CreateObject("Walker", group);
        // The twin is the reference: same parent, same local turn and same targets, but moved
        // through Transform itself. A difference between the two can then come only from the
        // writer.
        GameObject& theirs = w.scene().CreateObject("Twin", group);
        ours.transform.SetLocalEulerAngles(Vec3(0, 21, 0));
        theirs.transform.SetLocalEulerAngles(Vec3(0, 21, 0));
        // One writer serves both rounds, so whatever it keeps about the parent is carried from
        // spot to spot and past the group's move.
        AgentPoseWriter writer;
        for (int round = 0; round < 2; ++round) {
            for (const Vec3& at : spots) {
                writer.SetPosition(ours.transform, at);
                theirs.transform.SetPosition(at);
                EXPECT_TRUE(SameBits(ours.transform.localPosition(), theirs.transform.localPosition()))
                    << p.name << ", round " << round;
                EXPECT_TRUE(SameBits(AgentPoseWriter::Rotation(ours.transform), theirs.transform.rotation()))
                    << p.name << ", round " << round;
            }
            // The group moves between the rounds: what was kept of it no longer holds.
            if (group) {
                // The turned group goes from (3.25, 0.5, -7.1) to (3.75, 0.5, -9.1) and from 37 to
                // 82 degrees about y, so the second round repeats the same spots under a different
                // parent pose.
                group->transform.SetLocalPosition(group->transform.localPosition() + Vec3(0.5f, 0, -2));
                group->transform.SetLocalEulerAngles(p.degrees + Vec3(0, 45, 0));
            }
        }
    }
}
