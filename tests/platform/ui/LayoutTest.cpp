// Interface layout: where elements land in screen pixels, and when they
// are placed again.
#include <gtest/gtest.h>

#include <optional>

#include "InterfaceFixture.h"
#include "platform/ui/InterfaceLayout.h"
#include "platform/ui/InterfaceWalk.h"
#include "platform/ui/Screen.h"

using namespace lc;

namespace {

TEST(Layout, ElementsLandWhereTheirAnchorsSay) {
    // 540 x 960 screen, 1080 x 1920 reference: half a screen pixel per
    // reference pixel.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, size, offset;
        Vec2 position, pixelSize;
    };
    // Top left: the anchor is at (0, 960) and the offset (20, -20) halves to (10, -10), giving
    // (10, 950). Where the anchors differ, size is added to the span between them: across the top
    // the width is 540 - 40 × 0.5 = 520, and the height is 0 + 180 × 0.5 = 90.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {270, 480}, {100, 50}},
        {"top left, pivot at its corner", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -20}, {10, 950}, {100, 50}},
        {"bottom right, moved in", {1, 0}, {1, 0}, {0.5f, 0.5f}, {100, 100}, {-100, 100}, {490, 50}, {50, 50}},
        {"stretched over the screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {270, 480}, {540, 960}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {-40, 180}, {0, 0}, {270, 960}, {520, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& canvas = test::MakeCanvas(w);
        GameObject& o = w.scene().CreateObject("E", &canvas);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.size = c.size;
        rt.offset = c.offset;
        // No frame runs in this test, so the fields must all be set before this call for the
        // position to reflect them.
        rt.Place();
        // The walk lists what is drawn, so without an image there would be no item whose size
        // could be checked.
        o.AddComponent<Image>();
        // The position is that of the pivot, not of the centre: the strip across the top has its
        // pivot on its upper edge and so stands at y = 960.
        EXPECT_FLOAT_EQ(o.transform.position().x, c.position.x);
        EXPECT_FLOAT_EQ(o.transform.position().y, c.position.y);
        InterfaceWalk walk;
        walk.Collect(w.scene(), w.services().Get<Screen>());
        ASSERT_EQ(walk.items().size(), 1u);
        EXPECT_FLOAT_EQ(walk.items()[0].rect.size.x, c.pixelSize.x);
        EXPECT_FLOAT_EQ(walk.items()[0].rect.size.y, c.pixelSize.y);
    }
}

TEST(Layout, ChildrenSitInTheirParentsRectangle) {
    World w;
    GameObject& canvas = test::MakeCanvas(w);
    GameObject& card = test::MakeElement(w, canvas, "Card", Vec2(0.25f, 0.75f), Vec2(400, 400));
    GameObject& corner = test::MakeElement(w, card, "Corner", Vec2(1, 1), Vec2(20, 20));
    // The card's pivot is at 0.25 × 540 = 135 and 0.75 × 960 = 720. It is 200 pixels wide and
    // high, so its upper right corner, where the child is anchored, lies 100 further each way.
    EXPECT_EQ(card.transform.position(), Vec3(135, 720, 0));
    EXPECT_EQ(corner.transform.position(), Vec3(235, 820, 0));
}

TEST(Layout, CanvasScalesWithWidthHeightOrBoth) {
    struct Case {
        float match;
        Vec2 screen;
        float scale;
    };
    // Match 0 takes the width ratio and 1 the height ratio: a 1080 x 1080 screen gives 1080 / 1080
    // = 1 or 1080 / 1920 = 0.5625. Halfway between ratios 2 and 1 is the square root of 2 × 1, not
    // their average of 1.5.
    const Case cases[] = {
        {0.0f, {540, 960}, 0.5f},
        {1.0f, {1080, 1080}, 0.5625f},
        {0.0f, {1080, 1080}, 1.0f},
        {0.5f, {2160, 1920}, 1.41421356f},  // twice as wide, as tall: halfway in log space
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.referenceResolution = Vec2(1080, 1920);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-5f) << c.match << " " << c.screen.x;
    }
}

TEST(Layout, AScreenResizePlacesEverythingAgain) {
    World w;
    GameObject& canvas = test::MakeCanvas(w);
    GameObject& top = test::MakeElement(w, canvas, "Top", Vec2(0.5f, 1.0f), Vec2(100, 100), Vec2(0, -100));
    GameObject& hidden = test::MakeElement(w, canvas, "Hidden", Vec2(1, 0), Vec2(100, 100));
    // Hidden before the resize, to show that inactive elements are placed again too and are not
    // left at the old screen's corner.
    hidden.SetActive(false);
    // At scale 0.5 the offset of -100 is 50 pixels down from 960; after the resize the scale is 1,
    // so it is the full 100 down from 1920.
    EXPECT_EQ(top.transform.position(), Vec3(270, 910, 0));
    w.services().Get<Screen>().Resize(1080, 1920);
    w.RunFrames(1);
    EXPECT_EQ(top.transform.position(), Vec3(540, 1820, 0));
    EXPECT_EQ(hidden.transform.position(), Vec3(1080, 0, 0));
}

TEST(Layout, TheGamesMovesStandUntilTheScreenChanges) {
    World w;
    GameObject& canvas = test::MakeCanvas(w);
    GameObject& arrow = test::MakeElement(w, canvas, "Arrow", Vec2(0.5f, 0.5f), Vec2(100, 100));
    arrow.transform.SetPosition(Vec3(40, 60, 0));
    // Neither hiding and showing the element nor doing so to its canvas may count as a reason to
    // place it again.
    arrow.SetActive(false);
    arrow.SetActive(true);
    w.RunFrames(3);
    EXPECT_EQ(arrow.transform.position(), Vec3(40, 60, 0));
    canvas.SetActive(false);
    canvas.SetActive(true);
    w.RunFrames(1);
    EXPECT_EQ(arrow.transform.position(), Vec3(40, 60, 0));
    // A new size overrides the game's move: the arrow returns to its anchor, the centre of 600 x
    // 1000.
    w.services().Get<Screen>().Resize(600, 1000);
    w.RunFrames(1);
    EXPECT_EQ(arrow.transform.position(), Vec3(300, 500, 0));
}

TEST(Layout, AScreenCoinKeepsThePlaceItsCreatorGivesIt) {
    World w;
    GameObject& canvas = test::MakeCanvas(w);
    GameObject& coins = w.scene().CreateObject("Coins", &canvas);  // a plain parent
    GameObject& coinTemplate = w.scene().CreateTemplate("Cash2D");
    auto& rt = coinTemplate.AddComponent<RectTransform>();
    rt.size = Vec2(80, 80);
    coinTemplate.AddComponent<Image>().sprite.name = "coin";
    // As the coin flight does it: create at a world point, parent it, set
    // its local scale and its screen position.
    GameObject& coin = w.scene().Instantiate(coinTemplate, Vec3(3, 1, 4), kIdentity);
    // The parent comes first because the local scale is measured against it.
    coin.SetParent(&coins);
    coin.transform.SetLocalScale(Vec3(1));
    coin.transform.SetPosition(Vec3(123, 456, 0));
    // The frames give the layout its chance to pull the new coin to its anchor, which it must not
    // do.
    w.RunFrames(2);
    EXPECT_EQ(coin.transform.position(), Vec3(123, 456, 0));
    InterfaceWalk walk;
    walk.Collect(w.scene(), w.services().Get<Screen>());
    ASSERT_EQ(walk.items().size(), 1u);
    // The template's 80 reference pixels halve to 40 although the direct parent has no
    // RectTransform, so the edge lies 20 from the centre: 19 is inside and 21 outside.
    EXPECT_TRUE(walk.items()[0].Contains(Vec2(123 + 19, 456 - 19)));  // 40 x 40 screen pixels
    EXPECT_FALSE(walk.items()[0].Contains(Vec2(123 + 21, 456)));
}

TEST(Layout, ScaledElementsScaleTheirRectangleAndChildren) {
    World w;
    GameObject& canvas = test::MakeCanvas(w);
    GameObject& panel = test::MakeElement(w, canvas, "Panel", Vec2(0.5f, 0.5f), Vec2(400, 400));
    panel.AddComponent<Image>();
    GameObject& corner = test::MakeElement(w, panel, "Corner", Vec2(1, 1), Vec2(20, 20));
    // Set after the corner was placed, with no frame following, so the child must follow through
    // its parent's transform: its distance from the centre drops from 100 to 50 pixels.
    panel.transform.SetLocalScale(Vec3(0.5f));  // halfway through a pop-in
    EXPECT_EQ(corner.transform.position(), Vec3(270 + 50, 480 + 50, 0));
    InterfaceWalk walk;
    walk.Collect(w.scene(), w.services().Get<Screen>());
    // The corner has no image, so the panel is the only item.
    ASSERT_EQ(walk.items().size(), 1u);
    EXPECT_TRUE(walk.items()[0].Contains(Vec2(270 + 49, 480)));
    EXPECT_FALSE(walk.items()[0].Contains(Vec2(270 + 51, 480)));
}

// A renderer keeps its walk from one world to the next (pictures of one
// scene after another): a world made where the last was freed is walked
// afresh, though its scene may have the same address and tree version.
TEST(Layout, AWalkKeptFromAnEarlierWorldSeesTheNextOne) {
    // Declared outside the loop so that whatever it keeps from the first world is still there for
    // the second.
    InterfaceWalk walk;
    std::optional<World> w;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // emplace destroys the old world before building the next in the same storage, which makes
        // repeated addresses likely.
        w.emplace();
        GameObject& canvas = test::MakeCanvas(*w);
        GameObject& element = test::MakeElement(*w, canvas, "E", Vec2(0.5f, 0.5f), Vec2(200, 100));
        element.AddComponent<Image>();
        walk.Collect(w->scene(), w->services().Get<Screen>());
        ASSERT_EQ(walk.items().size(), 1u);
        EXPECT_EQ(walk.items()[0].object, &element);
        EXPECT_EQ(walk.items()[0].canvas, canvas.GetComponent<Canvas>());
    }
}

TEST(Layout, ScreenIgnoresEmptySizes) {
    Screen s;
    // The version tells users of the screen that its size changed. An empty size and the size it
    // already has leave it alone, so they cause no new layout; 800 x 600 raises it by one.
    const auto v = s.version();
    s.Resize(0, 0);
    s.Resize(540, 960);
    EXPECT_EQ(s.version(), v);
    EXPECT_EQ(s.size(), Vec2(540, 960));
    s.Resize(800, 600);
    EXPECT_EQ(s.version(), v + 1);
}

}  // namespace
