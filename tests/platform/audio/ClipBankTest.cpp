#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/ClipBank.h"

using namespace lc;

namespace {
const char* const kGameClips[] = {"coin", "chime", "purchase", "whoosh", "click",
                                  "upgrade", "pop", "door", "cash", "step", "tap"};
const char* const kLoops[] = {"music", "ambience"};

float LargestStep(const std::vector<float>& s) {
    float largest = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    return largest;
}
}  // namespace

TEST(ClipBank, EveryGameClipIsAShortAudibleSoundWithinFullScale) {
    const ClipBank& bank = ClipBank::Shared();
    for (const char* name : kGameClips) {
        SCOPED_TRACE(name);
        const AudioClip* clip = bank.Find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        ASSERT_GT(clip->frames(), 0u);
        EXPECT_LT(clip->length(), 1.5);
        float peak = 0;
        for (float s : clip->samples()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.5f) << "too quiet to hear over the others";
        // A clip that starts or ends away from zero clicks.
        EXPECT_LT(std::abs(clip->samples().front()), 0.05f);
        EXPECT_LT(std::abs(clip->samples().back()), 0.05f);
    }
}

// A loop goes round without a seam: the step from its last sample back to
// its first is no bigger than a step inside it, so it never clicks.
TEST(ClipBank, TheMusicAndTheAmbienceLoopWithoutASeam) {
    const ClipBank& bank = ClipBank::Shared();
    for (const char* name : kLoops) {
        SCOPED_TRACE(name);
        const AudioClip* clip = bank.Find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 5.0) << "a short loop is heard repeating";
        EXPECT_LT(clip->length(), 20.0);
        float peak = 0;
        double energy = 0;
        for (float s : clip->samples()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_LE(peak, 1.0f);
        // Sound all the way round, not a burst and silence.
        const std::size_t second = AudioClip::kSampleRate;
        const std::vector<float>& samples = clip->samples();
        for (std::size_t from = 0; from + second <= clip->frames(); from += second) {
            double part = 0;
            for (std::size_t i = from; i < from + second; ++i) part += static_cast<double>(samples[i]) * samples[i];
            EXPECT_GT(part, 0.02 * energy / clip->length()) << "second " << from / second;
        }
        const float seam = std::abs(clip->samples().front() - clip->samples().back());
        EXPECT_LE(seam, LargestStep(clip->samples()));
        EXPECT_LT(seam, 0.05f);
    }
}

TEST(ClipBank, TwoBanksHoldTheSameSamples) {
    const ClipBank a;
    const ClipBank b;
    ASSERT_EQ(a.clips().size(), b.clips().size());
    for (std::size_t i = 0; i < a.clips().size(); ++i) {
        SCOPED_TRACE(a.clips()[i].name());
        EXPECT_EQ(a.clips()[i].name(), b.clips()[i].name());
        EXPECT_EQ(a.clips()[i].samples(), b.clips()[i].samples());
    }
}

// A headless run goes by a clip's length alone: that length must be the
// one its samples have when a speaker plays them, or a sound would end at
// another moment in a window than in a test.
TEST(ClipBank, EveryClipKnowsItsLengthBeforeItsSamplesAreMadeAndMakesThemOnce) {
    const ClipBank bank;
    for (const AudioClip& clip : bank.clips()) {
        SCOPED_TRACE(clip.name());
        EXPECT_FALSE(clip.synthesized());
        const std::size_t frames = clip.frames();
        const std::vector<float>& first = clip.samples();
        EXPECT_TRUE(clip.synthesized());
        EXPECT_EQ(first.size(), frames);
        EXPECT_EQ(&clip.samples(), &first);
    }
}

TEST(ClipBank, ClipsDifferFromOneAnother) {
    const ClipBank& bank = ClipBank::Shared();
    for (std::size_t i = 0; i < bank.clips().size(); ++i)
        for (std::size_t j = i + 1; j < bank.clips().size(); ++j)
            EXPECT_NE(bank.clips()[i].samples(), bank.clips()[j].samples())
                << bank.clips()[i].name() << " and " << bank.clips()[j].name();
}

TEST(ClipBank, UnknownNamesAreNotFoundAndTheListNamesEveryClip) {
    const ClipBank& bank = ClipBank::Shared();
    EXPECT_EQ(bank.Find("Coin"), nullptr);
    EXPECT_EQ(bank.Find(""), nullptr);
    EXPECT_EQ(bank.Find("coins"), nullptr);
    const std::string list = bank.NameList();
    EXPECT_EQ(list.rfind("coin, chime, ", 0), 0u) << list;
    for (const char* name : kGameClips) EXPECT_NE(list.find(name), std::string::npos) << name;
}
