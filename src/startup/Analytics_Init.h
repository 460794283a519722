#pragma once
// Once per run: ask for 60 frames a second, start the attribution service
// and, on iOS after the tracking-permission answer, the analytics service.
#include "platform/analytics/AnalyticsService.h"
#include "platform/scene/Component.h"

namespace lc {

template <class T>
class Fields;

class Analytics_Init : public Component {
public:
    static void Describe(Fields<Analytics_Init>& f);

    void Awake() override;
    void Start() override;
    void AttributionInitDone();

    void TrackingAnswerNotDetermined();
    void TrackingAnswerRestricted();
    void TrackingAnswerDenied();
    void TrackingAnswerAuthorized();

private:
    void OnTrackingAnswer(TrackingAnswer answer);
};

}  // namespace lc
