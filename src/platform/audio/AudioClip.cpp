#include "platform/audio/AudioClip.h"

#include <utility>

#include "platform/log/Assert.h"

namespace lc {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), frames_(samples.size()), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, std::size_t frames, Synthesis synthesis)
    : name_(std::move(name)), frames_(frames), synthesis_(std::move(synthesis)) {}

const std::vector<float>& AudioClip::samples() const {
    if (synthesis_) {
        std::call_once(once_, [this] {
            samples_ = synthesis_();
            built_.store(true, std::memory_order_release);
        });
        // A length that differs from the samples would let a headless run
        // hear a clip end at another moment than a speaker does.
        LC_ASSERT(samples_.size() == frames_, "a clip's synthesis made another length than the clip says");
    }
    return samples_;
}

}  // namespace lc
