#pragma once
// NPCController: the gameplay controller of every non-player character: the customers that
// walk the square and buy from the racks, and the one arena opponent. It owns the NPC record
// (the customers' tuning and the current opponent's roster row), the opponent roster, the
// customers' presenters, the opponent and the shop counter.
//
// On the square it creates the customers, gives each its first destination and routes it
// after every finished walk, wait and purchase (SetNewState). The shop counter is the number
// of customers sent to the shop area (a shop place or a rack) and not yet released from it;
// it keeps the shop filled with MinimumNumberNPCShop customers. In the arena it holds the
// current opponent's values, passes the battle's commands and the player's blows to the
// opponent, and moves on to the next opponent after a win.
//
// Start-up: Init returns at once; the creation routine waits for the level controller,
// creates the customers one after the other and then the opponent, waits for the player
// controller to be ready (its arena fighter exists, so hiding the opponent can reach it
// whatever the order of creation), hides every NPC and only then reports IsInit.
//
// The opponent is reached through Interfaces::IOpponentFighter and created by the factory
// the game's controller table passes in; the player controller through
// Interfaces::IPlayerOfOpponent (core/roles/NPCRoles.h). A missing opponent or player
// controller is a null-reference error naming it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Enumerators.h"
#include "core/roles/GameplayRoles.h"
#include "core/roles/NPCRoles.h"
#include "core/roles/PlayerRoles.h"
#include "core/services/IController.h"
#include "data/assets/BattleData.h"
#include "data/model/DataModel.h"
#include "data/records/NPCData.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Task.h"

namespace General {
class NPCPresenter;
}

namespace Managers::Controller {

class LevelController;

class NPCController final : public Interfaces::IController,
                            public Interfaces::IDataClient,
                            public Interfaces::INPCSwitch,
                            public Interfaces::IOpponentOfPlayer {
public:
    // `fighterFactory` creates the arena opponent (the game's table passes the arena's).
    explicit NPCController(Interfaces::OpponentFighterFactory fighterFactory = {});
    ~NPCController() override;

    // IController. Dispose and ResetAll do nothing.
    bool IsInit() const override { return _isInit; }
    void Init() override;
    void Dispose() override {}
    void ResetAll() override {}

    // IDataClient: the NPC record, for saving.
    std::shared_ptr<Interfaces::IData> GetData() override { return _npcData; }

    // The customers' tuning and the current opponent, each the record's field.
    float NPCTimeDoNothing() const { return Record().NPCTimeDoNothing; }
    int NPCPoolSize() const { return Record().NPCPoolSize; }
    int MinimumNumberNPCShop() const { return Record().MinimumNumberNPCShop; }
    float BossSize() const { return Record().BossSize; }
    float ProductFlySpeed() const { return Record().ProductFlySpeed; }
    float CoinFlySpeed() const { return Record().CoinFlySpeed; }
    float PauseBetweenEjectionCoin() const { return Record().PauseBetweenEjectionCoin; }
    int IdColor() const { return Record().IdColor; }
    int IdAvatar() const { return Record().IdAvatar; }
    bool IsBoss() const { return Record().IsBoss; }
    int FightIdNPC() const { return Record().IdNPC; }
    const std::string& FightName() const { return Record().Name; }
    float FightNPCHealth() const { return Record().Health; }
    float FightNPCArmor() const { return Record().Armor; }
    float FightNPCAttack() const { return Record().Attack; }
    float FightNPCAttackSpeed() const { return Record().AttackSpeed; }
    float FightNPCAttackDuration() const { return Record().AttackDuration; }
    float FightNPCProtectionDuration() const { return Record().ProtectionDuration; }
    float FightNPCIdleDuration() const { return Record().IdleDuration; }
    int FightMoney() const { return Record().Money; }
    int FightExp() const { return Record().Exp; }
    int FightWeaponModel() const { return Record().WeaponModel; }
    int FightShieldModel() const { return Record().ShieldModel; }
    int FightHelmetModel() const { return Record().HelmetModel; }
    Enumerators::NPCArchetype FightArchetype() const {
        return static_cast<Enumerators::NPCArchetype>(static_cast<std::uint16_t>(Record().Archetype));
    }

    // Shows or hides every customer, in creation order (showing resumes what each was doing).
    void SetActionPassant(bool active) override;
    // Shows or hides the opponent and gives it the record's health; showing listens to the
    // player fighter's death (the opponent wins), hiding stops listening.
    void SetActionFighter(bool active) override;
    // A battle command for the opponent; ignored while it is stunned. Idle, Attack,
    // Protection, StartBattle and Stunned (for the player record's NPCStunTime) are
    // passed on, Lose and Win do nothing, any other value is an
    // ArgumentOutOfRangeException("state").
    void SetStateFighter(Enumerators::FighterState state) override;
    // A blow of the player: less the opponent's armour while it protects itself.
    void AttackOnNPCFighter(float damage);
    // The next roster row; after the last one the last row again.
    void NextOpponent();
    void ReadinessForBattle();
    void AddListenerToDeathOfFighter(const engine::Delegate<>& callback) override;
    void RemoveListenerToDeathOfFighter(const engine::Delegate<>& callback) override;

    // Routes a customer that finished a walk, a wait or a purchase.
    void SetNewState(General::NPCPresenter& customer);

    // The customers in creation order, the opponent (nullptr before it exists), the shop
    // counter and the holder "[PoolNPC]".
    const std::vector<std::shared_ptr<General::NPCPresenter>>& Customers() const noexcept { return _npcPresenters; }
    Interfaces::IOpponentFighter* Opponent() const noexcept { return _npcFighter.get(); }
    int ShopCounter() const;
    engine::Ref<engine::GameObject> PoolNPC() const noexcept { return _poolNPC; }

private:
    engine::task::Task<> CreateNPC();
    void SetFighterData();
    void NPCWinBattle();
    void RouteAfterWait(General::NPCPresenter& customer);
    int& Counter();
    Interfaces::IOpponentFighter& Fighter() const;
    Interfaces::IPlayerOfOpponent& Player() const;
    LevelController& Level() const;
    const Data::NPCData& Record() const;

    bool _isInit = false;
    engine::Ref<engine::GameObject> _poolNPC;
    std::vector<std::shared_ptr<General::NPCPresenter>> _npcPresenters;
    std::shared_ptr<Interfaces::IOpponentFighter> _npcFighter;
    Interfaces::IPlayerOfOpponent* _playerController = nullptr;
    LevelController* _levelController = nullptr;
    std::map<Enumerators::PlaceInterestType, int> _locationOfNpc;
    std::shared_ptr<Data::NPCData> _npcData;
    std::shared_ptr<Data::BattleData> _battleData;
    Interfaces::OpponentFighterFactory _fighterFactory;
    engine::Delegate<> _npcWinBattle;
};

} // namespace Managers::Controller
