/*
 * Checks the timing and order in which a looping picture changes its sprite. `Sign` builds an
 * object with a renderer and a loop, and `Watch` runs frames and lists the changes, which the
 * tests compare with the expected turns. Frame numbers start again from 1 at each `Watch` call,
 * while the loop carries on from where it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sceneio/SceneLoader.h"
#include "presentation/GIFPlayer.h"

using namespace lc;

namespace {

// A sign showing "start" until its loop of frames takes over.
struct Sign {
    World world;
    GameObject* object = nullptr;
    SpriteRenderer* renderer = nullptr;
    GIFPlayer* gif = nullptr;

    // `frames` is pasted in as JSON, so it must be a complete array such as ["a", "b"].
    Sign(const std::string& frames, float timee) {
        const std::string spriteJson = R"({"type": "SpriteRenderer", "sprite": "start"})";
        const std::string loopJson =
            R"({"type": "GIFPlayer", "gify": )" + frames + R"(, "timee": )" + std::to_string(timee) + "}";
        const std::string scene =
            R"({"objects": [{"name": "Sign", "components": [)" + spriteJson + ", " + loopJson + "]}]}";
        LoadSceneText(world, scene, "sign.json");
        object = world.scene().Find("Sign");
        renderer = object->GetComponent<SpriteRenderer>();
        gif = object->GetComponent<GIFPlayer>();
    }
    std::string shown() const { return renderer->sprite.name; }
};

// Each change of the picture over `frames` frames: on which frame (counted
// from 1) and to what.
struct Change {
    int frame;
    std::string sprite;
    bool operator==(const Change&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Change& c) { return os << c.sprite << "@" << c.frame; }

std::vector<Change> Watch(Sign& sign, int frames) {
    std::vector<Change> changes;
    std::string last = sign.shown();
    for (int f = 1; f <= frames; ++f) {
        sign.world.RunFrames(1);
        // Only a different name counts: a turn that sets the sprite already shown leaves no entry.
        // The assignment inside the braces also updates `last` for the next comparison.
        if (sign.shown() != last) changes.push_back({f, last = sign.shown()});
    }
    return changes;
}

}  // namespace

TEST(GIFPlayer, ActivationSpriteStaysForTimeeThenFramesFromTheSecondOnAndRoundAgain) {
    struct Case {
        float timee;
        int framesPerTurn;
    };
    // At 60 frames a second, 0.25 s is 15 frames and 0.1 s is 6. A wait of zero still takes one
    // frame per turn.
    for (const Case c : {Case{0.25f, 15}, Case{0.1f, 6}, Case{0.0f, 1}}) {
        Sign sign(R"(["a", "b", "c"])", c.timee);
        const int n = c.framesPerTurn;
        // The index moves on before a sprite is set, so "b" comes first and "a" appears only on
        // the third turn.
        EXPECT_EQ(Watch(sign, 5 * n),
                  (std::vector<Change>{{n, "b"}, {2 * n, "c"}, {3 * n, "a"}, {4 * n, "b"}, {5 * n, "c"}}))
            << "timee " << c.timee;
    }
}

TEST(GIFPlayer, StartGifWhileRunningAddsASecondLoopOnTheSameFrameIndex) {
    Sign sign(R"(["a", "b", "c"])", 0.5f);
    // Stopping 5 frames after the turn at 30 sets the two loops out of phase, so their turns can
    // be told apart.
    ASSERT_EQ(Watch(sign, 35), (std::vector<Change>{{30, "b"}}));
    sign.gif->StartGif();
    // Counted from the call: the first loop still turns at 25, 55, 85 (its
    // turn at 25 sets "b" again, from the index put back to 0), the new one
    // at 30, 60: a change every 25 or 5 frames, twice per 30.
    EXPECT_EQ(Watch(sign, 85), (std::vector<Change>{{30, "c"}, {55, "a"}, {60, "b"}, {85, "c"}}));
}

TEST(GIFPlayer, HidingEndsTheLoopAndShowingAgainRestartsFromTheFirstFrame) {
    Sign sign(R"(["a", "b", "c", "d"])", 0.25f);
    ASSERT_EQ(Watch(sign, 30), (std::vector<Change>{{15, "b"}, {30, "c"}}));
    // The 60 hidden frames would hold four turns if the loop kept running.
    sign.object->SetActive(false);
    EXPECT_TRUE(Watch(sign, 60).empty()) << "no turn while hidden";

    sign.object->SetActive(true);
    // From index 0 again, with one loop only: "c" stays a full turn, then "b".
    EXPECT_EQ(Watch(sign, 45), (std::vector<Change>{{15, "b"}, {30, "c"}, {45, "d"}}));
}

TEST(GIFPlayer, OneFrameIsSetAgainAtEveryTurn) {
    Sign sign(R"(["only"])", 0.25f);
    // With a single frame the index wraps from 0 back to 0, and the sprite is still set.
    EXPECT_EQ(Watch(sign, 15), (std::vector<Change>{{15, "only"}}));
    for (int turn = 0; turn < 3; ++turn) {
        // Overwriting the sprite makes the next write visible, although the index does not change.
        sign.renderer->sprite.name = "painted over";
        sign.world.RunFrames(14);
        EXPECT_EQ(sign.shown(), "painted over");
        sign.world.RunFrames(1);
        EXPECT_EQ(sign.shown(), "only") << "turn " << turn;
    }
}

TEST(GIFPlayer, WithoutFramesOrWithoutARendererNothingBreaks) {
    // With a wait of zero the loop turns on every frame, so ten turns meet the empty list.
    Sign empty("[]", 0.0f);
    EXPECT_TRUE(Watch(empty, 10).empty()) << "no frames: the picture it had stays";
    // Filled without calling `StartGif`, so "late" can only come from the loop that is already
    // running.
    empty.gif->gify = {Sprite{"late"}};
    EXPECT_EQ(Watch(empty, 1), (std::vector<Change>{{1, "late"}})) << "the loop kept turning";

    World world;
    GameObject& bare = world.scene().CreateObject("Bare");
    GIFPlayer& gif = bare.AddComponent<GIFPlayer>();
    // There is no renderer to draw on; the frames must run without a crash and without one being
    // added.
    gif.gify = {Sprite{"a"}, Sprite{"b"}};
    world.RunFrames(10);
    EXPECT_EQ(bare.GetComponent<SpriteRenderer>(), nullptr);
}
