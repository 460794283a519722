#pragma once
// What the game asks of the application: a target frame rate, and which kind
// of platform it runs on (a desktop unless overridden, for tests).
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
};

// The current World's application, as the game reads it.
struct Application {
    static ApplicationService& service();
    static int targetFrameRate() { return service().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { service().targetFrameRate = fps; }
    static PlatformKind platform() { return service().platform; }
};

}  // namespace lc
