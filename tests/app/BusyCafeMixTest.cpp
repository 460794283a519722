// What the speaker gets from the real cafe played by the built-in player:
// the whole mix rendered in game time through the speaker's mixer. Every
// sound the game plays, with the music and the room's murmur under it,
// stays below the mixer's ceiling, and the headroom leaves the limiter
// almost nothing to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/input/InputService.h"
#include "platform/log/LogService.h"
#include "platform/loop/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sceneio/SceneLoader.h"
#include "startup/PauseMenu.h"
#include "state/SaveKeys.h"

using namespace lc;

namespace {

// The speaker's mixer fed in game time: before every call the mix is
// rendered up to the World's clock, so every sound starts and stops at
// the sample the game asked for.
class RenderedOutput : public AudioOutput {
public:
    explicit RenderedOutput(const Clock& clock) : clock_(clock) {}

    void Play(AudioSourceId source, const AudioClip* clip, float volume, bool loop, AudioBus bus,
              double) override {
        CatchUp();
        ++plays_;
        if (clip) mixer_.Start(source, *clip, volume, loop, bus);
        else mixer_.Stop(source);
    }
    void Stop(AudioSourceId source) override {
        CatchUp();
        mixer_.Stop(source);
    }
    bool IsPlaying(AudioSourceId source, double) const override {
        CatchUp();
        return mixer_.IsPlaying(source);
    }
    double PlaybackPosition(AudioSourceId source, double) const override {
        CatchUp();
        return static_cast<double>(mixer_.Cursor(source)) / AudioClip::kSampleRate;
    }
    void Release(AudioSourceId source) override { Stop(source); }
    void SetBusVolume(AudioBus bus, float volume) override {
        CatchUp();
        mixer_.SetBusVolume(bus, volume);
        if (bus == AudioBus::Backdrop) backdropLevels_.push_back(volume);
    }
    float BusVolume(AudioBus bus) const override { return mixer_.BusVolume(bus); }
    void SetMuted(bool muted) override {
        CatchUp();
        mixer_.SetMuted(muted);
    }
    bool muted() const override { return mixer_.muted(); }

    void CatchUp() const {
        const auto until = static_cast<std::uint64_t>(std::llround(clock_.time * AudioClip::kSampleRate));
        while (mixed_ < until) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, until - mixed_));
            mixer_.Mix(buffer_.data(), n);
            for (std::size_t i = 0; i < 2 * n; ++i) {
                peak_ = std::max(peak_, std::abs(buffer_[i]));
                energy_ += static_cast<double>(buffer_[i]) * buffer_[i];
            }
            mixed_ += n;
        }
    }
    float peak() const { return peak_; }
    double rms() const { return mixed_ ? std::sqrt(energy_ / (2.0 * static_cast<double>(mixed_))) : 0.0; }
    const AudioMixer& mixer() const { return mixer_; }
    int plays() const { return plays_; }
    // Every level the backdrop was set to, in order.
    const std::vector<float>& backdropLevels() const { return backdropLevels_; }

private:
    static constexpr std::size_t kChunk = 1024;
    const Clock& clock_;
    mutable AudioMixer mixer_;
    mutable std::vector<float> buffer_ = std::vector<float>(2 * kChunk);
    mutable std::uint64_t mixed_ = 0;
    mutable float peak_ = 0;
    mutable double energy_ = 0;
    int plays_ = 0;
    std::vector<float> backdropLevels_;
};

using Save = std::vector<std::pair<std::string_view, int>>;

struct PlayedCafe {
    World world;
    RenderedOutput* out = nullptr;
    bool everPaused = false;

    PlayedCafe(const Save& saved, double seconds) {
        world.MakeCurrent();
        world.services().Get<LogService>().SetEcho(false);
        out = &static_cast<RenderedOutput&>(world.services().Set<AudioOutput>(std::make_unique<RenderedOutput>(world.clock())));
        for (const auto& [key, value] : saved) world.services().Get<PrefStore>().SetInt(key, value);
        LoadSceneFile(world, std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json");
        Autoplay player(world);
        const PauseMenu* pause = nullptr;
        for (GameObject* root : world.scene().roots())
            if (!pause) pause = root->GetComponentInChildren<PauseMenu>(true);
        InputService& input = world.services().Get<InputService>();
        const auto frames = static_cast<int>(std::llround(seconds * 60));
        for (int f = 0; f < frames; ++f) {
            player.BeforeFrame(input);
            world.Step(Clock::kHeadlessFrame);
            everPaused = everPaused || (pause && pause->isPaused());
        }
        out->CatchUp();
    }
};

// Every computer and both lands bought, the cashier and three helpers at
// full speed: the cafe at its loudest.
const Save kFullCafe = {{keys::Tutorial, 1},          {keys::ComputerCount, 10},   {keys::LandCount, 2},
                        {keys::AutoCashier, 1},       {keys::AutoHelper, 1},       {keys::HelperCount, 3},
                        {keys::HelperSpeed, 4},       {keys::CashierTutorial, 2},  {keys::CashierDirection, 1},
                        {keys::FirstCustomerTutorial, 1}, {keys::LandPlusTutorial, 1}, {keys::ReachCoinFast, 1},
                        {keys::Score, 12345}};

}  // namespace

TEST(BusyCafeMix, FiveMinutesOfTheFullCafeStayBelowTheCeilingWithTheLimiterAlmostIdle) {
    PlayedCafe cafe(kFullCafe, 300);
    const RenderedOutput& out = *cafe.out;
    EXPECT_GT(out.plays(), 150) << "not the busy cafe this is about";
    EXPECT_LT(out.peak(), 0.8f);
    const AudioMixer::Meter& m = out.mixer().meter();
    // The headroom alone keeps the loudest moment under the ceiling: the
    // limiter is a safety net, not the thing that holds the mix down.
    EXPECT_LT(m.peakBeforeLimit, AudioMixer::kCeiling);
    EXPECT_LT(static_cast<double>(m.limited) / static_cast<double>(m.samples), 0.001)
        << "the limiter bent " << m.limited << " of " << m.samples << " samples; loudest before it "
        << m.peakBeforeLimit;
    // Quiet, but there: the tune and the murmur play the whole time.
    EXPECT_GT(out.rms(), 0.01);
    EXPECT_FALSE(cafe.everPaused) << "the built-in player opened the pause";
}

// A new game's first prompts lower the backdrop while their text is up and
// give it back after.
TEST(BusyCafeMix, TheBackdropDucksUnderEveryPromptAndComesBack) {
    PlayedCafe cafe({}, 90);
    const std::vector<float>& levels = cafe.out->backdropLevels();
    ASSERT_GE(levels.size(), 4u) << "the first two prompts ran";
    for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_FLOAT_EQ(levels[i], i % 2 == 0 ? 0.35f : 1.0f) << i;
    EXPECT_FLOAT_EQ(cafe.out->BusVolume(AudioBus::Backdrop), 1.0f);
    EXPECT_LT(cafe.out->peak(), 0.8f);
}
