#pragma once
// A fixture for the customers and the NPC controller on the game's own square: the game
// scene's entry component boots the real data manager over the game's assets (a copy of them
// when a test changes the customers' tuning), an empty UI manager and a gameplay manager
// holding the real pool, level, NPC (with the arena's opponent), camera, animator and sound
// controllers and a stand-in for the player controller. The square is the game's
// "SquareLevel" with its navigation mesh, racks and point groups; the customers are the
// game's "PassantGladiator" and the opponent its "FighterGladiator".
//
// State switches run at once, in the order the real gameplay manager's completions use for
// what the NPCs see: level, camera, then customers and opponent.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "common/Enumerators.h"
#include "content/Content.h"
#include "content/GameScene.h"
#include "content/square/PassantGladiator.h"
#include "core/anim/AnimatorController.h"
#include "core/anim/AnimatorCustom.h"
#include "core/app/MainApp.h"
#include "core/audio/SoundController.h"
#include "core/camera/CameraController.h"
#include "core/pools/PoolController.h"
#include "core/roles/CameraRoles.h"
#include "core/roles/NPCRoles.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/services/UIManager.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/storage/Json.h"
#include "engine/task/Tasks.h"
#include "square/level/LevelController.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/npc/NPCController.h"
#include "square/npc/NPCPresenter.h"
#include "square/npc/NPCStandIns.h"
#include "square/spots/PointsInterest.h"
#include "square/spots/WorkbenchPurchaseView.h"
#include "square/storage/NPCInteractiveObject.h"
#include "square/storage/ReceptacleObject.h"
#include "square/storage/StorekeeperView.h"
#include "support/EngineFixture.h"
#include "tests/support/StandInGameplay.h"

namespace npctest {

using Enumerators::AppState;
using Enumerators::InteractiveObjectName;
using Enumerators::NPCStates;
using Enumerators::PlaceInterestType;
using Enumerators::ReceptacleObjectType;
using General::NPCPresenter;
using Managers::Controller::NPCController;

// Names the cases of a parameterised test after their `name`.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& param) const {
        return param.param.name;
    }
};

// What a test changes of the customers' tuning (the "npcData" of CharacteristicDataStanding).
using Tuning = std::map<std::string, engine::JsonValue>;

class NPCTest : public testsupport::EngineTest {
protected:
    NPCTest() { RecordAnimatorCalls(); }
    // Registers the game's content (over a copy of its assets when `tuning` changes any
    // value), installs the services and starts the game scene. With `waitForSquare` it
    // returns once the first switch to the square has run.
    void Boot(const Tuning& tuning = {}, bool playerReady = true, bool waitForSquare = true) {
        engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
        const std::filesystem::path assets = std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets";
        Content::RegisterAll(engine());
        catalogue.SetAssetRoot(tuning.empty() ? assets : TunedAssets(assets, tuning));
        Managers::GameClient::Install(std::make_unique<testsupport::StandInClient>(NPCGameplay(playerReady)));
        Content::BuildMainApp(world());
        if (waitForSquare) {
            ASSERT_TRUE(RunUntil([] { return Gameplay().CurrentState() == AppState::InGameSquare; }, 900));
        }
    }

    std::filesystem::path TunedAssets(const std::filesystem::path& assets, const Tuning& tuning) {
        const std::filesystem::path copy = dataDir() / "assets";
        std::filesystem::copy(assets, copy,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        const std::filesystem::path standing = copy / "CharacteristicDataStanding.json";
        engine::JsonValue json = engine::JsonValue::parse(std::ifstream(standing));
        for (const auto& [key, value] : tuning) json["npcData"][key] = value;
        std::ofstream(standing) << json.dump(2);
        return copy;
    }

    static Managers::Interfaces::IGameplayManager& Gameplay() {
        return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    }
    static NPCController& NPC() { return *Gameplay().GetController<NPCController>(); }
    static TestPlayer& Player() { return *Gameplay().GetController<TestPlayer>(); }
    static Managers::Controller::LevelController& Level() {
        return *Gameplay().GetController<Managers::Controller::LevelController>();
    }
    static Managers::Controller::PoolController& Pool() {
        return *Gameplay().GetController<Managers::Controller::PoolController>();
    }
    static NPCPresenter& Customer(std::size_t index) { return *NPC().Customers().at(index); }

    static General::SquareLevelPresentView& SquareView() {
        return Level().GetLevel<General::SquareLevelPresent>()->GetView();
    }
    static General::NPCInteractiveObject& Rack(InteractiveObjectName name) {
        General::NPCInteractiveObject* rack = SquareView().GetRack(name);
        if (rack == nullptr) throw engine::MissingReferenceException("no rack " + Enumerators::ToString(name));
        return *rack;
    }

    // The player buys the workbench: the workbench and its rack are shown.
    static General::NPCInteractiveObject& BuyWorkbench(InteractiveObjectName name) {
        Level().ActivationPurchaseInSquare(Level().GetPurchase(name));
        return Rack(name);
    }

    // The row of the product catalogue that the rack sells at the first fame level, with
    // its price replaced when `price` is given.
    static Data::ProductCharacteristics ProductRow(const General::NPCInteractiveObject& rack,
                                                   std::optional<int> price = std::nullopt) {
        auto catalogue = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                             .GetDataScriptable<Data::ProductCharacteristicsData>();
        const ReceptacleObjectType type = rack.GetRack()->GetTypeReceptacle();
        Data::ProductCharacteristics row =
            (type == ReceptacleObjectType::Sword ? catalogue->Sword : catalogue->Shield).front();
        if (price) row.price = *price;
        return row;
    }

    // Puts `count` products on the rack as the player's carrying does: one into the stock,
    // then its object into the next slot.
    static void StockRack(General::NPCInteractiveObject& rack, int count, std::optional<int> price = std::nullopt) {
        General::StorekeeperView& shelf = *rack.GetRack();
        General::ReceptacleUnidirectional& receptacle = shelf.GetReceptacle();
        const Data::ProductCharacteristics row = ProductRow(rack, price);
        for (int i = 0; i < count; ++i) {
            auto product = Pool().GetPoolObj<General::ProductReceptacleObject>(
                Enumerators::ToPrefabKey(receptacle.ReceptacleObjectType));
            ASSERT_NE(product, nullptr);
            product->Activation({row});
            receptacle.ToTakeReceptacleObject(1);
            engine::Transform* slot = receptacle.GetWarehousePlace();
            product->transform().SetParent(receptacle.receptacle());
            product->transform().SetPositionAndRotation(slot->position(), slot->rotation());
            receptacle.SetReceptacleObject(product);
        }
    }

    static int CoinsOnTable(const General::NPCInteractiveObject& rack) {
        return static_cast<int>(rack.GetTable()->GetReceptacle().StorageObjects().size());
    }

    // Customers whose current or last walk went to the shop area (a shop place or a rack).
    static int CustomersInShop() {
        int inShop = 0;
        for (const auto& customer : NPC().Customers()) {
            const PlaceInterestType place = customer->PlaceInterestType();
            if (place == PlaceInterestType::ShopPosPlace || place == PlaceInterestType::RackPosPlace) ++inShop;
        }
        return inShop;
    }

    // Runs `seconds` of game time (60 frames a second).
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

} // namespace npctest
