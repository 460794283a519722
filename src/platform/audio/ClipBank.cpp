#include "platform/audio/ClipBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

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
    double release = kRelease;  // the fade at its end
};

struct Noise {
    double at = 0;
    double seconds = 0;
    double fromCutoff = 1000;  // low-pass cutoff in Hz, gliding to toCutoff
    double toCutoff = 1000;
    double amplitude = 0.5;
    double attack = 0.002;
    double decay = 0;
    double release = kRelease;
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
double Edges(double t, double seconds, double attack, double release) {
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    const double fall = std::min(1.0, (seconds - t) / release);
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
        out[first + i] += static_cast<float>(level * Edges(t, tone.seconds, tone.attack, tone.release) * Shape(tone.wave, phase));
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
            env = level * Edges(t, noise.seconds, noise.attack, noise.release);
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

// A loop of `seconds`: whatever rings past its end is laid over its start,
// as the next time round would hear it, so the seam is inaudible.
void WrapIntoLoop(std::vector<float>& s, double seconds) {
    const std::size_t length = FrameAt(seconds);
    Grow(s, length);
    for (std::size_t i = length; i < s.size(); ++i) s[i % length] += s[i];
    s.resize(length);
}

// What a clip is made of, in the order its parts are laid down (a sum of
// floats depends on it), and the loop they are folded into, if any. Its
// length is known from the parts alone, without making a sample.
struct Recipe {
    std::string name;
    std::vector<std::variant<Tone, Noise>> parts{};
    double loopSeconds = 0;  // 0: a sound played once

    void Lay(const Tone& t) { parts.emplace_back(t); }
    void Lay(const Noise& n) { parts.emplace_back(n); }

    std::size_t Frames() const {
        if (loopSeconds > 0) return FrameAt(loopSeconds);
        std::size_t frames = 0;
        for (const auto& part : parts)
            std::visit([&](const auto& p) { frames = std::max(frames, FrameAt(p.at) + FrameAt(p.seconds)); }, part);
        return frames;
    }

    std::vector<float> Render() const {
        std::vector<float> samples;
        for (const auto& part : parts) std::visit([&](const auto& p) { Add(samples, p); }, part);
        if (loopSeconds > 0) WrapIntoLoop(samples, loopSeconds);
        Normalize(samples);
        return samples;
    }
};

Recipe Make(std::string name, std::initializer_list<Tone> tones, std::initializer_list<Noise> noises = {}) {
    Recipe r{.name = std::move(name)};
    for (const Tone& t : tones) r.Lay(t);
    for (const Noise& n : noises) r.Lay(n);
    return r;
}

// Money coming in: two bright square blips, a fourth apart.
Recipe Coin() {
    return Make("coin", {
                            {.at = 0, .seconds = 0.07, .fromHz = 988, .toHz = 988, .wave = Wave::Square, .decay = 6},
                            {.at = 0.07, .seconds = 0.28, .fromHz = 1319, .toHz = 1319, .wave = Wave::Square,
                             .decay = 9},
                        });
}

// A small bell: a fundamental with the inharmonic partials of a struck bar.
Recipe Chime() {
    return Make("chime", {
                             {.seconds = 0.9, .fromHz = 1047, .toHz = 1047, .amplitude = 0.6, .decay = 4.5},
                             {.seconds = 0.9, .fromHz = 2890, .toHz = 2890, .amplitude = 0.22, .decay = 7},
                             {.seconds = 0.9, .fromHz = 5654, .toHz = 5654, .amplitude = 0.08, .decay = 11},
                         });
}

// Something bought: a rising major arpeggio whose last note rings.
Recipe Purchase() {
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    Recipe clip{.name = "purchase"};
    for (int i = 0; i < 4; ++i)
        clip.Lay(Tone{.at = 0.06 * i, .seconds = i == 3 ? 0.4 : 0.12, .fromHz = notes[i], .toHz = notes[i],
                      .wave = Wave::Triangle, .decay = i == 3 ? 5.0 : 10.0});
    return clip;
}

// Air rushing past: noise that swells while its filter opens.
Recipe Whoosh() {
    return Make("whoosh", {},
                {{.seconds = 0.4, .fromCutoff = 300, .toCutoff = 3500, .amplitude = 0.9, .swell = true, .seed = 7}});
}

// A button under the finger: a very short tick.
Recipe Click() {
    return Make("click",
                {{.seconds = 0.03, .fromHz = 2200, .toHz = 1700, .amplitude = 0.6, .attack = 0.0005, .decay = 150}},
                {{.seconds = 0.012, .fromCutoff = 6000, .toCutoff = 6000, .amplitude = 0.3, .attack = 0.0005,
                  .decay = 300, .seed = 11}});
}

// Staff hired: a square gliding up an octave, then two sparkles.
Recipe Upgrade() {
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
Recipe Pop() {
    return Make("pop", {{.seconds = 0.09, .fromHz = 900, .toHz = 220, .amplitude = 0.8, .attack = 0.001,
                         .decay = 25}});
}

// The entrance door swinging: a low thump with a dull knock of noise.
Recipe Door() {
    return Make("door", {{.seconds = 0.35, .fromHz = 110, .toHz = 70, .amplitude = 0.8, .attack = 0.002,
                          .decay = 12}},
                {{.seconds = 0.12, .fromCutoff = 900, .toCutoff = 300, .amplitude = 0.5, .decay = 30, .seed = 23}});
}

// The till: a bright "ka" of noise, then a ringing bell chord.
Recipe Cash() {
    return Make("cash", {
                            {.at = 0.05, .seconds = 0.5, .fromHz = 2093, .toHz = 2093, .amplitude = 0.4, .decay = 6},
                            {.at = 0.05, .seconds = 0.5, .fromHz = 2637, .toHz = 2637, .amplitude = 0.3, .decay = 7},
                            {.at = 0.05, .seconds = 0.5, .fromHz = 3136, .toHz = 3136, .amplitude = 0.15, .decay = 9},
                        },
                {{.seconds = 0.04, .fromCutoff = 5000, .toCutoff = 5000, .amplitude = 0.6, .attack = 0.0005,
                  .decay = 80, .seed = 31}});
}

// A footstep: a soft scuff over a low tap.
Recipe Step() {
    return Make("step", {{.seconds = 0.06, .fromHz = 80, .toHz = 60, .amplitude = 0.4, .attack = 0.001,
                          .decay = 40}},
                {{.seconds = 0.09, .fromCutoff = 700, .toCutoff = 250, .amplitude = 0.8, .attack = 0.001,
                  .decay = 40, .seed = 43}});
}

// A button taken: a soft rising blip, rounder than the pad's tick.
Recipe Tap() {
    return Make("tap", {{.seconds = 0.06, .fromHz = 700, .toHz = 1150, .amplitude = 0.7, .attack = 0.001,
                         .decay = 45}},
                {{.seconds = 0.008, .fromCutoff = 3000, .toCutoff = 3000, .amplitude = 0.2, .attack = 0.0005,
                  .decay = 400, .seed = 53}});
}

// The quiet tune under the cafe: four bars at 75 beats a minute (Cmaj7,
// Am7, Fmaj7, G), a soft pad, a round bass, a plucked line and a shaker on
// the off-beats. The last chord rings into the first, so it loops unheard.
Recipe Music() {
    constexpr double beat = 0.8;
    constexpr double bar = 4 * beat;
    struct Chord {
        double bass;
        double pad[3];
        double line[5];  // the pluck's notes, one an eighth
    };
    const Chord chords[] = {
        {130.81, {329.63, 392.00, 493.88}, {659.25, 783.99, 987.77, 783.99, 659.25}},
        {110.00, {329.63, 392.00, 523.25}, {659.25, 880.00, 1046.50, 880.00, 783.99}},
        {87.31, {329.63, 440.00, 523.25}, {698.46, 880.00, 1046.50, 1318.51, 1046.50}},
        {98.00, {293.66, 392.00, 493.88}, {587.33, 783.99, 987.77, 1174.66, 987.77}},
    };
    // Where the pluck falls in the bar, in eighths: a syncopated figure.
    const int lineEighths[] = {0, 3, 4, 6, 7};
    Recipe clip{.name = "music", .loopSeconds = 4 * bar};
    for (int b = 0; b < 4; ++b) {
        const Chord& c = chords[b];
        const double at = b * bar;
        clip.Lay(Tone{.at = at, .seconds = bar, .fromHz = c.bass, .toHz = c.bass, .amplitude = 0.32,
                      .attack = 0.02, .decay = 0.5, .release = 0.3});
        for (double hz : c.pad)
            clip.Lay(Tone{.at = at, .seconds = bar + 0.6, .fromHz = hz, .toHz = hz, .amplitude = 0.09,
                          .wave = Wave::Triangle, .attack = 0.5, .decay = 0.2, .release = 0.8});
        for (int n = 0; n < 5; ++n)
            clip.Lay(Tone{.at = at + lineEighths[n] * beat / 2, .seconds = 0.45, .fromHz = c.line[n],
                          .toHz = c.line[n], .amplitude = 0.16, .wave = Wave::Triangle, .attack = 0.004,
                          .decay = 7});
        for (int e = 1; e < 8; e += 2)
            clip.Lay(Noise{.at = at + e * beat / 2, .seconds = 0.05, .fromCutoff = 7000, .toCutoff = 7000,
                           .amplitude = 0.12, .attack = 0.002, .decay = 60,
                           .seed = static_cast<std::uint32_t>(61 + 8 * b + e)});
    }
    return clip;
}

// The room: a murmur of talk that rises and falls, the hum of the
// machines, and bursts of typing here and there.
Recipe Ambience() {
    constexpr double loop = 9.6;
    constexpr double fade = 0.8;  // the murmur's seam, laid over itself
    Recipe clip{.name = "ambience", .loopSeconds = loop};
    clip.Lay(Noise{.seconds = loop + fade, .fromCutoff = 450, .toCutoff = 450, .amplitude = 0.9,
                   .attack = fade, .release = fade, .seed = 71});
    const double voices[][3] = {{0.4, 1.6, 520}, {2.3, 1.2, 640}, {4.1, 2.0, 480}, {6.6, 1.4, 700}, {8.5, 1.5, 560}};
    for (const auto& v : voices)
        clip.Lay(Noise{.at = v[0], .seconds = v[1], .fromCutoff = v[2], .toCutoff = v[2] * 0.8,
                       .amplitude = 0.8, .swell = true, .seed = static_cast<std::uint32_t>(v[2])});
    for (double hz : {100.0, 200.0})
        clip.Lay(Tone{.seconds = loop + fade, .fromHz = hz, .toHz = hz, .amplitude = hz < 150 ? 0.05 : 0.025,
                      .attack = fade, .release = fade});
    // Typing: short runs of key taps at uneven gaps, the same every build.
    std::uint32_t state = 97;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    for (const double runAt : {0.9, 3.4, 5.2, 7.9}) {
        double t = runAt;
        const int keys = 5 + static_cast<int>(next() * 6);
        for (int k = 0; k < keys; ++k) {
            clip.Lay(Noise{.at = t, .seconds = 0.02, .fromCutoff = 3500, .toCutoff = 2500,
                           .amplitude = 0.5 + 0.3 * next(), .attack = 0.0005, .decay = 220,
                           .seed = state | 1u});
            t += 0.09 + 0.12 * next();
        }
    }
    return clip;
}

}  // namespace

ClipBank::ClipBank() {
    for (Recipe (*recipe)() :
         {Coin, Chime, Purchase, Whoosh, Click, Upgrade, Pop, Door, Cash, Step, Tap, Music, Ambience}) {
        Recipe r = recipe();
        const std::size_t frames = r.Frames();
        std::string name = r.name;
        clips_.emplace_back(std::move(name), frames, [r = std::move(r)] { return r.Render(); });
    }
}

const ClipBank& ClipBank::Shared() {
    static const ClipBank bank;
    return bank;
}

const AudioClip* ClipBank::Find(std::string_view name) const {
    for (const AudioClip& c : clips_)
        if (c.name() == name) return &c;
    return nullptr;
}

std::string ClipBank::NameList() const {
    std::string out;
    for (const AudioClip& c : clips_) {
        if (!out.empty()) out += ", ";
        out += c.name();
    }
    return out;
}

}  // namespace lc
