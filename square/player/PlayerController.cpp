/*
 * Holds the player's record, the equipped sword and shield, and the two presenters that stand for
 * the player on the square and in the arena. Init binds the record and the equipment at once and
 * then starts CreatePresenters, which finishes later and sets _isInit. ActivationGladiator then
 * decides which presenter is current, and the fight calls go to the arena fighter, throwing if
 * there is none. Coins and experience change the record first and then refresh the square page, if
 * there is one.
 */
#include "square/player/PlayerController.h"

#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "core/resources/ResourceLoader.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/services/IUIManager.h"
#include "core/tools/TaskManager.h"
#include "data/assets/GameData.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/World.h"
#include "square/level/LevelController.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/player/PlayerGladiatorPresenter.h"
#include "square/ui/InGameSquarePagePresenter.h"
#include "square/ui/UpdateAmmunitionPopupView.h"

namespace Managers::Controller {

using Enumerators::AppState;
using Enumerators::FighterState;
using Enumerators::ReceptacleObjectType;

namespace {
Interfaces::IGameplayManager& Gameplay() { return GameClient::Get<Interfaces::IGameplayManager>(); }

// The catalogue row of a model id; a row of no power (logged) when the catalogue lacks it, so
// the equipped row always carries the record's id.
Data::EquipmentCharacteristics RowOrEmpty(std::optional<Data::EquipmentCharacteristics> row, std::uint16_t id,
                                          const char* kind) {
    if (row) return *row;
    engine::Debug::LogError(fmt::format("[PlayerController] There is no {} with the model id {}", kind, id));
    Data::EquipmentCharacteristics empty;
    // CheckAmmunition compares model ids, so keeping the id here stops an unknown model from being
    // looked up and announced again each time it is offered.
    empty.idMod = id;
    return empty;
}
} // namespace

// The win delegate is built once and kept, so that the opponent is given the same one for adding
// and for removing.
PlayerController::PlayerController(Interfaces::PlayerFighterFactory fighterFactory)
    : _fighterFactory(std::move(fighterFactory)), _playerWin(this, &PlayerController::PlayerWin) {}

PlayerController::~PlayerController() = default;

void PlayerController::Init() {
    _inGameSquare = GameClient::Get<Interfaces::IUIManager>().GetPage<UIElements::Page::InGameSquarePagePresenter>();
    _levelController = Gameplay().GetController<LevelController>();
    _npcController = Gameplay().GetController<Interfaces::IOpponentOfPlayer>();
    _dataManager = &GameClient::Get<Interfaces::IGameDataManager>();

    // Comes before the equipment lookups and the display calls, because Record() throws until the
    // record is registered.
    _playerData = _dataManager->Registration<Data::PlayerData>(*this);
    _equipment = _dataManager->GetDataScriptable<Data::EquipmentCharacteristicsData>();
    if (!_equipment) throw engine::NullReferenceException("The EquipmentCharacteristicsData asset is missing");
    _sword = RowOrEmpty(_equipment->GetEquipmentSword(Record().IdModelSword), Record().IdModelSword, "sword");
    _shield = RowOrEmpty(_equipment->GetEquipmentShield(Record().IdModelShield), Record().IdModelShield, "shield");

    // Must exist before CreatePresenters runs, which uses its transform as the holder of both
    // presenters.
    _poolLevel = engine::Ref<engine::GameObject>(&engine::Engine::Current().world().CreateGameObject("[PoolPlayer]"));

    DisplayMoney();
    DisplayCharacteristics(false);
    if (auto* page = Page()) page->UpdateLevelCounter(FameLevel());

    _playerPresenters.clear();
    // Not awaited: Init returns while the presenters may still be loading, so the fighter and the
    // gladiator cannot be relied on until _isInit is set.
    CreatePresenters().Forget();
}

engine::task::Task<> PlayerController::CreatePresenters() {
    engine::Ref<engine::Transform> holder(&_poolLevel->transform());

    auto gladiator = co_await Tools::ResourceLoader::Instantiate<General::PlayerGladiatorPresenter,
                                                                 General::PlayerGladiatorPresenterView>(holder, {});
    if (!gladiator)
        throw engine::MissingReferenceException("[PlayerController] The square gladiator could not be created");
    // Stays hidden until ActivationGladiator shows it; the arena fighter is treated the same way
    // below.
    gladiator->SetActive(false);

    // The spawn points come from the level controller, so nothing is placed until it reports that
    // it is initialised. The condition reads members through this, so the controller has to
    // outlive the wait.
    std::function<bool()> levelReady = [this] { return _levelController != nullptr && _levelController->IsInit(); };
    co_await Tools::TaskManager::WaitUntil(levelReady);

    engine::Ref<engine::Transform> squareSpawn = _levelController->GetPosPlayerSpawn<General::SquareLevelPresent>();
    if (!squareSpawn) throw engine::MissingReferenceException("[PlayerController] The square has no player spawn");
    gladiator->SetPositionAndRotation(squareSpawn->position(), squareSpawn->rotation());
    // Listed only once it stands at its spawn, so a lookup in the list does not find a gladiator
    // that has not been placed.
    _playerPresenters.push_back(gladiator);

    if (!_fighterFactory)
        throw engine::NullReferenceException("[PlayerController] There is no way to create the arena fighter");
    // The factory supplies the fighter, so this class deals with it only through its interface.
    std::shared_ptr<Interfaces::IPlayerFighter> fighter = co_await _fighterFactory(holder, *this);
    if (!fighter) throw engine::MissingReferenceException("[PlayerController] The arena fighter could not be created");
    fighter->SetActive(false);
    engine::Ref<engine::Transform> arenaSpawn = _levelController->GetPosPlayerSpawn<Interfaces::IArenaLevel>();
    if (!arenaSpawn) throw engine::MissingReferenceException("[PlayerController] The arena has no player spawn");
    fighter->SetPositionAndRotation(arenaSpawn->position(), arenaSpawn->rotation());
    _playerPresenters.push_back(fighter);

    // Set last: both presenters are created, placed and listed by now, and an exception in any
    // step above leaves it unset.
    _isInit = true;
}

glm::vec3 PlayerController::PosPlayer() const {
    // There is no current presenter before the first ActivationGladiator for the arena or the
    // square, so a caller gets an exception rather than an invented position.
    if (_currentPlayer == nullptr)
        throw engine::NullReferenceException("[PlayerController] No player presenter is shown yet");
    return _currentPlayer->PosGladiator();
}

void PlayerController::ActivationGladiator(AppState state) {
    // The outgoing presenter is reset and hidden for every requested state. For a state without
    // its own case nothing is shown in its place, and it remains the current one although hidden.
    if (_currentPlayer != nullptr) {
        _currentPlayer->ResetPos();
        _currentPlayer->SetActive(false);
    }
    switch (state) {
    case AppState::InGameArena: {
        // Once only, even when the arena is requested twice in a row.
        Opponent().RemoveListenerToDeathOfFighter(_playerWin);
        Opponent().AddListenerToDeathOfFighter(_playerWin);
        Interfaces::IPlayerFighter& fighter = Fighter();
        fighter.SetActive(true);
        // Computed on each entry to the arena, so bonuses gained since the last fight count. With
        // health 100, added health 20, armor 15 and a shield factor of 2, the fighter gets 120
        // health and 30 protection.
        fighter.SetHealthAndProtection(Record().Health + static_cast<float>(Record().AddedHealth),
                                       FightPlayerArmor() * static_cast<float>(Record().FactorHealthShield));
        _currentPlayer = &fighter;
        break;
    }
    case AppState::InGameSquare: {
        // On the square a death of the opponent must no longer reach PlayerWin, which would set
        // the arena fighter to its win.
        Opponent().RemoveListenerToDeathOfFighter(_playerWin);
        auto* gladiator = GetPresenter<General::PlayerGladiatorPresenter>();
        if (gladiator == nullptr)
            throw engine::NullReferenceException("[PlayerController] There is no square gladiator");
        _currentPlayer = gladiator;
        gladiator->SetActive(true);
        break;
    }
    default:
        break;
    }
}

void PlayerController::PlayerWin() {
    // Removed first, so one entry to the arena leads to one win; the next entry adds the listener
    // again.
    Opponent().RemoveListenerToDeathOfFighter(_playerWin);
    Fighter().Win();
}

void PlayerController::ReadyBattle() { Fighter().OnReady(); }

void PlayerController::AddListenerToDeathOfFighter(const engine::Delegate<>& callback) {
    Fighter().DeathEvent().Add(callback);
}

void PlayerController::RemoveListenerToDeathOfFighter(const engine::Delegate<>& callback) {
    Fighter().DeathEvent().Remove(callback);
}

// The fighter's state decides the outcome. After a win the attack is ignored. Under protection, an
// attack with canDodge false is parried: the opponent is stunned and no damage is passed on. With
// canDodge true the armor is taken off first, so damage 30 against armor 12 passes on 18. In any
// other state the full damage goes through.
void PlayerController::AttackOnPlayerFighter(float damage, bool canDodge) {
    Interfaces::IPlayerFighter& fighter = Fighter();
    const FighterState state = fighter.CurrentState();
    if (state == FighterState::Win) return;
    if (state == FighterState::Protection) {
        if (!canDodge) {
            Opponent().SetStateFighter(FighterState::Stunned);
            fighter.Parry();
            return;
        }
        damage -= FightPlayerArmor();
    }
    fighter.Damage(damage, canDodge);
}

// Experience gathers in NumberNextFameLevel and is spent on reaching the threshold of the current
// level. With 90 stored, 30 added and a threshold of 100, the level rises by one and 20 remain.
// One call raises the level at most once; a larger surplus stays stored for the next call.
void PlayerController::AddLevel(int addExp) {
    Data::PlayerData& record = Record();
    record.NumberNextFameLevel = SaturatedAdd(record.NumberNextFameLevel, addExp, "experience");
    auto gameData = _dataManager ? _dataManager->GetDataScriptable<Data::GameData>() : nullptr;
    // Without an upgrade table the experience is still kept, but the level and its counter stay as
    // they are.
    if (!gameData || gameData->playerUpgrades().empty()) return;
    // Read before the level changes, because the subtraction below must use the threshold of the
    // level just completed, not that of the new one.
    const Data::PlayerUpgrade row = gameData->GetPlayerUpgrade(record.FameLevel);
    if (record.NumberNextFameLevel >= row.NumberNextLevel) {
        record.FameLevel = SaturatedAdd(record.FameLevel, 1, "fame level");
        record.NumberNextFameLevel -= row.NumberNextLevel;
    }
    if (auto* page = Page()) page->UpdateLevelCounter(record.FameLevel);
}

void PlayerController::AddCoin(int coin) {
    if (coin < 0) {
        engine::Debug::LogError("It is not possible to add a negative number");
        return;
    }
    Record().PlayerCurrentCoin = SaturatedAdd(Record().PlayerCurrentCoin, coin, "coins");
    DisplayMoney();
}

// Returns whether the sum was taken. With 50 coins, a price of 50 succeeds and leaves 0, while 51
// returns false and changes nothing, so a payment cannot push the balance below zero.
bool PlayerController::Payment(int money) {
    if (money < 0) {
        engine::Debug::LogError("You can't give a negative amount");
        return false;
    }
    if (Record().PlayerCurrentCoin < money) return false;
    Record().PlayerCurrentCoin -= money;
    DisplayMoney();
    return true;
}

// Changes the record only; a fighter already in the arena keeps its health, and the new value is
// read at the next entry. Unlike AddCoin, a negative bonus is accepted and lowers the value.
void PlayerController::AddHealth(int bonus) {
    Record().AddedHealth = SaturatedAdd(Record().AddedHealth, bonus, "added health");
}

void PlayerController::AddDefense(int bonus) { Record().Defense = SaturatedAdd(Record().Defense, bonus, "defense"); }

void PlayerController::AddAttack(int bonus) { Record().Attack = SaturatedAdd(Record().Attack, bonus, "attack"); }

void PlayerController::CheckAmmunition(ReceptacleObjectType type, const Data::ProductCharacteristics& data) {
    auto* popup = GameClient::Get<Interfaces::IUIManager>().GetPopup<UIElements::Popup::UpdateAmmunitionPopupView>();
    auto announce = [popup, type](const Data::EquipmentCharacteristics& row) {
        // Without a popup the upgrade still takes effect; it is just not announced.
        if (popup == nullptr) return;
        popup->Show();
        popup->SetUpgrade(type, row);
    };
    switch (type) {
    case ReceptacleObjectType::Shield:
        // A model already worn is left alone, so the same product does not open the popup twice.
        // For a new one the record and the cached row change together, which keeps this comparison
        // valid next time.
        if (_shield.idMod != data.idMod) {
            Record().IdModelShield = data.idMod;
            _shield = RowOrEmpty(_equipment->GetEquipmentShield(data.idMod), data.idMod, "shield");
            announce(_shield);
        }
        break;
    case ReceptacleObjectType::Sword:
        if (_sword.idMod != data.idMod) {
            Record().IdModelSword = data.idMod;
            _sword = RowOrEmpty(_equipment->GetEquipmentSword(data.idMod), data.idMod, "sword");
            announce(_sword);
        }
        break;
    default:
        break;
    }
    // Runs for every type, so the page is also redrawn when the equipment did not change.
    DisplayCharacteristics(false);
}

void PlayerController::DisplayMoney() {
    if (auto* page = Page()) page->MonetaryOperations(CurrentCoin());
}

void PlayerController::DisplayCharacteristics(bool showDifference) {
    auto* page = Page();
    if (page == nullptr) return;
    // Fractions are cut off for display only: an armor of 12.9 shows as 12, while
    // ActivationGladiator and AttackOnPlayerFighter go on using the full value.
    page->UpdateCharacteristics(static_cast<int>(std::trunc(FightPlayerHealth())),
                                static_cast<int>(std::trunc(FightPlayerDamage())),
                                static_cast<int>(std::trunc(FightPlayerArmor())), showDifference);
}

Interfaces::IPlayerFighter& PlayerController::Fighter() const {
    auto* fighter = GetPresenter<Interfaces::IPlayerFighter>();
    if (fighter == nullptr) throw engine::NullReferenceException("[PlayerController] There is no arena fighter");
    return *fighter;
}

Interfaces::IOpponentOfPlayer& PlayerController::Opponent() const {
    if (_npcController == nullptr)
        throw engine::NullReferenceException("[PlayerController] There is no NPC controller");
    return *_npcController;
}

UIElements::Page::InGameSquarePagePresenter* PlayerController::Page() const { return _inGameSquare; }

const Data::PlayerData& PlayerController::Record() const {
    if (!_playerData)
        throw engine::NullReferenceException("[PlayerController] The player record is not registered yet");
    return *_playerData;
}

Data::PlayerData& PlayerController::Record() {
    // Goes through the const overload so that the check for a missing record is written once.
    return const_cast<Data::PlayerData&>(static_cast<const PlayerController&>(*this).Record());
}

// Adds in 64 bits, since overflow of a signed int is undefined, and then clamps. 2147483600 plus
// 100 gives 2147483647 and a warning instead of a negative number; a negative addend is held at
// the smallest int in the same way.
int PlayerController::SaturatedAdd(int value, int added, const char* what) {
    const long long sum = static_cast<long long>(value) + static_cast<long long>(added);
    if (sum > std::numeric_limits<int>::max()) {
        engine::Debug::LogWarning(fmt::format("[PlayerController] The {} reached their largest value", what));
        return std::numeric_limits<int>::max();
    }
    if (sum < std::numeric_limits<int>::min()) {
        engine::Debug::LogWarning(fmt::format("[PlayerController] The {} reached their smallest value", what));
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(sum);
}

} // namespace Managers::Controller
