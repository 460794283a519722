#pragma once
// A prepared sound: mono float samples at the output's rate, each in [-1, 1].
#include <cstddef>
#include <string>
#include <vector>

namespace lc {

struct AudioClip {
    static constexpr int kSampleRate = 48000;

    std::string name;
    std::vector<float> samples;

    std::size_t frames() const { return samples.size(); }
    // Seconds the clip lasts when played once.
    double length() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace lc
