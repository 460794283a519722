/*
 * Turns a platform's name into its kind and reaches the application state of whichever World is
 * current.
 */
#include "platform/app/ApplicationService.h"

#include "platform/loop/World.h"

namespace lc {

// An unknown name leaves `out` untouched.
bool ParsePlatformKind(std::string_view name, PlatformKind& out) {
    if (name == "desktop") out = PlatformKind::Desktop;
    else if (name == "android") out = PlatformKind::Android;
    else if (name == "ios") out = PlatformKind::IPhonePlayer;
    else return false;
    return true;
}

ApplicationService& Application::service() { return World::Current()->services().Get<ApplicationService>(); }

}  // namespace lc
