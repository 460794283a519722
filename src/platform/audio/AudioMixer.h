#pragma once
// The voices of the speaker output and the mixing of them into a stereo
// buffer. A fixed number of voices, no allocation: Mix runs on the audio
// thread, and the caller holds the device lock around every other call.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/audio/AudioOutput.h"

namespace lc {

class AudioMixer {
public:
    static constexpr int kVoices = 16;
    // Below this the mix passes unchanged; above it, loud moments bend
    // smoothly towards 1 instead of clipping.
    static constexpr float kLimiterKnee = 0.8f;

    // Starts `clip` from its first frame for that source: the source's voice
    // if it has one, else a free one, else the one that started longest ago
    // (looping voices last). An empty clip only stops the source.
    void Start(AudioSourceId source, const AudioClip& clip, float volume, bool loop);
    void Stop(AudioSourceId source);
    bool IsPlaying(AudioSourceId source) const;
    // Frames into its clip that the source plays; 0 when it plays nothing.
    std::size_t Cursor(AudioSourceId source) const;
    int activeVoices() const;

    // Writes `frames` interleaved stereo frames: every voice centred, summed
    // and limited to [-1, 1], each voice advancing by `frames`.
    void Mix(float* stereo, std::size_t frames);
    static float Limit(float x);

private:
    struct Voice {
        AudioSourceId source = 0;
        const float* samples = nullptr;
        std::size_t frames = 0;
        std::size_t cursor = 0;
        float volume = 1;
        bool loop = false;
        bool active = false;
        std::uint64_t startedAt = 0;  // start sequence number, for stealing
    };
    Voice* VoiceOf(AudioSourceId source);
    const Voice* VoiceOf(AudioSourceId source) const;
    Voice& FreeOrOldest();
    static void MixVoice(Voice& v, float* stereo, std::size_t frames);

    std::array<Voice, kVoices> voices_{};
    std::uint64_t starts_ = 0;
};

}  // namespace lc
