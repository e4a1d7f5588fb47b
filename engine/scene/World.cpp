#include "engine/scene/World.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {
// The last structure version handed out, by any world (see World::structureVersion).
std::uint64_t g_lastStructureVersion = 0;
} // namespace

World::World() {
    // Every slab class gets its first chunk with the first world, so that a kind of object
    // first made late in a game (a component of a size no earlier one had) finds room.
    slab::Prepare();
    NoteStructureChange();
    // The lists of a queued destroy and of the DestroyNow it runs, made with the world.
    for (int depth = 0; depth < 2; ++depth) EnterDestroy();
    _destroyDepth = 0;
    // The lists of activations nested as deep as a prefab's hierarchy goes, with room for an
    // object's usual components and children, made with the world: showing a deeper or wider
    // tree than ever before then grows no list.
    for (std::size_t depth = 0; depth < kActivationDepthRoom; ++depth) {
        ActivationLists& lists = _activationLists.emplace_back();
        lists.components.reserve(8);
        lists.children.reserve(16);
    }
}

void World::NoteStructureChange() noexcept { _structureVersion = ++g_lastStructureVersion; }

World::~World() { DestroyAll(); }

void World::LogCaught(const std::exception& e) noexcept {
    // Logging can throw as well, and an exception leaving a noexcept function would end the
    // program.
    try {
        Debug::LogException(e);
    } catch (...) {}
}

void World::LogUnknown() noexcept {
    try {
        Debug::LogError("Unknown exception");
    } catch (...) {}
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    ref._scene = _activeScene;
    Register(std::move(object));
    // SetParent refreshes activation itself, so the call is made here only for a root. The object
    // is registered by then, because Awake may already look for it.
    if (parent != nullptr)
        ref.transform().SetParent(parent, false);
    else
        RefreshActivation(ref);
    return ref;
}

void World::Register(std::unique_ptr<GameObject> object) {
    NoteStructureChange();
    object->_registryIndex = _objects.size();
    _objects.push_back(std::move(object));
    ++_liveObjects;
}

World::ActivationBatch::ActivationBatch(World& world) : _world(world) { ++_world._batchDepth; }

World::ActivationBatch::~ActivationBatch() {
    // Batches may nest; held objects are activated when the outermost one ends.
    if (--_world._batchDepth == 0) _world.CloseBatch();
}

void World::CloseBatch() {
    while (!_heldActivation.empty()) {
        // The list is moved out before it is walked, since a callback may open a batch of its own
        // and hold more objects.
        auto held = std::move(_heldActivation);
        _heldActivation.clear();
        for (auto& ref : held)
            if (GameObject* go = ref.Get()) RefreshActivation(*go);
    }
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_liveObjects);
    // A slot is null from the deletion of its object until the next compaction, so walks over the
    // registry have to test for it.
    for (const auto& o : _objects)
        if (o && !o->_destroying) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    RootObjects(out);
    return out;
}

void World::RootObjects(std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& o : _objects)
        if (o && !o->_destroying && o->transform().parent() == nullptr) out.push_back(o.get());
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : _objects)
        if (o && !o->_destroying && o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

// ---- activation ---------------------------------------------------------------------

void World::RefreshActivation(GameObject& object) {
    if (_batchDepth > 0) {
        _heldActivation.emplace_back(object);
        return;
    }
    const Transform* parent = object.transform().parent();
    ApplyActivation(object, parent == nullptr || parent->gameObject().activeInHierarchy());
}

void World::ApplyActivation(GameObject& object, bool parentActive) {
    const bool now = parentActive && object._activeSelf && !object._destroying;
    if (object._activeInHierarchy != now) NoteStructureChange();
    object._activeInHierarchy = now;
    Ref<GameObject> alive(object);

    // This call's lists: callbacks and children nest deeper and use lists of their own.
    if (_activationLists.size() <= _activationDepth) _activationLists.emplace_back();
    ActivationLists& lists = _activationLists[_activationDepth];
    struct Nesting {
        ActivationLists& lists;
        std::size_t& depth;
        ~Nesting() {
            lists.components.clear();
            lists.children.clear();
            --depth;
        }
    } nesting{lists, ++_activationDepth};

    auto& components = lists.components;
    components.clear();
    for (const auto& c : object._components) components.emplace_back(c.get());
    for (auto& ref : components) {
        if (!alive || object._activeInHierarchy != now) return; // a callback changed it; that call finished the work
        Component* c = ref.Get();
        if (c == nullptr || c->_destroyed) continue;
        if (now)
            ActivateComponent(*c);
        else
            DeactivateComponent(*c);
    }
    if (!alive || object._activeInHierarchy != now) return;

    auto& children = lists.children;
    children.clear();
    for (Transform* t : object.transform().children()) children.emplace_back(t->gameObject());
    for (auto& ref : children) {
        GameObject* child = ref.Get();
        if (child == nullptr || child->transform().parent() != &object.transform()) continue;
        ApplyActivation(*child, object._activeInHierarchy);
    }
}

void World::ActivateComponent(Component& c) {
    Ref<Component> alive(c);
    GameObject& owner = c.gameObject();
    if (!c._awoken) {
        // Set before the call, so that a refresh from inside Awake does not run Awake a second
        // time.
        c._awoken = true;
        Guard([&] { c.Awake(); });
        // Awake may have destroyed the component or switched its object off, and then OnEnable
        // must not follow.
        if (!alive || c._destroyed || !owner._activeInHierarchy) return;
    }
    if (c._enabled && !c._enabledState) {
        c._enabledState = true;
        // A component that has started before rejoins its run lists here, before OnEnable; a new
        // one stays out until RunPendingStarts.
        SyncRunLists(c);
        if (!c._started && !c._startQueued) {
            c._startQueued = true;
            _pendingStarts.emplace_back(c);
        }
        Guard([&] { c.OnEnable(); });
    } else if (!c._enabled && c._enabledState) {
        // SetEnabled(false) on an active object ends up here by way of RefreshActivation.
        DeactivateComponent(c);
    }
}

void World::DeactivateComponent(Component& c) {
    // Pairs the callbacks: OnDisable runs only after an enable, and not twice, because the flag is
    // cleared before the call.
    if (!c._enabledState) return;
    c._enabledState = false;
    SyncRunLists(c);
    Guard([&] { c.OnDisable(); });
}

void World::OnComponentAttached(GameObject& object, Component& c) {
    NoteStructureChange();
    c._behaviourIndex = _behaviours.size();
    c._serial = ++_nextSerial;
    _behaviours.push_back(&c);
    if (_batchDepth > 0) {
        _heldActivation.emplace_back(object);
        return;
    }
    if (object._activeInHierarchy) ActivateComponent(c);
}

// ---- frame stages -------------------------------------------------------------------

void World::RunPendingStarts() {
    if (_pendingStarts.empty()) return;
    // The queue is swapped with a kept list, so that both keep their room from frame to
    // frame; starts queued by a Start go to the emptied queue, for the next pass.
    std::vector<Ref<Component>>& pending = _runningStarts;
    pending.swap(_pendingStarts);
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (c == nullptr) continue;
        // Cleared before the checks below, so a component found disabled here can be queued again
        // when it is next enabled.
        c->_startQueued = false;
        if (c->_started || c->_destroyed || !c->_enabledState) continue; // queued again on its next OnEnable
        c->_started = true;
        // Joined before Start runs, so a Start that disables its component takes it out of the
        // lists again in the normal way.
        SyncRunLists(*c);
        Guard([&] { c->Start(); });
    }
    pending.clear();
}

void World::SyncRunLists(Component& c) {
    const bool runnable = c._started && c._enabledState && !c._destroyed;
    const std::uint8_t wanted = runnable ? c._frameCallbacks & (kFixedUpdate | kUpdate | kLateUpdate) : 0;
    // The exclusive or leaves just the lists whose membership differs. A component already in the
    // Update list that wants Update and LateUpdate is only inserted into the LateUpdate one.
    const std::uint8_t changed = wanted ^ c._inRunLists;
    if (changed == 0) return;
    const std::pair<FrameCallback, RunList*> lists[] = {{kFixedUpdate, &_fixedUpdates},
                                                        {kUpdate, &_updates},
                                                        {kLateUpdate, &_lateUpdates}};
    for (const auto& [callback, list] : lists) {
        if ((changed & callback) == 0) continue;
        if ((wanted & callback) != 0)
            list->Insert(c, c._serial);
        else
            list->Erase(c._serial);
    }
    c._inRunLists = wanted;
}

// Called from the base callbacks, in the middle of a pass. The erase then leaves a hole and moves
// nothing, so the walk goes on undisturbed.
void World::DropFrameCallback(Component& c, FrameCallback callback) {
    c._frameCallbacks = static_cast<std::uint8_t>(c._frameCallbacks & ~callback);
    SyncRunLists(c);
}

template <class F>
void World::RunPass(RunList& list, F&& f) {
    // Guarded for each component and inside ForEach, which lowers its count of running passes only
    // when the walk ends normally; an exception passing through it would keep the list from being
    // compacted again.
    list.ForEach([&](Component& c) { Guard([&] { f(c); }); });
}

void World::RunFixedUpdate() {
    RunPass(_fixedUpdates, [](Component& c) { c.FixedUpdate(); });
}

void World::RunUpdate() {
    RunPass(_updates, [](Component& c) { c.Update(); });
}

void World::RunLateUpdate() {
    RunPass(_lateUpdates, [](Component& c) { c.LateUpdate(); });
}

void World::SendApplicationPause(bool paused) {
    // Walked by index with the size read each time, because a callback may attach components and
    // make the vector grow, which would break iterators.
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        Component* c = _behaviours[i];
        if (c == nullptr || c->_destroyed || !c->_awoken || !c->gameObject().activeInHierarchy()) continue;
        Guard([&] { c->OnApplicationPause(paused); });
    }
}

void World::SendApplicationQuit() {
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        Component* c = _behaviours[i];
        if (c == nullptr || c->_destroyed || !c->_awoken || !c->gameObject().activeInHierarchy()) continue;
        Guard([&] { c->OnApplicationQuit(); });
    }
}

// ---- destruction --------------------------------------------------------------------

void World::QueueDestroy(GameObject& object) {
    // The flag makes Destroy ignore further requests for the same object while it waits.
    object._destroyQueued = true;
    _destroyObjects.emplace_back(object);
}

void World::QueueDestroy(Component& c) {
    c._destroyQueued = true;
    _destroyComponents.emplace_back(c);
}

World::DestroyNesting::~DestroyNesting() {
    lists.queuedComponents.clear();
    lists.queuedObjects.clear();
    lists.taken.clear();
    lists.batch.clear();
    lists.roots.clear();
    --depth;
}

World::DestroyLists& World::EnterDestroy() {
    if (_destroyLists.size() <= _destroyDepth) {
        // Room for a sizeable tree from the start: the first destroy of one late in a game
        // then grows no list.
        constexpr std::size_t room = DestroyListRoom;
        DestroyLists& lists = _destroyLists.emplace_back();
        lists.queuedComponents.reserve(room);
        lists.queuedObjects.reserve(room);
        lists.taken.reserve(room);
        lists.batch.reserve(room);
        lists.roots.reserve(room);
    }
    return _destroyLists[_destroyDepth++];
}

void World::ProcessDestroyQueue() {
    DestroyLists& lists = EnterDestroy();
    const DestroyNesting nesting{lists, _destroyDepth};
    // The queue is swapped with this call's emptied lists, so both keep their room.
    std::vector<Ref<Component>>& components = lists.queuedComponents;
    std::vector<Ref<GameObject>>& objects = lists.queuedObjects;
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        components.clear();
        components.swap(_destroyComponents);
        for (auto& ref : components)
            if (Component* c = ref.Get(); c && !c->_destroyed) RemoveComponentNow(*c);
        components.clear();
        objects.clear();
        objects.swap(_destroyObjects);
        for (auto& ref : objects)
            if (GameObject* go = ref.Get()) DestroyNow(*go);
        objects.clear();
    }
    if (_needsCompaction) {
        _needsCompaction = false;
        std::erase(_behaviours, nullptr);
        for (std::size_t i = 0; i < _behaviours.size(); ++i) _behaviours[i]->_behaviourIndex = i;
        std::erase_if(_objects, [](const auto& o) { return o == nullptr; });
        for (std::size_t i = 0; i < _objects.size(); ++i) _objects[i]->_registryIndex = i;
    }
}

void World::RemoveComponentNow(Component& c) {
    Ref<Component> alive(c);
    DeactivateComponent(c);
    if (alive && c._awoken) Guard([&] { c.OnDestroy(); });
    if (!alive || c._destroyed) return;
    NoteStructureChange();
    c._destroyed = true;
    SyncRunLists(c);
    _behaviours[c._behaviourIndex] = nullptr;
    _needsCompaction = true;
    auto& list = c.gameObject()._components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

namespace {
// The objects of the subtree not yet taken by a destroy, parents before children. Objects
// already taken are walked through: a callback may have parented a live object under one.
void CollectNotDestroying(GameObject& object, std::vector<Ref<GameObject>>& out) {
    if (!object.destroying()) out.emplace_back(object);
    for (Transform* child : object.transform().children()) CollectNotDestroying(child->gameObject(), out);
}

// A member of a tree being destroyed that a callback moved out of it.
bool MovedOut(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    return parent == nullptr || !parent->gameObject().destroying();
}
} // namespace

void World::RunDestroyCallbacks(const std::vector<Ref<GameObject>>& batch) {
    NoteStructureChange();
    for (const auto& ref : batch)
        if (GameObject* go = ref.Get()) go->_destroying = true;
    // OnDisable for every enabled component of the batch, then OnDestroy for every awoken one.
    for (const auto& ref : batch) {
        if (GameObject* go = ref.Get()) {
            go->_activeInHierarchy = false;
            for (std::size_t i = 0; i < go->_components.size(); ++i) DeactivateComponent(*go->_components[i]);
        }
    }
    for (const auto& ref : batch) {
        if (GameObject* go = ref.Get()) {
            for (std::size_t i = 0; i < go->_components.size(); ++i) {
                Component* c = go->_components[i].get();
                if (c->_awoken && !c->_destroyed) Guard([&] { c->OnDestroy(); });
            }
        }
    }
}

void World::DestroyNow(GameObject& object) {
    if (object._destroying) return;
    Ref<GameObject> self(object);
    DestroyLists& lists = EnterDestroy();
    const DestroyNesting nesting{lists, _destroyDepth};
    // Everything this destroy takes: the tree as it stands, then whatever the callbacks parent
    // under it (those get their callbacks too). A member the callbacks move out of the tree
    // has had its OnDestroy and goes as well, with whatever was parented under it.
    std::vector<Ref<GameObject>>& taken = lists.taken;
    std::vector<Ref<GameObject>>& batch = lists.batch;
    for (;;) {
        batch.clear();
        if (self) CollectNotDestroying(object, batch);
        for (const auto& ref : taken)
            if (GameObject* go = ref.Get(); go && go != &object && MovedOut(*go)) CollectNotDestroying(*go, batch);
        if (batch.empty()) break;
        RunDestroyCallbacks(batch);
        taken.insert(taken.end(), batch.begin(), batch.end());
    }
    std::vector<Ref<GameObject>>& roots = lists.roots;
    if (self) roots.push_back(self);
    for (const auto& ref : taken)
        if (GameObject* go = ref.Get(); go && go != &object && MovedOut(*go)) roots.push_back(ref);
    for (const auto& ref : roots) {
        GameObject* go = ref.Get();
        if (go == nullptr) continue;
        if (Transform* parent = go->transform().parent()) {
            std::erase(parent->_children, &go->transform());
            go->transform().Orphan();
        }
        DeleteTree(*go);
    }
}

void World::DeleteTree(GameObject& object) {
    NoteStructureChange();
    auto children = std::move(object.transform()._children);
    object.transform()._children.clear();
    for (Transform* child : children) {
        child->Orphan();
        DeleteTree(child->gameObject());
    }
    Guard([&] { ObjectDestroyed.Invoke(object); });
    for (auto& c : object._components) {
        c->_destroyed = true;
        SyncRunLists(*c);
        _behaviours[c->_behaviourIndex] = nullptr;
    }
    const std::size_t index = object._registryIndex;
    _objects[index].reset();
    --_liveObjects;
    _needsCompaction = true;
}

std::vector<Ref<GameObject>> World::RootRefs() const {
    std::vector<Ref<GameObject>> out;
    for (const auto& o : _objects)
        if (o && !o->_destroying && o->transform().parent() == nullptr) out.emplace_back(o.get());
    return out;
}

void World::DestroyScene(int buildIndex) {
    // Handles, not pointers: an OnDestroy may move a later root into the tree going now.
    for (const Ref<GameObject>& ref : RootRefs())
        if (GameObject* root = ref.Get(); root && root->transform().parent() == nullptr && root->_scene == buildIndex)
            DestroyNow(*root);
    // Handles what the callbacks queued and closes up the slots left by the deleted trees.
    ProcessDestroyQueue();
}

void World::DestroyAll() {
    for (int pass = 0; pass < 16 && _liveObjects > 0; ++pass) {
        for (const Ref<GameObject>& ref : RootRefs())
            if (GameObject* root = ref.Get()) DestroyNow(*root);
        ProcessDestroyQueue();
    }
    _objects.clear();
    _behaviours.clear();
    _fixedUpdates.Clear();
    _updates.Clear();
    _lateUpdates.Clear();
    _pendingStarts.clear();
    _liveObjects = 0;
}

} // namespace engine
