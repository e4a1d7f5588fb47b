/*
 * Runs a visit to the gym popup, from filling it for an apparatus to paying for one upgrade.
 * SetTypeSimulator remembers the apparatus, and the Yes listener later works out the offer again
 * from it, so both steps use the same table of cases. Hide ends the visit through Reset, which
 * clears the apparatus, the locks and the listeners. Filling only adds icons and locks, so a Reset
 * must come between two apparatuses.
 */
#include "square/gym/GymPopupView.h"

#include <memory>

#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "data/assets/GymBalanceData.h"
#include "data/assets/UIData.h"
#include "engine/base/Errors.h"
#include "square/player/PlayerController.h"

namespace UIElements::Popup {

using Enumerators::InteractiveObjectName;

namespace {

// Gives null when the asset is not there; Asset below turns that into an exception.
template <class T>
std::shared_ptr<T> AssetIfAny() {
    return Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>().GetDataScriptable<T>();
}

template <class T>
std::shared_ptr<T> Asset() {
    std::shared_ptr<T> asset = AssetIfAny<T>();
    if (!asset) throw engine::NullReferenceException("The " + engine::FullTypeName<T>() + " asset is missing");
    return asset;
}

// An empty handle is skipped, so a template may leave these objects out.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

} // namespace

// The pointer does not own the controller. It is looked up on first use and again after each Show.
Managers::Controller::PlayerController& GymPopupView::Player() {
    if (_playerController == nullptr) {
        _playerController = &Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>()
                                 .Controller<Managers::Controller::PlayerController>();
    }
    return *_playerController;
}

// An asset that is missing here leaves its field empty, so Balance or Texts tries again on first
// use and throws if it is still missing.
void GymPopupView::Prepare() {
    if (!_balance) _balance = AssetIfAny<Data::GymBalanceData>();
    if (!_texts)
        if (std::shared_ptr<Data::UIData> ui = AssetIfAny<Data::UIData>()) _texts = ui->gymPopupData();
}

const Data::GymBalanceData& GymPopupView::Balance() {
    if (!_balance) _balance = Asset<Data::GymBalanceData>();
    return *_balance;
}

// The texts are copied out, so the popup does not hold on to the UIData asset itself.
const Data::GymPopupData& GymPopupView::Texts() {
    if (!_texts) _texts = Asset<Data::UIData>()->gymPopupData();
    return *_texts;
}

void GymPopupView::Show() {
    gameObject().SetActive(true);
    // Dropping the kept pointer makes each visit look the controller up again instead of using one
    // from an earlier visit.
    _playerController = nullptr;
    Player();
}

void GymPopupView::Show(std::function<void()> /*callback*/) { Show(); }

void GymPopupView::Hide() {
    gameObject().SetActive(false);
    Reset();
}

void GymPopupView::Reset() {
    SetShown(_fields.lock, false);
    SetShown(_fields.lockLevelMessage, false);
    SetShown(_fields.infoBottomYes, true);
    SetShown(_fields.health, false);
    SetShown(_fields.attack, false);
    SetShown(_fields.defense, false);
    _typeSimulator = InteractiveObjectName::Unknown;
    if (engine::Button* yes = _fields.buttonYes.Get()) {
        // Listeners add up, so without this the next visit's click would also run the earlier
        // visit's, paying and calling back more than once.
        yes->onClick.RemoveAllListeners();
        yes->SetInteractable(true);
    }
    if (engine::Button* no = _fields.buttonNo.Get()) no->onClick.RemoveAllListeners();
}

void GymPopupView::AddListenerButtonYes(std::function<void()> callback) {
    // The listener holds a handle rather than a bare pointer, so a click after the popup is gone
    // does nothing.
    engine::Ref<GymPopupView> self(this);
    _fields.buttonYes->onClick.AddListener(engine::Delegate<>([self, callback = std::move(callback)] {
        GymPopupView* popup = self.Get();
        if (popup == nullptr) return;
        if (!popup->Upgrade()) {
            // Nothing was bought: no training for free.
            popup->_fields.buttonNo->onClick.Invoke();
            // Covers a No button without listeners, where the invoke above hides nothing.
            popup->Hide();
            return;
        }
        if (callback) callback();
        popup->Hide();
    }));
}

void GymPopupView::AddListenerButtonNo(std::function<void()> callback) {
    engine::Ref<GymPopupView> self(this);
    _fields.buttonNo->onClick.AddListener(engine::Delegate<>([self, callback = std::move(callback)] {
        if (callback) callback();
        if (GymPopupView* popup = self.Get()) popup->Hide();
    }));
}

// Gathers what differs between the apparatuses, with member pointers for the message and the
// raise, so that filling and upgrading need no switch of their own. The tables and the player are
// fetched before the switch, so a missing balance asset throws even for an unknown name. A null
// table marks a name without an offer.
GymPopupView::Offer GymPopupView::OfferFor(InteractiveObjectName type) {
    using Managers::Controller::PlayerController;
    const Data::GymBalanceData& balance = Balance();
    PlayerController& player = Player();
    switch (type) {
    case InteractiveObjectName::TrainingApparatusBarbell:
        return {&balance.Health, player.PlayerAddedHealth(), _fields.health.Get(), &Data::GymPopupData::MassageBarbell,
                &PlayerController::AddHealth};
    case InteractiveObjectName::TrainingApparatusMakiwara:
        return {&balance.Defense, player.PlayerDefense(), _fields.defense.Get(), &Data::GymPopupData::MassageMakiwara,
                &PlayerController::AddDefense};
    case InteractiveObjectName::TrainingApparatusPunchingBag:
        return {&balance.Attack, player.PlayerAttack(), _fields.attack.Get(), &Data::GymPopupData::MassagePunchingBag,
                &PlayerController::AddAttack};
    default:
        return {};
    }
}

// Drops the listeners added so far as well as disabling the button. Only Reset enables it again.
void GymPopupView::LockYes() {
    _fields.buttonYes->onClick.RemoveAllListeners();
    _fields.buttonYes->SetInteractable(false);
}

void GymPopupView::SetTypeSimulator(InteractiveObjectName type) {
    _typeSimulator = type;
    const Offer offer = OfferFor(type);
    if (offer.table == nullptr) {
        // Yes must not start a training for an apparatus the popup cannot price.
        LockYes();
        _fields.message->SetText(UnknownApparatusMessage);
        throw engine::NullReferenceException("The gym popup has no offer for " + Enumerators::ToString(type));
    }

    _fields.message->SetText(Texts().*offer.message);
    if (offer.icon != nullptr) offer.icon->SetActive(true);
    _fields.addedBonus->SetText("+" + std::to_string(offer.table->step));
    _fields.currentBonus->SetText(std::to_string(offer.current));

    // The price follows from the current value, not from the apparatus alone. With a cost of 50, a
    // player holding 50 coins can still buy and one holding 49 is locked out.
    const int cost = offer.table->GetCost(offer.current);
    _fields.cost->SetText(std::to_string(cost));
    Managers::Controller::PlayerController& player = Player();
    if (cost > player.CurrentCoin()) {
        SetShown(_fields.lock, true);
        LockYes();
    }

    // The limit is the highest value this fame level allows, and reaching it already locks: with a
    // limit of 5, a value of 4 may still grow and 5 may not. This comes after the coin check and
    // can apply together with it; the level message then shows as well.
    const int limit = offer.table->GetLimit(player.FameLevel());
    if (offer.current >= limit) {
        const int next = offer.table->GetComingChange(limit);
        SetShown(_fields.infoBottomYes, false);
        SetShown(_fields.lock, true);
        SetShown(_fields.lockLevelMessage, true);
        _fields.lockLevel->SetText(LevelPrefix + std::to_string(next));
        LockYes();
    }
}

// Reads the offer afresh, so price and value are those at the click. Payment comes before the
// raise, so a refusal leaves the value untouched. At value 3 with a step of 1, the player pays the
// cost for 3 and gains 1.
bool GymPopupView::Upgrade() {
    const Offer offer = OfferFor(_typeSimulator);
    if (offer.table == nullptr) return false;
    Managers::Controller::PlayerController& player = Player();
    if (!player.Payment(offer.table->GetCost(offer.current))) return false;
    (player.*offer.raise)(offer.table->step);
    return true;
}

} // namespace UIElements::Popup
