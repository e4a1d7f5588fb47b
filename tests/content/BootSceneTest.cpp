// The application's own start: the real content's scenes from build index 0, through the
// intro, into the game scene, headless, as the gladiator executable runs them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/GameScene.h"
#include "content/startup/BootScene.h"
#include "core/app/MainApp.h"
#include "core/pools/PoolController.h"
#include "core/services/GameClient.h"
#include "core/services/GameplayManager.h"
#include "core/startup/IntroAnimationController.h"
#include "core/startup/RecordingSdks.h"
#include "core/startup/SDKStarter.h"
#include "core/startup/UlmokSDKSettings.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/resources/ResourceCatalogue.h"
#include "support/EngineFixture.h"

namespace {

using Corvane::UlmokSDK::Internal::UlmokSDKSettings;
using Corvane::UlmokSDK::Internal::Intro::IntroAnimationController;

class BootSceneTest : public testsupport::EngineTest {
protected:
    // Points the catalogue at the real assets, registers the content and activates the boot scene
    // directly. No frame has run when a test body starts, so what it reads first is the scene as
    // built.
    void SetUp() override {
        engine::ResourceCatalogue::Current().SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" /
                                                          "assets");
        Content::RegisterAll(engine());
        engine().scenes().ActivateNow(Content::BootSceneIndex);
    }

    // Returns the first object with that name, or null. It also finds inactive objects, which the
    // UlmokSDK check relies on. The search runs anew on each call, so a test that crosses a scene
    // change should call it again and not keep an old pointer.
    engine::GameObject* Object(std::string_view name) {
        for (engine::GameObject* object : world().AllObjects())
            if (object->name() == name) return object;
        return nullptr;
    }
};

TEST_F(BootSceneTest, TheBootSceneIsBuildIndexZeroWithTheIntroAndTheSdkObject) {
    EXPECT_EQ(engine().scenes().NameOf(0), "Boot");
    EXPECT_EQ(engine().scenes().activeScene(), 0);
    ASSERT_NE(Object("SDKStarter"), nullptr);
    EXPECT_NE(Object("SDKStarter")->GetComponent<Corvane::UlmokSDK::SDKStarter>(), nullptr);
    ASSERT_NE(Object("UlmokSDK"), nullptr);
    EXPECT_FALSE(Object("UlmokSDK")->activeSelf()) << "shown when the intro ends";

    ASSERT_NE(Object("Intro"), nullptr);
    const auto* intro = Object("Intro")->GetComponent<IntroAnimationController>();
    ASSERT_NE(intro, nullptr);
    const IntroAnimationController::Fields& fields = intro->fields();
    EXPECT_EQ(fields.cards.size(), static_cast<std::size_t>(Content::IntroCardCount));
    // The size check alone would accept empty slots, so each card reference is tested as well.
    for (const auto& card : fields.cards) EXPECT_TRUE(card);
    EXPECT_TRUE(fields.logo && fields.studioLogo && fields.eyeBlink);
    EXPECT_FALSE(fields.eyeBlink->activeSelf()) << "shown when a logo has faded in";
    EXPECT_FALSE(fields.studioLogo->gameObject().activeSelf());
    // The whole intro fits in its four seconds: three cards, the logo 0.76 s in, a 1 s fade.
    EXPECT_EQ(fields.cardMoveDuration, 0.5f);
    EXPECT_EQ(fields.cardMoveDelay, 0.25f);
    EXPECT_EQ(fields.logoAppearenceDuration, 1.0f);
}

TEST_F(BootSceneTest, TheShippedSettingsStartNoSdkAndHoldNoKey) {
    const std::shared_ptr<UlmokSDKSettings> settings =
        engine::ResourceCatalogue::Current().LoadBuiltin<UlmokSDKSettings>("UlmokSDK/Settings");
    // Stops the test before the fields are read through the pointer.
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->Analytics);
    EXPECT_FALSE(settings->SocialNetwork);
    EXPECT_FALSE(settings->StudioLogo);
    // Collects pointers to the fields, so the strings are checked in place and not copied. A key
    // field added to the settings must be added to this list to be covered.
    for (const std::string* key :
         {&settings->analyticsIosGameKey, &settings->analyticsIosSecretKey, &settings->analyticsAndroidGameKey,
          &settings->analyticsAndroidSecretKey, &settings->socialNetworkAppId, &settings->socialNetworkClientId})
        EXPECT_EQ(*key, "");
    // A default-constructed sprite stands for no picture, in line with the studio logo being
    // switched off above.
    EXPECT_EQ(settings->studioLogoSprite, engine::Sprite{});
}

TEST_F(BootSceneTest, TheIntroHandsOverToTheGameSceneWhereTheGameStartsUp) {
    RunFrames(2);
    // The intro runs with a target of 120; the check for 60 further down therefore proves that the
    // game scene replaced it.
    EXPECT_EQ(engine::Application::targetFrameRate(), 120);
    EXPECT_TRUE(Object("Intro")->activeSelf());
    // The main app must not exist during the intro, so the instance found after the switch was
    // created by the game scene.
    EXPECT_EQ(General::MainApp::Instance(), nullptr);

    // The limit of 400 frames is about 6.7 s at 60 frames a second, while the four-second intro
    // needs about 240, so a late handover still reaches the time check below.
    RunUntil([this] { return engine().scenes().activeScene() == Content::GameSceneIndex; }, 400);
    // The tolerance is one and a half frames, 0.025 s, which allows the switch to be seen a frame
    // early or late.
    EXPECT_NEAR(engine::Time::time(), 4.0f, 1.5f / 60.0f);
    // The two objects of the boot scene fare differently: the intro is gone after the switch,
    // while the SDK object must outlive it.
    EXPECT_EQ(Object("Intro"), nullptr);
    ASSERT_NE(General::MainApp::Instance(), nullptr);
    ASSERT_NE(Object("UlmokSDK"), nullptr) << "kept for the run";
    // The game's frame rate is checked only after one more step, which gives the new scene a frame
    // to run.
    engine().Step();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60) << "the game's own frame rate";

    // The game's start-up runs on from there: its services start and its controllers come up.
    RunUntil([] {
        // Evaluated again and again while the game starts, so whatever is still absent counts as
        // not ready: the client is checked for before a service is asked of it.
        if (!Managers::GameClient::Exists()) return false;
        // GetController is called on the concrete manager, hence the cast from the interface. A
        // failed cast gives null, which flows through to a null pool and reads as not ready.
        auto* gameplay = dynamic_cast<Managers::GameplayManager*>(
            &Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>());
        auto* pool = gameplay ? gameplay->GetController<Managers::Controller::PoolController>() : nullptr;
        return pool != nullptr && pool->IsInit();
    });
    // Checked last, so the record covers the whole way from the boot scene to the initialised
    // pool.
    EXPECT_THAT(Corvane::Platform::RecordingSdks::Current().Calls(), ::testing::IsEmpty())
        << "the shipped settings start no SDK";
}

} // namespace
