#pragma once
// What the game asks of the application: a target frame rate, which kind of
// platform it runs on (a desktop unless overridden, for tests), whether the
// player can see the game, and the end of the run when the player quits.
#include <memory>
#include <string_view>

namespace lc {

enum class PlatformKind { Desktop, Android, IPhonePlayer };
// "desktop", "android", "ios"; false for any other name.
bool ParsePlatformKind(std::string_view name, PlatformKind& out);

class ApplicationService {
public:
    static std::unique_ptr<ApplicationService> CreateDefault() { return std::make_unique<ApplicationService>(); }

    int targetFrameRate = -1;  // -1: the platform's own rate
    PlatformKind platform = PlatformKind::Desktop;
    // The window is minimised or hidden (a phone app sent to the background);
    // the runner keeps it up to date before every frame.
    bool hidden = false;
    // The player chose to quit: the runner ends the run after this frame,
    // saving as any other end does.
    bool quitRequested = false;
};

// The current World's application, as the game reads it.
struct Application {
    static ApplicationService& service();
    static int targetFrameRate() { return service().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { service().targetFrameRate = fps; }
    static PlatformKind platform() { return service().platform; }
    static bool hidden() { return service().hidden; }
    static void Quit() { service().quitRequested = true; }
};

}  // namespace lc
