/*
 * Stands in for both SDKs with one engine module that logs each call and keeps it as a line of
 * text. AnalyticsSdk and SocialNetworkSdk return the same object, so calls to either land in one
 * list, in the order they are recorded. The tracking answer and the outcome of Init are read from
 * fields, and the callbacks run inside the call that was given them, before it returns.
 */
#include "core/startup/RecordingSdks.h"

#include <utility>

#include "core/startup/CorvaneLog.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"

namespace Corvane::Platform {

namespace {
constexpr std::string_view AnalyticsTag = "Analytics SDK";
constexpr std::string_view SocialNetworkTag = "Social network SDK";
} // namespace

const char* ToString(TrackingAuthorizationStatus status) {
    switch (status) {
    case TrackingAuthorizationStatus::NotDetermined:
        return "NotDetermined";
    case TrackingAuthorizationStatus::Restricted:
        return "Restricted";
    case TrackingAuthorizationStatus::Denied:
        return "Denied";
    case TrackingAuthorizationStatus::Authorized:
        return "Authorized";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "Unknown";
}

const char* ToString(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Fail:
        return "Fail";
    case ProgressionStatus::Complete:
        return "Complete";
    }
    return "Unknown";
}

void AnalyticsSdkObject::Awake() { engine::DontDestroyOnLoad(gameObject()); }

IAnalyticsSdk& AnalyticsSdk() { return RecordingSdks::Current(); }
ISocialNetworkSdk& SocialNetworkSdk() { return RecordingSdks::Current(); }

// Asks the running engine each time, so no reference to an earlier engine's module is held here.
RecordingSdks& RecordingSdks::Current() { return engine::Engine::Current().GetModule<RecordingSdks>(); }

void RecordingSdks::Record(std::string_view tag, std::string line) {
    // Logging comes first because the next line moves the text away.
    UlmokSDK::Internal::CorvaneLog::Log(tag, line);
    _calls.push_back(std::move(line));
}

void RecordingSdks::Initialize() {
    _analyticsInitialized = true;
    Record(AnalyticsTag, "analytics: initialize");
}

void RecordingSdks::RequestTrackingAuthorization(ITrackingAuthorizationListener& listener) {
    Record(AnalyticsTag, "analytics: request tracking authorization");
    // Both lines are recorded before the listener is told, since its callback may call the SDK
    // again. With AnalyticsManager listening, Initialize runs inside this call and its line comes
    // third.
    Record(AnalyticsTag, std::string("analytics: tracking authorization ") + ToString(_trackingAnswer));
    switch (_trackingAnswer) {
    case TrackingAuthorizationStatus::NotDetermined:
        listener.TrackingAuthorizationNotDetermined();
        break;
    case TrackingAuthorizationStatus::Restricted:
        listener.TrackingAuthorizationRestricted();
        break;
    case TrackingAuthorizationStatus::Denied:
        listener.TrackingAuthorizationDenied();
        break;
    case TrackingAuthorizationStatus::Authorized:
        listener.TrackingAuthorizationAuthorized();
        break;
    }
}

void RecordingSdks::AddDesignEvent(std::string_view eventName) {
    Record(AnalyticsTag, "analytics: design event " + std::string(eventName));
}

void RecordingSdks::AddProgressionEvent(ProgressionStatus status, std::string_view progression) {
    Record(AnalyticsTag,
           std::string("analytics: progression event ") + ToString(status) + " " + std::string(progression));
}

void RecordingSdks::Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) {
    Record(SocialNetworkTag, "social network: init");
    // Stored before onInitComplete runs, so a SetGameShown made from that callback already finds
    // it.
    _onHideGame = std::move(onHideGame);
    // A failed start leaves the flag as it was, and the completion callback runs in both cases.
    if (_initSucceeds) _socialNetworkInitialized = true;
    Record(SocialNetworkTag, _initSucceeds ? "social network: init completed" : "social network: init failed");
    if (onInitComplete) onInitComplete();
}

void RecordingSdks::ActivateApp() { Record(SocialNetworkTag, "social network: activate app"); }

void RecordingSdks::SetGameShown(bool shown) {
    // Until Init has stored a callback, or when it was given an empty one, the change is not even
    // recorded.
    if (!_onHideGame) return;
    Record(SocialNetworkTag, shown ? "social network: game shown" : "social network: game hidden");
    // A copy: the callback may start the SDK again.
    const std::function<void(bool)> callback = _onHideGame;
    // Calling the member directly would let a nested Init replace the function while it is still
    // running.
    callback(shown);
}

} // namespace Corvane::Platform
