#pragma once
// RecordingSdks: the SDKs of this project, one per engine run. Nothing leaves the machine:
// every call is kept in Calls(), in order, and written to the start-up layer's log at debug
// level (CorvaneLog::Log, tag "Analytics SDK" or "Social network SDK"). No key is read, kept
// or logged.
//
// What the recorded services answer can be set, for tests and for trying the layer out:
// - the tracking authorisation request is answered at once with TrackingAnswer()
//   (NotDetermined unless set: no user was asked);
// - the social-network SDK's Init succeeds unless SetSocialNetworkInitSucceeds(false); it
//   completes at once; SetSocialNetworkInitialized(true) makes it initialised beforehand;
// - SetGameShown(shown) plays the SDK hiding or showing the game: the hide/show callback
//   given to Init is called (nothing happens before Init).
//
// Recorded lines: "analytics: initialize", "analytics: request tracking authorization",
// "analytics: tracking authorization <answer>", "analytics: design event <name>",
// "analytics: progression event <Start|Fail|Complete> <name>", "social network: init",
// "social network: init completed" / "social network: init failed",
// "social network: activate app", "social network: game hidden" / "social network: game shown".

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/startup/PlatformSdks.h"
#include "engine/loop/EngineModule.h"

namespace Corvane::Platform {

class RecordingSdks final : public engine::EngineModule, public IAnalyticsSdk, public ISocialNetworkSdk {
public:
    explicit RecordingSdks(engine::Engine& engine) : EngineModule(engine) {}
    // Those of the running engine, created on first use.
    static RecordingSdks& Current();

    // ---- analytics ----
    void Initialize() override;
    void RequestTrackingAuthorization(ITrackingAuthorizationListener& listener) override;
    void AddDesignEvent(std::string_view eventName) override;
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression) override;

    // ---- social network ----
    bool IsInitialized() const override { return _socialNetworkInitialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) override;
    void ActivateApp() override;

    // ---- what the services answer ----
    void SetTrackingAnswer(TrackingAuthorizationStatus answer) noexcept { _trackingAnswer = answer; }
    void SetSocialNetworkInitSucceeds(bool succeeds) noexcept { _initSucceeds = succeeds; }
    void SetSocialNetworkInitialized(bool initialized) noexcept { _socialNetworkInitialized = initialized; }
    void SetGameShown(bool shown);

    const std::vector<std::string>& Calls() const noexcept { return _calls; }
    bool AnalyticsInitialized() const noexcept { return _analyticsInitialized; }

private:
    void Record(std::string_view tag, std::string line);

    std::vector<std::string> _calls;
    TrackingAuthorizationStatus _trackingAnswer = TrackingAuthorizationStatus::NotDetermined;
    bool _initSucceeds = true;
    bool _socialNetworkInitialized = false;
    bool _analyticsInitialized = false;
    std::function<void(bool)> _onHideGame;
};

const char* ToString(TrackingAuthorizationStatus status);
const char* ToString(ProgressionStatus status);

} // namespace Corvane::Platform
