// The workbenches and gym apparatus as the square level builds them, with the assets and
// templates they work with.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "common/Enumerators.h"
#include "content/Content.h"
#include "content/GameTables.h"
#include "content/PoolTemplates.h"
#include "content/square/SquareLevel.h"
#include "core/appearance/ModelSelection.h"
#include "core/services/UIManager.h"
#include "data/assets/CharacteristicData.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "data/assets/EquipmentCharacteristicsData.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Shapes.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "square/gym/TrainingApparatus.h"
#include "square/production/Bench.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::InteractiveObjectName;
using Enumerators::ReceptacleObjectType;

// Builds the whole square level for each test and gathers its benches and apparatus, so the tests
// see them as placed in the level and not as separate parts.
class SquareWorkContent : public testsupport::EngineTest {
protected:
    SquareWorkContent() {
        catalogue().SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets");
        catalogue().SetCompletionFrames(0);
        // Assets and pool templates are registered before the level is instantiated, and the
        // component lists are gathered after it, since they hold plain pointers into the built
        // level.
        Data::RegisterConfigurationAssets(catalogue());
        Content::RegisterPoolTemplates(catalogue());
        level = &engine::Prefab("SquareLevel", &Content::BuildSquareLevel).Instantiate(world(), nullptr);
        benches = level->GetComponentsInChildren<General::Bench>(true);
        apparatus = level->GetComponentsInChildren<General::TrainingApparatus>(true);
    }

    static engine::ResourceCatalogue& catalogue() { return engine::ResourceCatalogue::Current(); }
    template <class T>
    static std::shared_ptr<T> Load(std::string_view key) {
        return catalogue().LoadAssetAsync<T>(std::string(key))->Result();
    }
    // The trigger box on an object.
    static const engine::BoxCollider& Trigger(const engine::GameObject& object) {
        // Returns the first trigger box and skips solid ones. An object without a trigger throws
        // with its name, so callers need no null check.
        for (auto* box : object.GetComponents<engine::BoxCollider>())
            if (box->isTrigger()) return *box;
        throw engine::MissingReferenceException(object.name() + " has no trigger box");
    }
    // Moves the point into the box's own space, so a rotated object is handled too, and tests all
    // three axes including height. With size (2, 2, 2) and centre (0, 1, 0), the local point (1,
    // 1, 0) is offset by (1, 0, 0) and just counts as inside.
    static bool Inside(const engine::BoxCollider& box, glm::vec3 world) {
        const glm::vec3 local = box.transform().InverseTransformPoint(world) - box.center();
        return glm::all(glm::lessThanEqual(glm::abs(local), box.size() * 0.5f));
    }
    // Loads the standing data on first use and keeps it in the fixture, because the returned
    // reference points into that data. A name without a row throws.
    const Data::BenchDataScriptable& Row(InteractiveObjectName name) {
        if (!standing) standing = Load<Data::CharacteristicDataStanding>(Data::AssetKeys::CharacteristicDataStanding);
        for (const Data::BenchDataScriptable& row : standing->leveDataScriptable->BenchData)
            if (row.name == name) return row;
        throw engine::MissingReferenceException("no bench row for " + Enumerators::ToString(name));
    }

    engine::GameObject* level = nullptr;
    std::vector<General::Bench*> benches;
    std::vector<General::TrainingApparatus*> apparatus;
    std::shared_ptr<Data::CharacteristicDataStanding> standing;
};

TEST_F(SquareWorkContent, EachWorkbenchForgesItsOwnProductWithAWorkingSetUp) {
    // Collects the product of each bench for the comparison after the loop, which also fails if
    // the level has no benches and the loop never ran.
    std::set<ReceptacleObjectType> made;
    for (General::Bench* bench : benches) {
        SCOPED_TRACE(Enumerators::ToString(bench->InteractiveName()));
        made.insert(bench->ProductType());
        EXPECT_GT(bench->GetTimer()->Length(), 0.0f);
        EXPECT_GT(bench->ProductionTimeItem(), 0.0f);
        ASSERT_NE(bench->WorkbenchCenter(), nullptr);
        ASSERT_NE(bench->ZoneImage(), nullptr);
        EXPECT_FALSE(bench->GetTimer()->TimerImage()->gameObject().activeSelf()) << "shown while working only";

        // The zone is the trigger on the bench's own object. The two storages have their own
        // triggers on their own objects.
        const engine::BoxCollider& zone = Trigger(bench->gameObject());
        ASSERT_NE(bench->Workplace(), nullptr);
        EXPECT_TRUE(Inside(zone, bench->Workplace()->position())) << "the player works inside the zone";
        // Giving material is not entering the bench: the two volumes are apart.
        EXPECT_FALSE(
            engine::shapes::Overlaps(zone.WorldShape(), Trigger(bench->MaterialStorage()->gameObject()).WorldShape()));
        EXPECT_FALSE(
            engine::shapes::Overlaps(zone.WorldShape(), Trigger(bench->ProductStorage()->gameObject()).WorldShape()));

        // Directions are seen from the storage: it takes material from the player and gives
        // finished products back.
        EXPECT_EQ(bench->MaterialStorage()->GetTypeReceptacle(), ReceptacleObjectType::Material);
        EXPECT_EQ(bench->MaterialStorage()->StorekeeperType(), Enumerators::StorekeeperType::ToTake);
        EXPECT_EQ(bench->ProductStorage()->GetTypeReceptacle(), bench->ProductType());
        EXPECT_EQ(bench->ProductStorage()->StorekeeperType(), Enumerators::StorekeeperType::ToGive);
        const Data::BenchDataScriptable& row = Row(bench->InteractiveName());
        // A row value above 0 replaces the storage's own count, so a row of 4 gives 4 and a row of
        // 0 leaves the count in force. The material side follows the same rule but needs room for
        // only one.
        const int outputRoom = row.receptacleVolumeForProducts > 0 ? row.receptacleVolumeForProducts
                                                                   : bench->ProductStorage()->GetReceptacle().Count();
        EXPECT_GE(outputRoom, 2);
        EXPECT_GT(row.receptacleVolumeForMaterials > 0 ? row.receptacleVolumeForMaterials
                                                       : bench->MaterialStorage()->GetReceptacle().Count(),
                  0);

        ASSERT_NE(bench->BenchAnimator(), nullptr);
        engine::Animator* animator = bench->BenchAnimator()->GetAnimator();
        ASSERT_NE(animator, nullptr);
        // Parameters are looked up by the hash of their name, so a misspelt or renamed trigger
        // shows up as null here.
        for (const char* trigger : {"PressDown", "PressUp"})
            EXPECT_TRUE(animator->definition()->FindParameter(engine::Animator::StringToHash(trigger)) != nullptr)
                << trigger;
    }
    // The extra parentheses are needed: the preprocessor would otherwise split the macro argument
    // at the comma inside the braces.
    EXPECT_EQ(made, (std::set<ReceptacleObjectType>{ReceptacleObjectType::Sword, ReceptacleObjectType::Shield}));
}

// Follows each product id through three places that must agree: the product table, the models on
// the goods template and the equipment table. A new product needs an entry in all three.
TEST_F(SquareWorkContent, EveryForgedProductHasAModelAndAnEquipmentRow) {
    auto products = Load<Data::ProductCharacteristicsData>(Data::AssetKeys::ProductCharacteristics);
    auto equipment = Load<Data::EquipmentCharacteristicsData>(Data::AssetKeys::EquipmentCharacteristicsData);
    ASSERT_TRUE(products && equipment);
    for (const ReceptacleObjectType type : {ReceptacleObjectType::Sword, ReceptacleObjectType::Shield}) {
        SCOPED_TRACE(Enumerators::ToString(type));
        // The template's key is the name of the goods type, so renaming an enumerator also changes
        // which prefab is looked up.
        auto prefab = catalogue().LoadAssetAsync<engine::Prefab>(std::string(Enumerators::NameOf(type)))->Result();
        ASSERT_TRUE(prefab);
        auto* models = prefab->Instantiate(nullptr).GetComponent<General::ModelSelection>();
        ASSERT_NE(models, nullptr);
        std::set<int> shown;
        for (const General::Model& model : models->Models()) shown.insert(model.Id());
        const auto& rows = type == ReceptacleObjectType::Sword ? products->Sword : products->Shield;
        // An empty table would let the loop below pass without checking a single row.
        ASSERT_FALSE(rows.empty());
        for (const Data::ProductCharacteristics& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_NE(row.idMod, 0) << "0 is what storage saves for goods without a model";
            EXPECT_TRUE(shown.count(row.idMod)) << "the template shows it";
            EXPECT_TRUE(type == ReceptacleObjectType::Sword ? equipment->GetEquipmentSword(row.idMod).has_value()
                                                            : equipment->GetEquipmentShield(row.idMod).has_value());
        }
    }
}

TEST_F(SquareWorkContent, TheParticlePoolHasThreeYellowEffectsPerWorkbench) {
    // Without benches the required number would be 0 and the last check would pass for any pool.
    ASSERT_FALSE(benches.empty());
    General::PoolParticle& pool = Content::BuildParticlePool(world(), nullptr);
    int yellow = 0;
    // Only yellow effects are counted. With two benches the pool must hold at least 6 of them free
    // at the start.
    for (const auto& item : pool.FreeItems())
        if (item->TypeParticle() == Enumerators::ParticleType::Yellow) ++yellow;
    EXPECT_GE(yellow, 3 * static_cast<int>(benches.size()));
}

TEST_F(SquareWorkContent, TheGymHasOneApparatusOfEachNameWithATrainingTime) {
    const std::set<InteractiveObjectName> names{InteractiveObjectName::TrainingApparatusBarbell,
                                                InteractiveObjectName::TrainingApparatusMakiwara,
                                                InteractiveObjectName::TrainingApparatusPunchingBag};
    // A multiset keeps repeats, so a second barbell makes the final comparison fail where a plain
    // set would hide it.
    std::multiset<InteractiveObjectName> found;
    // The Row call that ends the loop body is made for its exception: its result is dropped, but
    // an apparatus without a bench row fails the test.
    for (General::TrainingApparatus* device : apparatus) {
        SCOPED_TRACE(Enumerators::ToString(device->InteractiveName()));
        EXPECT_TRUE(names.count(device->InteractiveName())) << "the gym popup sells for the three names only";
        found.insert(device->InteractiveName());
        EXPECT_GT(device->GetTimer()->Length(), 0.0f);
        EXPECT_TRUE(Inside(Trigger(device->gameObject()), device->Workplace()->position()));
        (void)Row(device->InteractiveName());
    }
    EXPECT_EQ(found, (std::multiset<InteractiveObjectName>(names.begin(), names.end())));
}

using SquareWorkGameContent = testsupport::EngineTest;

TEST_F(SquareWorkGameContent, TheTwoPopupsJoinTheGameInTheirPlaceWithTheirTemplates) {
    std::vector<std::string> keys;
    for (const Managers::UIRow& row : Game::UIRows()) keys.push_back(row.key);
    // Gives the position of a key in the popup list, or the size of the list when the key is
    // absent.
    auto at = [&](const char* key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    // Shows that "GymPopup" is really in the list, so the comparisons after it use a true position
    // and not the not-found value.
    ASSERT_LT(at("GymPopup"), static_cast<std::ptrdiff_t>(keys.size()));
    // The mini game popup must directly follow "Stick": if that is at index 4, this one is at 5.
    // The other comparisons fix only which comes first.
    EXPECT_EQ(at("InteractiveMiniGamePopup"), at("Stick") + 1);
    EXPECT_LT(at("InteractiveMiniGamePopup"), at("GymPopup"));
    EXPECT_LT(at("GymPopup"), at("UpdateAmmunitionPopup"));
    EXPECT_LT(at("GymPopup"), at("MessagePopup"));

    // The list above only names the popups. After registration the catalogue must also resolve
    // each key to a prefab.
    Content::RegisterAll(engine());
    for (const char* key : {"InteractiveMiniGamePopup", "GymPopup"}) {
        const auto location = engine::ResourceCatalogue::Current().Locate(key);
        ASSERT_TRUE(location.has_value()) << key;
        EXPECT_EQ(location->kind, engine::ResourceKind::Prefab) << key;
    }
}

} // namespace
