// The content the customers and the arena opponent rely on: their templates, the square's
// customer places reachable on its navigation mesh from every spawn, and the NPC data.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "arena/fighters/NPCFighterPresenterView.h"
#include "content/AnimatorDefinitions.h"
#include "content/arena/FighterGladiator.h"
#include "content/square/PassantGladiator.h"
#include "content/square/SquareLevel.h"
#include "core/anim/AnimatorCustom.h"
#include "core/appearance/AvatarSelection.h"
#include "core/appearance/ModelSelection.h"
#include "core/audio/SimpleSoundView.h"
#include "data/assets/BattleData.h"
#include "data/assets/CharacteristicData.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "engine/anim/Animator.h"
#include "engine/media/Renderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/npc/Emotions.h"
#include "square/npc/NPCMoveView.h"
#include "square/npc/NPCPresenterView.h"
#include "square/spots/PointsInterest.h"
#include "square/storage/NPCInteractiveObject.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::PlaceInterestType;

// Prepares the catalogue for each test but loads nothing itself; a test asks for the assets it
// needs. The templates are built by the game's own content functions into the fixture's world, so
// what is examined is what those functions make.
class CustomerContent : public testsupport::EngineTest {
protected:
    CustomerContent() {
        catalogue().SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets");
        // Load reads the result straight after the request without running a frame, which works
        // because requests complete in zero frames.
        catalogue().SetCompletionFrames(0);
        Data::RegisterConfigurationAssets(catalogue());
    }
    static engine::ResourceCatalogue& catalogue() { return engine::ResourceCatalogue::Current(); }
    template <class T>
    static std::shared_ptr<T> Load(std::string_view key) {
        return catalogue().LoadAssetAsync<T>(std::string(key))->Result();
    }
};

TEST_F(CustomerContent, TheCustomerTemplateCarriesItsViewModulesBagAndAnEvilIcon) {
    engine::GameObject& root = Content::BuildPassantGladiator(world(), nullptr);
    EXPECT_EQ(root.name(), "PassantGladiator");
    auto* view = root.GetComponent<General::NPCPresenterView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Mesh(), nullptr);
    ASSERT_NE(view->Bag(), nullptr);
    // The bag has to be part of the customer's own hierarchy, not merely some object that the view
    // refers to.
    EXPECT_TRUE(view->Bag()->IsChildOf(root.transform()));
    ASSERT_NE(view->GetEmotions(), nullptr);
    int evil = 0;
    for (const auto& image : view->GetEmotions()->Images()) {
        // Every emotion icon starts hidden, whatever its type; one left active in the template
        // would show on a new customer before any emotion is set.
        EXPECT_FALSE(image->gameObject().activeSelf());
        if (image->Type() == Enumerators::EmotionsType::Evil) ++evil;
    }
    EXPECT_GE(evil, 1);

    auto* move = root.GetComponent<General::NPCMoveView>();
    ASSERT_NE(move, nullptr);
    engine::NavMeshAgent* agent = move->NavAgent();
    ASSERT_NE(agent, nullptr);
    // The agent is identified by the name of its object, which must be that of the template's
    // root.
    EXPECT_EQ(agent->gameObject().name(), root.name());
    EXPECT_FLOAT_EQ(agent->speed(), 3.5f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance(), 0.0f);
    // Customers share places when every place of a kind is taken.
    EXPECT_EQ(agent->obstacleAvoidanceType(), engine::ObstacleAvoidanceType::None);

    auto* animator = root.GetComponent<General::PassantAnimator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->GetAnimator(), nullptr);
    EXPECT_EQ(animator->GetAnimator()->definition(), Content::PassantAnimatorDefinition());
    // The loop runs over the enumeration itself, so adding a value to NPCAnimations fails this
    // test until the animator definition has a parameter for it.
    for (auto trigger : Enumerators::Values<Enumerators::NPCAnimations>()) {
        // Parameters are found by the hash of the enumerator's name. The spelling in the
        // definition must match the enumerator exactly, and renaming either one alone breaks the
        // lookup.
        const auto* parameter = animator->GetAnimator()->definition()->FindParameter(
            engine::Animator::StringToHash(Enumerators::NameOf(trigger)));
        ASSERT_NE(parameter, nullptr) << Enumerators::NameOf(trigger);
        EXPECT_EQ(parameter->type, engine::AnimatorParameterType::Trigger) << Enumerators::NameOf(trigger);
    }
}

// The opponent has a body for every avatar of the roster and, on each body, every weapon,
// shield and helmet model the roster names, and the sounds its blows play.
TEST_F(CustomerContent, TheOpponentTemplateDressesEveryOpponentOfTheRoster) {
    auto battle = Load<Data::BattleData>(Data::AssetKeys::BattleData);
    engine::GameObject& root = Content::BuildFighterGladiator(world(), nullptr);
    EXPECT_EQ(root.name(), "FighterGladiator");
    ASSERT_NE(root.GetComponent<General::NPCFighterPresenterView>(), nullptr);
    auto* avatars = root.GetComponent<General::AvatarSelection>();
    ASSERT_NE(avatars, nullptr);
    auto* module = root.GetComponent<General::FighterAnimatorModule>();
    ASSERT_NE(module, nullptr);
    // The body's model set of that name has a model of that id.
    auto hasModel = [](const General::AvatarSelection::Avatar& body, const char* set, int id) {
        // A missing holder or a holder without a ModelSelection gives false instead of a null
        // dereference, so the failure is reported with the name of the fighter concerned.
        engine::Transform* holder = body.Object()->transform().Find(set);
        auto* models = holder == nullptr ? nullptr : holder->gameObject().GetComponent<General::ModelSelection>();
        if (models == nullptr) return false;
        for (const auto& model : models->Models())
            if (model.Id() == id) return true;
        return false;
    };
    // The roster drives the test: a new opponent in the battle asset is covered without a change
    // here, but its avatar and its three models must exist in the template.
    for (const Data::NPCFighterData& row : battle->npcFighterData()) {
        const General::AvatarSelection::Avatar* body = nullptr;
        // The search does not stop at the first match, so if two avatars shared an id, the last
        // one would be examined.
        for (const auto& avatar : avatars->Avatars())
            if (avatar.Id() == row.IdAvatar) body = &avatar;
        // This has to be an ASSERT, because the body is dereferenced on the next lines.
        ASSERT_NE(body, nullptr) << row.Name;
        EXPECT_TRUE(hasModel(*body, "Sword", row.WeaponModel)) << row.Name;
        EXPECT_TRUE(hasModel(*body, "Shield", row.ShieldModel)) << row.Name;
        EXPECT_TRUE(hasModel(*body, "Helmet", row.HelmetModel)) << row.Name;
    }
    auto* sound = root.GetComponent<General::NpcSoundView>();
    ASSERT_NE(sound, nullptr);
    std::set<Enumerators::SoundName> names;
    // Collecting the names in a set drops duplicates, so the count below is 0 or 1 and tells
    // whether a sound is present, not how often it is listed.
    for (const auto& custom : sound->Sounds()) names.insert(custom->SoundName());
    for (auto name :
         {Enumerators::SoundName::Def, Enumerators::SoundName::Stun, Enumerators::SoundName::SuccessfulAttackPlayer})
        EXPECT_EQ(names.count(name), 1u) << Enumerators::NameOf(name);
}

// From every spawn a customer can walk a whole path to every place it is ever sent to, and
// each place lies close enough to the mesh (within 0.1 m) that the 0.2 m arrival is reached.
TEST_F(CustomerContent, EveryCustomerPlaceIsReachableFromEverySpawnOnTheSquaresMesh) {
    engine::GameObject& root = Content::BuildSquareLevel(world(), nullptr);
    const auto& fields = root.GetComponent<General::SquareLevelPresentView>()->Content();
    auto surfaces = root.GetComponentsInChildren<engine::NavMeshSurface>(true);
    // With exactly one surface, surfaces[0] is the whole mesh of the square. A second one would
    // leave part of the ground out of the paths tested below.
    ASSERT_EQ(surfaces.size(), 1u);
    engine::NavMeshSurface& surface = *surfaces[0];

    std::vector<glm::vec3> spawns;
    std::vector<glm::vec3> places;
    // Groups are sorted by type into starting points and destinations; groups of any other type
    // are passed over. A new kind of place that customers visit must be added to the second
    // condition to be covered.
    for (const auto& group : fields.pointsInterest) {
        if (group->Type == PlaceInterestType::SpawnPosPlace)
            for (const auto& point : group->Points()) spawns.push_back(point->position());
        if (group->Type == PlaceInterestType::AlleyPosPlace ||
            group->Type == PlaceInterestType::AlleyFrontShopPosPlace || group->Type == PlaceInterestType::ShopPosPlace)
            for (const auto& point : group->Points()) places.push_back(point->position());
    }
    // The points around the racks belong to the racks themselves and not to pointsInterest, so
    // they are gathered separately.
    for (const auto& rack : fields.npcInteractiveObect)
        for (const auto& group : rack->PointsInterestGroups())
            for (const auto& point : group->Points()) places.push_back(point->position());
    // Without these two lines the loops below could run over empty lists and pass without having
    // tested anything.
    ASSERT_FALSE(spawns.empty());
    ASSERT_GT(places.size(), spawns.size());

    for (const glm::vec3& place : places) {
        // The search radius of 0.3 is wider than the 0.1 allowed afterwards. A place 0.2 away from
        // the mesh is still found and then fails on its distance, while one more than 0.3 away
        // ends the test here; both messages give the coordinates.
        auto onMesh = surface.SamplePosition(place, 0.3f);
        ASSERT_TRUE(onMesh.has_value()) << place.x << "," << place.z;
        EXPECT_LT(glm::distance(*onMesh, place), 0.1f) << place.x << "," << place.z;
    }
    for (const glm::vec3& spawn : spawns) {
        auto start = surface.SamplePosition(spawn, 0.3f);
        ASSERT_TRUE(start.has_value());
        EXPECT_LT(glm::distance(*start, spawn), 0.1f);
        // Every spawn is paired with every place, so 4 spawns and 30 places make 120 paths. The
        // path starts from the point found on the mesh, not from the raw spawn position.
        for (const glm::vec3& place : places) {
            const engine::NavMeshPath path = surface.CalculatePath(*start, place);
            // Only a Complete path is accepted; one that stops short of the place has another
            // status and fails.
            EXPECT_EQ(path.status, engine::NavMeshPath::Status::Complete)
                << "from " << spawn.x << "," << spawn.z << " to " << place.x << "," << place.z;
        }
    }
}

TEST_F(CustomerContent, ANewGameFightsTheFirstOpponentAndCustomersHaveTunicsAndTuning) {
    auto starting = Load<Data::CharacteristicDataStarting>(Data::AssetKeys::CharacteristicDataStarting);
    auto standing = Load<Data::CharacteristicDataStanding>(Data::AssetKeys::CharacteristicDataStanding);
    ASSERT_TRUE(starting->npcData);
    // The roster is counted from zero, so 0 is its first opponent.
    EXPECT_EQ(starting->npcData->IdNPC, 0);
    ASSERT_TRUE(standing->npcData);
    const Data::NPCDataScriptable& npc = *standing->npcData;
    EXPECT_GT(npc.NPCPoolSize, 0);
    EXPECT_GT(npc.MinimumNumberNPCShop, 0);
    // Together with the line above this keeps the minimum between 1 and the pool size. A minimum
    // of 11 with a pool of 10 would ask for more customers than the pool is sized for.
    EXPECT_LE(npc.MinimumNumberNPCShop, npc.NPCPoolSize);
    // The waiting time, the two fly speeds and the coin pause must all be strictly positive; zero
    // is rejected as well as a negative value.
    EXPECT_GT(npc.NPCTimeDoNothing, 0.0f);
    EXPECT_GT(npc.ProductFlySpeed, 0.0f);
    EXPECT_GT(npc.CoinFlySpeed, 0.0f);
    EXPECT_GT(npc.PauseBetweenEjectionCoin, 0.0f);
}

} // namespace
