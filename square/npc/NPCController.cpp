/*
 * Creates the square's customers and the arena opponent, then steers both. Init fetches the data
 * and the other controllers and starts CreateNPC, which builds everything over several steps. From
 * then on a customer's FinishedState event leads to SetNewState, which looks at the state just
 * finished and sends the customer on, adjusting the shop counter as it enters or leaves the shop
 * area. The battle methods reach the opponent and the player through Fighter and Player, which
 * throw when there is none.
 */
#include "square/npc/NPCController.h"

#include <functional>
#include <optional>
#include <utility>

#include "core/resources/ResourceLoader.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/tools/TaskManager.h"
#include "data/model/FieldCopy.h"
#include "engine/base/Errors.h"
#include "engine/base/Random.h"
#include "engine/loop/Engine.h"
#include "engine/scene/World.h"
#include "square/level/LevelController.h"
#include "square/npc/NPCPresenter.h"
#include "square/storage/NPCInteractiveObject.h"

namespace Managers::Controller {

using Enumerators::FighterState;
using Enumerators::NPCStates;
using Place = Enumerators::PlaceInterestType;

NPCController::NPCController(Interfaces::OpponentFighterFactory fighterFactory)
    : _fighterFactory(std::move(fighterFactory)), _npcWinBattle(this, &NPCController::NPCWinBattle) {}

NPCController::~NPCController() = default;

void NPCController::Init() {
    auto& data = GameClient::Get<Interfaces::IGameDataManager>();
    // The record and the roster must both be fetched before SetFighterData, which uses the
    // record's IdNPC to pick the roster row.
    _npcData = data.Registration<Data::NPCData>(*this);
    _battleData = data.GetDataScriptable<Data::BattleData>();
    SetFighterData();
    auto& gameplay = GameClient::Get<Interfaces::IGameplayManager>();
    _playerController = gameplay.GetController<Interfaces::IPlayerOfOpponent>();
    _levelController = gameplay.GetController<LevelController>();
    _npcPresenters.clear();
    _poolNPC = &engine::Engine::Current().world().CreateGameObject("[PoolNPC]");
    // Creates the shop's entry in the map. CreateNPC counts a customer only when its place already
    // has an entry, so without this line the first shop customers would go uncounted.
    _locationOfNpc[Place::ShopPosPlace] = 0;
    CreateNPC().Forget();
}

engine::task::Task<> NPCController::CreateNPC() {
    // Spawn points, places and racks come from the level controller, so no customer can be made
    // until it is ready.
    std::function<bool()> levelReady = [this] { return Level().IsInit(); };
    co_await Tools::TaskManager::WaitUntil(levelReady);
    const int poolSize = NPCPoolSize();
    for (int i = 0; i < poolSize; ++i) {
        Tools::ObjectArgs args{_levelController, this};
        std::shared_ptr<General::NPCPresenter> customer =
            co_await Tools::ResourceLoader::Instantiate<General::NPCPresenter, General::NPCPresenterView>(
                engine::Ref<engine::Transform>(&_poolNPC->transform()), std::nullopt, std::move(args));
        if (!customer) throw engine::NullReferenceException("The customer template \"PassantGladiator\" is missing");
        engine::Ref<engine::Transform> spawn = Level().GetPointSpawn();
        customer->SetPositionAndRotation(spawn->position(), spawn->rotation());
        // Subscribed before the first walk is ordered, so that the end of that walk is already
        // routed.
        customer->FinishedState.Add(this, &NPCController::SetNewState);
        // The first customers fill the shop and the rest get a random place. With a minimum of 3
        // and a pool of 8, customers 0 to 2 go to the shop and 3 to 7 elsewhere.
        const Place place =
            i < MinimumNumberNPCShop() ? Place::ShopPosPlace : static_cast<Place>(engine::Random::Range(2, 4));
        // Looks the place up without inserting it, so places other than the shop stay out of the
        // map.
        if (auto counted = _locationOfNpc.find(place); counted != _locationOfNpc.end()) ++counted->second;
        customer->HeadTowardsTarget(place);
        _npcPresenters.push_back(std::move(customer));
    }
    if (!_fighterFactory) throw engine::NullReferenceException("There is no factory of the arena opponent");
    _npcFighter = co_await _fighterFactory(engine::Ref<engine::Transform>(&_poolNPC->transform()), *this);
    if (!_npcFighter) throw engine::NullReferenceException("The opponent template \"FighterGladiator\" is missing");
    engine::Ref<engine::Transform> fighterSpawn = Level().GetPointSpawnFighter();
    _npcFighter->SetPositionAndRotation(fighterSpawn->position(), fighterSpawn->rotation());
    // Hiding the opponent reaches the player's arena fighter, which the player controller
    // creates in its own routine: wait for it, whatever order the two routines end in.
    std::function<bool()> playerReady = [this] { return Player().IsInit(); };
    co_await Tools::TaskManager::WaitUntil(playerReady);
    SetActionPassant(false);
    SetActionFighter(false);
    _isInit = true;
}

void NPCController::SetFighterData() {
    if (!_battleData) throw engine::NullReferenceException("The BattleData asset is missing");
    const Data::NPCFighterData row = _battleData->GetNPCFighterData(Record().IdNPC);
    // Every field of the row, by name, into the record's saved fields (IdNPC stays).
    Data::CopyFieldsByName(row, static_cast<Data::NPCSavedFields&>(*_npcData));
}

void NPCController::NextOpponent() {
    const int last = _battleData->MaxNumberOpponent() - 1;
    Data::NPCData& record = *_npcData;
    // Stops at the last row. With 10 opponents last is 9, so 8 becomes 9 and 9 stays 9.
    // SetFighterData then copies the chosen row into the record.
    record.IdNPC = record.IdNPC + 1 <= last ? record.IdNPC + 1 : last;
    SetFighterData();
}

// ---- the customers -----------------------------------------------------------------------

void NPCController::SetActionPassant(bool active) {
    for (const auto& customer : _npcPresenters) customer->SetActive(active);
}

// Returns a reference for raising and lowering the count, and adds a zero entry if the shop has
// none.
int& NPCController::Counter() { return _locationOfNpc[Place::ShopPosPlace]; }

// Uses find because operator[] could insert and is not available on a const map; before Init the
// answer is 0.
int NPCController::ShopCounter() const {
    const auto counted = _locationOfNpc.find(Place::ShopPosPlace);
    return counted == _locationOfNpc.end() ? 0 : counted->second;
}

// Called through FinishedState. CurrentState is still the state that has ended, and the request
// made here puts the customer into its next one.
void NPCController::SetNewState(General::NPCPresenter& customer) {
    switch (customer.CurrentState()) {
    case NPCStates::Unknown:
        customer.HeadTowardsTarget(Place::AlleyPosPlace);
        break;
    case NPCStates::Buy:
        // The rack must be let go first, because HeadTowardsTarget logs an error when the customer
        // still holds one.
        customer.MoveAwayFromRack();
        customer.HeadTowardsTarget(Place::AlleyPosPlace);
        // The buyer leaves the shop area, which opens a slot for a customer waiting in front of
        // the shop.
        --Counter();
        break;
    case NPCStates::Movement:
        // A customer that reaches a stocked rack buys at once. Any other arrival becomes a wait,
        // after which RouteAfterWait chooses the next place.
        if (customer.PlaceInterestType() == Place::RackPosPlace && customer.ThereAreGoodsOnRack())
            customer.Buy();
        else
            customer.ToWait();
        break;
    case NPCStates::DoNothing:
        RouteAfterWait(customer);
        break;
    }
}

void NPCController::RouteAfterWait(General::NPCPresenter& customer) {
    switch (customer.PlaceInterestType()) {
    case Place::SpawnPosPlace:
    case Place::AlleyPosPlace:
        customer.HeadTowardsTarget(Place::AlleyFrontShopPosPlace);
        break;
    case Place::AlleyFrontShopPosPlace:
        // The slot is claimed when the customer is sent, not when it arrives, so others on their
        // way are counted too. With a minimum of 3 and a counter of 2, this customer enters and
        // makes it 3; the next finds 3 < 3 false and returns to the alley.
        if (Counter() < MinimumNumberNPCShop()) {
            customer.HeadTowardsTarget(Place::ShopPosPlace);
            ++Counter();
        } else {
            customer.HeadTowardsTarget(Place::AlleyPosPlace);
        }
        break;
    case Place::ShopPosPlace: {
        engine::Ref<General::NPCInteractiveObject> rack;
        // Going to a rack leaves the counter alone, since a customer at a rack still counts as
        // being in the shop.
        if (Level().FreeSpaceRack(rack)) {
            customer.TakePlaceAndGoRack(*rack);
        } else if (Counter() < MinimumNumberNPCShop()) {
            // With no rack free, the customer stays while the shop is short of people and
            // otherwise leaves. At a minimum of 3, a counter of 2 keeps it here, while 3 sends it
            // away and drops the counter to 2.
            customer.HeadTowardsTarget(Place::ShopPosPlace);
        } else {
            customer.HeadTowardsTarget(Place::AlleyPosPlace);
            --Counter();
        }
        break;
    }
    case Place::RackPosPlace:
        // Goods may have arrived during the wait, so the rack is checked once more before the
        // customer gives up its slot.
        if (customer.ThereAreGoodsOnRack()) {
            customer.Buy();
        } else {
            customer.MoveAwayFromRack();
            --Counter();
            customer.HeadTowardsTarget(Place::AlleyFrontShopPosPlace);
        }
        break;
    case Place::Unknown:
    case Place::TutorCamera:
    case Place::TutorArrow:
        break;
    }
}

// ---- the arena opponent ------------------------------------------------------------------

void NPCController::SetActionFighter(bool active) {
    Interfaces::IOpponentFighter& fighter = Fighter();
    fighter.SetActive(active);
    fighter.SetHealth(Record().Health);
    // The delegate is a stored member, so the one removed on hiding or in NPCWinBattle is equal to
    // the one added here.
    if (active)
        Player().AddListenerToDeathOfFighter(_npcWinBattle);
    else
        Player().RemoveListenerToDeathOfFighter(_npcWinBattle);
}

void NPCController::SetStateFighter(FighterState state) {
    Interfaces::IOpponentFighter& fighter = Fighter();
    // This also drops a second Stunned command, so a stun under way is not restarted from here.
    if (fighter.CurrentState() == FighterState::Stunned) return;
    switch (state) {
    case FighterState::Idle:
        fighter.OnIdle();
        return;
    case FighterState::Attack:
        fighter.Attack();
        return;
    case FighterState::Protection:
        fighter.OnProtection();
        return;
    case FighterState::StartBattle:
        fighter.OnStartBattle();
        return;
    case FighterState::Stunned:
        fighter.OnStunned(Player().NPCStunTime());
        return;
    case FighterState::Lose:
    case FighterState::Win:
        return;
    // These two leave the switch and reach the throw below, as does a value outside the
    // enumeration.
    case FighterState::Damage:
    case FighterState::Dodge:
        break;
    }
    throw engine::ArgumentOutOfRangeException("state");
}

void NPCController::AttackOnNPCFighter(float damage) {
    Interfaces::IOpponentFighter& fighter = Fighter();
    // A blow of 10 against an armour of 3 does 7 while the opponent protects itself, and the full
    // 10 in any other state.
    if (fighter.CurrentState() == FighterState::Protection) damage -= Record().Armor;
    fighter.Damage(damage);
}

void NPCController::ReadinessForBattle() { Fighter().ReadinessForBattle(); }

void NPCController::AddListenerToDeathOfFighter(const engine::Delegate<>& callback) {
    Fighter().DeathEvent().Add(callback);
}

void NPCController::RemoveListenerToDeathOfFighter(const engine::Delegate<>& callback) {
    Fighter().DeathEvent().Remove(callback);
}

void NPCController::NPCWinBattle() {
    // Stops listening before the win, so that a further death event does not call Win again until
    // SetActionFighter(true) subscribes anew.
    Player().RemoveListenerToDeathOfFighter(_npcWinBattle);
    Fighter().Win();
}

// ---- look-ups ----------------------------------------------------------------------------

Interfaces::IOpponentFighter& NPCController::Fighter() const {
    // The opponent exists only after CreateNPC has awaited the factory, so battle commands belong
    // after IsInit has turned true.
    if (!_npcFighter) throw engine::NullReferenceException("There is no arena opponent");
    return *_npcFighter;
}

Interfaces::IPlayerOfOpponent& NPCController::Player() const {
    if (_playerController == nullptr) throw engine::NullReferenceException("There is no player controller");
    return *_playerController;
}

LevelController& NPCController::Level() const {
    if (_levelController == nullptr) throw engine::NullReferenceException("There is no level controller");
    return *_levelController;
}

const Data::NPCData& NPCController::Record() const {
    // The record is set in Init, so the tuning getters, which read through here, throw when called
    // earlier.
    if (!_npcData) throw engine::NullReferenceException("The NPC record is missing");
    return *_npcData;
}

} // namespace Managers::Controller
