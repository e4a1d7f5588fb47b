#pragma once
// GymPopupView: the gym popup ("GymPopup"). For one training apparatus it shows the
// apparatus's message, the player's current value of the characteristic it sells, the step
// one upgrade adds and its price, and it locks Yes when the player cannot pay or when the
// player's fame level does not allow a higher value (then "Level " names the fame level that
// will). Yes pays, raises the value by the step, runs the apparatus's callback (the start of
// training) and hides the popup; No runs its callback and hides the popup. A payment that is
// still refused at Yes (coins never fall while the popup is open, so the coin lock normally
// prevents it) acts as No.
//
//   apparatus                     message              icon (Fields)  table    value / raise
//   TrainingApparatusBarbell      MassageBarbell       health         Health   PlayerAddedHealth / AddHealth
//   TrainingApparatusMakiwara     MassageMakiwara      defense        Defense  PlayerDefense / AddDefense
//   TrainingApparatusPunchingBag  MassagePunchingBag   attack         Attack   PlayerAttack / AddAttack
//
// The texts come from the UIData asset, the tables from GymBalanceData, the values and raises
// from the player controller. The popup reads the two assets once (Prepare(), which the gym's
// apparatuses call when they are set up; a visit before that reads them then) and keeps them
// for the run, so a visit reads no asset and copies no text.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/Enumerators.h"
#include "core/roles/IUIElement.h"
#include "data/assets/UIData.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Data {
struct GymBalance;
class GymBalanceData;
} // namespace Data

namespace Managers::Controller {
class PlayerController;
}

namespace UIElements::Popup {

class GymPopupView final : public engine::Component, public Managers::Interfaces::IUIPopup {
public:
    static constexpr const char* UnknownApparatusMessage = "How did you do this ?";
    static constexpr const char* LevelPrefix = "Level ";

    // The fields a template sets.
    struct Fields {
        engine::Ref<engine::Text> message;
        engine::Ref<engine::Text> currentBonus;
        engine::Ref<engine::Text> addedBonus;
        engine::Ref<engine::Text> cost;
        engine::Ref<engine::Text> lockLevel;
        engine::Ref<engine::GameObject> health;
        engine::Ref<engine::GameObject> attack;
        engine::Ref<engine::GameObject> defense;
        engine::Ref<engine::Button> buttonYes;
        engine::Ref<engine::Button> buttonNo;
        engine::Ref<engine::GameObject> lock;             // the Yes button's locked look
        engine::Ref<engine::GameObject> lockLevelMessage; // the level that lifts the lock
        engine::Ref<engine::GameObject> infoBottomYes;    // the Yes button's normal information
    };

    GymPopupView() = default;
    explicit GymPopupView(Fields fields) : _fields(std::move(fields)) {}

    bool IsActive() const override { return gameObject().activeSelf(); }
    // Activates the popup and takes the player controller.
    void Show() override;
    // The same; the callback is ignored.
    void Show(std::function<void()> callback) override;
    // Deactivates the popup, then Reset().
    void Hide() override;
    // Locks and icons hidden, the Yes information shown, no apparatus, every listener of
    // both buttons removed and Yes enabled.
    void Reset() override;

    // Yes runs the upgrade, then `callback` (when there is one), then Hide(); when the
    // upgrade's payment is refused it acts as No instead.
    void AddListenerButtonYes(std::function<void()> callback);
    // No runs `callback` (when there is one), then Hide().
    void AddListenerButtonNo(std::function<void()> callback);
    // Fills the popup for an apparatus and applies the coin and level locks. Any other name
    // locks Yes, shows UnknownApparatusMessage and is a NullReferenceException. A missing
    // asset is a NullReferenceException naming it.
    void SetTypeSimulator(Enumerators::InteractiveObjectName type);
    // Reads the gym tables and the popup's texts when they are not read yet and the assets
    // are there (a missing one is left for SetTypeSimulator to report).
    void Prepare();

    Enumerators::InteractiveObjectName TypeSimulator() const noexcept { return _typeSimulator; }

private:
    // What the popup sells for an apparatus; no table for any other name.
    struct Offer {
        const Data::GymBalance* table = nullptr;
        int current = 0;
        engine::GameObject* icon = nullptr;
        std::string Data::GymPopupData::*message = nullptr;
        void (Managers::Controller::PlayerController::*raise)(int) = nullptr;
    };
    Offer OfferFor(Enumerators::InteractiveObjectName type);
    // Pays for one step of the popup's apparatus and raises the value; false when nothing
    // was bought.
    bool Upgrade();
    void LockYes();
    Managers::Controller::PlayerController& Player();
    const Data::GymBalanceData& Balance();
    const Data::GymPopupData& Texts();

    Fields _fields;
    std::shared_ptr<Data::GymBalanceData> _balance;
    std::optional<Data::GymPopupData> _texts; // the UIData asset's gym texts, read once
    Managers::Controller::PlayerController* _playerController = nullptr;
    Enumerators::InteractiveObjectName _typeSimulator = Enumerators::InteractiveObjectName::Unknown;
};

} // namespace UIElements::Popup
