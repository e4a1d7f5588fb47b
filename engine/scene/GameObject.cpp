/*
 * Passes changes of the active and enabled flags, new components and destroy requests on to the
 * World, which runs the callbacks and does the deleting. The setters store their flag before they
 * call the World, because it reads the flags back to decide what to run. The scene index counts on
 * the root, so it is read and written there.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : _world(&world), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    _world->RefreshActivation(*this);
}

int GameObject::scene() const noexcept {
    const Transform* t = &_transform;
    while (t->parent()) t = t->parent();
    return t->gameObject()._scene;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before the World is told, since Awake may run inside that call.
    c._gameObject = this;
    _components.push_back(std::move(component));
    _world->OnComponentAttached(*this, c);
}

Transform& Component::transform() const noexcept { return _gameObject->transform(); }

// Reached when a component has no override of its own, or calls up to this one: it leaves the
// pass, so later frames skip it.
void Component::Update() { _gameObject->world().DropFrameCallback(*this, World::kUpdate); }
void Component::LateUpdate() { _gameObject->world().DropFrameCallback(*this, World::kLateUpdate); }
void Component::FixedUpdate() { _gameObject->world().DropFrameCallback(*this, World::kFixedUpdate); }

bool Component::isActiveAndEnabled() const noexcept { return _enabledState && !_destroyed; }

void Component::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (_gameObject) _gameObject->world().RefreshActivation(*_gameObject);
}

void Destroy(GameObject* object) {
    if (object == nullptr || object->_destroyQueued || object->_destroying) return;
    object->world().QueueDestroy(*object);
}

void Destroy(Component* component) {
    if (component == nullptr || component->_destroyQueued || component->_destroyed) return;
    component->gameObject().world().QueueDestroy(*component);
}

void DontDestroyOnLoad(GameObject& object) {
    Transform& root = object.transform().root();
    root.gameObject()._scene = GameObject::kDontDestroyOnLoadScene;
}

} // namespace engine
