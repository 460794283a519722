// The one-time prompts fly the camera to fixed spots, and the cafe is laid
// out so that each spot shows what its prompt is about. The camera keeps the
// scene's rotation there, as it does while it follows the player.
//
// Set LANCAFE_SCENE_SHOTS to a folder to keep a picture of every view.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stb_image.h>

#include "support/TestSupport.h"
#include "CafeScene.h"
#include "customers/ComputerManagement.h"
#include "customers/CustomerManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/ui/Screen.h"
#include "presentation/Camera_Follow.h"
#include "state/GameManager.h"
#include "tutorial/Tutorial.h"

using namespace lc;

namespace {

// Where the prompt text sits: the object of interest must show below it.
constexpr float kPromptTextBottom = 960 - 112 - 100;
// Points must stay this far inside the left, right and bottom edges; at the top kPromptTextBottom,
// which is 748, is the limit instead.
constexpr float kMargin = 16;

// One prompt to check. `stage` is called with the camera already at `spot`, changes the scene it
// is given and returns world positions.
struct View {
    const char* prompt;
    Vec3 spot;  // the camera's place during the prompt
    // Shows what the prompt pops in (or who it is about) and gives the
    // points that must be on screen.
    std::function<std::vector<Vec3>(test::CafeScene&)> stage;
};

// The corners of a level square around the centre, plus a point `height` above it. With height 0
// that fifth point is the centre itself.
std::vector<Vec3> Around(const Vec3& centre, float half, float height) {
    return {centre + Vec3(-half, 0, -half), centre + Vec3(half, 0, -half), centre + Vec3(-half, 0, half),
            centre + Vec3(half, 0, half), centre + Vec3(0, height, 0)};
}

// The first list is taken by value, so it can be extended and returned without changing the
// caller's.
std::vector<Vec3> Join(std::vector<Vec3> a, const std::vector<Vec3>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sets the scale outright, so the object has its full size at once and no frames are needed to
// grow it.
void ShowAt(GameObject& o, float scale) {
    o.SetActive(true);
    o.transform.SetLocalScale(Vec3(scale));
}

// A customer standing where the game sends one, as a copy of a template.
GameObject& PlaceCustomer(test::CafeScene& cafe, GameObject& spot) {
    // `at` throws when the list of templates is empty, so the test stops here instead of reading
    // past the end.
    GameObject& original = *CustomerManager::instance->customers.at(0).get();
    Scene& scene = cafe.world().scene();
    GameObject& c = scene.Instantiate(original, spot.transform.position(), spot.transform.rotation(), nullptr);
    // The child is picked by its index, so reordering the children of the customer template
    // changes what is shown here and in the stages below.
    c.GetChild(5)->SetActive(true);
    c.GetChild(5)->transform.SetLocalScale(Vec3(1));
    return c;
}

const std::vector<View>& Views() {
    // Built once and shared by both tests. The stages capture nothing and look the managers up
    // through `instance` when they run, so each works on the cafe that is up at that moment.
    static const std::vector<View> views = {
        {"ground cash", {-11.88f, 5.9f, -11.2f},
         [](test::CafeScene&) {
             // One point for each piece of cash, so the whole pile must be in view and not just
             // its centre.
             std::vector<Vec3> points;
             for (GameObject* piece : Tutorial::instance->groundCash->children())
                 points.push_back(piece->transform.position());
             return points;
         }},
        {"tutorial pad", {-19.3f, 7.4f, -5.9f},
         [](test::CafeScene&) {
             GameObject& pad = *Tutorial::instance->tutorialplus.get();
             ShowAt(pad, 0.3f);
             return Join(Around(pad.transform.position(), 0.9f, 0), {pad.GetChild(0)->transform.position()});
         }},
        {"first customer", {-19.64f, 9.3f, -6.7f},
         [](test::CafeScene& cafe) {
             ShowAt(*Tutorial::instance->tutorialPc.get(), 0.9f);
             GameObject& seat = *ComputerManagement::instance->PcPos.at(0).get();
             GameObject& c = PlaceCustomer(cafe, seat);
             ShowAt(*Tutorial::instance->tutorialText3.get(), 1);
             return Join(Around(c.transform.position(), 0.4f, 0), {c.GetChild(5)->transform.position()});
         }},
        {"first payment", {-7.01f, 5.69f, -7.5f},
         [](test::CafeScene& cafe) {
             GameObject& ring = *Tutorial::instance->tutorialCashRoundObject.get();
             ring.transform.SetLocalScale(Vec3(1.6f));
             GameObject& slot = *CustomerManager::instance->cashCollectPositions.at(0).get();
             GameObject& c = PlaceCustomer(cafe, slot);
             // PlaceCustomer has switched child 5 on; a paying customer shows child 2 in its
             // place.
             c.GetChild(5)->SetActive(false);
             c.GetChild(2)->SetActive(true);
             c.GetChild(2)->transform.SetLocalScale(Vec3(400));
             ShowAt(*Tutorial::instance->tutorialText4.get(), 1);
             // The customer must be visible from the feet to 2 units above them, together with the
             // ring.
             return Join(Around(ring.transform.position(), 0.8f, 0),
                         {c.transform.position(), c.transform.position() + Vec3(0, 2, 0)});
         }},
        {"upgrade area", {-17.23f, 6.47f, -2.05f},
         [](test::CafeScene&) {
             GameObject& area = *GameManager::instance->UpgradeArea.get();
             ShowAt(area, 1);
             ShowAt(*Tutorial::instance->tutorialText5.get(), 1);
             return Around(area.transform.position(), 1.2f, 1.3f);
         }},
        {"land pad", {-10.54f, 7.18f, -17.63f},
         [](test::CafeScene&) {
             GameObject& pad = *GameManager::instance->plusLandObject.at(0).get();
             ShowAt(pad, 0.4f);
             ShowAt(*Tutorial::instance->tutorialText6.get(), 1);
             return Join(Around(pad.transform.position(), 1.2f, 0), {pad.GetChild(0)->transform.position()});
         }},
    };
    return views;
}

// The cafe on a first start, its managers up, the camera at a prompt's
// spot and no longer following.
struct PromptScene {
    test::CafeScene cafe;
    Camera* camera = nullptr;
    std::vector<Vec3> points;

    // The order matters: the first frame brings the managers up, the flag stops the follow before
    // the camera is moved, and the stage runs last. No frame follows, so nothing shifts the camera
    // or the staged objects before they are measured.
    explicit PromptScene(const View& view) {
        cafe.world().RunFrames(1);
        camera = Camera::main(cafe.world());
        Camera_Follow::instance->isTutorialOn = true;
        camera->transform().SetLocalPosition(view.spot);
        points = view.stage(cafe);
    }
};

// Only asks whether the library can be loaded, so the handle is closed again at once. A false
// result skips the picture test instead of failing it.
bool EglInstalled() {
    void* lib = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return false;
    dlclose(lib);
    return true;
}

}  // namespace

TEST(CafePromptViews, EachSpotShowsWhatItsPromptIsAboutBelowThePromptText) {
    for (const View& view : Views()) {
        PromptScene scene(view);
        ASSERT_TRUE(scene.camera) << "the cafe has a main camera";
        const Vec2 screen = scene.cafe.world().services().Get<Screen>().size();
        // A stage that returned no points would make the loop below pass without checking
        // anything.
        ASSERT_FALSE(scene.points.empty()) << view.prompt;
        for (const Vec3& p : scene.points) {
            const Vec3 s = scene.camera->WorldToScreenPoint(p);
            // A point behind the camera can still project to an x and y within the screen, so the
            // depth is checked too.
            EXPECT_GT(s.z, 0) << view.prompt << ": in front of the camera";
            EXPECT_GE(s.x, kMargin) << view.prompt << " at (" << p.x << ", " << p.y << ", " << p.z << ")";
            EXPECT_LE(s.x, screen.x - kMargin) << view.prompt << " at (" << p.x << ", " << p.y << ", " << p.z << ")";
            EXPECT_GE(s.y, kMargin) << view.prompt << " at (" << p.x << ", " << p.y << ", " << p.z << ")";
            // Screen y grows upwards, so staying at or below this value keeps the point under the
            // text.
            EXPECT_LE(s.y, kPromptTextBottom) << view.prompt << " at (" << p.x << ", " << p.y << ", " << p.z
                                              << "): under the prompt text";
        }
    }
}

TEST(CafePromptViews, PicturesFromEverySpotShowTheSceneThere) {
    if (!EglInstalled()) GTEST_SKIP() << "Mesa's EGL (libEGL.so.1) is not installed";
    // One display serves all the views, while each view gets a fresh scene.
    std::unique_ptr<Display> display;
    ASSERT_EQ(test::ErrorOf([&] { display = Display::Open({DisplayMode::Offscreen, 540, 960}); }), "");
    const char* keep = std::getenv("LANCAFE_SCENE_SHOTS");
    for (const View& view : Views()) {
        PromptScene scene(view);
        display->Render(scene.cafe.world());
        std::string name = view.prompt;
        // Makes the prompt fit for a file name: "ground cash" is kept as
        // cafe_prompt_ground_cash.png.
        for (char& c : name)
            if (c == ' ') c = '_';
        // Without a folder to keep them in, pictures go to the temporary directory, with the
        // process id in the name so that test runs side by side do not overwrite each other's.
        const std::filesystem::path folder = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
        const std::string file = keep ? "cafe_prompt_" + name + ".png"
                                      : "lancafe_prompt_" + name + "_" + std::to_string(::getpid()) + ".png";
        const std::string path = (folder / file).string();
        ASSERT_EQ(test::ErrorOf([&] { display->SaveScreenshot(path); }), "");
        int w = 0, h = 0, n = 0;
        // The last argument asks for four channels whatever the file holds, which the pixel step
        // of 4 below relies on.
        unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_TRUE(pixels) << path;
        EXPECT_EQ(w, 540);
        EXPECT_EQ(h, 960);
        // The floor fills the middle of the picture: no sky shows there.
        const unsigned char* mid = pixels + ((h / 2) * w + w / 2) * 4;
        // The middle pixel of a 540 by 960 picture is in row 480 and column 270, so it starts at
        // byte (480 * 540 + 270) * 4 = 1037880.
        const Color sky = scene.camera->backgroundColor;
        // Compares a byte with a colour part from 0 to 1. For 0.5 the target is 127.5, so 120 is
        // near and 119 is not.
        const auto near = [](unsigned char got, float want) { return std::abs(got - want * 255) < 8; };
        // One channel that differs is enough to tell the pixel from the sky.
        EXPECT_FALSE(near(mid[0], sky.r) && near(mid[1], sky.g) && near(mid[2], sky.b)) << view.prompt;
        // The pixels belong to the caller after loading and must be freed for each view.
        stbi_image_free(pixels);
        if (!keep) std::remove(path.c_str());
    }
}
