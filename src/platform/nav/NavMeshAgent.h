#pragma once
// A walker on the navigation mesh: give it a destination and it finds a way
// there, steers around other agents and moves and turns its object.
//
// Arrival, as customers and helpers test it:
//   !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance &&
//   (!agent.hasPath() || agent.velocity() == Vec3(0))
// An agent that comes within its stopping distance of its destination stops
// there: it has no path any more and its velocity reads exactly zero until it
// is given another destination.
//
// Timing: a new destination is looked up during the navigation step of the
// frame (after every Update). pathPending() is true from SetDestination until
// then: for the rest of that frame when set from an Update, and through the
// next frame's Update when set later in a frame (LateUpdate, a routine, a
// tween's end); never longer. Until then remainingDistance() is the straight
// line to the new destination. Setting the destination it already has
// changes nothing and costs nothing. A destination that cannot be reached
// (walled off, off the floor, on another floor) takes the nearest point it
// can reach, and the agent arrives there.
//
// An agent whose radius or height is 0 has no body: other agents walk
// through it and it walks through them. Bodies never walk through one
// another: a walker goes round one standing in its way where the floor
// leaves room, and otherwise waits. A walker that has got no nearer to its
// destination for a second looks for a fresh way from where it is; when
// somebody stands on its destination it waits beside them instead,
// standing still and not arrived, walks on as soon as they leave, and
// through them when they are still there a second later. Only such a
// walker, and one held for five seconds in a knot with other walkers, who
// may wait on one another for ever, walks through the others (for a
// second): the last resort, so that nobody is stuck for good. One held by
// people standing elsewhere waits until they move.
//
// An agent with no path (never sent, or arrived) follows its object wherever
// other code moves it, and others steer around it without pushing it. An
// agent on an inactive object, or disabled, does not move and is in nobody's
// way; it sets off again when shown.
#include "platform/nav/AgentPoseWriter.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lc {

template <class T>
class Fields;
class NavSystem;
class NavCrowd;

class NavMeshAgent : public Component {
public:
    // Top walking speed, units/s. A change holds from the next navigation
    // step: slower at once, faster as fast as the acceleration allows.
    float speed = 3.5f;
    float acceleration = 8.0f;    // units/s², for starting and braking
    float angularSpeed = 120.0f;  // turning toward its velocity, degrees/s
    float height = 2.0f;
    float radius = 0.4f;
    float stoppingDistance = 0.0f;
    bool isStopped = false;       // holds still at once, keeping its path

    NavMeshAgent() = default;
    // A copy carries the scene-set values, never the path or the crowd place.
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;
    static void Describe(Fields<NavMeshAgent>& f);

    // A point that is not a number is refused (logged), the old one kept.
    void SetDestination(const Vec3& target);
    // The last destination set (what was asked, not the reachable point).
    Vec3 destination() const { return destination_; }
    // Forgets the destination and stands still.
    void ResetPath();
    // Puts the agent at the mesh point nearest to `position` (its object
    // too) and keeps its destination; false when there is no mesh near.
    bool Warp(const Vec3& position);

    bool pathPending() const;
    bool hasPath() const { return moving_; }
    // Along the path to the reachable end of it; where more than a few turns
    // remain, the part beyond them is counted as a straight line (so never
    // more than the true length). Frozen at the value it had on arrival.
    float remainingDistance() const { return remaining_; }
    Vec3 velocity() const { return velocity_; }
    bool isOnNavMesh() const { return crowd_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSystem;

    struct Applied {
        float speed = -1, acceleration = -1, height = -1, radius = -1;
        bool stopped = false;
        bool throughOthers = false;
        bool operator==(const Applied&) const = default;
    };
    Applied Wanted() const { return {speed, acceleration, height, radius, isStopped, walksThroughOthers()}; }
    bool bodiless() const { return radius <= 0.0f || height <= 0.0f; }
    bool walksThroughOthers() const { return bodiless() || passingThrough_ > 0.0f; }

    Vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool requestPending_ = false;
    bool moving_ = false;
    bool truncatedPath_ = false;  // the path stops short of a very far destination
    bool placementFailed_ = false;
    bool warnedOffMesh_ = false;
    float remaining_ = 0.0f;
    Vec3 velocity_{0.0f};

    NavSystem* system_ = nullptr;
    int systemIndex_ = -1;
    NavCrowd* crowd_ = nullptr;
    int crowdIndex_ = -1;
    Applied applied_;
    Vec3 objectPosition_{0.0f};  // where its object stood when the agent last read or wrote it
    unsigned int heldPoly_ = 0;  // while it has no path: the mesh point it keeps to
    Vec3 heldPoint_{0.0f};
    // Straight distance to the path's end while the end is among the next
    // turns, negative otherwise; the crowd slows down on it.
    float endDistance2D_ = -1.0f;
    bool walkedThisFrame_ = false;
    float progressMark_ = 0.0f;    // the least remaining distance since it last got nearer
    float stuckFor_ = 0.0f;        // seconds without getting nearer
    int stuckTimes_ = 0;           // stuck seconds in a row, each with a fresh way
    // Waiting beside a body standing on its destination, at `besideEnd_`,
    // for `besideFor_` seconds: it walks on once that body has left (a
    // customer getting up from the seat the next one was sent to).
    bool besideBody_ = false;
    Vec3 besideEnd_{0.0f};
    float besideFor_ = 0.0f;
    float passingThrough_ = 0.0f;  // seconds left walking through others to get free
    AgentPoseWriter pose_;
};

}  // namespace lc
