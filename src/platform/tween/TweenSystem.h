#pragma once
// Advances every tween of one World, once per frame after the routines and
// before LateUpdate. Tweens are made through Tween (Tween.h), which also
// describes their timing.
//
// Steady frames allocate nothing: tweens live in reused slots, and the
// running ones are kept in one list in the order they were started.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/loop/WorldSystem.h"
#include "platform/tween/TweenRecord.h"

namespace lc {

class Transform;

class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world);

    int Order() const override { return system_order::kTweens; }
    void FrameUpdate(float frameSeconds) override;

    // Tweens started and not yet ended or dropped.
    std::size_t runningCount() const;
    // Whether a running tween moves, turns or scales `t` or one of its
    // parents, including one made this frame that first writes in the next.
    bool Moves(const Transform& t) const;

    // A new running tween of `owner`, started now; `slot` and the record's
    // generation name it for Find.
    TweenRecord& Add(GameObject& owner, TweenTarget target, float duration, std::uint32_t& slot);
    // The running tween of that name, or nullptr once it has ended.
    TweenRecord* Find(std::uint32_t slot, std::uint32_t generation);
    // Starts that running value tween again now, last in the order (see
    // Tween::Restart); false once it has ended, and while the pass runs.
    bool Restart(std::uint32_t slot, std::uint32_t generation, double from, double to);

private:
    bool OwnerAlive(const TweenRecord& e) const;
    static void Apply(TweenRecord& e, float eased, bool atEnd);
    void Drop(TweenRecord& e);
    void Compact();

    World& world_;
    std::deque<TweenRecord> slots_;  // a deque: entries keep their address while a setter makes new tweens
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> freeSlots_;
    bool hasDropped_ = false;
    bool advancing_ = false;  // inside FrameUpdate's walk of the order
};

}  // namespace lc
