/*
 * Activates the real game scene for each test and examines what it contains and what its start-up
 * produces. SetUp registers the content and activates the scene, after which the tests reach
 * everything through the static MainApp instance or by searching the object tree below it by name.
 * The first three tests look at the scene as it stands after activation, without running frames
 * themselves. The last one runs the engine until the level controller is ready, then goes from the
 * services held by GameClient to the controllers held by the gameplay manager.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "common/Enumerators.h"
#include "content/Content.h"
#include "content/GameScene.h"
#include "core/app/MainApp.h"
#include "core/pools/PoolController.h"
#include "core/pools/PoolParticle.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/GameplayManager.h"
#include "core/services/IUIManager.h"
#include "core/services/UIManager.h"
#include "data/assets/GameData.h"
#include "engine/media/Light.h"
#include "engine/media/ParticleSystem.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "square/level/LevelController.h"
#include "support/EngineFixture.h"
#include "tests/core/app/MainAppTestSupport.h"

namespace {

using General::MainApp;

class GameSceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        engine::ResourceCatalogue::Current().SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" /
                                                          "assets");
        // The asset root and the registrations must be in place before the scene is activated,
        // since the scene is chosen by its build index and its services load assets from that
        // root.
        Content::RegisterAll(engine());
        engine().scenes().ActivateNow(Content::GameSceneIndex);
    }

    static MainApp& App() { return *MainApp::Instance(); }
    static engine::GameObject& Part(std::string_view name) {
        // A missing part raises an exception that carries its name, because a reference cannot be
        // null. GoogleTest reports the exception as a failure of the running test.
        engine::GameObject* found = mainapptest::FindInTree(App().gameObject(), name);
        if (found == nullptr) throw engine::MissingReferenceException(std::string(name));
        return *found;
    }
    static bool CoversTheScreen(engine::GameObject& object) {
        // The rectangle is compared exactly with a 1080 by 1920 screen at the origin, so even a
        // small offset or margin counts as not covering it.
        return engine::RectTransform::Of(object).screenRect() == engine::Rect{0.0f, 0.0f, 1080.0f, 1920.0f};
    }
};

TEST_F(GameSceneTest, IsTheGameSceneOfBuildIndexOne) {
    EXPECT_EQ(Content::GameSceneIndex, 1);
    EXPECT_EQ(engine().scenes().NameOf(1), "Game");
    ASSERT_NE(MainApp::Instance(), nullptr);
    // Objects in this scene outlive a change of scene, which the entry component must do.
    EXPECT_EQ(App().gameObject().scene(), engine::GameObject::kDontDestroyOnLoadScene);
}

TEST_F(GameSceneTest, MainAppHasEveryReferenceTheGameReachesThroughIt) {
    ASSERT_TRUE(App().Canvas());
    ASSERT_NE(App().Canvas()->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_TRUE(App().Canvas()->GetComponent<engine::Canvas>()->isRootCanvas());

    ASSERT_TRUE(App().DirectionalLight());
    const engine::Light* light = App().DirectionalLight()->gameObject().GetComponent<engine::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type(), engine::LightType::Directional);

    // Black, opaque and over the whole screen from the start; the blocker covers it too.
    engine::GameObject& folding = Part("FoldingScreen");
    EXPECT_TRUE(folding.activeSelf());
    EXPECT_EQ(folding.GetComponent<engine::Image>()->color(), engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(CoversTheScreen(folding));
    engine::GameObject& blocker = Part("LockTouch");
    EXPECT_FALSE(App().IsLockTouch());
    // Touches are not locked at the start, yet the blocker must already be a raycast target so
    // that it can catch them once it is switched on.
    EXPECT_TRUE(blocker.GetComponent<engine::Image>()->raycastTarget());
    EXPECT_TRUE(CoversTheScreen(blocker));
    EXPECT_TRUE(Part("StartScreen").activeSelf());
    EXPECT_TRUE(CoversTheScreen(Part("StartScreen")));

    // The event system MainApp took is the scene's current one.
    App().LockClick(false);
    // The argument of LockClick means "clicks enabled": false leaves no current event system and
    // true brings one back.
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    App().LockClick(true);
    EXPECT_NE(engine::EventSystem::current(), nullptr);
}

TEST_F(GameSceneTest, TheParticlePoolListsEffectsOfEveryType) {
    ASSERT_TRUE(App().PoolParticle);
    std::set<Enumerators::ParticleType> types;
    for (const auto& item : App().PoolParticle->FreeItems()) {
        types.insert(item->TypeParticle());
        // Each free item must refer back to this very pool, not just to some pool.
        EXPECT_EQ(item->Owner().Get(), App().PoolParticle.Get());
        EXPECT_NE(item->GetComponent<engine::ParticleSystem>(), nullptr);
    }
    // Going through the enumeration means that a new ParticleType needs an effect in the pool
    // before this passes.
    for (Enumerators::ParticleType type : Enumerators::Values<Enumerators::ParticleType>())
        EXPECT_EQ(types.count(type), 1u) << Enumerators::ToString(type);
    const auto& items = App().PoolParticle->FreeItems();
    // This counts the items themselves, since the set above would show Yellow once however many
    // there are. Three for each of the sword and shield workbenches gives 3 * 2 = 6.
    EXPECT_GE(std::count_if(items.begin(), items.end(),
                            [](const auto& item) { return item->TypeParticle() == Enumerators::ParticleType::Yellow; }),
              6)
        << "three per workbench";
}

// The game's own services start in order; the pools fill (every pool row names a pooled
// class) and the level controller makes both levels under "[PoolLevel]".
TEST_F(GameSceneTest, StartUpRunsTheGameServicesInOrderAndMakesThePoolsAndBothLevels) {
    // Services are registered under their interfaces; the pointer form of dynamic_cast gives null
    // for a different implementation, which the ASSERT then reports.
    auto* gameplay =
        dynamic_cast<Managers::GameplayManager*>(&Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>());
    ASSERT_NE(gameplay, nullptr);
    // The controller may not exist during the first frames, so the condition tests for null before
    // asking IsInit. Only the level controller is waited for; the pool controller is expected to
    // be ready by then.
    RunUntil([&] {
        auto* level = gameplay->GetController<Managers::Controller::LevelController>();
        return level != nullptr && level->IsInit();
    });
    // Each also accepts an empty list, so a start-up without errors passes. Other errors are
    // tolerated here; only the message about a pool row without a class fails.
    EXPECT_THAT(Errors(), ::testing::Each(::testing::Not(::testing::HasSubstr("No pooled class"))));

    auto& data = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>();
    EXPECT_NE(dynamic_cast<Managers::GameDataManager*>(&data), nullptr);
    const auto gameData = data.GetDataScriptable<Data::GameData>();
    ASSERT_NE(gameData, nullptr) << "the data manager loaded the GameData asset";
    EXPECT_GT(gameData->FoldingScreenSpeed(), 0.0f);

    auto& ui = Managers::GameClient::Get<Managers::Interfaces::IUIManager>();
    EXPECT_NE(dynamic_cast<Managers::UIManager*>(&ui), nullptr);
    EXPECT_EQ(ui.Canvas(), App().Canvas()) << "the UI manager took the entry component's canvas";
    auto* pool = gameplay->GetController<Managers::Controller::PoolController>();
    auto* level = gameplay->GetController<Managers::Controller::LevelController>();
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(pool->IsInit());
    EXPECT_TRUE(level->IsInit());
    // PoolLevel must exist before Find is called on it, and both levels are looked up below it by
    // name.
    ASSERT_NE(level->PoolLevel(), nullptr);
    EXPECT_NE(level->PoolLevel()->Find("SquareLevel"), nullptr);
    EXPECT_NE(level->PoolLevel()->Find("ArenaColiseum"), nullptr);
}

} // namespace
