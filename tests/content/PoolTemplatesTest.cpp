/*
 * Checks the templates behind the game's object pools by making copies of them and looking at the
 * result. The first fixture registers the pool templates alone; its helper loads a template by key
 * and instantiates it under a chosen parent. The particle pool is built whole instead, and its
 * free items are counted by type. The last test registers the game's full content and follows the
 * keys from the pool data asset to their places in the catalogue.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/PoolTemplates.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "data/assets/PoolData.h"
#include "engine/media/Renderer.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::ParticleType;

class PoolTemplatesTest : public testsupport::EngineTest {
protected:
    PoolTemplatesTest() {
        // Copy reads the request's result straight away, so loading must not take a frame.
        catalogue().SetCompletionFrames(0);
        Content::RegisterPoolTemplates(catalogue());
    }
    engine::ResourceCatalogue& catalogue() { return engine::ResourceCatalogue::Current(); }

    // A copy of the key's template, made the way the pools make them: the template loaded
    // as an asset, then copied under a parent.
    engine::GameObject& Copy(const std::string& key, engine::Transform* parent) {
        auto request = catalogue().LoadAssetAsync<engine::Prefab>(key);
        EXPECT_TRUE(request->isDone());
        const std::shared_ptr<engine::Prefab>& prefab = request->Result();
        // The ASSERT macros need a function that returns void, and this one returns a reference.
        // Throwing stops the test at once, and the test framework reports the exception as a
        // failure that names the key.
        if (!prefab) throw engine::NullReferenceException("no template for " + key);
        return prefab->Instantiate(parent);
    }
};

TEST_F(PoolTemplatesTest, GoodsAreShapesWithARenderer) {
    engine::GameObject& section = world().CreateGameObject("[Section]");
    for (const char* key : {"Material", "Coin", "Sword", "Shield"}) {
        SCOPED_TRACE(key);
        engine::GameObject& copy = Copy(key, &section.transform());
        // The key doubles as the expected object name, so a copy has to keep its template's name
        // without a suffix.
        EXPECT_EQ(copy.name(), key);
        EXPECT_EQ(copy.transform().parent(), &section.transform());
        auto* renderer = copy.GetComponent<engine::Renderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->isVisible());
    }
}

TEST_F(PoolTemplatesTest, CopiesOfAKindShareTheirMaterial) {
    engine::GameObject& a = Copy("Coin", nullptr);
    engine::GameObject& b = Copy("Coin", nullptr);
    // The second comparison gives the first its worth: without it, the test would also pass if
    // coins and materials shared a single material.
    EXPECT_EQ(a.GetComponent<engine::Renderer>()->sharedMaterial(),
              b.GetComponent<engine::Renderer>()->sharedMaterial());
    EXPECT_NE(a.GetComponent<engine::Renderer>()->sharedMaterial(),
              Copy("Material", nullptr).GetComponent<engine::Renderer>()->sharedMaterial());
}

TEST_F(PoolTemplatesTest, TheMessageIsALabelObjectWithAWhiteTextChild) {
    engine::GameObject& copy = Copy("Message", nullptr);
    // The label must not sit on the root, so the search through the children below has to find it
    // further down. The parent check then pins it to exactly one level below.
    EXPECT_EQ(copy.GetComponent<engine::Text>(), nullptr) << "the label is a child";
    auto* text = copy.GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject().transform().parent(), &copy.transform());
    EXPECT_EQ(text->color(), engine::Color(1, 1, 1, 1));
}

TEST_F(PoolTemplatesTest, TheParticlePoolListsEffectsOfEveryTypeOwnedByIt) {
    General::PoolParticle& pool = Content::BuildParticlePool(world(), nullptr);
    // Reading a type that has no entry creates one with a count of 0, so a type without effects
    // shows up as a failed minimum below instead of being skipped.
    std::map<ParticleType, int> counts;
    for (const auto& item : pool.FreeItems()) {
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Owner().Get(), &pool);
        EXPECT_NE(item->GetComponent<engine::ParticleSystem>(), nullptr);
        EXPECT_EQ(item->transform().parent(), &pool.transform());
        ++counts[item->TypeParticle()];
    }
    for (ParticleType type : Enumerators::Values<ParticleType>())
        EXPECT_GE(counts[type], 1) << Enumerators::NameOf(type);
    // Two workbenches, each tapped up to every 0.2 s with an effect away for 0.5 s.
    EXPECT_GE(counts[ParticleType::Yellow], 6);

    engine::Ref<General::ParticleItem> stars = pool.GetPoolObj(ParticleType::Stars);
    ASSERT_TRUE(stars);
    // Shows that an item taken from the pool drives the particle system on its own object.
    stars->Play();
    EXPECT_TRUE(stars->GetComponent<engine::ParticleSystem>()->isPlaying());
}

// The game's registration brings a template for every key of the game's pool rows.
class GamePoolContentTest : public testsupport::EngineTest {};

TEST_F(GamePoolContentTest, EveryPoolRowOfTheGameHasItsTemplate) {
    // The keys to check come from the pool data, so this test needs the whole registration rather
    // than the pool templates alone.
    Content::RegisterAll(engine());
    engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
    catalogue.SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets");
    catalogue.SetCompletionFrames(0);
    auto request = catalogue.LoadAssetAsync<Data::PoolData>(std::string(Data::AssetKeys::PoolData));
    const std::shared_ptr<Data::PoolData>& pools = request->Result();
    ASSERT_TRUE(pools);
    // With no rows the loop below would pass without checking anything.
    ASSERT_FALSE(pools->PoolObjs.empty());
    for (const Data::PoolObj& row : pools->PoolObjs) {
        // The row's enum value turned into text is the template's key. The catalogue is asked
        // where that key leads, without loading it, and the kind check rejects a key that belongs
        // to some other sort of resource.
        const std::string key = Enumerators::ToString(row.NamePrefab);
        SCOPED_TRACE(key);
        const auto location = catalogue.Locate(key);
        ASSERT_TRUE(location.has_value());
        EXPECT_EQ(location->kind, engine::ResourceKind::Prefab);
    }
}

} // namespace
