#pragma once
#include <cstdint>

#include "platform/scene/Math.h"

namespace lc {

class GameObject;

// Position, rotation and scale of one object relative to its parent.
//
// The local values are written through their setters, which count every
// write that changes a bit and mark the transform and everything under it
// as worth a look. The world values are kept from the last read and worked
// out again only when a local value of this transform or of a parent, or
// the parent itself, differs from what that read saw. version() tells a
// reader (physics, navigation) whether anything up the chain changed since
// it last looked; unless something up its own chain was written since, it
// answers at once, however busy the rest of the scene is.
class Transform {
public:
    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);

    // How many writes have changed a transform of this process, moving one to
    // another parent included: while it stands still, nothing moved.
    static std::uint64_t writes() { return writes_; }

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }

    // Changes whenever the world pose may have changed: a local value of
    // this transform or of any parent was written with different bits, or
    // the object moved to another parent. Equal numbers mean an equal pose.
    std::uint64_t version() const { return marked_ ? WorkOutVersion() : chainVersion_; }

    // While one lives, version() looks at each transform once and gives the
    // same answer after that: for a system that reads many transforms in a
    // row, sharing parents, and writes none of them meanwhile.
    class ReadPass {
    public:
        ReadPass();
        ~ReadPass();
        ReadPass(const ReadPass&) = delete;
        ReadPass& operator=(const ReadPass&) = delete;
    };

    // Kept for the pose it was worked out for: read every frame of things
    // that stand still (a customer's computer), it is worked out once a pose.
    Vec3 position() const {
        if (!parent_) return localPosition_;
        const std::uint64_t now = version();
        return positionVersion_ == now ? position_ : WorkOutPosition(now);
    }
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    // Product of the local scales from the root down (no shear).
    Vec3 lossyScale() const;

    Vec3 forward() const { return Forward(rotation()); }
    Vec3 right() const { return Right(rotation()); }
    Vec3 up() const { return Up(rotation()); }

    Mat4 localMatrix() const;
    Mat4 localToWorldMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }

private:
    friend class GameObject;
    friend class Scene;  // keeps parent_ in step with the object's parent (SetParent)
    // The world values, each kept with the version it was built for and
    // built exactly as a walk from the root would build it, so that reading
    // one gives the same bits. Each is built only when asked for: a walker
    // turned every frame wants its rotation, never its matrix.
    template <class Value>
    struct Kept {
        std::uint64_t version = 0;
        Value value;
    };
    const Mat4& FreshMatrix() const;
    const Mat4& FreshInverse() const;
    const Quat& FreshRotation() const;
    const Quat& FreshInverseRotation() const;
    const Quat& InverseRotation() const;
    const Vec3& FreshScale() const;
    std::uint64_t WorkOutVersion() const;
    const Vec3& WorkOutPosition(std::uint64_t version) const;

    void Wrote();
    // This transform and every one under it are worth a look at the next
    // read. An unmarked transform has no marked one above it, so a mark
    // stops at a transform already marked: a walker's body written every
    // frame, and read by nobody in between, costs one step a write.
    void Mark();
    void SetParent(Transform* parent);

    Vec3 localPosition_{0.0f};
    Quat localRotation_ = kIdentity;
    Vec3 localScale_{1.0f};
    GameObject* owner_;
    Transform* parent_ = nullptr;  // the parent object's, read without going through the objects
    // What the last look at the local values saw, and the number it got.
    mutable Vec3 seenPosition_;
    mutable Quat seenRotation_;
    mutable Vec3 seenScale_;
    mutable const Transform* seenParent_ = nullptr;
    mutable std::uint64_t ownVersion_;
    mutable std::uint64_t chainVersion_ = 0;  // version() as of its last call
    mutable std::uint64_t checkedInPass_ = 0;
    mutable bool marked_ = true;  // something up the chain may have been written since the last look
    mutable Kept<Mat4> matrix_{0, Mat4(1.0f)};
    mutable Kept<Mat4> inverse_{0, Mat4(1.0f)};  // of the matrix: a point set in world space comes through it
    mutable Kept<Quat> rotation_{0, kIdentity};
    mutable Kept<Quat> inverseRotation_{0, kIdentity};  // a rotation set in world space comes through it
    mutable Kept<Vec3> scale_{0, Vec3(1.0f)};
    // position() as of that version.
    mutable std::uint64_t positionVersion_ = 0;
    mutable Vec3 position_{0.0f};

    static inline std::uint64_t writes_ = 0;
};

}  // namespace lc
