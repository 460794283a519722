#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace lc {

namespace {

// One sequence for every transform of the process: a number handed out
// once is never handed out again, so the largest number up a chain changes
// whenever any link of it does.
std::uint64_t gLastVersion = 0;

std::uint64_t NextVersion() { return ++gLastVersion; }

// The read pass open now (0: none), and how many are nested in it.
std::uint64_t gPass = 0;
std::uint64_t gLastPass = 0;
int gPassDepth = 0;

}  // namespace

Transform::Transform(GameObject& owner)
    : owner_(&owner),
      seenPosition_(localPosition_),
      seenRotation_(localRotation_),
      seenScale_(localScale_),
      ownVersion_(NextVersion()) {}

Transform::ReadPass::ReadPass() {
    if (gPassDepth++ == 0) gPass = ++gLastPass;
}

Transform::ReadPass::~ReadPass() {
    if (--gPassDepth == 0) gPass = 0;
}

void Transform::Wrote() {
    ++writes_;
    Mark();
}

void Transform::Mark() {
    if (marked_) return;
    marked_ = true;
    for (GameObject* child : owner_->children()) child->transform.Mark();
}

void Transform::SetLocalPosition(const Vec3& p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    Wrote();
}

void Transform::SetLocalRotation(const Quat& q) {
    if (SameBits(q, localRotation_)) return;
    localRotation_ = q;
    Wrote();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    Wrote();
}

void Transform::SetParent(Transform* parent) {
    if (parent == parent_) return;
    parent_ = parent;
    Wrote();
}

// The number is worked out as if looked at afresh: with no write anywhere
// since the last look, that look's answer still holds.
std::uint64_t Transform::WorkOutVersion() const {
    if (gPass != 0 && checkedInPass_ == gPass) return chainVersion_;
    checkedInPass_ = gPass;
    const Transform* p = parent();
    if (p != seenParent_ || !SameBits(localPosition_, seenPosition_) || !SameBits(localRotation_, seenRotation_) ||
        !SameBits(localScale_, seenScale_)) {
        seenParent_ = p;
        seenPosition_ = localPosition_;
        seenRotation_ = localRotation_;
        seenScale_ = localScale_;
        ownVersion_ = NextVersion();
    }
    chainVersion_ = p ? std::max(ownVersion_, p->version()) : ownVersion_;
    // A parent written again within a read pass answers as it did at its
    // first look and stays marked: so does this one, so that the next look
    // after the pass sees the write.
    marked_ = p && p->marked_;
    return chainVersion_;
}

// Each Fresh* is called after version() has walked the chain: each link's
// number is set, and only the links whose number moved on since their value
// was kept are built.
const Mat4& Transform::FreshMatrix() const {
    if (matrix_.version == chainVersion_) return matrix_.value;
    matrix_.value = parent_ ? parent_->FreshMatrix() * localMatrix() : localMatrix();
    matrix_.version = chainVersion_;
    return matrix_.value;
}

const Mat4& Transform::FreshInverse() const {
    if (inverse_.version == chainVersion_) return inverse_.value;
    inverse_.value = glm::inverse(FreshMatrix());
    inverse_.version = chainVersion_;
    return inverse_.value;
}

const Quat& Transform::FreshRotation() const {
    if (rotation_.version == chainVersion_) return rotation_.value;
    rotation_.value = parent_ ? parent_->FreshRotation() * localRotation_ : localRotation_;
    rotation_.version = chainVersion_;
    return rotation_.value;
}

const Quat& Transform::FreshInverseRotation() const {
    if (inverseRotation_.version == chainVersion_) return inverseRotation_.value;
    inverseRotation_.value = glm::inverse(FreshRotation());
    inverseRotation_.version = chainVersion_;
    return inverseRotation_.value;
}

const Vec3& Transform::FreshScale() const {
    if (scale_.version == chainVersion_) return scale_.value;
    scale_.value = parent_ ? parent_->FreshScale() * localScale_ : localScale_;
    scale_.version = chainVersion_;
    return scale_.value;
}

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
    version();
    return FreshMatrix();
}

const Vec3& Transform::WorkOutPosition(std::uint64_t version) const {
    position_ = parent_->TransformPoint(localPosition_);
    positionVersion_ = version;
    return position_;
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    version();
    return FreshRotation();
}

const Quat& Transform::InverseRotation() const {
    version();
    return FreshInverseRotation();
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = parent();
    SetLocalRotation(glm::normalize(p ? p->InverseRotation() * world : world));
}

Vec3 Transform::lossyScale() const {
    version();
    return FreshScale();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    version();
    return Vec3(FreshMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    version();
    return Vec3(FreshInverse() * Vec4(world, 1.0f));
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
    SetRotation(LookRotation(worldTarget - position(), up));
}

}  // namespace lc
