#include "platform/audio/ClipBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lc {

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;
// Fade at the end of every tone and noise burst: a sound that stops on a
// non-zero sample clicks.
constexpr double kRelease = 0.005;
// Loudest sample of every clip, leaving the mixer room for a few at once.
constexpr float kPeak = 0.8f;

enum class Wave { Sine, Square, Triangle };

struct Tone {
    double at = 0;       // seconds into the clip
    double seconds = 0;  // how long it sounds
    double fromHz = 440;
    double toHz = 440;   // the pitch glides to this by the end
    double amplitude = 0.5;
    Wave wave = Wave::Sine;
    double attack = 0.003;
    double decay = 0;    // exponential fall per second
};

struct Noise {
    double at = 0;
    double seconds = 0;
    double fromCutoff = 1000;  // low-pass cutoff in Hz, gliding to toCutoff
    double toCutoff = 1000;
    double amplitude = 0.5;
    double attack = 0.002;
    double decay = 0;
    bool swell = false;  // rises and falls (a whoosh) instead of attack and decay
    std::uint32_t seed = 1;
};

// Odd harmonics only up to the seventh: a square that does not alias at
// the pitches we use. The harmonics come from sin(phase) alone, by
// sin((k + 2)x) = 2 cos(2x) sin(kx) - sin((k - 2)x).
double SoftSquare(double phase) {
    const double s1 = std::sin(phase);
    const double c2 = 1.0 - 2.0 * s1 * s1;
    const double s3 = 2.0 * c2 * s1 + s1;
    const double s5 = 2.0 * c2 * s3 - s1;
    const double s7 = 2.0 * c2 * s5 - s3;
    return (s1 + s3 / 3.0 + s5 / 5.0 + s7 / 7.0) * (4.0 / 3.141592653589793) * 0.8;
}

double Triangle(double phase) {
    const double x = phase / kTwoPi;
    return 4.0 * std::abs(x - 0.5) - 1.0;
}

// `phase` in [0, 2 pi).
double Shape(Wave w, double phase) {
    switch (w) {
        case Wave::Sine: return std::sin(phase);
        case Wave::Square: return SoftSquare(phase);
        case Wave::Triangle: return Triangle(phase);
    }
    return 0;
}

// Attack and end fade of a sound `seconds` long, at `t` seconds into it;
// the exponential decay is applied by the caller, step by step.
double Edges(double t, double seconds, double attack) {
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    const double fall = std::min(1.0, (seconds - t) / kRelease);
    return rise * std::max(0.0, fall);
}

std::size_t FrameAt(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

void Grow(std::vector<float>& out, std::size_t frames) {
    if (out.size() < frames) out.resize(frames, 0.0f);
}

void Add(std::vector<float>& out, const Tone& tone) {
    const std::size_t first = FrameAt(tone.at);
    const std::size_t count = FrameAt(tone.seconds);
    Grow(out, first + count);
    // The pitch glides evenly in musical steps: the same factor every frame.
    const double glide = std::pow(tone.toHz / tone.fromHz, 1.0 / static_cast<double>(std::max<std::size_t>(count, 1)));
    const double decayStep = std::exp(-tone.decay / kRate);
    double hz = tone.fromHz;
    double phase = 0;
    double level = tone.amplitude;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = i / kRate;
        out[first + i] += static_cast<float>(level * Edges(t, tone.seconds, tone.attack) * Shape(tone.wave, phase));
        phase += kTwoPi * hz / kRate;
        if (phase >= kTwoPi) phase -= kTwoPi;
        hz *= glide;
        level *= decayStep;
    }
}

void Add(std::vector<float>& out, const Noise& noise) {
    const std::size_t first = FrameAt(noise.at);
    const std::size_t count = FrameAt(noise.seconds);
    Grow(out, first + count);
    std::uint32_t state = noise.seed ? noise.seed : 1;
    const double decayStep = std::exp(-noise.decay / kRate);
    double level = 1;
    double band = 0;
    double low = 0;
    for (std::size_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        const double t = i / kRate;
        const double cutoff = noise.fromCutoff + (noise.toCutoff - noise.fromCutoff) * (t / noise.seconds);
        // Two one-pole stages: steep enough that the sweep of a whoosh is heard.
        const double k = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
        band += k * (white - band);
        low += k * (band - low);
        double env;
        if (noise.swell) {
            const double s = std::sin(3.141592653589793 * t / noise.seconds);
            env = s * s;
        } else {
            env = level * Edges(t, noise.seconds, noise.attack);
            level *= decayStep;
        }
        out[first + i] += static_cast<float>(noise.amplitude * env * low);
    }
}

void Normalize(std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    if (peak <= 0) return;
    const float gain = kPeak / peak;
    for (float& v : s) v *= gain;
}

AudioClip Make(std::string name, std::initializer_list<Tone> tones, std::initializer_list<Noise> noises = {}) {
    AudioClip clip;
    clip.name = std::move(name);
    for (const Tone& t : tones) Add(clip.samples, t);
    for (const Noise& n : noises) Add(clip.samples, n);
    Normalize(clip.samples);
    return clip;
}

// Money coming in: two bright square blips, a fourth apart.
AudioClip Coin() {
    return Make("coin", {
                            {.at = 0, .seconds = 0.07, .fromHz = 988, .toHz = 988, .wave = Wave::Square, .decay = 6},
                            {.at = 0.07, .seconds = 0.28, .fromHz = 1319, .toHz = 1319, .wave = Wave::Square,
                             .decay = 9},
                        });
}

// A small bell: a fundamental with the inharmonic partials of a struck bar.
AudioClip Chime() {
    return Make("chime", {
                             {.seconds = 0.9, .fromHz = 1047, .toHz = 1047, .amplitude = 0.6, .decay = 4.5},
                             {.seconds = 0.9, .fromHz = 2890, .toHz = 2890, .amplitude = 0.22, .decay = 7},
                             {.seconds = 0.9, .fromHz = 5654, .toHz = 5654, .amplitude = 0.08, .decay = 11},
                         });
}

// Something bought: a rising major arpeggio whose last note rings.
AudioClip Purchase() {
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    AudioClip clip;
    clip.name = "purchase";
    for (int i = 0; i < 4; ++i)
        Add(clip.samples, Tone{.at = 0.06 * i, .seconds = i == 3 ? 0.4 : 0.12, .fromHz = notes[i], .toHz = notes[i],
                               .wave = Wave::Triangle, .decay = i == 3 ? 5.0 : 10.0});
    Normalize(clip.samples);
    return clip;
}

// Air rushing past: noise that swells while its filter opens.
AudioClip Whoosh() {
    return Make("whoosh", {},
                {{.seconds = 0.4, .fromCutoff = 300, .toCutoff = 3500, .amplitude = 0.9, .swell = true, .seed = 7}});
}

// A button under the finger: a very short tick.
AudioClip Click() {
    return Make("click",
                {{.seconds = 0.03, .fromHz = 2200, .toHz = 1700, .amplitude = 0.6, .attack = 0.0005, .decay = 150}},
                {{.seconds = 0.012, .fromCutoff = 6000, .toCutoff = 6000, .amplitude = 0.3, .attack = 0.0005,
                  .decay = 300, .seed = 11}});
}

// Staff hired: a square gliding up an octave, then two sparkles.
AudioClip Upgrade() {
    return Make("upgrade", {
                               {.seconds = 0.25, .fromHz = 440, .toHz = 880, .amplitude = 0.45, .wave = Wave::Square,
                                .decay = 2},
                               {.at = 0.25, .seconds = 0.3, .fromHz = 1760, .toHz = 1760, .amplitude = 0.4,
                                .decay = 9},
                               {.at = 0.32, .seconds = 0.28, .fromHz = 2217, .toHz = 2217, .amplitude = 0.35,
                                .decay = 10},
                           });
}

// Something appearing: a sine whose pitch drops fast.
AudioClip Pop() {
    return Make("pop", {{.seconds = 0.09, .fromHz = 900, .toHz = 220, .amplitude = 0.8, .attack = 0.001,
                         .decay = 25}});
}

// The entrance door swinging: a low thump with a dull knock of noise.
AudioClip Door() {
    return Make("door", {{.seconds = 0.35, .fromHz = 110, .toHz = 70, .amplitude = 0.8, .attack = 0.002,
                          .decay = 12}},
                {{.seconds = 0.12, .fromCutoff = 900, .toCutoff = 300, .amplitude = 0.5, .decay = 30, .seed = 23}});
}

// The till: a bright "ka" of noise, then a ringing bell chord.
AudioClip Cash() {
    return Make("cash", {
                            {.at = 0.05, .seconds = 0.5, .fromHz = 2093, .toHz = 2093, .amplitude = 0.4, .decay = 6},
                            {.at = 0.05, .seconds = 0.5, .fromHz = 2637, .toHz = 2637, .amplitude = 0.3, .decay = 7},
                            {.at = 0.05, .seconds = 0.5, .fromHz = 3136, .toHz = 3136, .amplitude = 0.15, .decay = 9},
                        },
                {{.seconds = 0.04, .fromCutoff = 5000, .toCutoff = 5000, .amplitude = 0.6, .attack = 0.0005,
                  .decay = 80, .seed = 31}});
}

// A footstep: a soft scuff over a low tap.
AudioClip Step() {
    return Make("step", {{.seconds = 0.06, .fromHz = 80, .toHz = 60, .amplitude = 0.4, .attack = 0.001,
                          .decay = 40}},
                {{.seconds = 0.09, .fromCutoff = 700, .toCutoff = 250, .amplitude = 0.8, .attack = 0.001,
                  .decay = 40, .seed = 43}});
}

}  // namespace

ClipBank::ClipBank() {
    clips_.reserve(10);
    clips_.push_back(Coin());
    clips_.push_back(Chime());
    clips_.push_back(Purchase());
    clips_.push_back(Whoosh());
    clips_.push_back(Click());
    clips_.push_back(Upgrade());
    clips_.push_back(Pop());
    clips_.push_back(Door());
    clips_.push_back(Cash());
    clips_.push_back(Step());
}

const ClipBank& ClipBank::Shared() {
    static const ClipBank bank;
    return bank;
}

const AudioClip* ClipBank::Find(std::string_view name) const {
    for (const AudioClip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

std::string ClipBank::NameList() const {
    std::string out;
    for (const AudioClip& c : clips_) {
        if (!out.empty()) out += ", ";
        out += c.name;
    }
    return out;
}

}  // namespace lc
