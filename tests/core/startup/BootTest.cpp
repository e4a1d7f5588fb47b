/*
 * Runs the startup from the boot scene through the intro into the game scene, and checks what the
 * settings switch on along the way. A test registers its settings, prepares the recorded SDKs
 * where needed, and only then calls Boot and runs frames. The SDK calls are read back as text in
 * the order they were made, with a prefix that tells the social network from analytics. Tests that
 * loop over cases reset the engine for each one, as the SDK object outlives the scene change.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/startup/AnalyticsManager.h"
#include "core/startup/SDKStarter.h"
#include "core/startup/SocialNetworkManager.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "tests/core/startup/StartupFixture.h"

namespace {

using Corvane::Platform::TrackingAuthorizationStatus;
using Corvane::UlmokSDK::Internal::Analytics::AnalyticsManager;
using Corvane::UlmokSDK::Internal::SocialNetwork::SocialNetworkManager;
using startuptest::SettingsText;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class BootTest : public startuptest::StartupTest {
protected:
    // Dereferences the look-up unchecked, so the object must exist. An inactive object is found as
    // well, which the check during the intro depends on.
    engine::GameObject& SdkObject() { return *Object("UlmokSDK"); }
    std::vector<std::string> SocialNetworkCalls() { return CallsStartingWith("social network:"); }
    std::vector<std::string> AnalyticsCalls() { return CallsStartingWith("analytics:"); }

private:
    // Keeps the order of the calls, so the result can be compared with an exact sequence even when
    // both SDKs are on.
    std::vector<std::string> CallsStartingWith(std::string_view prefix) {
        std::vector<std::string> out;
        for (const std::string& call : Sdks().Calls())
            if (call.starts_with(prefix)) out.push_back(call);
        return out;
    }
};

TEST_F(BootTest, WithBothSdksOffTheIntroPlaysFourSecondsAndTheGameSceneTakesOver) {
    RegisterSettings(SettingsText());
    Boot();
    // The boot component shows the intro in the first frame; the intro starts in the next.
    RunFrames(2);
    EXPECT_EQ(engine::Application::targetFrameRate(), 120) << "the intro's frame rate";
    engine::GameObject& intro = *Object("Intro");
    EXPECT_TRUE(intro.activeSelf());
    // The object that carries the managers is inactive while the intro plays and becomes active by
    // the time the game scene has taken over.
    EXPECT_FALSE(SdkObject().activeSelf());

    // The game scene has loaded long before, but waits for the intro.
    RunUntil([] { return engine::Time::time() >= 3.98f; }, 300);
    EXPECT_FALSE(InGameScene());
    EXPECT_TRUE(intro.activeSelf());

    RunUntilGameScene();
    // The tolerance is one and a half frames of a sixtieth of a second, 0.025 s, as the change of
    // scene can only fall on a frame.
    EXPECT_NEAR(engine::Time::time(), 4.0f, 1.5f / 60.0f);
    EXPECT_NE(Object("GameSceneMarker"), nullptr);
    EXPECT_EQ(Object("Intro"), nullptr) << "gone with the boot scene";
    EXPECT_EQ(Object("SDKStarter"), nullptr);
    // The SDK object stays for the rest of the run; with both flags off it has no managers.
    ASSERT_NE(Object("UlmokSDK"), nullptr);
    EXPECT_TRUE(SdkObject().activeSelf());
    // Being in this scene is what lets the object survive the unloading of the boot scene.
    EXPECT_EQ(SdkObject().scene(), engine::GameObject::kDontDestroyOnLoadScene);
    RunFrames(2);
    EXPECT_EQ(SdkObject().GetComponent<SocialNetworkManager>(), nullptr);
    EXPECT_EQ(SdkObject().GetComponent<AnalyticsManager>(), nullptr);
    EXPECT_THAT(Sdks().Calls(), IsEmpty()) << "no SDK was started";
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_THAT(Warnings(), IsEmpty());
}

// A flag that is off removes its manager and starts nothing; the other one starts its SDK.
TEST_F(BootTest, AFlagThatIsOffRemovesItsManager) {
    // Both flags off is left out here, as the test above covers it.
    const struct {
        bool analytics;
        bool socialNetwork;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "analytics " << c.analytics << ", social network " << c.socialNetwork);
        // Gives the case a new world and an empty list of SDK calls. Otherwise the calls of the
        // case before would make a switched-off SDK look started.
        ResetEngine();
        RegisterSettings(SettingsText().Analytics(c.analytics).SocialNetwork(c.socialNetwork));
        Boot();
        RunUntilGameScene();
        RunFrames(2);
        EXPECT_EQ(SdkObject().GetComponent<AnalyticsManager>() != nullptr, c.analytics);
        EXPECT_EQ(SdkObject().GetComponent<SocialNetworkManager>() != nullptr, c.socialNetwork);
        // The list must be empty exactly when the flag is off, so one line checks both directions.
        EXPECT_EQ(AnalyticsCalls().empty(), !c.analytics);
        EXPECT_EQ(Sdks().AnalyticsInitialized(), c.analytics);
        EXPECT_EQ(SocialNetworkCalls().empty(), !c.socialNetwork);
        EXPECT_EQ(Sdks().IsInitialized(), c.socialNetwork);
    }
}

TEST_F(BootTest, TheManagersStartOnlyWhenTheIntroEnds) {
    RegisterSettings(SettingsText().Analytics().SocialNetwork());
    Boot();
    // Stops a tenth of a second before the four-second intro ends, when a manager started too
    // early would already have made its calls.
    RunUntil([] { return engine::Time::time() >= 3.9f; }, 300);
    EXPECT_THAT(Sdks().Calls(), IsEmpty());
    RunUntilGameScene();
    RunFrames(1);
    // The sequence is exact: the social network is told of the activation only after its
    // initialisation has completed, and analytics comes last.
    EXPECT_THAT(Sdks().Calls(), ElementsAre("social network: init", "social network: init completed",
                                            "social network: activate app", "analytics: initialize"));
}

TEST_F(BootTest, TheSocialNetworkSdkIsInitialisedOrToldOfTheActivation) {
    // Activation is reported after a successful initialisation, or at once if the SDK was
    // initialised before, in which case no second initialisation is made. After a failure there is
    // no activation, only one info line.
    const struct {
        const char* name;
        bool initializedBefore;
        bool initSucceeds;
        std::vector<std::string> calls;
        std::vector<std::string> infos;
    } cases[] = {
        {"initialised on start",
         false,
         true,
         {"social network: init", "social network: init completed", "social network: activate app"},
         {}},
        {"already initialised", true, true, {"social network: activate app"}, {}},
        {"failing",
         false,
         false,
         {"social network: init", "social network: init failed"},
         {"Failed to initialize the social network SDK"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        // The info lines are compared as a whole list below, so a line left from the case before
        // would fail this one.
        ClearLog();
        RegisterSettings(SettingsText().SocialNetwork());
        // Both switches are set after the reset, which renews the recorded SDKs, and before Boot,
        // since the manager acts on them during the run.
        Sdks().SetSocialNetworkInitialized(c.initializedBefore);
        Sdks().SetSocialNetworkInitSucceeds(c.initSucceeds);
        Boot();
        RunUntilGameScene();
        RunFrames(2);
        EXPECT_EQ(SocialNetworkCalls(), c.calls);
        // Besides the SDK's own debug lines, which carry the layer's tag.
        std::vector<std::string> infos;
        for (const std::string& line : LogEntriesAt(engine::LogLevel::Info))
            if (line.find("Ulmok SDK/") == std::string::npos) infos.push_back(line);
        EXPECT_EQ(infos, c.infos);
        EXPECT_THAT(Errors(), IsEmpty()) << "the game goes on without the SDK";
        EXPECT_TRUE(InGameScene());
    }
}

TEST_F(BootTest, TheSocialNetworkSdkHidingTheGameStopsTimeUntilItShowsItAgain) {
    RegisterSettings(SettingsText().SocialNetwork());
    Boot();
    RunUntilGameScene();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Sdks().SetGameShown(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Frames still run at a time scale of 0 but add nothing to the time, so the two readings can
    // be compared exactly.
    const float time = engine::Time::time();
    RunFrames(5);
    EXPECT_EQ(engine::Time::time(), time) << "the game stands still";
    Sdks().SetGameShown(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The answer only changes the text of the second call. Initialisation follows even a denial, and
// it comes after the answer, not straight after the request.
TEST_F(BootTest, OnIosEveryAnswerToTheTrackingRequestInitialisesAnalytics) {
    for (const TrackingAuthorizationStatus answer :
         {TrackingAuthorizationStatus::NotDetermined, TrackingAuthorizationStatus::Restricted,
          TrackingAuthorizationStatus::Denied, TrackingAuthorizationStatus::Authorized}) {
        SCOPED_TRACE(Corvane::Platform::ToString(answer));
        engine::EngineOptions options;
        options.platform = engine::RuntimePlatform::IPhonePlayer;
        ResetEngine(options);
        RegisterSettings(SettingsText().Analytics());
        Sdks().SetTrackingAnswer(answer);
        Boot();
        RunUntilGameScene();
        RunFrames(2);
        EXPECT_THAT(AnalyticsCalls(),
                    ElementsAre("analytics: request tracking authorization",
                                std::string("analytics: tracking authorization ") + Corvane::Platform::ToString(answer),
                                "analytics: initialize"));
    }
}

// Outside iOS no tracking request is made, so the initialisation is the only analytics call.
TEST_F(BootTest, ElsewhereAnalyticsIsInitialisedAtOnceWithItsObjectKeptForTheRun) {
    for (const engine::RuntimePlatform platform :
         {engine::RuntimePlatform::Desktop, engine::RuntimePlatform::Android}) {
        SCOPED_TRACE(engine::ToString(platform));
        engine::EngineOptions options;
        options.platform = platform;
        ResetEngine(options);
        RegisterSettings(SettingsText().Analytics());
        Boot();
        RunUntilGameScene();
        RunFrames(2);
        EXPECT_THAT(AnalyticsCalls(), ElementsAre("analytics: initialize"));
        engine::GameObject* sdkObject = Object("AnalyticsSDK");
        // Stops the test here if the object is missing, since the lines below dereference the
        // pointer.
        ASSERT_NE(sdkObject, nullptr);
        EXPECT_TRUE(sdkObject->activeInHierarchy());
        EXPECT_NE(sdkObject->GetComponent<Corvane::Platform::AnalyticsSdkObject>(), nullptr);
        EXPECT_EQ(sdkObject->scene(), engine::GameObject::kDontDestroyOnLoadScene);
    }
}

TEST_F(BootTest, AnAnalyticsObjectThatIsThereAlreadyIsUsedAndNamed) {
    RegisterSettings(SettingsText().Analytics());
    // Created before Boot so that the analytics manager finds it. The reference is read again
    // after the change of scene, so the test also depends on the object outliving the boot scene.
    engine::GameObject& existing = world().CreateGameObject("Analytics");
    existing.AddComponent<Corvane::Platform::AnalyticsSdkObject>();
    Boot();
    RunUntilGameScene();
    RunFrames(2);
    EXPECT_EQ(existing.name(), "AnalyticsSDK");
    // A count of one shows that the existing object was taken over and no second one was created
    // beside it.
    EXPECT_EQ(world().FindObjectsOfType<Corvane::Platform::AnalyticsSdkObject>(true).size(), 1u);
}

// No key or id of the settings reaches the log or the recorded calls.
TEST_F(BootTest, NoSdkKeyIsEverLogged) {
    const std::string key = "k3y-v4lue-0f-th3-g4me";
    engine::EngineOptions options;
    // On this platform the tracking request and its answer are recorded as well, so their texts
    // are searched along with the initialisation calls.
    options.platform = engine::RuntimePlatform::IPhonePlayer;
    ResetEngine(options);
    RegisterSettings(SettingsText().Analytics().SocialNetwork().StudioLogo("StudioLogoSprite").Keys(key));
    Boot();
    RunUntilGameScene();
    RunFrames(2);
    // With an empty list the loop over the calls would pass without having checked anything.
    ASSERT_FALSE(Sdks().Calls().empty());
    for (const engine::LogEntry& entry : LogEntries()) EXPECT_THAT(entry.Message, ::testing::Not(HasSubstr(key)));
    for (const std::string& call : Sdks().Calls()) EXPECT_THAT(call, ::testing::Not(HasSubstr(key)));
}

TEST_F(BootTest, TheSdksRecordTheirCallsInTheLayersLogAtDebugLevel) {
    RegisterSettings(SettingsText().Analytics());
    Boot();
    RunUntilGameScene();
    RunFrames(2);
    const std::vector<std::string> infos = LogEntriesAt(engine::LogLevel::Info);
    // A single line is expected because only analytics is on and, on the default platform, it
    // makes one call. The check also guards the access to the first element.
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_THAT(infos[0], ::testing::EndsWith(" - Ulmok SDK/Analytics SDK: analytics: initialize"));
}

// Without settings the layer runs with every flag off, and says so once.
TEST_F(BootTest, MissingSettingsMeanEveryFlagOffLoggedOnce) {
    // Absent settings give a warning, while settings that are there but cannot be read give an
    // error. The second case is cut off inside a string, and the third has a string where a flag
    // belongs. The expected messages quote nothing from the file.
    const struct {
        const char* name;
        std::string file; // empty: no settings registered
        std::vector<std::string> warnings;
        std::vector<std::string> errors;
    } cases[] = {
        {"not there",
         "",
         {"[UlmokSDKSettings] There are no settings at UlmokSDK/Settings: analytics, social network and studio logo "
          "are off"},
         {}},
        {"damaged",
         "{\"Analytics\": true, \"analyticsIosGameKey\": \"s3cr3t",
         {},
         {"[UlmokSDKSettings] The settings at UlmokSDK/Settings cannot be read: analytics, social network and studio "
          "logo are off"}},
        {"of the wrong shape",
         "{\"Analytics\": \"s3cr3t\"}",
         {},
         {"[UlmokSDKSettings] The settings at UlmokSDK/Settings cannot be read: analytics, social network and studio "
          "logo are off"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        ClearLog();
        if (!c.file.empty()) RegisterSettings(c.file);
        Boot();
        RunUntilGameScene();
        RunFrames(2);
        // The intro and both managers asked for the settings.
        EXPECT_EQ(Warnings(), c.warnings);
        // The lists are compared whole, so a message repeated by the second or third reader of the
        // settings would fail here.
        EXPECT_EQ(Errors(), c.errors);
        EXPECT_EQ(SdkObject().GetComponent<AnalyticsManager>(), nullptr);
        EXPECT_EQ(SdkObject().GetComponent<SocialNetworkManager>(), nullptr);
        EXPECT_THAT(Sdks().Calls(), IsEmpty());
    }
}

TEST_F(BootTest, WithoutAGameSceneTheErrorIsLoggedAndTheApplicationQuits) {
    RegisterSettings(SettingsText());
    RegisterBootScene();
    // The boot scene is activated directly, with no game scene registered at build index 1, and a
    // single step is enough for the error and the quit.
    engine().scenes().ActivateNow(Content::BootSceneIndex);
    engine().Step();
    EXPECT_THAT(Errors(),
                ElementsAre("[SDKStarter] There is no game scene (build index 1) to load: the application quits"));
    EXPECT_TRUE(engine().hasQuit());
}

} // namespace
