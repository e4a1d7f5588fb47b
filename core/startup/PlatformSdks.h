#pragma once
// The two SDKs the start-up layer starts, as the layer sees them: an analytics SDK and a
// social-network SDK. The layer reaches them only through AnalyticsSdk() and
// SocialNetworkSdk(). This project contacts no analytics or social-network service: the
// only implementation records the calls of the running engine (RecordingSdks.h).

#include <functional>
#include <string_view>

#include "engine/scene/Component.h"

namespace Corvane::Platform {

// The user's answer to the tracking authorisation request of iOS.
enum class TrackingAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// The status of a progression event.
enum class ProgressionStatus { Start = 0, Fail = 1, Complete = 2 };

// Receives the answer to a tracking authorisation request: exactly one of the four.
class ITrackingAuthorizationListener {
public:
    virtual ~ITrackingAuthorizationListener() = default;
    virtual void TrackingAuthorizationNotDetermined() = 0;
    virtual void TrackingAuthorizationRestricted() = 0;
    virtual void TrackingAuthorizationDenied() = 0;
    virtual void TrackingAuthorizationAuthorized() = 0;
};

class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;
    virtual void Initialize() = 0;
    // Asks the user (iOS); the listener gets the answer.
    virtual void RequestTrackingAuthorization(ITrackingAuthorizationListener& listener) = 0;
    virtual void AddDesignEvent(std::string_view eventName) = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
};

class ISocialNetworkSdk {
public:
    virtual ~ISocialNetworkSdk() = default;
    virtual bool IsInitialized() const = 0;
    // Starts the SDK. onInitComplete runs when it has finished, whether or not it succeeded;
    // onHideGame runs whenever the SDK hides the game (false) or shows it again (true).
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) = 0;
    // Reports that the application has been activated.
    virtual void ActivateApp() = 0;
};

// The analytics SDK's own scene object carries this component.
class AnalyticsSdkObject final : public engine::Component {
public:
    // The name the SDK's object goes by.
    static constexpr std::string_view ObjectName = "AnalyticsSDK";

protected:
    // The SDK's object stays for the whole run, whichever scene made it.
    void Awake() override;
};

// The SDKs of the running engine.
IAnalyticsSdk& AnalyticsSdk();
ISocialNetworkSdk& SocialNetworkSdk();

} // namespace Corvane::Platform
