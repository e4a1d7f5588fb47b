#pragma once
// TrainingApparatus: a gym apparatus (barbell, makiwara, punching bag), each selling one
// characteristic of the player's fighter through the gym popup.
//
// - Interaction (the zone has emptied): the disabled devices hide, the gym popup shows this
//   apparatus's offer with Yes (start of training) and No (decline) listeners.
// - Yes: the popup has taken the payment and raised the value; the training countdown starts
//   (its editor length), touches are blocked, the marker hides, the player's walk-in runs,
//   the animator presses and the work particles play. When the countdown ends the training
//   is finished and the gladiator plays "AddingCharacteristics".
// - No: finished at once.
// - EndInteraction (finished, or the player touched the joystick): devices and marker back,
//   the characteristics display refreshed with its badges, the animator lifted, the zone
//   full again, the mini game popup hidden, the countdown hidden. The touch block is lifted
//   whatever else fails, and a gym popup still showing this apparatus is hidden, so a popup
//   left behind can never start a training after the player has gone.
// - AllowAccess: the gym popup is not showing.
// - Init also has the gym popup read its assets; a destroyed apparatus hides a gym popup
//   showing its offer (the popup's Yes and No listeners call the apparatus).

#include <functional>
#include <vector>

#include "common/Enumerators.h"
#include "core/ui/Timer.h"
#include "engine/base/Ref.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "square/production/BenchAnimatorCustom.h"
#include "square/spots/InteractiveObject.h"

namespace Managers::Controller {
class LevelController;
class PlayerController;
} // namespace Managers::Controller

namespace UIElements::Popup {
class GymPopupView;
class InteractiveMiniGamePopup;
} // namespace UIElements::Popup

namespace General {

class TrainingApparatus final : public InteractiveObject, public IExerciseSpot {
public:
    // The editor fields after the spot's own.
    struct Fields {
        engine::Ref<Timer> timer;                                     // the training countdown
        engine::Ref<engine::GameObject> icon;                         // the marker, hidden while training
        std::vector<engine::Ref<engine::GameObject>> disabledDevices; // hidden while the player is here
        engine::Ref<BenchAnimatorCustom> animatorCustom;              // may be empty
        engine::Ref<engine::ParticleSystem> particleWork;             // plays while training
    };

    TrainingApparatus() = default;
    TrainingApparatus(InteractiveObject::Fields spot, Fields fields);

    bool FinishedWorking() const override { return _finishedTraining; }
    Enumerators::InteractiveObjectType InteractiveObjectType() const override {
        return Enumerators::InteractiveObjectType::Exercise;
    }
    bool AllowAccess() const override;
    // Controllers and popups, the zone time of its bench row, the countdown reset.
    void Init() override;
    void Interaction() override;
    void EndInteraction() override;

    void SetActiveDisabledDevices(bool isActive);
    // The player's walk-in, run when a training starts.
    void SetCallbackInteractive(std::function<void()> callback) override { _callbackInteractive = std::move(callback); }

    Timer* GetTimer() const noexcept { return _fields.timer.Get(); }

protected:
    void OnDestroy() override;

private:
    void StartTraining();
    void Decline();
    void EndTraining();

    Fields _fields;
    Managers::Controller::LevelController* _levelController = nullptr;
    Managers::Controller::PlayerController* _playerController = nullptr;
    engine::Ref<UIElements::Popup::GymPopupView> _gymPopup;
    engine::Ref<UIElements::Popup::InteractiveMiniGamePopup> _interactiveMiniGamePopup;
    std::function<void()> _callbackInteractive;
    bool _finishedTraining = false;
};

} // namespace General
