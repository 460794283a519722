/*
 * Checks the text scripts that drive the game's input: good text becomes timed events that reach
 * the input service in the right frame, and bad text is refused with an error naming the file and
 * the line. A parsed script is fed to a world up to the end of the coming frame, then that frame
 * runs, and the axis and pointer state are read back. The refusals need no world, since loading or
 * parsing alone throws them.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "platform/input/InputService.h"
#include "platform/loop/World.h"

using namespace lc;

TEST(InputScript, ParsesEveryEventKindAndFeedsThemOnTime) {
    const auto script = InputScript::Parse(
        "# walk right, then drag\n"
        "1.25 key Right down\n"
        "\n"
        "1.80 key Right up   # let go\n"
        "2.00 pointer down 270 480\n"
        "2.10 pointer move 300 400\n"
        "2.50 pointer up\n",
        "walk.txt");
    ASSERT_EQ(script.events().size(), 5u);
    EXPECT_EQ(script.events()[2].position, Vec2(270, 480));
    EXPECT_EQ(script.events()[4].line, 7);

    World w;
    InputScript s = script;
    InputService& in = w.services().Get<InputService>();
    // Feeding comes before the frame and reaches to its end: with 74 frames run, the next call
    // feeds up to 75/60 = 1.25 s, so the key press already counts in frame 75. Fed after the
    // frame, the axis would still read 0 there.
    auto frameTo = [&](int frame) {
        while (w.clock().frameCount < frame) {
            s.FeedUntil(w.clock().unscaledTime + 1.0 / 60.0, in);
            w.RunFrames(1);
        }
    };
    frameTo(74);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    frameTo(75);  // the frame ending at 1.25 s
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // One frame past 120/60 = 2.00 s: the key went up at 1.80 s and the pointer is down.
    frameTo(121);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_TRUE(in.pointerHeld());
    frameTo(151);
    EXPECT_FALSE(in.pointerHeld());
    // An "up" line carries no position, so the one from the last move stays.
    EXPECT_EQ(in.pointerPosition(), Vec2(300, 400));
    EXPECT_TRUE(s.finished());
}

TEST(InputScript, BadLinesAreReportedWithTheirNumber) {
    // Line numbers start at 1 and count blank lines. The text with a NUL in it is built with its
    // length, 13, because a plain literal would end at the NUL.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"soon key Right down", "s.txt:1: expected a time in seconds (a number >= 0), got \"soon\""},
        {"1 key Right down\n0.5 key Right up", "s.txt:2: time \"0.5\" is earlier than the line before"},
        {"1 key Right sideways", "s.txt:1: expected \"<time> key <name> down\" or \"<time> key <name> up\""},
        {"1 key Rigth down", "s.txt:1: unknown key \"Rigth\" (Left, Right, Up, Down, Space, Return, Escape, Tab, A-Z, 0-9)"},
        {"\n\n1 pointer down 10", "s.txt:3: expected \"<time> pointer down <x> <y>\" with x and y in pixels (at most 1000000 either way)"},
        // Finite as a double, infinite as the float the game holds.
        {"4 pointer move 1e300 480", "s.txt:1: expected \"<time> pointer move <x> <y>\" with x and y in pixels (at most 1000000 either way)"},
        {"4 pointer down 270 -3e38", "s.txt:1: expected \"<time> pointer down <x> <y>\" with x and y in pixels (at most 1000000 either way)"},
        {"1 pointer up now", "s.txt:1: expected \"<time> pointer up\""},
        {"1 pointer wiggle", "s.txt:1: expected pointer down, move or up"},
        {"1 mouse down", "s.txt:1: expected \"key\" or \"pointer\" after the time"},
        {"-1 pointer up", "s.txt:1: expected a time in seconds (a number >= 0), got \"-1\""},
        {"nan pointer up", "s.txt:1: expected a time in seconds (a number >= 0), got \"nan\""},
        // Bytes of the file reach the message escaped: no escape sequence for
        // the terminal, and a NUL does not cut the message short.
        {"1 key \x1b[2J\x1b[31mQ down", "s.txt:1: unknown key \"\\x1b[2J\\x1b[31mQ\" (Left, Right, Up, Down, Space, Return, "
                                          "Escape, Tab, A-Z, 0-9)"},
        {std::string("1\0 key A down", 13), "s.txt:1: expected a time in seconds (a number >= 0), got \"1\\x00\""},
        {"1 key \"Up\\ down", "s.txt:1: unknown key \"\\x22Up\\x5c\" (Left, Right, Up, Down, Space, Return, Escape, Tab, "
                              "A-Z, 0-9)"},
    };
    for (const auto& [text, message] : cases) {
        try {
            InputScript::Parse(text, "s.txt");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    EXPECT_THROW(InputScript::Load("no/such/script.txt"), InputScriptError);
}
