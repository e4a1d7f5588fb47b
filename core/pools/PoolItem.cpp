/*
 * Wraps one scene object so that it can be lent out again and again: the constructor leaves it
 * renamed and inactive, Activation shows it and starts whatever the derived class adds, and
 * ReturnToPool hides it and hands the wrapper to the pool controller. Both derived classes run the
 * base Activation first, because it kills the tweens on the transform and would end a rise started
 * before it.
 */
#include "core/pools/PoolItem.h"

#include <utility>

#include "core/pools/PoolController.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Errors.h"
#include "engine/base/TypeName.h"

namespace General {

PoolItem::PoolItem(Enumerators::NamePrefabAddressable name, engine::GameObject& object) {
    object.SetName(object.name() + NameSuffix);
    _namePrefab = name;
    _poolController = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>()
                          .GetController<Managers::Controller::PoolController>();
    object.SetActive(false);
    _gameObject = &object;
}

void PoolItem::Activation(const Tools::ObjectArgs& /*args*/) {
    engine::tween::Kill(transform());
    gameObject().SetActive(true);
}

void PoolItem::ReturnToPool() {
    gameObject().SetActive(false);
    // The object is already hidden when this throws, so an item without a controller is still left
    // inactive.
    if (_poolController == nullptr)
        throw engine::NullReferenceException("The pooled object " + gameObject().name() + " has no pool to return to.");
    _poolController->BackToPool(*this);
}

ParticlesItem::ParticlesItem(Enumerators::NamePrefabAddressable name, engine::GameObject& object)
    : PoolItem(name, object), _particleSystem(object.GetComponent<engine::ParticleSystem>()) {
    if (!_particleSystem)
        throw engine::NullReferenceException("The pooled object " + object.name() + " has no " +
                                             engine::FullTypeName<engine::ParticleSystem>());
}

void ParticlesItem::Activation(const Tools::ObjectArgs& args) {
    PoolItem::Activation(args);
    _particleSystem->Play();
}

void ParticlesItem::ReturnToPool() {
    PoolItem::ReturnToPool();
    _particleSystem->Stop();
}

QuickMessageItem::QuickMessageItem(Enumerators::NamePrefabAddressable name, engine::GameObject& object)
    : PoolItem(name, object), _message(object.GetComponentInChildren<engine::Text>(true)), _time(1.0f),
      _distance(0.7f) {
    if (!_message)
        throw engine::NullReferenceException("The pooled object " + object.name() + " has no " +
                                             engine::FullTypeName<engine::Text>() + " label");
}

void QuickMessageItem::Activation(const Tools::ObjectArgs& args) {
    PoolItem::Activation(args);
    // The item returns itself when the rise ends, so the rise keeps it alive until then:
    // callers need not hold on to a message.
    std::shared_ptr<PoolItem> self = shared_from_this();
    // The end height is taken from where the object stands now, so the caller has to place it
    // before activating: placed at y 2.0, it rises to 2.7.
    _rise = engine::tween::MoveY(transform(), transform().position().y + _distance, _time);
    _rise.OnComplete([self] { self->ReturnToPool(); });
    engine::Ref<engine::Text> label = _message;
    engine::tween::To<float>(
        label.Get(), [label] { return label->alpha(); }, [label](const float& alpha) { label->SetAlpha(alpha); }, 0.0f,
        _time);
}

void QuickMessageItem::ReturnToPool() {
    // A message returned before its rise ended must not be returned again by the rise.
    _rise.Kill();
    PoolItem::ReturnToPool();
    // The fade is bound to the label, not the transform, so the base Activation would not kill it.
    // It has to end before the colour is reset, or it would go on lowering the alpha; without the
    // reset a reused message would start at alpha 0.
    engine::tween::Kill(*_message);
    _message->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void QuickMessageItem::SetMessage(std::string text) { _message->SetText(std::move(text)); }

} // namespace General
