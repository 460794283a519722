#pragma once
// A prepared sound: mono float samples at the output's rate, each in [-1, 1].
//
// A clip is made either from its samples or from its length and the
// synthesis that makes them. The second kind makes its samples the first
// time they are asked for: a run with no speaker (headless, the tests)
// only needs a clip's length and never pays for them, and a window pays
// only for the clips it plays.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace lc {

class AudioClip {
public:
    static constexpr int kSampleRate = 48000;
    // Makes exactly the clip's frames, the same samples every time.
    using Synthesis = std::function<std::vector<float>()>;

    AudioClip(std::string name, std::vector<float> samples);
    AudioClip(std::string name, std::size_t frames, Synthesis synthesis);
    // Voices point into the samples: a clip stays where it was made.
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    std::size_t frames() const { return frames_; }
    // Seconds the clip lasts when played once.
    double length() const { return static_cast<double>(frames_) / kSampleRate; }
    // Made on the first call, from any thread; the same vector after it.
    const std::vector<float>& samples() const;
    // Whether the samples were made yet (another thread may be making them).
    bool synthesized() const { return !synthesis_ || built_.load(std::memory_order_acquire); }

private:
    std::string name_;
    std::size_t frames_;
    Synthesis synthesis_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> built_{false};
    mutable std::vector<float> samples_;
};

}  // namespace lc
