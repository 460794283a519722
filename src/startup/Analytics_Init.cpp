/*
 * Starts two services when the component comes up. Awake starts attribution, whose callback
 * records the activation; Start sets the frame rate and then starts analytics, at once on most
 * platforms but on an iPhone only from the permission callback. That answer runs through
 * OnTrackingAnswer to one of four handlers, which are also registered as named operations.
 */
#include "startup/Analytics_Init.h"

#include "platform/sceneio/Registry.h"

#include "platform/analytics/AttributionService.h"
#include "platform/app/ApplicationService.h"
#include "platform/loop/World.h"
#include "platform/scene/GameObject.h"

namespace lc {

namespace {
// Both services are looked up at each call, so a late callback uses the World that is current when
// it runs.
AnalyticsService& Analytics() { return World::Current()->services().Get<AnalyticsService>(); }
AttributionService& Attribution() { return World::Current()->services().Get<AttributionService>(); }
}  // namespace

void Analytics_Init::Describe(Fields<Analytics_Init>& f) {
    f.operation("TrackingAnswerNotDetermined", &Analytics_Init::TrackingAnswerNotDetermined);
    f.operation("TrackingAnswerRestricted", &Analytics_Init::TrackingAnswerRestricted);
    f.operation("TrackingAnswerDenied", &Analytics_Init::TrackingAnswerDenied);
    f.operation("TrackingAnswerAuthorized", &Analytics_Init::TrackingAnswerAuthorized);
}
LC_REGISTER_COMPONENT(Analytics_Init)

void Analytics_Init::Awake() {
    // The callback holds a Ref and tests it instead of using a bare `this`, since it may run after
    // the component is gone.
    Ref<Analytics_Init> self(this);
    Attribution().Start([self] {
        if (self) self->AttributionInitDone();
    });
}

void Analytics_Init::AttributionInitDone() {
    // A failed start is not retried: the game goes on without it.
    if (Attribution().IsStarted()) Attribution().RecordActivation();
}

void Analytics_Init::Start() {
    Application::SetTargetFrameRate(60);
    if (Application::platform() == PlatformKind::IPhonePlayer) {
        Ref<Analytics_Init> self(this);
        Analytics().RequestTrackingPermission([self](TrackingAnswer a) {
            if (self) self->OnTrackingAnswer(a);
        });
        // Leaving here keeps analytics from starting before the player has answered; the handler
        // of the answer makes the Start call instead.
        return;
    }
    Analytics().Start();
}

void Analytics_Init::OnTrackingAnswer(TrackingAnswer answer) {
    // Each answer listed leads to one handler, and a value outside the four would start nothing.
    switch (answer) {
        case TrackingAnswer::NotDetermined: TrackingAnswerNotDetermined(); break;
        case TrackingAnswer::Restricted: TrackingAnswerRestricted(); break;
        case TrackingAnswer::Denied: TrackingAnswerDenied(); break;
        case TrackingAnswer::Authorized: TrackingAnswerAuthorized(); break;
    }
}

// Whatever the answer, statistics start: the answer only tells the service
// what it may collect.
void Analytics_Init::TrackingAnswerNotDetermined() { Analytics().Start(); }
void Analytics_Init::TrackingAnswerRestricted() { Analytics().Start(); }
void Analytics_Init::TrackingAnswerDenied() { Analytics().Start(); }
void Analytics_Init::TrackingAnswerAuthorized() { Analytics().Start(); }

}  // namespace lc
