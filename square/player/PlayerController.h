#pragma once
// PlayerController: everything about the player that outlives a scene object. It owns the
// player's saved record (coins, fame level and experience, bought characteristics, equipped
// sword and shield), the two player presenters (the square gladiator, then the arena
// fighter) and which of them is shown, and the rules that turn the record into fight values.
// Money, level, characteristics and equipment change only through its operations, which also
// refresh the square page; every opponent blow on the player's fighter is routed through it.
//
// Amounts that would overflow saturate at the largest int and log a warning; negative coin
// amounts are refused with their log line.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "common/Enumerators.h"
#include "core/roles/CameraRoles.h"
#include "core/roles/GameplayRoles.h"
#include "core/roles/NPCRoles.h"
#include "core/roles/PlayerRoles.h"
#include "core/services/IController.h"
#include "data/assets/EquipmentCharacteristicsData.h"
#include "data/model/DataModel.h"
#include "data/records/PlayerData.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Task.h"

namespace Data {
struct ProductCharacteristics;
}

namespace Managers::Interfaces {
class IGameDataManager;
}

namespace UIElements::Page {
class InGameSquarePagePresenter;
}

namespace Managers::Controller {

class LevelController;

class PlayerController final : public Interfaces::IController,
                               public Interfaces::IDataClient,
                               public Interfaces::IPlayerSwitch,
                               public Interfaces::IPlayerPosition,
                               public Interfaces::IPlayerOfOpponent,
                               public Interfaces::IPlayerCoins {
public:
    // `fighterFactory` creates the arena fighter (the game's table passes the arena's).
    explicit PlayerController(Interfaces::PlayerFighterFactory fighterFactory = {});
    ~PlayerController() override;

    // IController. Dispose and ResetAll do nothing.
    bool IsInit() const override { return _isInit; }
    void Init() override;
    void Dispose() override {}
    void ResetAll() override {}

    // IDataClient: the player record, for saving.
    std::shared_ptr<Interfaces::IData> GetData() override { return _playerData; }

    // The first presenter that is a T, or nullptr.
    template <class T>
    T* GetPresenter() const {
        for (const auto& presenter : _playerPresenters)
            if (T* typed = dynamic_cast<T*>(presenter.get())) return typed;
        return nullptr;
    }

    // Values read by the other subsystems.
    glm::vec3 PosPlayer() const override;
    int IdModelSword() const { return _sword.idMod; }
    int IdModelShield() const { return _shield.idMod; }
    float PlayerMovementSpeed() const { return Record().PlayerMovementSpeed; }
    float SpeedMovementReceptacleObject() const { return Record().SpeedMovementReceptacleObject; }
    float FlightCurvatureReceptacleObject() const { return Record().FlightCurvatureReceptacleObject; }
    float PauseBetweenEjectionReceptacleObject() const { return Record().PauseBetweenEjectionReceptacleObject; }
    float NPCStunTime() const override { return Record().NPCStunTime; }
    int FactorHealthShield() const { return Record().FactorHealthShield; }
    int PlayerBackpackSize() const { return Record().PlayerBackpackSize; }
    int PlayerDefense() const { return Record().Defense; }
    int PlayerAttack() const { return Record().Attack; }
    int PlayerAddedHealth() const { return Record().AddedHealth; }
    float FightPlayerHealth() const { return Record().Health + static_cast<float>(Record().AddedHealth); }
    float FightPlayerArmor() const { return _shield.power + static_cast<float>(Record().Defense); }
    float FightPlayerDamage() const { return _sword.power + static_cast<float>(Record().Attack); }
    float FightPlayerAttackSpeed() const { return Record().AttackSpeed; }
    float FightPlayerPauseBeforeAttack() const { return Record().PauseBeforeAttack; }
    float FightPlayerProtectionTime() const { return Record().ProtectionTime; }
    float FightPlayerDodgeTime() const { return Record().DodgeTime; }
    float AccelerationsProductionAClick() const { return Record().AccelerationsProductionAClick; }
    int CurrentCoin() const { return Record().PlayerCurrentCoin; }
    int FameLevel() const { return Record().FameLevel; }
    int CurrentXP() const { return Record().NumberNextFameLevel; }

    // Hides the presenter shown before and shows the one of the state.
    void ActivationGladiator(Enumerators::AppState state) override;
    // The fight is confirmed: the arena fighter gets ready.
    void ReadyBattle();
    void AddListenerToDeathOfFighter(const engine::Delegate<>& callback) override;
    void RemoveListenerToDeathOfFighter(const engine::Delegate<>& callback) override;
    // An opponent blow; `canDodge` false is the opponent's strong blow.
    void AttackOnPlayerFighter(float damage, bool canDodge);

    // Experience; at most one level per call, the remainder carried.
    void AddLevel(int addExp);
    void AddCoin(int coin) override;
    // Takes `money` coins; false (and nothing taken) when it is negative or more than held.
    bool Payment(int money);
    void AddHealth(int bonus);
    void AddDefense(int bonus);
    void AddAttack(int bonus);
    // Equips a freshly forged product of another model and announces it.
    void CheckAmmunition(Enumerators::ReceptacleObjectType type, const Data::ProductCharacteristics& data);
    void DisplayCharacteristics(bool showDifference);
    void DisplayMoney();

    // The holder "[PoolPlayer]" of both presenters (empty before Init).
    engine::Ref<engine::GameObject> PoolLevel() const noexcept { return _poolLevel; }

private:
    engine::task::Task<> CreatePresenters();
    void PlayerWin();
    Interfaces::IPlayerFighter& Fighter() const;
    Interfaces::IOpponentOfPlayer& Opponent() const;
    UIElements::Page::InGameSquarePagePresenter* Page() const;
    const Data::PlayerData& Record() const;
    Data::PlayerData& Record();
    // `value` + `added`, saturated at the int range; a saturation logs `what`.
    static int SaturatedAdd(int value, int added, const char* what);

    bool _isInit = false;
    LevelController* _levelController = nullptr;
    Interfaces::IOpponentOfPlayer* _npcController = nullptr;
    UIElements::Page::InGameSquarePagePresenter* _inGameSquare = nullptr;
    std::vector<std::shared_ptr<Interfaces::IPlayerPresenter>> _playerPresenters;
    Interfaces::IPlayerPresenter* _currentPlayer = nullptr;
    Interfaces::IGameDataManager* _dataManager = nullptr;
    engine::Ref<engine::GameObject> _poolLevel;
    Data::EquipmentCharacteristics _sword;
    Data::EquipmentCharacteristics _shield;
    std::shared_ptr<Data::PlayerData> _playerData;
    std::shared_ptr<Data::EquipmentCharacteristicsData> _equipment;
    Interfaces::PlayerFighterFactory _fighterFactory;
    engine::Delegate<> _playerWin;
};

} // namespace Managers::Controller
