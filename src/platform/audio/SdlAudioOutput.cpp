/*
 * Plays sound through an SDL device. Once Open has started it, SDL calls Fill on its audio thread
 * whenever it needs samples, and Fill has mixer_ write them. The game's calls edit or read that
 * same mixer_, so each holds the device lock, which keeps Fill from running meanwhile. Positions
 * come from the mixer's cursor, not from the game time passed in.
 */
#include "platform/audio/SdlAudioOutput.h"

#include <SDL.h>

#include "platform/audio/AudioClip.h"

namespace lc {

SdlAudioOutput::Lock::Lock(std::uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
SdlAudioOutput::Lock::~Lock() { SDL_UnlockAudioDevice(device_); }

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
    // SDL counts these starts, so each successful one needs exactly one SDL_QuitSubSystem: on the
    // failure path below, or in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw AudioDeviceError(std::string("audio: no sound, SDL audio did not start: ") + SDL_GetError());
    // The constructor is private, out of make_unique's reach. The object stays at this heap
    // address, which SDL keeps as userdata.
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioOutput::Fill;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device really takes,
    // so the mixer always writes this one format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        // Copied first, since shutting the subsystem down may change SDL's error text. device_ is
        // still 0 when this throws, so the destructor does not quit a second time.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw AudioDeviceError("audio: no sound, cannot open an audio device: " + why);
    }
    out->device_ = device;
    if (const char* name = SDL_GetCurrentAudioDriver()) out->driver_ = name;
    // SDL opens a device paused; Fill gets its first call only after this, with the object fully
    // set up.
    SDL_PauseAudioDevice(device, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for the audio thread to leave Fill
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // A frame is one float per channel, 8 bytes here, so a 4096-byte buffer holds 512 frames.
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * kChannels);
    out->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioOutput::Play(AudioSourceId source, const AudioClip* clip, float volume, bool loop, AudioBus bus,
                          double /*now*/) {
    // A clip's first play makes its samples: outside the lock, so that the
    // speaker does not starve meanwhile.
    if (clip) clip->samples();
    // A null clip silences the source, so a failed lookup does not leave its previous sound
    // running.
    Lock lock(device_);
    if (clip)
        mixer_.Start(source, *clip, volume, loop, bus);
    else
        mixer_.Stop(source);
}

void SdlAudioOutput::Stop(AudioSourceId source) {
    Lock lock(device_);
    mixer_.Stop(source);
}

bool SdlAudioOutput::IsPlaying(AudioSourceId source, double /*now*/) const {
    Lock lock(device_);
    return mixer_.IsPlaying(source);
}

double SdlAudioOutput::PlaybackPosition(AudioSourceId source, double /*now*/) const {
    Lock lock(device_);
    // The cast comes before the division to keep fractions: frame 24000 at 48 kHz is 0.5 s.
    return static_cast<double>(mixer_.Cursor(source)) / AudioClip::kSampleRate;
}

void SdlAudioOutput::Release(AudioSourceId source) { Stop(source); }

void SdlAudioOutput::SetBusVolume(AudioBus bus, float volume) {
    Lock lock(device_);
    mixer_.SetBusVolume(bus, volume);
}

float SdlAudioOutput::BusVolume(AudioBus bus) const {
    Lock lock(device_);
    return mixer_.BusVolume(bus);
}

void SdlAudioOutput::SetMuted(bool muted) {
    Lock lock(device_);
    mixer_.SetMuted(muted);
}

bool SdlAudioOutput::muted() const {
    Lock lock(device_);
    return mixer_.muted();
}

}  // namespace lc
