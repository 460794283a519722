#pragma once
// The animation controller of a character or a door: named float parameters
// (how far a figure strides) and one named state playing at a time (walking,
// a door open). The game and the scene choose the names. The renderer reads
// the state, how long it has played and the parameters to pose the model.
//
// Playing the state that already plays leaves it playing on; another state
// starts from its beginning. A disabled controller holds its pose: its state
// time stands still, though states and parameters may still be set.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/PoseSource.h"
#include "platform/scene/Component.h"

namespace lc {

template <class T>
class Fields;

// The renderer poses figures and doors through its PoseSource side.
class Animator : public Component, public PoseSource {
public:
    struct Parameter {
        std::string name;
        float value = 0;
    };

    // The state it starts in (scene field "initialState"); empty for none.
    std::string initialState;

    Animator() = default;
    // A copy starts afresh in its initial state, without the parameters.
    Animator(const Animator& other) : Component(other), initialState(other.initialState) {}
    static void Describe(Fields<Animator>& f);

    void SetFloat(std::string_view name, float value);
    // 0 for a parameter never set.
    float GetFloat(std::string_view name) const override;
    // The parameters in the order they were first set.
    std::size_t parameterCount() const { return parameterCount_; }
    const Parameter& parameter(std::size_t i) const;
    // Grows whenever a parameter is added or takes another value, so a
    // figure's part that read the values may keep what it read.
    std::uint64_t valueChanges() const { return valueChanges_; }

    void Play(std::string_view state);
    const std::string& currentState() const { return state_; }
    std::string_view currentStateName() const override { return state_; }
    // Game seconds the current state has played while enabled.
    float stateTime() const { return stateTime_; }

    void Awake() override;
    void Update() override;

    // A figure's part resting in what it read here (its pose, its hop) is
    // woken by the next change of a value or of the state; false when the
    // controller has no room for another (that part stays awake).
    bool WakeOnChange(Component& part) const;

private:
    void Changed();
    void WakeFollowers();
    // The first few parameters sit in the controller itself, so that a
    // figure made from a template sets its stride without an allocation.
    static constexpr std::size_t kInlineParameters = 4;
    // The index of the parameter named `name`, or parameterCount_.
    std::size_t IndexOf(std::string_view name) const;
    Parameter& At(std::size_t i) { return i < kInlineParameters ? firstParameters_[i] : moreParameters_[i - kInlineParameters]; }
    std::array<Parameter, kInlineParameters> firstParameters_;
    std::vector<Parameter> moreParameters_;
    std::size_t parameterCount_ = 0;
    std::uint64_t valueChanges_ = 0;
    std::string state_;
    float stateTime_ = 0;
    bool played_ = false;  // a state was played before the controller woke
    // The resting parts to wake, listed at the scene's shapeVersion followersShape_.
    mutable std::array<Component*, 16> followers_{};
    mutable std::size_t followerCount_ = 0;
    mutable std::uint64_t followersShape_ = 0;
};

}  // namespace lc
