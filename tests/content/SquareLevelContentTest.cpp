// The square level as the game ships it ("SquareLevel"), built from its prefab and checked
// against what the game relies on: its storage points, spots, racks, barriers, anchors,
// spawns, point groups and walkable places, and the level record's bench rows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "arena/level/ArenaColiseumPresenterView.h"
#include "common/Enumerators.h"
#include "content/arena/ArenaColiseum.h"
#include "content/square/SquareLevel.h"
#include "data/assets/CharacteristicData.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "data/records/LevelData.h"
#include "data/records/PlayerData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/spots/InteractiveObject.h"
#include "square/storage/NPCInteractiveObject.h"
#include "square/storage/StorekeeperView.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::InteractiveObjectName;
using Enumerators::PlaceInterestType;
using Enumerators::ReceptacleObjectType;
using Enumerators::StorekeeperType;

const std::filesystem::path AssetRoot = std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets";
// The player's gladiator is a capsule of this radius.
constexpr float PlayerRadius = 0.4f;

// World bounds with sides along the axes. The height is stored, but the containment test looks at
// the ground plane only.
struct Box {
    glm::vec3 min;
    glm::vec3 max;
    // The margin widens the box on all four sides. With x from 2 to 4 and a margin of 0.4, x = 1.7
    // counts as inside and x = 1.5 does not. The comparisons are strict, so a point exactly on the
    // edge is outside.
    bool ContainsXZ(glm::vec3 p, float margin = 0.0f) const {
        return p.x > min.x - margin && p.x < max.x + margin && p.z > min.z - margin && p.z < max.z + margin;
    }
};

// Adds the collider's centre and size to the object's position without applying rotation or scale,
// so it suits unrotated colliders at unit scale. A position of (3, 0, 2), centre (0, 1, 0) and
// size (2, 2, 4) give a box from (2, 0, 0) to (4, 2, 4).
Box WorldBox(const engine::BoxCollider& box) {
    const glm::vec3 center = box.transform().position() + box.center();
    return {center - box.size() * 0.5f, center + box.size() * 0.5f};
}

// Accepts the 36-character form in groups of 8, 4, 4, 4 and 12 with dashes between them. Capital
// letters and surrounding braces are rejected.
bool IsLowerCaseGuid(const std::string& id) {
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // isdigit is undefined for negative values other than EOF, which a plain char can hold,
        // hence the unsigned type.
        const unsigned char c = static_cast<unsigned char>(id[i]);
        // The condition is true for a bad character: anything but a dash at the four dash
        // positions, and anything but a digit or a to f elsewhere.
        if (dash ? c != '-' : !(std::isdigit(c) || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

class SquareLevelContent : public testsupport::EngineTest {
protected:
    // The asset root and the registration come before the loads that need them. Zero completion
    // frames let Load read each result at once, without running the engine. The level is built
    // last, and its view is looked up on the root object itself.
    SquareLevelContent() {
        catalogue().SetAssetRoot(AssetRoot);
        catalogue().SetCompletionFrames(0);
        Data::RegisterConfigurationAssets(catalogue());
        standing = Load<Data::CharacteristicDataStanding>(Data::AssetKeys::CharacteristicDataStanding);
        starting = Load<Data::CharacteristicDataStarting>(Data::AssetKeys::CharacteristicDataStarting);
        root = &Content::BuildSquareLevel(world(), nullptr);
        view = root->GetComponent<General::SquareLevelPresentView>();
    }

    static engine::ResourceCatalogue& catalogue() { return engine::ResourceCatalogue::Current(); }
    template <class T>
    static std::shared_ptr<T> Load(std::string_view key) {
        auto request = catalogue().LoadAssetAsync<T>(std::string(key));
        return request->Result();
    }

    const General::SquareLevelPresentView::Fields& Fields() const { return view->Content(); }
    std::vector<General::StorekeeperView*> Storages() const {
        return root->GetComponentsInChildren<General::StorekeeperView>(true);
    }
    // Returns a reference and so has no value for "not found". It throws instead, which GoogleTest
    // reports as a failure of the running test.
    const General::Purchase& PurchaseOf(InteractiveObjectName name) const {
        for (const auto& purchase : Fields().purchases)
            if (purchase.objectPurchase->InteractiveName() == name) return purchase;
        throw std::runtime_error("no purchase");
    }
    // Searches below the purchase's own object only, because both workbenches use the same storage
    // names, such as "MaterialInput". A missing storage gives null, which ExpectRole turns into a
    // failure.
    General::StorekeeperView* StorageUnder(const General::Purchase& purchase, const std::string& name) const {
        for (auto* storage :
             purchase.objectPurchase->gameObject().GetComponentsInChildren<General::StorekeeperView>(true))
            if (storage->gameObject().name() == name) return storage;
        return nullptr;
    }
    // The first group of the type wins, and null means there is none.
    // PointGroupsAndTheTutorialPoints asserts that the groups used in this file exist.
    const General::PointsInterest* Group(PlaceInterestType type) const {
        for (const auto& group : Fields().pointsInterest)
            if (group->Type == type) return group.get();
        return nullptr;
    }
    // Solid boxes are left out, so a caller that also cares about barriers has to add them.
    std::vector<Box> Triggers() const {
        std::vector<Box> boxes;
        for (auto* box : root->GetComponentsInChildren<engine::BoxCollider>(true))
            if (box->isTrigger()) boxes.push_back(WorldBox(*box));
        return boxes;
    }

    std::shared_ptr<Data::CharacteristicDataStanding> standing;
    std::shared_ptr<Data::CharacteristicDataStarting> starting;
    engine::GameObject* root = nullptr;
    General::SquareLevelPresentView* view = nullptr;
};

TEST_F(SquareLevelContent, NineStoragePointsWithUniqueGuidsAndTheirTriggersOnTheirOwnObjects) {
    ASSERT_NE(view, nullptr);
    const auto storages = Storages();
    ASSERT_EQ(storages.size(), 9u);
    // A set drops repeats, so two storages sharing an id would leave 8 entries and fail the count
    // at the end.
    std::set<std::string> ids;
    for (auto* storage : storages) {
        SCOPED_TRACE(storage->gameObject().name());
        EXPECT_TRUE(IsLowerCaseGuid(storage->GetId())) << storage->GetId();
        ids.insert(storage->GetId());
        auto* trigger = storage->gameObject().GetComponent<engine::BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
    }
    EXPECT_EQ(ids.size(), 9u);
}

// The expected direction, goods and stock of one storage, grouped so that each expectation fits on
// one line.
struct StorageRole {
    StorekeeperType role;
    ReceptacleObjectType type;
    int stock;
};

// A failed ASSERT leaves only this helper and not the test that called it, so the caller continues
// with its next statement.
void ExpectRole(const General::StorekeeperView* storage, StorageRole expected) {
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->StorekeeperType(), expected.role);
    EXPECT_EQ(storage->GetTypeReceptacle(), expected.type);
    EXPECT_EQ(storage->GetReceptacle().InStock, expected.stock);
}

TEST_F(SquareLevelContent, StorageRolesTypesAndStocks) {
    ASSERT_EQ(Fields().noInteractive.size(), 1u);
    // The single storage outside the purchases is the source of material. Its stock must be
    // exactly -1, while the other storages checked here start at 0.
    ExpectRole(Fields().noInteractive[0].Get(), {StorekeeperType::ToGive, ReceptacleObjectType::Material, -1});
    // Ties each workbench to the goods it makes. The same name then finds the purchase, the bench
    // row and the rack, so one loop checks the whole chain from material to coins.
    const std::map<InteractiveObjectName, ReceptacleObjectType> products{{InteractiveObjectName::WorkbenchSword,
                                                                          ReceptacleObjectType::Sword},
                                                                         {InteractiveObjectName::WorkbenchShield,
                                                                          ReceptacleObjectType::Shield}};
    for (const auto& [name, product] : products) {
        SCOPED_TRACE(Enumerators::NameOf(name));
        const General::Purchase& purchase = PurchaseOf(name);
        ExpectRole(StorageUnder(purchase, "MaterialInput"),
                   {StorekeeperType::ToTake, ReceptacleObjectType::Material, 0});
        General::StorekeeperView* output = StorageUnder(purchase, "ProductOutput");
        ExpectRole(output, {StorekeeperType::ToGive, product, 0});
        // The bench row's capacity overrides the storage's when above 0: either keeps 2 or more.
        int rowCapacity = 0;
        // Without a matching row the capacity stays 0 and the storage's own count decides. A row
        // of 6 gives 6, while a row of 0 with a count of 3 gives 3.
        for (const auto& row : standing->leveDataScriptable->BenchData)
            if (row.name == name) rowCapacity = row.receptacleVolumeForProducts;
        EXPECT_GE(rowCapacity > 0 ? rowCapacity : output->GetReceptacle().Count(), 2);

        const General::NPCInteractiveObject* rack = nullptr;
        // The rack that sells a bench's goods is the one carrying the same interactive name as the
        // bench.
        for (const auto& candidate : Fields().npcInteractiveObect)
            if (candidate->InteractiveName() == name) rack = candidate.Get();
        ASSERT_NE(rack, nullptr);
        EXPECT_EQ(rack->gameObject().name(), Enumerators::NameOf(name));
        ExpectRole(rack->GetRack(), {StorekeeperType::ToTake, product, 0});
        ExpectRole(rack->GetTable(), {StorekeeperType::ToGive, ReceptacleObjectType::Coin, 0});
        // The coin table must have a negative count, in contrast to the product output, which
        // needs at least 2.
        EXPECT_LT(rack->GetTable()->GetReceptacle().Count(), 0);
        // Asserted because calling front() on an empty vector is undefined.
        ASSERT_FALSE(rack->PointsInterestGroups().empty());
        EXPECT_FALSE(rack->PointsInterestGroups().front()->Points().empty());
    }
}

TEST_F(SquareLevelContent, PurchasesAreAffordableInOrderAndBothBarriersStartHidden) {
    ASSERT_EQ(Fields().purchases.size(), 2u);
    EXPECT_EQ(PurchaseOf(InteractiveObjectName::WorkbenchSword).workbenchPurchase->Cost,
              Content::SquareSwordPurchaseCost);
    EXPECT_EQ(PurchaseOf(InteractiveObjectName::WorkbenchShield).workbenchPurchase->Cost,
              Content::SquareShieldPurchaseCost);
    // The starting coins must cover the sword bench. The shield bench is not compared, so its
    // price may need coins earned later.
    EXPECT_GE(starting->playerData->PlayerCurrentCoin, Content::SquareSwordPurchaseCost);
    for (const auto& purchase : Fields().purchases) {
        EXPECT_EQ(purchase.workbenchPurchase->InteractiveName(), purchase.objectPurchase->InteractiveName());
        const auto& spots = Fields().interactiveObjects;
        // The list holds references to the base type, so the purchase's object is wrapped in the
        // same type before the search. Each object for sale must also be registered as a spot of
        // the level.
        EXPECT_NE(std::find(spots.begin(), spots.end(),
                            engine::Ref<General::InteractiveObject>(purchase.objectPurchase.Get())),
                  spots.end());
    }
    // The two barriers are dereferenced below, so a missing one has to stop the test here.
    ASSERT_TRUE(Fields().lockForge);
    ASSERT_TRUE(Fields().lockGym);
    EXPECT_FALSE(Fields().lockForge->activeSelf());
    EXPECT_FALSE(Fields().lockGym->activeSelf());
    EXPECT_TRUE(Fields().sound);
}

TEST_F(SquareLevelContent, TheApparatusStandInTheGymVolumeAndTheBarriersCoverGymAndFighterZone) {
    engine::GameObject* gym = nullptr;
    // The gym is found by its tag among all objects in the world, not through the level's fields,
    // so renaming the tag breaks this test.
    for (auto* object : world().AllObjects())
        if (object->CompareTag("Gym")) gym = object;
    ASSERT_NE(gym, nullptr);
    const Box gymBox = WorldBox(*gym->GetComponent<engine::BoxCollider>());
    ASSERT_TRUE(gym->GetComponent<engine::BoxCollider>()->isTrigger());
    // Counts distinct names, so the final size of 3 means that each of the three apparatus was
    // found at least once.
    std::set<InteractiveObjectName> apparatus;
    for (const auto& spot : Fields().interactiveObjects) {
        const auto name = spot->InteractiveName();
        if (name == InteractiveObjectName::TrainingApparatusBarbell ||
            name == InteractiveObjectName::TrainingApparatusMakiwara ||
            name == InteractiveObjectName::TrainingApparatusPunchingBag) {
            apparatus.insert(name);
            // Both the apparatus and the place where the player stands to use it must lie over the
            // gym's trigger.
            EXPECT_TRUE(gymBox.ContainsXZ(spot->transform().position()));
            EXPECT_TRUE(gymBox.ContainsXZ(spot->Workplace()->position()));
        }
    }
    EXPECT_EQ(apparatus.size(), 3u);
    const Box gymBarrier = WorldBox(*Fields().lockGym->GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(Fields().lockGym->GetComponent<engine::BoxCollider>()->isTrigger());
    // Two opposite corners are enough, because a box along the axes that contains both contains
    // the whole footprint. Containment is strict, so a gym from 0 to 10 needs a barrier that
    // starts below 0 and ends above 10.
    EXPECT_TRUE(gymBarrier.ContainsXZ(gymBox.min) && gymBarrier.ContainsXZ(gymBox.max));

    auto zones = root->GetComponentsInChildren<General::FighterZone>(true);
    ASSERT_EQ(zones.size(), 1u);
    const Box zone = WorldBox(*zones[0]->gameObject().GetComponent<engine::BoxCollider>());
    const Box forgeBarrier = WorldBox(*Fields().lockForge->GetComponent<engine::BoxCollider>());
    EXPECT_TRUE(forgeBarrier.ContainsXZ(zone.min) && forgeBarrier.ContainsXZ(zone.max));
}

TEST_F(SquareLevelContent, AnchorsAndSpawnsAndNoSpawnInsideATriggerOrBarrier) {
    ASSERT_GE(Fields().cameraPos.size(), 2u);
    ASSERT_GE(Fields().posPlayerSpawn.size(), 2u);
    std::vector<Box> blocked = Triggers();
    // The barriers are not triggers, so Triggers() does not return them. They count as blocked
    // ground even though they start hidden, which keeps the spawns clear once they are shown.
    blocked.push_back(WorldBox(*Fields().lockForge->GetComponent<engine::BoxCollider>()));
    blocked.push_back(WorldBox(*Fields().lockGym->GetComponent<engine::BoxCollider>()));
    // The capsule radius is the margin, so the player's whole body has to be clear of each box and
    // not just its centre. A spawn level with a box and 0.3 from its side fails, while one 0.5
    // away passes.
    for (const auto& spawn : Fields().posPlayerSpawn)
        for (const Box& box : blocked)
            EXPECT_FALSE(box.ContainsXZ(spawn->position(), PlayerRadius)) << spawn->gameObject().name();
    // Pair 1 is the return from the arena: beside the fighter zone.
    const auto zones = root->GetComponentsInChildren<General::FighterZone>(true);
    EXPECT_LT(glm::distance(Fields().posPlayerSpawn[1]->position(), zones[0]->transform().position()), 8.0f);
    for (const auto& anchor : Fields().cameraPos) EXPECT_GT(anchor->position().y, 2.0f);
}

TEST_F(SquareLevelContent, PointGroupsAndTheTutorialPoints) {
    // These are the groups whose points the navigation test walks through, so each must exist and
    // hold at least one point.
    for (auto type : {PlaceInterestType::SpawnPosPlace, PlaceInterestType::AlleyPosPlace,
                      PlaceInterestType::AlleyFrontShopPosPlace, PlaceInterestType::ShopPosPlace}) {
        ASSERT_NE(Group(type), nullptr) << Enumerators::NameOf(type);
        EXPECT_FALSE(Group(type)->Points().empty());
    }
    for (const auto& group : Fields().pointsInterest) EXPECT_FALSE(group->Points().empty());
    ASSERT_NE(Group(PlaceInterestType::TutorCamera), nullptr);
    EXPECT_GE(Group(PlaceInterestType::TutorCamera)->Points().size(), 4u);
    ASSERT_NE(Group(PlaceInterestType::TutorArrow), nullptr);
    const auto& arrows = Group(PlaceInterestType::TutorArrow)->Points();
    // The nine goals below are matched by index, so at least nine arrows are needed before any is
    // read.
    ASSERT_GE(arrows.size(), 9u);

    // Point i marks step i's goal.
    const General::Purchase& sword = PurchaseOf(InteractiveObjectName::WorkbenchSword);
    const General::NPCInteractiveObject* rack = nullptr;
    for (const auto& candidate : Fields().npcInteractiveObect)
        if (candidate->InteractiveName() == InteractiveObjectName::WorkbenchSword) rack = candidate.Get();
    ASSERT_NE(rack, nullptr);
    const General::InteractiveObject* barbell = nullptr;
    for (const auto& spot : Fields().interactiveObjects)
        if (spot->InteractiveName() == InteractiveObjectName::TrainingApparatusBarbell) barbell = spot.Get();
    ASSERT_NE(barbell, nullptr);
    // The order is the order of the steps: buy the sword bench, fetch material, hand it in, work,
    // collect the product, fill the rack, take the coins, visit the fighter zone, train at the
    // barbell. A step added or moved here needs its arrow at the same index in the level.
    const glm::vec3 goals[] = {sword.workbenchPurchase->transform().position(),
                               Fields().noInteractive[0]->transform().position(),
                               StorageUnder(sword, "MaterialInput")->transform().position(),
                               sword.objectPurchase->Workplace()->position(),
                               StorageUnder(sword, "ProductOutput")->transform().position(),
                               rack->GetRack()->transform().position(),
                               rack->GetTable()->transform().position(),
                               root->GetComponentsInChildren<General::FighterZone>(true)[0]->transform().position(),
                               barbell->Workplace()->position()};
    for (std::size_t i = 0; i < std::size(goals); ++i) {
        const glm::vec3 arrow = arrows[i]->position();
        // The height is ignored, so an arrow may float above its goal. An offset of 0.3 on both
        // axes is about 0.42 and passes, while 0.4 on both is about 0.57 and fails.
        EXPECT_LT(glm::distance(glm::vec2(arrow.x, arrow.z), glm::vec2(goals[i].x, goals[i].z)), 0.5f) << "arrow " << i;
    }
}

TEST_F(SquareLevelContent, EveryCustomerPlaceLiesOnTheNavigationMeshAtTheAgentsHeight) {
    auto surfaces = root->GetComponentsInChildren<engine::NavMeshSurface>(true);
    // All places are sampled on one surface, so a second surface would need a choice that this
    // test does not make.
    ASSERT_EQ(surfaces.size(), 1u);
    engine::NavMeshSurface& surface = *surfaces[0];
    std::vector<engine::Transform*> places;
    for (auto type : {PlaceInterestType::SpawnPosPlace, PlaceInterestType::AlleyPosPlace,
                      PlaceInterestType::AlleyFrontShopPosPlace, PlaceInterestType::ShopPosPlace})
        for (const auto& point : Group(type)->Points()) places.push_back(point.Get());
    // The racks keep point groups of their own, which are added to the level's four.
    for (const auto& rack : Fields().npcInteractiveObect)
        for (const auto& group : rack->PointsInterestGroups())
            for (const auto& point : group->Points()) places.push_back(point.Get());
    ASSERT_FALSE(places.empty());
    for (engine::Transform* place : places) {
        const glm::vec3 p = place->position();
        // The search radius is deliberately wider than the sideways tolerance that follows. A
        // place 0.1 beyond the edge of the mesh still finds a point, and then fails the 0.05 check
        // with its name printed. Up to 0.25 of height difference is accepted.
        auto onMesh = surface.SamplePosition(p, 0.3f);
        ASSERT_TRUE(onMesh.has_value()) << place->gameObject().name() << " at " << p.x << "," << p.z;
        EXPECT_LT(glm::distance(glm::vec2(onMesh->x, onMesh->z), glm::vec2(p.x, p.z)), 0.05f)
            << place->gameObject().name();
        EXPECT_NEAR(onMesh->y, p.y, 0.25f);
    }
}

TEST_F(SquareLevelContent, TheLevelRecordHasABenchRowForEverySpotNameInBothHolders) {
    std::set<InteractiveObjectName> names;
    for (const auto& spot : Fields().interactiveObjects) names.insert(spot->InteractiveName());
    // Five names are the two workbenches and the three gym apparatus.
    EXPECT_EQ(names.size(), 5u);
    for (InteractiveObjectName name : names) {
        SCOPED_TRACE(Enumerators::NameOf(name));
        // The two holders store the name differently: the saved rows keep a 16-bit number and the
        // constant rows the enumerator itself, hence the cast in the first search. A new spot
        // needs a row in both.
        const auto& saved = starting->levelDataJson->BenchData;
        EXPECT_TRUE(std::any_of(saved.begin(), saved.end(),
                                [&](const auto& row) { return row.idName == static_cast<std::uint16_t>(name); }));
        const auto& constant = standing->leveDataScriptable->BenchData;
        EXPECT_TRUE(std::any_of(constant.begin(), constant.end(), [&](const auto& row) { return row.name == name; }));
    }
}

using ArenaColiseumContent = testsupport::EngineTest;

TEST_F(ArenaColiseumContent, TheArenaHandsOutItsThreePlacesFacingEachOther) {
    engine::GameObject& arena = Content::BuildArenaColiseum(world(), nullptr);
    auto* view = arena.GetComponent<General::ArenaColiseumPresenterView>();
    ASSERT_NE(view, nullptr);
    // The three places are dereferenced below, so they are asserted together first.
    ASSERT_TRUE(view->GetCameraAnchor() && view->GetPosPlayerSpawn() && view->GetPointSpawnFighter());
    const glm::vec3 player = view->GetPosPlayerSpawn()->position();
    const glm::vec3 npc = view->GetPointSpawnFighter()->position();
    EXPECT_NEAR(glm::distance(player, npc), Content::ArenaFighterDistance, 1e-4f);
    // The dot product of two unit vectors is 1 only when they point the same way, 0 at a right
    // angle and -1 when opposed. The tolerance of 1e-4 allows a turn of roughly 0.8 degrees. The
    // next line makes the same check from the other side.
    EXPECT_NEAR(glm::dot(view->GetPosPlayerSpawn()->forward(), glm::normalize(npc - player)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(view->GetPointSpawnFighter()->forward(), glm::normalize(player - npc)), 1.0f, 1e-4f);
    EXPECT_GT(view->GetCameraAnchor()->position().y, 1.0f);
}

} // namespace
