/*
 * Loads a scene holding one Analytics_Init component and checks when it starts analytics and
 * attribution and which events the two services record. The tests set the platform on the
 * application service before loading, then step frames by hand, because loading alone leaves
 * attribution unstarted. On iOS the start of analytics hangs on the tracking answer, which a test
 * can hold back and give itself. The last test installs services that log to files and reads the
 * analytics lines back as JSON.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/AttributionService.h"
#include "platform/app/ApplicationService.h"
#include "platform/loop/World.h"
#include "startup/Analytics_Init.h"

using namespace lc;

namespace {

// The world must stay the first member: members are initialised in declaration order, and both
// references are looked up in it.
struct StartupRun {
    World world;
    AnalyticsService& analytics = world.services().Get<AnalyticsService>();
    AttributionService& attribution = world.services().Get<AttributionService>();

    explicit StartupRun(PlatformKind kind) { world.services().Get<ApplicationService>().platform = kind; }
    void Load() {
        world.scene().BeginLoad();
        world.scene().CreateObject("Analytics").AddComponent<Analytics_Init>();
        world.scene().EndLoad();
    }
};

}  // namespace

TEST(Analytics_Init, DesktopStartsAnalyticsInItsStartAndAttributionOneFrameLater) {
    StartupRun run(PlatformKind::Desktop);
    run.Load();
    EXPECT_FALSE(run.attribution.IsStarted());
    // Still -1 after loading and 60 after one frame, so the component's work belongs to the first
    // frame, not to the load.
    EXPECT_EQ(run.world.services().Get<ApplicationService>().targetFrameRate, -1);
    run.world.RunFrames(1);
    EXPECT_EQ(run.world.services().Get<ApplicationService>().targetFrameRate, 60);
    EXPECT_TRUE(run.analytics.started());
    EXPECT_FALSE(run.analytics.permissionRequested());
    EXPECT_TRUE(run.attribution.IsStarted());
    EXPECT_EQ(run.attribution.log().events(),
              (std::vector<std::string>{"attribution_start_requested", "attribution_started", "app_activation"}));
}

TEST(Analytics_Init, IosWaitsForTheTrackingAnswerWhateverItIs) {
    for (TrackingAnswer answer : {TrackingAnswer::NotDetermined, TrackingAnswer::Restricted, TrackingAnswer::Denied,
                                  TrackingAnswer::Authorized}) {
        StartupRun run(PlatformKind::IPhonePlayer);
        // Without this the answer comes by itself, as in the file test below, and the ten frames
        // would not show any waiting.
        run.analytics.SetAutoAnswer(false);
        run.Load();
        run.world.RunFrames(10);
        EXPECT_TRUE(run.analytics.permissionRequested());
        EXPECT_FALSE(run.analytics.started()) << "no answer yet";
        run.analytics.Answer(answer);
        EXPECT_TRUE(run.analytics.started()) << TrackingAnswerName(answer);
        run.analytics.Answer(answer);  // a second answer changes nothing
        // Three events are the request, the answer and the start; a second answer that counted
        // would add a fourth.
        EXPECT_EQ(run.analytics.log().events().size(), 3u);
    }
}

TEST(Analytics_Init, FailedAttributionRecordsNoActivation) {
    StartupRun run(PlatformKind::Desktop);
    run.attribution.SetFailStart(true);
    run.Load();
    run.world.RunFrames(3);
    EXPECT_FALSE(run.attribution.IsStarted());
    EXPECT_EQ(run.attribution.log().events(),
              (std::vector<std::string>{"attribution_start_requested", "attribution_start_failed"}));
    EXPECT_TRUE(run.analytics.started());
}

TEST(Analytics_Init, LocalServicesAppendJsonLinesToTheirFiles) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("lancafe-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        World world;
        // Installed before the component exists, so its lookups find the file-backed services. The
        // enclosing block destroys the world before the files are read.
        world.services().Set(std::make_unique<AnalyticsService>(EventLog((dir / "analytics.jsonl").string())));
        world.services().Set(std::make_unique<AttributionService>(EventLog((dir / "attribution.jsonl").string())));
        world.services().Get<ApplicationService>().platform = PlatformKind::IPhonePlayer;
        world.scene().BeginLoad();
        world.scene().CreateObject("Analytics").AddComponent<Analytics_Init>();
        world.scene().EndLoad();
        world.RunFrames(3);
    }
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        ASSERT_TRUE(j.at("time").is_number());
        events.push_back(j.at("event"));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"tracking_permission_requested", "tracking_answer_not_determined",
                                                "analytics_start"}));
    EXPECT_TRUE(std::filesystem::exists(dir / "attribution.jsonl"));
    std::filesystem::remove_all(dir);
}
