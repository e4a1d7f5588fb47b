/*
 * Runs one visit to a gym spot, from the popup offer through the training countdown to the
 * clean-up. Init must come first, because it resolves the controllers and popups that the later
 * steps use. Interaction then opens an offer whose answer leads to StartTraining or Decline. A
 * started training ends in EndTraining, called by the timer. Both ways set the one flag that
 * FinishedWorking reports, and EndInteraction undoes the visit's changes and clears that flag for
 * the next one. The gym popup can hold another apparatus's offer, so its type tag is compared
 * before it is hidden.
 */
#include "square/gym/TrainingApparatus.h"

#include <utility>

#include "core/app/MainApp.h"
#include "core/audio/SimpleSoundView.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "core/services/IUIManager.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "square/gym/GymPopupView.h"
#include "square/level/LevelController.h"
#include "square/player/PlayerController.h"
#include "square/player/PlayerGladiatorPresenter.h"
#include "square/production/InteractiveMiniGamePopup.h"

namespace General {

namespace {

MainApp& Main() {
    MainApp* main = MainApp::Instance();
    if (main == nullptr) throw engine::NullReferenceException("There is no MainApp");
    return *main;
}

// Lifts the touch block when it goes, however the ending went.
struct TouchRelease {
    TouchRelease() = default;
    // A copy would unlock touches a second time when it went out of scope, so exactly one object
    // owns the release.
    TouchRelease(const TouchRelease&) = delete;
    TouchRelease& operator=(const TouchRelease&) = delete;
    ~TouchRelease() {
        // Main throws when there is no MainApp. A destructor is noexcept by default, so an
        // exception leaving it would end the program; it is logged instead.
        try {
            Main().LockTouch(false);
        } catch (const std::exception& error) {
            engine::Debug::LogError(error.what());
        }
    }
};

// Turns a pointer into a reference or throws with the class prefix, so callers can chain a call on
// the result. Ownership stays where it was.
template <class T>
T& Required(T* value, const char* what) {
    if (value == nullptr) throw engine::NullReferenceException(std::string("[TrainingApparatus] ") + what);
    return *value;
}

} // namespace

TrainingApparatus::TrainingApparatus(InteractiveObject::Fields spot, Fields fields)
    : InteractiveObject(std::move(spot)), _fields(std::move(fields)) {}

bool TrainingApparatus::AllowAccess() const {
    // An empty popup reference counts as not showing, so a missing popup does not close the spot.
    const UIElements::Popup::GymPopupView* popup = _gymPopup.Get();
    return popup == nullptr || !popup->IsActive();
}

void TrainingApparatus::Init() {
    auto& gameplay = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    _playerController = gameplay.GetController<Managers::Controller::PlayerController>();
    _levelController = gameplay.GetController<Managers::Controller::LevelController>();
    auto& ui = Managers::GameClient::Get<Managers::Interfaces::IUIManager>();
    _gymPopup = ui.GetPopup<UIElements::Popup::GymPopupView>();
    _interactiveMiniGamePopup = ui.GetPopup<UIElements::Popup::InteractiveMiniGamePopup>();
    // BenchTimeZoneActivation throws when the level record has no bench row of this name, so an
    // apparatus needs its own row there. The player controller is not checked here but where it is
    // first used.
    _timeZoneActivation =
        Required(_levelController, "There is no LevelController").BenchTimeZoneActivation(InteractiveName());
    _fields.timer->ResetTimer();
    // The popup reads its tables and texts now, not at the first visit.
    if (UIElements::Popup::GymPopupView* popup = _gymPopup.Get()) popup->Prepare();
}

void TrainingApparatus::OnDestroy() {
    // The popup's listeners call this apparatus: they go with it.
    if (UIElements::Popup::GymPopupView* popup = _gymPopup.Get();
        popup != nullptr && popup->TypeSimulator() == InteractiveName())
        popup->Hide();
}

void TrainingApparatus::SetActiveDisabledDevices(bool isActive) {
    // Empty references in the list are skipped, so a removed device does not stop the others from
    // switching.
    for (const auto& device : _fields.disabledDevices)
        if (engine::GameObject* object = device.Get()) object->SetActive(isActive);
}

void TrainingApparatus::Interaction() {
    SetActiveDisabledDevices(false);
    // Cleared before the offer appears, so a result from an earlier visit cannot count for this
    // one.
    _finishedTraining = false;
    UIElements::Popup::GymPopupView& popup = Required(_gymPopup.Get(), "There is no gym popup");
    popup.Show();
    if (BenchAnimatorCustom* animator = _fields.animatorCustom.Get()) animator->ResetAnimation();
    // The listeners hold the apparatus itself, which keeps them small enough for a
    // std::function to hold without allocating; the popup drops them when it hides, and
    // OnDestroy hides it, so they never outlive the apparatus.
    popup.AddListenerButtonYes([this] { StartTraining(); });
    popup.AddListenerButtonNo([this] { Decline(); });
    // This tag is how OnDestroy and EndInteraction recognise the offer as their own; without it
    // they would leave the popup open.
    popup.SetTypeSimulator(InteractiveName());
}

void TrainingApparatus::StartTraining() {
    Timer& timer = *_fields.timer;
    timer.SetActive(true);
    // The countdown can outlast the apparatus, and nothing here cancels it on destruction. The
    // callback therefore holds a reference it can test, not a bare this as the popup listeners do.
    engine::Ref<TrainingApparatus> self(this);
    timer.StartTimer(
        [self] {
            if (TrainingApparatus* apparatus = self.Get()) apparatus->EndTraining();
        },
        0.0f, false);
    // The block outlasts the countdown: EndTraining does not lift it, only the TouchRelease in
    // EndInteraction does.
    Main().LockTouch(true);
    if (engine::GameObject* icon = _fields.icon.Get()) icon->SetActive(false);
    // Calling an empty std::function throws, so a spot without a callback skips this step.
    if (_callbackInteractive) _callbackInteractive();
    if (BenchAnimatorCustom* animator = _fields.animatorCustom.Get()) animator->StartWork();
    if (engine::ParticleSystem* particles = _fields.particleWork.Get()) particles->Play();
}

// No training was started, so there is no touch block, animation or timer to undo; raising the
// flag is enough.
void TrainingApparatus::Decline() { _finishedTraining = true; }

void TrainingApparatus::EndTraining() {
    // Set before the lookups below, so the training counts as finished even when the controller is
    // missing and Required throws, or when there is no gladiator to play the sound.
    _finishedTraining = true;
    auto* gladiator =
        Required(_playerController, "There is no PlayerController").GetPresenter<PlayerGladiatorPresenter>();
    if (gladiator == nullptr) return;
    if (PlayerSoundView* sound = gladiator->PlayerSoundView())
        sound->PlaySound(Enumerators::SoundName::AddingCharacteristics);
}

void TrainingApparatus::EndInteraction() {
    // Declared first, so it is destroyed last, after the other steps or while an exception leaves
    // the method. If the player controller is missing, the throw below skips the remaining steps
    // but touches still come back.
    const TouchRelease release;
    SetActiveDisabledDevices(true);
    if (engine::GameObject* icon = _fields.icon.Get()) icon->SetActive(true);
    // A popup left open for this apparatus could start a training for a player who has gone.
    if (UIElements::Popup::GymPopupView* popup = _gymPopup.Get();
        popup != nullptr && popup->IsActive() && popup->TypeSimulator() == InteractiveName())
        popup->Hide();
    Required(_playerController, "There is no PlayerController").DisplayCharacteristics(true);
    if (BenchAnimatorCustom* animator = _fields.animatorCustom.Get()) animator->EndWork();
    if (engine::ParticleSystem* particles = _fields.particleWork.Get()) particles->Stop();
    InteractiveObject::EndInteraction();
    if (UIElements::Popup::InteractiveMiniGamePopup* miniGame = _interactiveMiniGamePopup.Get()) miniGame->Hide();
    _fields.timer->SetActive(false);
    // Cleared last, so FinishedWorking keeps its answer while the base class ends the interaction.
    _finishedTraining = false;
}

} // namespace General
