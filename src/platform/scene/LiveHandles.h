#pragma once
// Which objects of a scene live: the generation of the object in each slot,
// 0 where none lives. A Ref reads it on every use, so the check is inline
// and touches one small table instead of the scene's objects.
#include <cstdint>
#include <vector>

namespace lc {

struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = no object
    bool operator==(const ObjectHandle&) const = default;
};

class LiveHandles {
public:
    bool IsLive(ObjectHandle h) const {
        return h.generation != 0 && h.index < live_.size() && live_[h.index] == h.generation;
    }

protected:
    void MarkLive(ObjectHandle h) {
        if (h.index >= live_.size()) live_.resize(h.index + 1, 0);
        live_[h.index] = h.generation;
    }
    void MarkGone(std::uint32_t index) { live_[index] = 0; }
    void MarkAllGone() { live_.assign(live_.size(), 0); }
    void ReserveLive(std::size_t slots) { live_.reserve(slots); }

private:
    std::vector<std::uint32_t> live_;
};

}  // namespace lc
