#pragma once
// GameObject: a named node of the scene with a Transform and components. The World owns
// every object; destroying a parent destroys its children. Destruction is deferred to the
// end of the frame and the object still reads as alive inside OnDestroy.
//
// Objects and components (every class derived from Object), and the list of an object's
// components, live in the engine's slabs (engine/base/SlabStorage.h): an object made, a
// component added or a list grown while a game runs reuses what freed objects gave back.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const noexcept { return *_world; }
    Transform& transform() noexcept { return _transform; }
    const Transform& transform() const noexcept { return _transform; }

    const std::string& name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const noexcept { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const noexcept { return _tag == tag; }
    int layer() const noexcept { return _layer; }

    // Own active flag, and whether it and all its parents are active.
    bool activeSelf() const noexcept { return _activeSelf; }
    bool activeInHierarchy() const noexcept { return _activeInHierarchy; }
    void SetActive(bool value);

    // Build index of the scene the object belongs to (that of its root);
    // kDontDestroyOnLoadScene when it is kept across scene loads.
    static constexpr int kDontDestroyOnLoadScene = -1;
    int scene() const noexcept;
    bool destroyQueued() const noexcept { return _destroyQueued; }
    // Taken by a destroy that is running its callbacks (end of frame).
    bool destroying() const noexcept { return _destroying; }

    // Adds a component constructed from the arguments. On an object active in the
    // hierarchy its Awake and OnEnable run before this returns (unless activation is held
    // back while a prefab is being built, see World::ActivationBatch).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    // First component of type T (or derived from T), nullptr when there is none.
    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) {
            return const_cast<Transform*>(&_transform);
        } else {
            for (const auto& c : _components)
                if (!c->_destroyed)
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : _transform.children())
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->parent())
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        return nullptr;
    }
    using ComponentList = std::vector<std::unique_ptr<Component>, slab::Allocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const noexcept { return _components; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void DontDestroyOnLoad(GameObject&);

    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : _transform.children()) child->gameObject().CollectInChildren(out, includeInactive);
    }

    World* _world;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    Transform _transform;
    ComponentList _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyQueued = false;
    bool _destroying = false;
    int _scene = 0; // meaningful on roots
    std::size_t _registryIndex = 0;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

// Deferred destruction: the object (with its children) or the component goes at the end of
// the frame. Null or already destroyed arguments are ignored.
void Destroy(GameObject* object);
void Destroy(Component* component);
inline void Destroy(GameObject& object) { Destroy(&object); }
inline void Destroy(Component& component) { Destroy(&component); }
// Keeps a root object (or the root of the given object) across scene loads.
void DontDestroyOnLoad(GameObject& object);

} // namespace engine
