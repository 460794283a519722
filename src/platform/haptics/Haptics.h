#pragma once
// Short vibration pulses. Every pulse is recorded; a phone backend would also
// feel them, a desktop only records.
#include <memory>
#include <vector>

namespace lc {

class Haptics {
public:
    static std::unique_ptr<Haptics> CreateDefault() { return std::make_unique<Haptics>(); }
    virtual ~Haptics() = default;

    void Pulse(int milliseconds) {
        pulses_.push_back(milliseconds);
        Feel(milliseconds);
    }
    const std::vector<int>& pulses() const { return pulses_; }

protected:
    virtual void Feel(int /*milliseconds*/) {}

private:
    std::vector<int> pulses_;
};

// The current World's haptics, as the game calls it.
struct Haptic {
    static void Pulse(int milliseconds);
};

}  // namespace lc
