#pragma once
// The mover of a character: an upright capsule that is moved by code, one
// displacement at a time, and slides along solid colliders instead of
// passing through them. It is itself a solid collider: it makes contacts
// with trigger volumes (pads, zones) and rigid bodies bounce off it, but
// nothing pushes it.
//
// Movement is made for the cafe's flat floor: the horizontal part of a
// displacement collides and slides; the vertical part moves the capsule
// straight up or down until something solid is in the way; without a
// vertical part the character keeps its height. The bottom `skinWidth` of
// the capsule is left out of horizontal moves, so the floor it stands on
// (and any seam or bump lower than that) never stops it.
#include "platform/physics/Collider.h"

namespace lc {

template <class T>
class Fields;

// What a move ran into.
struct CollisionFlags {
    bool sides = false;
    bool above = false;
    bool below = false;
    bool any() const { return sides || above || below; }
};

class CharacterController : public Collider {
public:
    CharacterController() { LockSolid(); }
    CharacterController(const CharacterController& other) = default;

    float radius = 0.5f;
    float height = 2.0f;
    // The gap kept between the capsule and what it slides along.
    float skinWidth = 0.08f;
    // Whether the capsule itself reports contacts with trigger volumes. A
    // character that carries a trigger volume of its own for that turns it
    // off, so that each zone sees the character once. Read when the
    // controller joins the physics world.
    bool triggerContacts = true;

    // Moves by `displacement` (world units), sliding along solid colliders,
    // and returns what it ran into. Nothing happens while the controller is
    // disabled or its object inactive.
    CollisionFlags Move(const Vec3& displacement);
    // What the last move ran into.
    CollisionFlags collisionFlags() const { return lastFlags_; }

    ColliderShape ShapeFor(const Vec3& lossyScale) const override;
    static void Describe(Fields<CharacterController>& f);

private:
    friend class PhysicsWorld;
    CollisionFlags lastFlags_;
};

}  // namespace lc
