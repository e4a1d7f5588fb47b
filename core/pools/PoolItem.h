#pragma once
// Pooled objects: plain objects that wrap one scene object made by the pool controller.
//
// Every pooled class has a constructor taking exactly (key, scene object) that first runs
// the PoolItem constructor, which appends "[PoolItem]" to the object's name, keeps the key,
// fetches the pool controller from the gameplay manager, deactivates the object and keeps
// it. The pool makes its wrappers through the registry of pooled classes
// (core/pools/PoolItemRegistry.h), by the class name a PoolData row gives.
//
// Use of an item, in this order: PoolController::GetPoolObj<T>(key); the caller places the
// object; Activation(args) (args only derived classes read, as a rule empty); derived
// set-up such as SetMessage; later ReturnToPool(). Items are shared: the pool's queue holds
// the free ones, callers the taken ones, and an item that returns itself later (the quick
// message) keeps itself alive until then.

#include <memory>
#include <string>

#include "common/Enumerators.h"
#include "core/tools/ObjectArgs.h"
#include "engine/base/Ref.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace Managers::Controller {
class PoolController;
}

namespace General {

class PoolItem : public std::enable_shared_from_this<PoolItem> {
public:
    // The suffix every pooled object's name carries.
    static constexpr const char* NameSuffix = "[PoolItem]";

    PoolItem(Enumerators::NamePrefabAddressable name, engine::GameObject& object);
    virtual ~PoolItem() = default;
    PoolItem(const PoolItem&) = delete;
    PoolItem& operator=(const PoolItem&) = delete;

    // The pool key.
    Enumerators::NamePrefabAddressable NamePrefab() const noexcept { return _namePrefab; }
    // The wrapped object (a MissingReferenceException once it has been destroyed).
    engine::GameObject& gameObject() const { return *_gameObject; }
    engine::Transform& transform() const { return _gameObject->transform(); }
    // Whether the wrapped object still exists.
    bool Exists() const noexcept { return static_cast<bool>(_gameObject); }

    // Kills every tween running on the object's transform, then activates the object.
    virtual void Activation(const Tools::ObjectArgs& args);
    // Deactivates the object, then gives the item back to its pool.
    virtual void ReturnToPool();

protected:
    // The pool controller of the run (nullptr when the gameplay manager has none); the
    // gameplay manager owns it for the whole run.
    Managers::Controller::PoolController* _poolController = nullptr;

private:
    Enumerators::NamePrefabAddressable _namePrefab;
    engine::Ref<engine::GameObject> _gameObject;
};

// An effect: the particle system of the wrapped object plays while the item is out.
class ParticlesItem : public PoolItem {
public:
    // A NullReferenceException when the object has no particle system.
    ParticlesItem(Enumerators::NamePrefabAddressable name, engine::GameObject& object);

    void Activation(const Tools::ObjectArgs& args) override;
    void ReturnToPool() override;

private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
};

// A floating text: once activated it rises by 0.7 over 1 s while its label fades out, then
// returns itself to its pool with its label opaque white again. One returned early kills its
// own rise, so it is never queued twice.
class QuickMessageItem : public PoolItem {
public:
    // The label is the first text among the object and its children, inactive ones
    // included (the object has just been deactivated); a NullReferenceException when there
    // is none.
    QuickMessageItem(Enumerators::NamePrefabAddressable name, engine::GameObject& object);

    void Activation(const Tools::ObjectArgs& args) override;
    void ReturnToPool() override;
    void SetMessage(std::string text);

    engine::Text& Label() const { return *_message; }

private:
    engine::Ref<engine::Text> _message;
    float _time;
    float _distance;
    engine::tween::Tween _rise;
};

} // namespace General
