/*
 * Runs one pooled marker through its cycle: Activation takes it out of the pool, SetState picks
 * and shows an icon, Pressed or Skipped plays it off, and ReturnToPool restores it for the next
 * use. _current points at whichever of the two icons was chosen last, and the later steps act on
 * it. The tweens and the physics-step subscription outlive the call that starts them, so the code
 * kills or counts them explicitly.
 */
#include "arena/markers/MarkerFighterItem.h"

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/app/MainApp.h"
#include "engine/base/Color.h"
#include "engine/base/Errors.h"
#include "engine/base/TypeName.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace General {

using Enumerators::FighterState;

namespace {

// The first image among the object's children (inactive ones included) whose object has
// the name.
engine::Image* FindIcon(const engine::GameObject& object, const std::string& name) {
    for (engine::Image* image : object.GetComponentsInChildren<engine::Image>(true))
        if (image->gameObject().name() == name) return image;
    throw engine::NullReferenceException("The pooled object " + object.name() + " has no " +
                                         engine::FullTypeName<engine::Image>() + " named " + name);
}

// An empty reference is ignored, which lets SetState hide the previous icon even on the first use,
// when there is none.
void Show(const engine::Ref<engine::Image>& icon, bool shown) {
    if (engine::Image* image = icon.Get()) image->gameObject().SetActive(shown);
}

// The fade is registered on the image and the rise on its transform, so stopping both takes two
// kills.
void KillTweens(engine::Image& icon) {
    engine::tween::Kill(icon);
    engine::tween::Kill(icon.transform());
}

} // namespace

MarkerFighterItem::MarkerFighterItem(Enumerators::NamePrefabAddressable name, engine::GameObject& object)
    : PoolItem(name, object) {
    _attack = FindIcon(object, "Attack");
    _protection = FindIcon(object, "Protection");
    const glm::vec3 local = _attack->transform().localPosition();
    // Read at construction, before any rise can move the icon; ReturnToPool puts the icon back
    // from this value.
    _localPos = {local.x, local.y};
    EnableMeshMarker();
}

// UnsubscribeRotation lowers the count even when the application is already gone, so this loop
// always ends.
MarkerFighterItem::~MarkerFighterItem() {
    while (_rotationSubscriptions > 0) UnsubscribeRotation();
}

float MarkerFighterItem::RotZ() const { return transform().eulerAngles().z; }

void MarkerFighterItem::Activation(const Tools::ObjectArgs& args) {
    PoolItem::Activation(args);
    // Lets ReturnToPool work again; until this is cleared, a return is ignored.
    _inPool = false;
}

void MarkerFighterItem::SetState(FighterState state, float /*duration*/) {
    // Stays true from here until Pressed clears it; neither Skipped nor ReturnToPool changes it.
    _isPressed = true;
    engine::Transform& marker = transform();
    // Wipes the pose left from earlier use, so a caller must place, turn or scale the marker after
    // SetState, not before.
    marker.SetLocalPosition(glm::vec3(0.0f));
    marker.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    marker.SetLocalScale(glm::vec3(1.0f));
    // Must come before the switch: once _current changes, the old icon could no longer be reached
    // through it and both might show.
    Show(_current, false);
    switch (state) {
    case FighterState::Idle:
    case FighterState::Protection:
        _current = _attack;
        _type = FighterState::Attack;
        break;
    case FighterState::Attack:
        _current = _protection;
        _type = FighterState::Protection;
        break;
    default:
        break;
    }
    // A new marker whose first state is neither Idle, Protection nor Attack has no icon yet, so it
    // stays blank and unsubscribed.
    if (!_current) return;
    Show(_current, true);
    SubscribeRotation();
}

void MarkerFighterItem::Pressed() {
    _isPressed = false;
    engine::Image* icon = _current.Get();
    if (icon == nullptr) {
        // Nothing to play off: the marker goes back at once.
        ReturnToPool();
        return;
    }
    // A fade begun by Skipped may still be running, and two tweens would write the same alpha.
    KillTweens(*icon);
    engine::Ref<engine::Image> target(icon);
    engine::tween::To<float>(
        icon, [target] { return target->alpha(); }, [target](const float& alpha) { target->SetAlpha(alpha); },
        FadedAlpha, PressedTime);
    // The rise keeps the marker alive until it has returned itself.
    std::shared_ptr<PoolItem> self = shared_from_this();
    // The rise is in world units from where the icon is now: an icon at y 40 ends at 140. Its end
    // is what returns the marker, so killing it early leaves the return to someone else.
    engine::tween::MoveY(icon->transform(), icon->transform().position().y + PressedRise, PressedTime)
        .SetEase(engine::tween::Ease::OutSine)
        .OnComplete([self] { self->ReturnToPool(); });
}

void MarkerFighterItem::Skipped() {
    engine::Image* icon = _current.Get();
    if (icon == nullptr) return;
    // Only the fade is replaced. Nothing here returns the marker, so the faded icon stays until
    // ReturnToPool is called.
    engine::tween::Kill(*icon);
    engine::Ref<engine::Image> target(icon);
    engine::tween::To<float>(
        icon, [target] { return target->alpha(); }, [target](const float& alpha) { target->SetAlpha(alpha); },
        FadedAlpha, SkippedTime);
}

void MarkerFighterItem::OnCurrentMeshMarker() {
    UnsubscribeRotation();
    // _current is kept, so a later ReturnToPool can still restore this icon's colour and place.
    Show(_current, false);
}

void MarkerFighterItem::ReturnToPool() {
    if (_inPool) return;
    // Set before the base call, so a nested or repeated return stops at the check above.
    _inPool = true;
    PoolItem::ReturnToPool();
    if (engine::Image* icon = _current.Get()) {
        // Tweens go first; one still running would overwrite the colour and position restored
        // below.
        KillTweens(*icon);
        icon->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        icon->transform().SetLocalPosition(glm::vec3(_localPos.x, _localPos.y, 0.0f));
    }
    EnableMeshMarker();
}

// Hides both icons and drops one subscription. In the constructor the count is still 0, so only
// the hiding takes effect.
void MarkerFighterItem::EnableMeshMarker() {
    UnsubscribeRotation();
    Show(_attack, false);
    Show(_protection, false);
}

// Sets the world rotation, not the local one, so the icon stays upright however the marker or its
// parents are turned.
void MarkerFighterItem::UpdateRotation() {
    // The icon's forward is the world's forward axis (0, 0, 1), its up the world's up.
    if (engine::Image* icon = _current.Get()) icon->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

engine::Delegate<> MarkerFighterItem::RotationDelegate() {
    // Guarded by the marker's shared life: a marker released while subscribed is never called;
    // copies of it allocate nothing.
    return engine::Delegate<>::Guarded(std::weak_ptr<const void>(weak_from_this()), this,
                                       &MarkerFighterItem::UpdateRotation);
}

// The count rises only when a delegate was really added, which keeps it in step with the event.
void MarkerFighterItem::SubscribeRotation() {
    MainApp* main = MainApp::Instance();
    if (main == nullptr) return;
    main->FixedUpdateEvent.Add(RotationDelegate());
    ++_rotationSubscriptions;
}

void MarkerFighterItem::UnsubscribeRotation() {
    if (_rotationSubscriptions == 0) return;
    --_rotationSubscriptions;
    // Passes a newly built delegate, so removal relies on it comparing equal to the one added for
    // the same marker and method.
    if (MainApp* main = MainApp::Instance()) main->FixedUpdateEvent.Remove(RotationDelegate());
}

} // namespace General
