#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/loop/World.h"
#include "platform/scene/Transform.h"

namespace lc {

namespace {

// Clock values are sums of float frame lengths; a tween that ends within
// this much of a frame's time ends in that frame.
constexpr double kTimeSlack = 1e-5;

int RoundHalfAwayFromZero(double v) {
    const double r = std::round(v);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

// Room made up front: a busy cafe runs a few dozen tweens at once (prompts,
// banknotes, bundles), and a slot made in the middle of play is an
// allocation in a steady frame.
constexpr std::uint32_t kSlotsKept = 64;

}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {
    order_.reserve(kSlotsKept);
    freeSlots_.reserve(kSlotsKept);
    slots_.resize(kSlotsKept);
    // Handed out lowest first.
    for (std::uint32_t slot = kSlotsKept; slot-- > 0;) freeSlots_.push_back(slot);
}

TweenRecord& TweenSystem::Add(GameObject& owner, TweenTarget target, float duration, std::uint32_t& slot) {
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    TweenRecord& e = slots_[slot];
    const Clock& c = world_.clock();
    e.owner = &owner;
    e.ownerHandle = owner.handle();
    e.target = target;
    e.duration = duration;
    e.ease = kDefaultEase;
    e.unscaled = false;
    e.startTime = c.time;
    e.startUnscaledTime = c.unscaledTime;
    e.startFrame = c.frameCount;
    e.transform = nullptr;
    e.height = 0;
    e.jumps = 1;
    e.live = true;
    order_.push_back(slot);
    return e;
}

TweenRecord* TweenSystem::Find(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots_.size()) return nullptr;
    TweenRecord& e = slots_[slot];
    return e.live && e.generation == generation ? &e : nullptr;
}

bool TweenSystem::Restart(std::uint32_t slot, std::uint32_t generation, double from, double to) {
    TweenRecord* e = Find(slot, generation);
    // A setter or a completion call running inside the pass gets a new
    // tween instead: the pass walks the order as it stood when it began.
    if (!e || advancing_ || (e->target != TweenTarget::Float && e->target != TweenTarget::Int)) return false;
    const Clock& c = world_.clock();
    e->fromN = from;
    e->toN = to;
    e->startTime = c.time;
    e->startUnscaledTime = c.unscaledTime;
    e->startFrame = c.frameCount;
    // Last in the order, where a tween made now would be: the latest still wins.
    if (order_.back() != slot) {
        order_.erase(std::find(order_.begin(), order_.end(), slot));
        order_.push_back(slot);
    }
    return true;
}

bool TweenSystem::OwnerAlive(const TweenRecord& e) const {
    return world_.scene().IsAlive(e.ownerHandle) && !e.owner->destroyPending();
}

void TweenSystem::Apply(TweenRecord& e, float k, bool atEnd) {
    if (e.target == TweenTarget::Float) {
        e.setFloat(static_cast<float>(atEnd ? e.toN : e.fromN + (e.toN - e.fromN) * k));
        return;
    }
    if (e.target == TweenTarget::Int) {
        e.setInt(atEnd ? static_cast<int>(e.toN) : RoundHalfAwayFromZero(e.fromN + (e.toN - e.fromN) * k));
        return;
    }
    Transform& t = *e.transform;
    switch (e.target) {
        case TweenTarget::Position: t.SetPosition(atEnd ? e.toV : glm::mix(e.fromV, e.toV, k)); break;
        case TweenTarget::LocalPosition: t.SetLocalPosition(atEnd ? e.toV : glm::mix(e.fromV, e.toV, k)); break;
        case TweenTarget::PositionY: {
            Vec3 p = t.position();
            p.y = static_cast<float>(atEnd ? e.toN : e.fromN + (e.toN - e.fromN) * k);
            t.SetPosition(p);
            break;
        }
        // slerp turns the shorter way round.
        case TweenTarget::Rotation: t.SetRotation(atEnd ? e.toQ : glm::slerp(e.fromQ, e.toQ, k)); break;
        case TweenTarget::LocalRotation:
            t.SetLocalRotation(atEnd ? e.toQ : glm::normalize(glm::slerp(e.fromQ, e.toQ, k)));
            break;
        case TweenTarget::LocalScale: t.SetLocalScale(atEnd ? e.toV : glm::mix(e.fromV, e.toV, k)); break;
        case TweenTarget::Jump: {
            if (atEnd) {
                t.SetPosition(e.toV);
                break;
            }
            // One parabola of the full height per jump, over the straight
            // line; the easing sets the pace along the path, not its shape.
            Vec3 p = glm::mix(e.fromV, e.toV, k);
            float f = k * static_cast<float>(e.jumps);
            f -= std::floor(f);
            p.y += 4.0f * e.height * f * (1.0f - f);
            t.SetPosition(p);
            break;
        }
        case TweenTarget::Float:
        case TweenTarget::Int: break;
    }
}

void TweenSystem::Drop(TweenRecord& e) {
    e.live = false;
    ++e.generation;
    e.setFloat = nullptr;
    e.setInt = nullptr;
    e.onComplete = nullptr;
    hasDropped_ = true;
}

void TweenSystem::FrameUpdate(float) {
    const Clock& c = world_.clock();
    // Tweens started during this pass (by a completion call) first move in
    // the next frame, like every other tween.
    const std::size_t n = order_.size();
    advancing_ = true;
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& e = slots_[order_[i]];
        if (!e.live) continue;
        if (!OwnerAlive(e)) {
            Drop(e);
            continue;
        }
        if (e.startFrame == c.frameCount) continue;
        const double elapsed = e.unscaled ? c.unscaledTime - e.startUnscaledTime : c.time - e.startTime;
        const bool atEnd = !(e.duration > 0) || elapsed + kTimeSlack >= e.duration;
        const float k = atEnd ? 1.0f : EaseValue(e.ease, static_cast<float>(elapsed / e.duration));
        Apply(e, k, atEnd);
        if (!atEnd) continue;
        if (!OwnerAlive(e)) {  // its last step destroyed its own object
            Drop(e);
            continue;
        }
        TweenCall call = std::move(e.onComplete);
        Drop(e);
        if (call) call();
    }
    advancing_ = false;
    Compact();
}

void TweenSystem::Compact() {
    if (!hasDropped_) return;
    hasDropped_ = false;
    std::erase_if(order_, [this](std::uint32_t slot) {
        if (slots_[slot].live) return false;
        freeSlots_.push_back(slot);
        return true;
    });
}

std::size_t TweenSystem::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(order_.begin(), order_.end(), [this](std::uint32_t s) { return slots_[s].live; }));
}

bool TweenSystem::Moves(const Transform& t) const {
    for (const std::uint32_t slot : order_) {
        const TweenRecord& e = slots_[slot];
        if (!e.live || !e.transform || !OwnerAlive(e)) continue;
        for (const Transform* up = &t; up; up = up->parent())
            if (up == e.transform) return true;
    }
    return false;
}

}  // namespace lc
