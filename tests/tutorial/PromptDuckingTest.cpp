// The music and the murmur step back while a prompt's text is up.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/log/LogService.h"
#include "platform/loop/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "tutorial/PromptDucking.h"

using namespace lc;

namespace {

// Loads the real cafe scene into a world of its own and sets no saved keys, so both tests count
// their seconds from the scene's load.
struct NewGame {
    World world;
    NewGame() {
        world.MakeCurrent();
        world.services().Get<LogService>().SetEcho(false);
        LoadSceneFile(world, std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json");
    }
    float backdrop() { return world.services().Get<AudioOutput>().BusVolume(AudioBus::Backdrop); }
    GameObject& At(const char* path) { return *world.scene().Find(path); }
};

}  // namespace

// A new game's first prompt shows its text two seconds in, for three seconds.
TEST(PromptDucking, TheBackdropIsLowOnlyWhileThePromptTextIsUp) {
    NewGame game;
    GameObject& text = game.At("Interface/PromptTexts/Text1");
    const float ducked = game.At("Interface/Soundtrack").GetComponent<PromptDucking>()->duckedVolume;
    // A ducked level of 1 would equal the normal one, and the checks below could not tell the two
    // apart.
    ASSERT_LT(ducked, 1.0f);
    // The stops at 1 s, 3 s and 6.5 s fall before, inside and after the text's time from 2 s to 5
    // s.
    game.world.RunFor(1);
    EXPECT_FALSE(text.activeSelf());
    EXPECT_FLOAT_EQ(game.backdrop(), 1.0f);
    game.world.RunFor(2);
    ASSERT_TRUE(text.activeSelf());
    EXPECT_FLOAT_EQ(game.backdrop(), ducked);
    game.world.RunFor(3.5);
    ASSERT_FALSE(text.activeSelf());
    EXPECT_FLOAT_EQ(game.backdrop(), 1.0f);
}

TEST(PromptDucking, SwitchedOffUnderAPromptItGivesTheLevelBack) {
    NewGame game;
    game.world.RunFor(3);
    ASSERT_TRUE(game.At("Interface/PromptTexts/Text1").activeSelf());
    // No frame runs between the switch-off and the check, so the level has to be back when
    // SetActive returns.
    game.At("Interface/Soundtrack").SetActive(false);
    EXPECT_FLOAT_EQ(game.backdrop(), 1.0f);
}
