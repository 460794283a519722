// Offscreen frames of small scenes built in code, checked against where the
// camera says things are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "support/TestSupport.h"
#include "RenderTestSupport.h"
#include "platform/input/InputService.h"
#include "platform/loop/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SdlDisplay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLabel.h"

using namespace lc;

namespace {

constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};
constexpr Color kGreen{0.1f, 0.9f, 0.1f, 1};

class OffscreenRender : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::EglInstalled()) GTEST_SKIP() << "Mesa's EGL (libEGL.so.1) is not installed";
        ASSERT_EQ(test::ErrorOf([&] { display = Display::Open({DisplayMode::Offscreen, 540, 960}); }), "");
        GameObject& cam = world.scene().CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform.SetLocalPosition(Vec3(0, 6, -10));
        cam.transform.LookAt(Vec3(0, 0, 0));
        camera = &cam.AddComponent<Camera>();
        camera->backgroundColor = {0.2f, 0.2f, 0.25f, 1};
        GameObject& sun = world.scene().CreateObject("Sun");
        sun.transform.SetEulerAngles(Vec3(50, -30, 0));
        sun.AddComponent<Light>();
        GameObject& floor = world.scene().CreateObject("Floor");
        auto& ground = floor.AddComponent<MeshRenderer>();
        ground.mesh = PrimitiveType::Plane;
        ground.color = {0.6f, 0.6f, 0.6f, 1};
    }

    MeshRenderer& Primitive(const char* name, PrimitiveType type, Vec3 at, Color color, GameObject* parent = nullptr) {
        GameObject& o = world.scene().CreateObject(name, parent);
        o.transform.SetPosition(at);
        auto& mr = o.AddComponent<MeshRenderer>();
        mr.mesh = type;
        mr.color = color;
        return mr;
    }

    test::Picture Shoot(const std::string& stem) {
        display->Render(world);
        const std::string path = test::TempPng(stem);
        EXPECT_EQ(test::ErrorOf([&] { display->SaveScreenshot(path); }), "");
        test::Picture pic;
        EXPECT_TRUE(test::ReadPng(path, pic)) << path;
        std::remove(path.c_str());
        return pic;
    }

    World world;
    std::unique_ptr<Display> display;
    Camera* camera = nullptr;
};

TEST_F(OffscreenRender, RedBoxShowsWhereTheCameraProjectsIt) {
    // To the right of the camera's view (+X), so a mirrored picture fails.
    const Vec3 at(2.5f, 0.5f, 1.0f);
    Primitive("Box", PrimitiveType::Box, at, kRed);
    const test::Picture pic = Shoot("red_box");
    ASSERT_EQ(pic.width, 540);
    ASSERT_EQ(pic.height, 960);
    const Vec3 p = camera->WorldToScreenPoint(at);
    EXPECT_GT(p.x, 270.0f);
    EXPECT_TRUE(pic.IsRed(p.x, p.y)) << "at " << p.x << ", " << p.y;
    // The box's top face projects above its centre.
    const Vec3 top = camera->WorldToScreenPoint(at + Vec3(0, 0.45f, 0));
    EXPECT_TRUE(pic.IsRed(top.x, top.y));
    // Mirror images of the box on the other side hold no red.
    const Vec3 mirror = camera->WorldToScreenPoint(Vec3(-at.x, at.y, at.z));
    EXPECT_FALSE(pic.IsRed(mirror.x, mirror.y));
    EXPECT_FALSE(pic.IsRed(p.x, 960 - p.y));
    EXPECT_EQ(world.services().Get<Screen>().width(), 540);
}

TEST_F(OffscreenRender, EveryPrimitiveKindIsDrawn) {
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Sphere,
                                   PrimitiveType::Capsule, PrimitiveType::Quad};
    for (PrimitiveType kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        World w;
        GameObject& cam = w.scene().CreateObject("Cam");
        cam.transform.SetLocalPosition(Vec3(0, 1, -4));
        Camera& c = cam.AddComponent<Camera>();
        GameObject& o = w.scene().CreateObject("Thing");
        o.transform.SetLocalPosition(Vec3(0, 1, 0));
        auto& mr = o.AddComponent<MeshRenderer>();
        mr.mesh = kind;
        mr.color = kRed;
        display->Render(w);
        const std::string path = test::TempPng("kind");
        ASSERT_EQ(test::ErrorOf([&] { display->SaveScreenshot(path); }), "");
        test::Picture pic;
        ASSERT_TRUE(test::ReadPng(path, pic));
        std::remove(path.c_str());
        const Vec3 p = c.WorldToScreenPoint(o.transform.position());
        EXPECT_TRUE(pic.IsRed(p.x, p.y));
    }
}

TEST_F(OffscreenRender, HiddenObjectsLeaveNoPixels) {
    Primitive("HiddenSelf", PrimitiveType::Sphere, Vec3(-2, 0.5f, 0), kGreen).gameObject().SetActive(false);
    GameObject& parent = world.scene().CreateObject("HiddenParent");
    Primitive("UnderHidden", PrimitiveType::Sphere, Vec3(0, 0.5f, 0), kGreen, &parent);
    parent.SetActive(false);
    Primitive("Disabled", PrimitiveType::Sphere, Vec3(2, 0.5f, 0), kGreen).SetEnabled(false);
    EXPECT_EQ(Shoot("hidden").CountDominant(1), 0);

    // The same objects shown again do leave green pixels.
    parent.SetActive(true);
    const Vec3 p = camera->WorldToScreenPoint(Vec3(0, 0.5f, 0));
    const test::Picture shown = Shoot("shown");
    EXPECT_GT(shown.CountDominant(1), 100);
    EXPECT_GT(shown.At(p.x, p.y)[1], 150);
}

TEST_F(OffscreenRender, InterfaceDrawsOverTheSceneInScreenPixels) {
    Primitive("Box", PrimitiveType::Box, Vec3(0, 0.5f, 0), kRed);
    GameObject& ui = world.scene().CreateObject("Canvas");
    ui.AddComponent<Canvas>();
    GameObject& panel = world.scene().CreateObject("Panel", &ui);
    auto& rt = panel.AddComponent<RectTransform>();
    rt.SetAnchor(Vec2(0.25f, 0.75f));
    rt.size = Vec2(300, 300);
    rt.Place();
    auto& img = panel.AddComponent<Image>();
    img.color = {0.1f, 0.2f, 0.95f, 1};
    // A half radial fill sweeps clockwise from twelve: the right half only.
    GameObject& timer = world.scene().CreateObject("Timer", &ui);
    auto& trt = timer.AddComponent<RectTransform>();
    trt.SetAnchor(Vec2(0.75f, 0.25f));
    trt.size = Vec2(300, 300);
    trt.Place();
    auto& fill = timer.AddComponent<Image>();
    fill.color = kGreen;
    fill.fillMethod = FillMethod::Radial;
    fill.fillAmount = 0.5f;
    const test::Picture pic = Shoot("interface");

    const Vec3 at = panel.transform.position();
    EXPECT_FLOAT_EQ(at.x, 135.0f);
    EXPECT_FLOAT_EQ(at.y, 720.0f);
    const std::uint8_t* c = pic.At(at.x, at.y);
    EXPECT_GT(c[2], 200);
    EXPECT_LT(c[0], 60);
    // 300 reference pixels at 540 / 1080 make 150 screen pixels.
    EXPECT_GT(pic.At(at.x + 70, at.y)[2], 200);
    EXPECT_LT(pic.At(at.x + 80, at.y)[2], 100);

    const Vec3 t = timer.transform.position();
    EXPECT_TRUE(pic.IsDominant(t.x + 40, t.y + 20, 1));
    EXPECT_TRUE(pic.IsDominant(t.x + 40, t.y - 20, 1));
    EXPECT_FALSE(pic.IsDominant(t.x - 40, t.y + 20, 1));
    EXPECT_FALSE(pic.IsDominant(t.x - 40, t.y - 20, 1));
}

TEST_F(OffscreenRender, TextLabelsDrawTheirGlyphs) {
    GameObject& ui = world.scene().CreateObject("Canvas");
    ui.AddComponent<Canvas>();
    GameObject& score = world.scene().CreateObject("Score", &ui);
    auto& rt = score.AddComponent<RectTransform>();
    rt.SetAnchor(Vec2(0.5f, 0.5f));
    rt.size = Vec2(800, 200);
    rt.Place();
    auto& label = score.AddComponent<TextLabel>();
    label.color = {1, 1, 0, 1};
    label.fontSize = 120;
    label.SetText(8888);
    auto yellowIn = [](const test::Picture& pic) {
        int n = 0;
        for (int y = 430; y < 530; ++y)
            for (int x = 100; x < 440; ++x) {
                const std::uint8_t* p = pic.At(static_cast<float>(x), static_cast<float>(y));
                if (p[0] > 200 && p[1] > 200 && p[2] < 80) ++n;
            }
        return n;
    };
    EXPECT_GT(yellowIn(Shoot("label")), 500);
    label.SetEnabled(false);  // "switched off"
    EXPECT_EQ(yellowIn(Shoot("label_off")), 0);
}

TEST_F(OffscreenRender, ScreenshotNeedsAFrameAndAWritablePath) {
    std::string error = test::ErrorOf([&] { display->SaveScreenshot(test::TempPng("early")); });
    EXPECT_NE(error.find("no frame"), std::string::npos) << error;
    display->Render(world);
    error = test::ErrorOf([&] { display->SaveScreenshot("/nonexistent-folder/shot.png"); });
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

TEST_F(OffscreenRender, OnlyOneDisplayAtATime) {
    const std::string error = test::ErrorOf([] { Display::Open({DisplayMode::Offscreen, 100, 100}); });
    EXPECT_NE(error.find("already open"), std::string::npos) << error;
    display.reset();
    std::unique_ptr<Display> again;
    ASSERT_EQ(test::ErrorOf([&] { again = Display::Open({DisplayMode::Offscreen, 320, 480}); }), "");
    EXPECT_EQ(again->drawableSize(), Vec2(320, 480));
}

}  // namespace

namespace {

// Where the box of a picture stands, how it is turned and how big it is.
struct BoxPlacement {
    Vec3 position, euler, scale;
};

// Turned across the view's middle, so that every face shows an edge.
const BoxPlacement kTurnedBox{Vec3(0, 0.5f, 0), Vec3(0, 30, 20), Vec3(2)};

// A box lit by a sun without shadows: each face has one colour, so only
// blended edge pixels add more (four samples give three shades between two
// colours). With `panel`, an interface panel with a number on it covers the
// middle of the screen, over the box's edges, and a price label floats over
// the background at `labelAt` (screen pixels).
test::Picture PictureOfABox(const BoxPlacement& placement, int& samples, bool& filtered, bool panel = false,
                            Vec3* labelAt = nullptr) {
    test::Picture pic;
    std::unique_ptr<Display> display;
    EXPECT_EQ(test::ErrorOf([&] { display = Display::Open({DisplayMode::Offscreen, 540, 960}); }), "");
    if (!display) return pic;
    World world;
    GameObject& cam = world.scene().CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform.SetLocalPosition(Vec3(0, 2, -6));
    cam.transform.LookAt(Vec3(0, 0.5f, 0));
    cam.AddComponent<Camera>().backgroundColor = {0.2f, 0.2f, 0.25f, 1};
    GameObject& sun = world.scene().CreateObject("Sun");
    sun.transform.SetEulerAngles(Vec3(50, -30, 0));
    sun.AddComponent<Light>().shadows = false;
    GameObject& box = world.scene().CreateObject("Box");
    box.transform.SetPosition(placement.position);
    box.transform.SetEulerAngles(placement.euler);
    box.transform.SetLocalScale(placement.scale);
    box.AddComponent<MeshRenderer>().color = kRed;
    if (panel) {
        GameObject& ui = world.scene().CreateObject("Canvas");
        ui.AddComponent<Canvas>();
        GameObject& card = world.scene().CreateObject("Card", &ui);
        auto& rt = card.AddComponent<RectTransform>();
        rt.SetAnchor(Vec2(0.5f, 0.5f));
        rt.size = Vec2(300, 300);
        rt.Place();
        card.AddComponent<Image>().color = {0.1f, 0.2f, 0.95f, 1};
        GameObject& number = world.scene().CreateObject("Number", &card);
        number.AddComponent<RectTransform>().Place();
        number.AddComponent<TextLabel>().text = "1250";
        GameObject& price = world.scene().CreateObject("Price");
        price.transform.SetPosition(Vec3(-1.5f, 2.4f, 0));
        auto& label = price.AddComponent<TextLabel>();
        label.text = "500";
        label.fontSize = 2;
        if (labelAt) *labelAt = cam.GetComponent<Camera>()->WorldToScreenPoint(price.transform.position(), Vec2(540, 960));
    }
    display->Render(world);
    samples = static_cast<const SdlDisplay&>(*display).frameStats().samples;
    filtered = static_cast<const SdlDisplay&>(*display).frameStats().edgeFilter;
    const std::string path = test::TempPng("edges");
    EXPECT_EQ(test::ErrorOf([&] { display->SaveScreenshot(path); }), "");
    EXPECT_TRUE(test::ReadPng(path, pic));
    std::remove(path.c_str());
    return pic;
}

std::size_t ColoursOf(const test::Picture& pic) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < pic.rgba.size(); i += 4)
        colours.insert(pic.rgba[i] | pic.rgba[i + 1] << 8 | pic.rgba[i + 2] << 16);
    return colours.size();
}

std::size_t ColoursOfATurnedBox(int& samples, bool& filtered) { return ColoursOf(PictureOfABox(kTurnedBox, samples, filtered)); }

}  // namespace

// The box's edges are blended with what lies behind them: by multisampling
// where the driver offers it at a fair cost, else by the edge filter. Mesa's
// software rasteriser takes the samples only when LANCAFE_MSAA asks, and
// draws plain edges only when LANCAFE_EDGE_FILTER=0 asks.
TEST(OffscreenEdges, MultisamplingBlendsTheEdgesOfShapes) {
    if (!test::EglInstalled()) GTEST_SKIP() << "Mesa's EGL (libEGL.so.1) is not installed";
    int usualSamples = -1, smoothSamples = -1;
    bool usualFiltered = false, smoothFiltered = true;
    unsetenv("LANCAFE_MSAA");
    unsetenv("LANCAFE_EDGE_FILTER");
    const std::size_t usual = ColoursOfATurnedBox(usualSamples, usualFiltered);
    setenv("LANCAFE_MSAA", "1", 1);
    const std::size_t smooth = ColoursOfATurnedBox(smoothSamples, smoothFiltered);
    unsetenv("LANCAFE_MSAA");
    ASSERT_GE(smoothSamples, 2) << "the driver offers no multisampling";
    EXPECT_FALSE(smoothFiltered) << "samples, then no filter over them";
    EXPECT_GT(smooth, 10u) << "blended edge pixels";
    if (usualSamples == 0) {
        EXPECT_TRUE(usualFiltered) << "without samples the edges are filtered unless asked not to be";
        setenv("LANCAFE_EDGE_FILTER", "0", 1);
        int plainSamples = -1;
        bool plainFiltered = true;
        const std::size_t plain = ColoursOfATurnedBox(plainSamples, plainFiltered);
        unsetenv("LANCAFE_EDGE_FILTER");
        EXPECT_FALSE(plainFiltered);
        EXPECT_LT(plain, 12u) << "the faces and the background, a colour each";
        EXPECT_GT(usual, plain + 6) << "blended edge pixels from the filter";
    } else {
        EXPECT_FALSE(usualFiltered) << "samples, then no filter over them";
        EXPECT_GT(usual, 10u) << "blended edge pixels without asking for samples";
    }
}

// On a software rasteriser without samples the filter blends the box's edges
// and leaves its flat faces as they were.
TEST(OffscreenEdges, TheEdgeFilterSmoothsEdgesAndKeepsFacesFlat) {
    if (!test::EglInstalled()) GTEST_SKIP() << "Mesa's EGL (libEGL.so.1) is not installed";
    unsetenv("LANCAFE_MSAA");
    unsetenv("LANCAFE_EDGE_FILTER");
    int samples = -1;
    bool filtered = false;
    const test::Picture pic = PictureOfABox(kTurnedBox, samples, filtered);
    if (!filtered) GTEST_SKIP() << "this driver multisamples; the filter is for software rasterisers";
    ASSERT_EQ(pic.width, 540);
    // Along a row through the box's middle: the background, the box's faces
    // and, at each change, pixels that blend the two sides.
    const int y = pic.height / 2;
    std::size_t steps = 0, blends = 0;
    for (int x = 1; x + 1 < pic.width; ++x) {
        const auto at = [&](int px) { return pic.rgba[(static_cast<std::size_t>(y) * pic.width + px) * 4]; };
        const int left = at(x - 1), here = at(x), right = at(x + 1);
        if (left == here || here == right) continue;
        ++steps;
        if ((left < here && here < right) || (left > here && here > right)) ++blends;
    }
    EXPECT_GE(steps, 2u) << "the box's outline crosses the row";
    EXPECT_GE(blends, 2u) << "pixels between the two sides of an edge";
    // Far from any edge the frame is the background's colour exactly.
    EXPECT_EQ(pic.rgba[0], 51);
    EXPECT_EQ(pic.rgba[1], 51);
}

// The filter smooths the scene only: an interface card over the box's edges,
// and the number on it, come out the same pixel for pixel with the filter
// and without it, so text never blurs.
TEST(OffscreenEdges, TheEdgeFilterLeavesTheInterfaceAlone) {
    if (!test::EglInstalled()) GTEST_SKIP() << "Mesa's EGL (libEGL.so.1) is not installed";
    unsetenv("LANCAFE_MSAA");
    unsetenv("LANCAFE_EDGE_FILTER");
    int samples = -1;
    bool filtered = false;
    const test::Picture smooth = PictureOfABox(kTurnedBox, samples, filtered, true);
    if (!filtered) GTEST_SKIP() << "this driver multisamples; the filter is for software rasterisers";
    setenv("LANCAFE_EDGE_FILTER", "0", 1);
    bool plainFiltered = true;
    const test::Picture plain = PictureOfABox(kTurnedBox, samples, plainFiltered, true);
    unsetenv("LANCAFE_EDGE_FILTER");
    ASSERT_FALSE(plainFiltered);
    ASSERT_EQ(smooth.rgba.size(), plain.rgba.size());
    // The card: 300 reference pixels make 150 screen pixels, round the
    // screen's middle; its rounded corners let the scene through, so the
    // comparison stays 10 pixels inside.
    std::size_t cardDiffers = 0, sceneDiffers = 0, cardPixels = 0;
    for (int y = 0; y < smooth.height; ++y)
        for (int x = 0; x < smooth.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * smooth.width + x) * 4;
            const bool differs = std::memcmp(&smooth.rgba[i], &plain.rgba[i], 3) != 0;
            if (std::abs(x - smooth.width / 2) < 65 && std::abs(y - smooth.height / 2) < 65) {
                ++cardPixels;
                cardDiffers += differs;
            } else {
                sceneDiffers += differs;
            }
        }
    EXPECT_GT(cardPixels, 15000u);
    EXPECT_EQ(cardDiffers, 0u) << "interface pixels changed by the filter";
    EXPECT_GT(sceneDiffers, 100u) << "the box's edges outside the card are smoothed";
}

// A price label over the scene is smooth already: the filter leaves its
// glyphs and their outline as they are.
TEST(OffscreenEdges, TheEdgeFilterLeavesLabelsSharp) {
    if (!test::EglInstalled()) GTEST_SKIP() << "Mesa's EGL (libEGL.so.1) is not installed";
    unsetenv("LANCAFE_MSAA");
    unsetenv("LANCAFE_EDGE_FILTER");
    int samples = -1;
    bool filtered = false;
    Vec3 at(0.0f);
    const test::Picture smooth = PictureOfABox(kTurnedBox, samples, filtered, true, &at);
    if (!filtered) GTEST_SKIP() << "this driver multisamples; the filter is for software rasterisers";
    setenv("LANCAFE_EDGE_FILTER", "0", 1);
    bool plainFiltered = true;
    const test::Picture plain = PictureOfABox(kTurnedBox, samples, plainFiltered, true);
    unsetenv("LANCAFE_EDGE_FILTER");
    ASSERT_EQ(smooth.rgba.size(), plain.rgba.size());
    std::size_t glyphPixels = 0, differs = 0;
    for (int dy = -18; dy <= 18; ++dy)
        for (int dx = -40; dx <= 40; ++dx) {
            const std::uint8_t* a = smooth.At(at.x + static_cast<float>(dx), at.y + static_cast<float>(dy));
            const std::uint8_t* b = plain.At(at.x + static_cast<float>(dx), at.y + static_cast<float>(dy));
            glyphPixels += a[0] != 51 || a[2] != 64;  // not the background
            // The faintest rim of a glyph's outline, a level or two off
            // the background, still counts as the scene.
            for (int c = 0; c < 3; ++c) differs += std::abs(a[c] - b[c]) > 8;
        }
    EXPECT_GT(glyphPixels, 100u) << "the label is drawn there";
    EXPECT_EQ(differs, 0u) << "label pixels blurred by the filter";
}

namespace {

// A tall box to the right of the view's middle, turned about the vertical.
test::Picture PictureOfABoxToTheRight(bool& filtered) {
    int samples = 0;
    return PictureOfABox({Vec3(1.2f, 0.5f, 0), Vec3(0, 25, 0), Vec3(1.2f, 2.5f, 1.2f)}, samples, filtered);
}

}  // namespace

// The filter runs only on the blocks where an edge can lie: along the whole
// outline of a box off the view's middle (and so not mirrored), every row's
// edge pixels are smoothed, and far from the box nothing changes.
TEST(OffscreenEdges, TheEdgeFilterReachesEveryRowOfAnOutline) {
    if (!test::EglInstalled()) GTEST_SKIP() << "Mesa's EGL (libEGL.so.1) is not installed";
    unsetenv("LANCAFE_MSAA");
    unsetenv("LANCAFE_EDGE_FILTER");
    bool filtered = false;
    const test::Picture smooth = PictureOfABoxToTheRight(filtered);
    if (!filtered) GTEST_SKIP() << "this driver multisamples; the filter is for software rasterisers";
    setenv("LANCAFE_EDGE_FILTER", "0", 1);
    bool plainFiltered = true;
    const test::Picture plain = PictureOfABoxToTheRight(plainFiltered);
    unsetenv("LANCAFE_EDGE_FILTER");
    ASSERT_FALSE(plainFiltered);
    ASSERT_EQ(smooth.rgba.size(), plain.rgba.size());
    const auto differs = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * plain.width + x) * 4;
        return std::memcmp(&smooth.rgba[i], &plain.rgba[i], 3) != 0;
    };
    int rows = 0, smoothed = 0, farChanged = 0;
    for (int y = 0; y < plain.height; ++y) {
        int left = -1;
        for (int x = 0; x < plain.width && left < 0; ++x)
            if (plain.IsRed(static_cast<float>(x), static_cast<float>(plain.height - 1 - y))) left = x;
        for (int x = 0; x < 60; ++x) farChanged += differs(x, y);  // the frame's left side, far from the box
        if (left < 1) continue;
        ++rows;
        bool changed = false;
        for (int x = std::max(left - 2, 0); x <= std::min(left + 1, plain.width - 1); ++x) changed = changed || differs(x, y);
        smoothed += changed;
    }
    ASSERT_GT(rows, 100) << "the box's outline crosses the rows";
    EXPECT_GT(static_cast<double>(smoothed) / rows, 0.9) << smoothed << " of " << rows << " rows smoothed at the box's left edge";
    EXPECT_EQ(farChanged, 0);
}
