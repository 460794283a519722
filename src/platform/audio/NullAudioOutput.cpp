/*
 * Keeps time in place of a speaker. Play records a start time per source, and the queries compare
 * it with the caller's `now`, so nothing has to tick and a clip ends by itself.
 */
#include "platform/audio/NullAudioOutput.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace lc {

std::unique_ptr<AudioOutput> AudioOutput::CreateDefault() { return std::make_unique<NullAudioOutput>(); }

void NullAudioOutput::Play(AudioSourceId source, const AudioClip* clip, float /*volume*/, bool loop, AudioBus bus,
                           double now) {
    // Creates the track on a first play; a replay overwrites everything but the running count.
    Track& t = tracks_[source];
    t.clip = clip;
    t.startedAt = now;
    t.loop = loop;
    t.bus = bus;
    t.stopped = false;
    ++t.plays;
    ++totalPlays_;
}

void NullAudioOutput::Stop(AudioSourceId source) {
    auto it = tracks_.find(source);
    if (it != tracks_.end()) it->second.stopped = true;
}

bool NullAudioOutput::IsPlaying(AudioSourceId source, double now) const {
    auto it = tracks_.find(source);
    if (it == tracks_.end()) return false;
    const Track& t = it->second;
    // The frame check also keeps an empty looping clip from reaching the fmod in PlaybackPosition.
    if (t.stopped || !t.clip || t.clip->frames() == 0) return false;
    // A 0.5 s clip started at 10 still plays at 10.25 and is over at 10.5.
    return t.loop || now - t.startedAt < t.clip->length();
}

double NullAudioOutput::PlaybackPosition(AudioSourceId source, double now) const {
    if (!IsPlaying(source, now)) return 0;
    // at() cannot throw here: IsPlaying has just found the track.
    const Track& t = tracks_.at(source);
    const double elapsed = now - t.startedAt;
    // A 2 s loop started at 10 stands at 1 when `now` is 15.
    return t.loop ? std::fmod(elapsed, t.clip->length()) : elapsed;
}

void NullAudioOutput::Release(AudioSourceId source) { tracks_.erase(source); }

void NullAudioOutput::SetBusVolume(AudioBus bus, float volume) {
    busVolume_[static_cast<std::size_t>(bus)] = std::clamp(volume, 0.0f, 1.0f);
}

AudioBus NullAudioOutput::busOf(AudioSourceId source) const {
    auto it = tracks_.find(source);
    return it == tracks_.end() ? AudioBus::Effects : it->second.bus;
}

int NullAudioOutput::playCount(AudioSourceId source) const {
    auto it = tracks_.find(source);
    return it == tracks_.end() ? 0 : it->second.plays;
}

}  // namespace lc
