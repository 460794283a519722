#include <gtest/gtest.h>

#include "platform/input/InputService.h"
#include "platform/loop/World.h"

using namespace lc;

namespace {

// Counts the frames that see Escape go down.
class EscapeWatcher : public Component {
public:
    int framesSeeingDown = 0;
    void Update() override { framesSeeingDown += Input::service().GetKeyDown("Escape"); }
};

}  // namespace

// A press is seen by exactly one frame, the one after it: also when the key
// was let go before that frame ran, and not again while it stays held.
TEST(InputKeyDown, APressIsSeenByOneFrameEvenWhenReleasedBeforeIt) {
    struct Case {
        const char* what;
        bool releasedBeforeTheFrame;
    };
    for (const Case& c : {Case{"a quick tap", true}, Case{"a held key", false}}) {
        SCOPED_TRACE(c.what);
        World w;
        auto& watch = w.scene().CreateObject("W").AddComponent<EscapeWatcher>();
        InputService& in = w.services().Get<InputService>();
        w.RunFrames(1);
        in.KeyDown("Escape");
        if (c.releasedBeforeTheFrame) in.KeyUp("Escape");
        w.RunFrames(3);
        EXPECT_EQ(watch.framesSeeingDown, 1);
        EXPECT_EQ(in.GetKey("Escape"), !c.releasedBeforeTheFrame);
        EXPECT_FALSE(in.GetKeyDown("Esc"));
        in.KeyUp("Escape");
        in.KeyDown("Escape");  // a second press is a second edge
        w.RunFrames(1);
        EXPECT_EQ(watch.framesSeeingDown, 2);
    }
}

// More presses in one frame than are remembered: the newest are kept.
TEST(InputKeyDown, AFloodOfPressesKeepsTheNewest) {
    World w;
    InputService& in = w.services().Get<InputService>();
    w.RunFrames(1);
    const char* keys[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    for (const char* k : keys) {
        in.KeyDown(k);
        in.KeyUp(k);
    }
    w.RunFrames(1);
    EXPECT_TRUE(in.GetKeyDown("J"));
    EXPECT_TRUE(in.GetKeyDown("C"));
    EXPECT_FALSE(in.GetKeyDown("A"));
}
