#pragma once
// AnalyticsManager: starts the analytics SDK when the SDK object's components first start.
// With the settings' Analytics flag off it removes itself and does nothing else. Otherwise
// it makes sure the SDK's own scene object is there under its name (creating it when
// missing), then initialises the SDK: at once, or on iOS once the user has answered the
// tracking authorisation request, whatever the answer.

#include "core/startup/PlatformSdks.h"
#include "engine/scene/Component.h"

namespace Corvane::UlmokSDK::Internal::Analytics {

class AnalyticsManager final : public engine::Component, public Platform::ITrackingAuthorizationListener {
public:
    void TrackingAuthorizationNotDetermined() override { Platform::AnalyticsSdk().Initialize(); }
    void TrackingAuthorizationRestricted() override { Platform::AnalyticsSdk().Initialize(); }
    void TrackingAuthorizationDenied() override { Platform::AnalyticsSdk().Initialize(); }
    void TrackingAuthorizationAuthorized() override { Platform::AnalyticsSdk().Initialize(); }

protected:
    void Start() override;
};

} // namespace Corvane::UlmokSDK::Internal::Analytics
