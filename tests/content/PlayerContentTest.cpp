/*
 * Checks the configuration assets for the player and the two gladiator objects built from code,
 * one for the square and one for the arena. The fixture registers the assets with immediate
 * completion, so a test can load them by key and compare ids, speeds and sizes with the content
 * constants. The gladiators are built inside an activation batch and then inspected through their
 * components and named children. Several checks tie the two sides together, such as equipment rows
 * against the models that the arena fighter carries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "arena/fighters/PlayerFighterGladiatorPresenter.h"
#include "content/arena/PlayerFighterGladiator.h"
#include "content/square/PlayerGladiator.h"
#include "core/anim/AnimatorCustom.h"
#include "core/audio/SimpleSoundView.h"
#include "core/audio/SoundCustom.h"
#include "core/roles/IPlayerModule.h"
#include "data/assets/CharacteristicData.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "data/assets/EquipmentCharacteristicsData.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/World.h"
#include "square/player/PlayerGladiatorPresenter.h"
#include "square/player/PlayerMoveView.h"
#include "square/player/PlayerStorekeeperView.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::SoundName;

class PlayerContent : public testsupport::EngineTest {
protected:
    PlayerContent() {
        auto& catalogue = engine::ResourceCatalogue::Current();
        catalogue.SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets");
        // With zero completion frames a request is done as soon as it is made. Load relies on
        // this, since it runs no frames before it reads the result.
        catalogue.SetCompletionFrames(0);
        Data::RegisterConfigurationAssets(catalogue);
    }

    // The check is an EXPECT because a fatal ASSERT can only be used in a function that returns
    // void. Callers therefore test the returned pointers themselves before using them.
    template <class T>
    static std::shared_ptr<T> Load(const char* key) {
        auto request = engine::ResourceCatalogue::Current().LoadAssetAsync<T>(std::string(key));
        EXPECT_TRUE(request->isDone());
        return request->Result();
    }

    // The batch lives until this function returns, so the builder does all its work inside it and
    // the caller gets the object after the batch has ended.
    engine::GameObject& Build(engine::GameObject& (*builder)(engine::World&, engine::Transform*)) {
        engine::World::ActivationBatch batch(world());
        return builder(world(), nullptr);
    }

    // Looks through the direct children first and only then goes down into each of them, so a
    // direct child wins over a deeper object of the same name. The root itself is never matched,
    // and null means that no descendant has the name.
    static engine::GameObject* Child(engine::GameObject& root, const std::string& name) {
        for (engine::Transform* child : root.transform().children())
            if (child->gameObject().name() == name) return &child->gameObject();
        for (engine::Transform* child : root.transform().children())
            if (engine::GameObject* found = Child(child->gameObject(), name)) return found;
        return nullptr;
    }

    // Keeps the order and any duplicates of the view's list, which matters to the exact comparison
    // in the arena test.
    static std::vector<SoundName> Sounds(engine::GameObject& root) {
        std::vector<SoundName> names;
        for (const auto& sound : root.GetComponent<General::PlayerSoundView>()->Sounds())
            names.push_back(sound->SoundName());
        return names;
    }
};

TEST_F(PlayerContent, TheNewGameStartsWithModelZeroAndEveryForgedModelIsAboveZero) {
    auto starting = Load<Data::CharacteristicDataStarting>("CharacteristicDataStarting");
    auto equipment = Load<Data::EquipmentCharacteristicsData>("EquipmentCharacteristicsData");
    auto products = Load<Data::ProductCharacteristicsData>("ProductCharacteristics");
    ASSERT_TRUE(starting && equipment && products);
    // Id 0 is kept for the starting sword and shield. If a forged product also used 0, its id
    // could not be told apart from the starting gear, so the product rows below must avoid it
    // while the equipment tables must still know it.
    EXPECT_EQ(starting->playerData->IdModelSword, 0);
    EXPECT_EQ(starting->playerData->IdModelShield, 0);
    EXPECT_TRUE(equipment->GetEquipmentSword(0).has_value());
    EXPECT_TRUE(equipment->GetEquipmentShield(0).has_value());
    for (const auto& row : products->Sword) EXPECT_NE(row.idMod, 0) << row.name;
    for (const auto& row : products->Shield) EXPECT_NE(row.idMod, 0) << row.name;
    // The starting capacity may not exceed the number of slot places built on the gladiator.
    EXPECT_LE(starting->playerData->PlayerBackpackSize, Content::BackpackSlots);
}

TEST_F(PlayerContent, TheGladiatorWalksAtAPaceAndItsFlightsHaveShape) {
    auto standing = Load<Data::CharacteristicDataStanding>("CharacteristicDataStanding");
    ASSERT_TRUE(standing);
    const Data::PlayerDataScriptable& player = *standing->playerData;
    // Under linear drag the speed settles where drive and drag balance, at drive divided by drag.
    // A movement speed of 20 with a drag of 4 would give 5, inside the range of 3 to 8, so
    // changing either value alone can fail this test.
    const float topSpeed = player.PlayerMovementSpeed / Content::PlayerGladiatorDrag;
    EXPECT_GE(topSpeed, 3.0f);
    EXPECT_LE(topSpeed, 8.0f);
    EXPECT_GT(player.SpeedMovementReceptacleObject, 0.0f);
    EXPECT_GT(player.PauseBetweenEjectionReceptacleObject, 0.0f);
    EXPECT_GT(player.FlightCurvatureReceptacleObject, 0.0f);
}

TEST_F(PlayerContent, TheGladiatorCarriesItsBodyVolumeAndModulesOnTheRootInOrder) {
    engine::GameObject& root = Build(&Content::BuildPlayerGladiator);
    EXPECT_EQ(root.name(), "PlayerGladiator");
    ASSERT_NE(root.GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FALSE(root.GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(root.GetComponents<engine::Collider>().size(), 1u) << "one volume, so each contact is reported once";
    EXPECT_NE(root.GetComponent<General::PlayerGladiatorPresenterView>(), nullptr);

    // The modules are compared by index, so the order in which the builder adds the components is
    // part of what is tested: move, storekeeper, animator, sound. The size is asserted first
    // because the indexing below needs four entries.
    const auto modules = root.GetComponents<Managers::Interfaces::IPlayerModule>();
    ASSERT_EQ(modules.size(), 4u);
    EXPECT_NE(dynamic_cast<General::PlayerMoveView*>(modules[0]), nullptr);
    EXPECT_NE(dynamic_cast<General::PlayerStorekeeperView*>(modules[1]), nullptr);
    EXPECT_NE(dynamic_cast<General::PlayerAnimatorView*>(modules[2]), nullptr);
    EXPECT_NE(dynamic_cast<General::PlayerSoundView*>(modules[3]), nullptr);

    for (const char* prop : {"Hummer", "Barbell", "Shield", "Basket", "Backpack", "BackpackSlots"})
        EXPECT_NE(Child(root, prop), nullptr) << prop;
    EXPECT_EQ(Child(root, "Backpack")->transform().childCount(), 0u)
        << "the basket shows while the goods' parent has a child";
    EXPECT_EQ(Child(root, "BackpackSlots")->transform().childCount(), static_cast<std::size_t>(Content::BackpackSlots));
    auto& backpack = root.GetComponent<General::PlayerStorekeeperView>()->Backpack();
    EXPECT_EQ(backpack.receptacle(), &Child(root, "Backpack")->transform());
    EXPECT_EQ(backpack.WarehousePlaces().size(), static_cast<std::size_t>(Content::BackpackSlots));
    // Further sounds are allowed here, but these five must be present.
    EXPECT_THAT(Sounds(root), ::testing::IsSupersetOf({SoundName::Coin, SoundName::TransferItemsBetweenWarehouses,
                                                       SoundName::CraftingZone, SoundName::AddingCharacteristics,
                                                       SoundName::Forging}));
}

TEST_F(PlayerContent, TheArenaFighterHasItsModulesModelsAndSounds) {
    engine::GameObject& root = Build(&Content::BuildPlayerFighterGladiator);
    auto* view = root.GetComponent<General::PlayerFighterGladiatorPresenterView>();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(root.GetComponent<General::PlayerAnimatorView>(), nullptr);
    ASSERT_TRUE(view->Parts().swordModel && view->Parts().shieldModel && view->Parts().handWithShield);
    // Every equipment model id the player can wear has a model to show.
    auto equipment = Load<Data::EquipmentCharacteristicsData>("EquipmentCharacteristicsData");
    // Each row is searched for among the models by id, and the row's name is printed on failure.
    // An equipment row added without a matching model on the fighter fails here.
    for (const auto& row : equipment->Sword) {
        bool found = false;
        for (const auto& model : view->Parts().swordModel->Models()) found = found || model.Id() == row.idMod;
        EXPECT_TRUE(found) << row.name;
    }
    for (const auto& row : equipment->Shield) {
        bool found = false;
        for (const auto& model : view->Parts().shieldModel->Models()) found = found || model.Id() == row.idMod;
        EXPECT_TRUE(found) << row.name;
    }
    // Unlike the square gladiator's check, this one is exact: the order is free, but an extra,
    // missing or repeated sound fails.
    EXPECT_THAT(Sounds(root), ::testing::UnorderedElementsAre(SoundName::Audience, SoundName::Def, SoundName::Dodge,
                                                              SoundName::SuccessfulAttackNPC));
}

} // namespace
