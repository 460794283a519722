#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace lc {

AudioMixer::Voice* AudioMixer::VoiceOf(AudioSourceId source) {
    for (Voice& v : voices_)
        if (v.active && v.source == source) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::VoiceOf(AudioSourceId source) const {
    for (const Voice& v : voices_)
        if (v.active && v.source == source) return &v;
    return nullptr;
}

AudioMixer::Voice& AudioMixer::FreeOrOldest() {
    Voice* oldest = nullptr;
    for (Voice& v : voices_) {
        if (!v.active) return v;
        // A looping sound (music, a hum) outlives any burst of one-off sounds.
        const bool better = !oldest || (oldest->loop && !v.loop) ||
                            (oldest->loop == v.loop && v.startedAt < oldest->startedAt);
        if (better) oldest = &v;
    }
    return *oldest;
}

void AudioMixer::Start(AudioSourceId source, const AudioClip& clip, float volume, bool loop) {
    Voice* v = VoiceOf(source);
    if (clip.frames() == 0) {
        if (v) v->active = false;
        return;
    }
    if (!v) v = &FreeOrOldest();
    v->source = source;
    v->samples = clip.samples.data();
    v->frames = clip.frames();
    v->cursor = 0;
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    v->loop = loop;
    v->active = true;
    v->startedAt = ++starts_;
}

void AudioMixer::Stop(AudioSourceId source) {
    if (Voice* v = VoiceOf(source)) v->active = false;
}

bool AudioMixer::IsPlaying(AudioSourceId source) const { return VoiceOf(source) != nullptr; }

std::size_t AudioMixer::Cursor(AudioSourceId source) const {
    const Voice* v = VoiceOf(source);
    return v ? v->cursor : 0;
}

int AudioMixer::activeVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

float AudioMixer::Limit(float x) {
    const float a = std::abs(x);
    if (a <= kLimiterKnee) return x;
    constexpr float room = 1.0f - kLimiterKnee;
    const float bent = kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room);
    return std::copysign(std::min(bent, 1.0f), x);
}

void AudioMixer::MixVoice(Voice& v, float* stereo, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        const float s = v.samples[v.cursor] * v.volume;
        stereo[2 * i] += s;
        stereo[2 * i + 1] += s;
        if (++v.cursor == v.frames) {
            if (!v.loop) {
                v.active = false;
                return;
            }
            v.cursor = 0;
        }
    }
}

void AudioMixer::Mix(float* stereo, std::size_t frames) {
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    for (Voice& v : voices_)
        if (v.active) MixVoice(v, stereo, frames);
    for (std::size_t i = 0; i < 2 * frames; ++i) stereo[i] = Limit(stereo[i]);
}

}  // namespace lc
