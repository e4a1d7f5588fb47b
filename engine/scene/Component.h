#pragma once
// Component: the base of everything attached to a GameObject. The engine calls the
// lifecycle callbacks in this order: constructor (no scene access beyond its own object),
// Awake once at the object's first activation in the hierarchy, OnEnable/OnDisable with
// activation and with the enabled flag, Start once before the first Update, then
// Update/LateUpdate/FixedUpdate only while active and enabled, and OnDestroy only when Awake
// ran. Exceptions thrown by a callback are caught by the engine and logged.
//
// The frame callbacks cost nothing for a component whose class does not override them: the
// base versions take the component out of their pass the first time they run. An override
// therefore never calls the base Update, LateUpdate or FixedUpdate (they do nothing else).
//
// A component's memory comes from the engine's slabs (Object's operator new and delete,
// engine/base/SlabStorage.h): the virtual destructor gives the sized delete the size of the
// component's own class, and a class beyond the largest slot goes to the heap.

#include <cstddef>
#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class World;
class Component;
void Destroy(Component* component);
void Destroy(GameObject* object);
void DontDestroyOnLoad(GameObject& object);

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const noexcept { return *_gameObject; }
    Transform& transform() const noexcept;

    bool enabled() const noexcept { return _enabled; }
    void SetEnabled(bool value);
    // Enabled, awake and its object active in the hierarchy.
    bool isActiveAndEnabled() const noexcept;
    bool started() const noexcept { return _started; }
    bool awoken() const noexcept { return _awoken; }

    // Shortcuts to the owning object's look-ups.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDestroy() {}

public:
    // Physics contacts and application notifications; public so that engine modules can
    // deliver them.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    friend void Destroy(Component*);

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledState = false; // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    bool _destroyQueued = false;
    bool _destroyed = false;
    std::uint8_t _frameCallbacks = 0xFF; // the frame callbacks its class may override
    std::uint8_t _inRunLists = 0;        // the frame callback passes it is in
    std::size_t _behaviourIndex = 0;
    std::uint64_t _serial = 0; // creation order
};

} // namespace engine
