#pragma once
// World: owns every GameObject and drives the component lifecycle. The Engine calls its
// stage functions in the frame order; game code creates objects through it.
//
// Objects and components live in the engine's slabs (engine/base/SlabStorage.h); the first
// world of a process gives every slab class its first chunk. The lists a destroy and an
// activation walk are made with the world (see DestroyLists and ActivationLists), so that
// showing, hiding and destroying objects allocates nothing.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RunList.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Creates an active object, a root of the active scene unless a parent is given.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

    // While at least one batch is open, activation callbacks (Awake, OnEnable) are held
    // back; when the last batch closes, every object touched meanwhile is brought up to
    // date in hierarchy order. Prefab builders use it so that Awake sees the finished
    // object tree with its fields set.
    class ActivationBatch {
    public:
        explicit ActivationBatch(World& world);
        ~ActivationBatch();
        ActivationBatch(const ActivationBatch&) = delete;
        ActivationBatch& operator=(const ActivationBatch&) = delete;

    private:
        World& _world;
    };

    // All live objects, in creation order (roots and children).
    std::vector<GameObject*> AllObjects() const;
    std::vector<GameObject*> RootObjects() const;
    // The same, into `out` (cleared first), for callers that keep the list's room.
    void RootObjects(std::vector<GameObject*>& out) const;
    // First active object with that name, searching every object.
    GameObject* Find(std::string_view name) const;
    // First component of type T on an active object (or any object when includeInactive).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* go : AllObjects())
            if (includeInactive || go->activeInHierarchy())
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* go : AllObjects())
            if (includeInactive || go->activeInHierarchy())
                for (T* t : go->GetComponents<T>()) out.push_back(t);
        return out;
    }
    std::size_t objectCount() const noexcept { return _liveObjects; }

    // Build index of the scene new roots join.
    int activeScene() const noexcept { return _activeScene; }
    void SetActiveScene(int buildIndex) noexcept { _activeScene = buildIndex; }

    // Frame stages driven by the Engine.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Destroys everything queued for destruction (and what their OnDestroy queues).
    void ProcessDestroyQueue();
    // Destroys at once every root object of the given scene, with callbacks.
    void DestroyScene(int buildIndex);
    // Destroys every object, with callbacks (engine shutdown).
    void DestroyAll();

    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Changes whenever the scene's structure changes: an object made or deleted, a parent or
    // sibling order, an object's activation in the hierarchy, a component added or removed
    // (and whatever a module notes with NoteStructureChange). A cache of the structure (the
    // UI's graphics under their canvases) stays valid while it reads the same value. Values
    // are never reused, not even by another world, so a cache needs no other key.
    std::uint64_t structureVersion() const noexcept { return _structureVersion; }
    void NoteStructureChange() noexcept;

    // Raised just before an object is deleted (after its OnDestroy callbacks), for engine
    // modules that keep per-object state.
    Event<GameObject&> ObjectDestroyed;

    // Runs a callback, logging any exception it throws.
    template <class F>
    static void Guard(F&& f) noexcept {
        try {
            f();
        } catch (const std::exception& e) {
            LogCaught(e);
        } catch (...) {
            LogUnknown();
        }
    }

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);

    static void LogCaught(const std::exception& e) noexcept;
    static void LogUnknown() noexcept;

    std::vector<Ref<GameObject>> RootRefs() const;
    void Register(std::unique_ptr<GameObject> object);
    void RefreshActivation(GameObject& object);
    void ApplyActivation(GameObject& object, bool parentActive);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void OnComponentAttached(GameObject& object, Component& c);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& c);
    void DestroyNow(GameObject& object);
    void RunDestroyCallbacks(const std::vector<Ref<GameObject>>& batch);
    void DeleteTree(GameObject& object);
    void RemoveComponentNow(Component& c);
    void CloseBatch();

    // The frame callbacks, as bits of Component::_frameCallbacks.
    enum FrameCallback : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    // Puts the component into, or takes it out of, the passes it belongs to now: those of
    // the callbacks its class overrides while it is started, enabled and not destroyed.
    void SyncRunLists(Component& c);
    // The base version of a frame callback ran: the component's class does not override it.
    void DropFrameCallback(Component& c, FrameCallback callback);
    template <class F>
    void RunPass(RunList& list, F&& f);

    std::vector<std::unique_ptr<GameObject>> _objects; // null where deleted, compacted later
    std::size_t _liveObjects = 0;
    std::vector<Component*> _behaviours; // every live component, creation order
    RunList _fixedUpdates;
    RunList _updates;
    RunList _lateUpdates;
    std::uint64_t _nextSerial = 0;
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Ref<Component>> _runningStarts; // the starts RunPendingStarts works through, kept
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    // The lists a destroy works through, one set per nesting depth (a destroy callback may
    // destroy again) and kept from call to call, so that destroying allocates no list.
    struct DestroyLists {
        std::vector<Ref<Component>> queuedComponents; // taken from the queue
        std::vector<Ref<GameObject>> queuedObjects;
        std::vector<Ref<GameObject>> taken; // what one DestroyNow takes
        std::vector<Ref<GameObject>> batch;
        std::vector<Ref<GameObject>> roots;
    };
    static constexpr std::size_t DestroyListRoom = 64;
    // Enters a destroy's nesting depth and gives its lists; leaving empties them.
    DestroyLists& EnterDestroy();
    struct DestroyNesting {
        DestroyLists& lists;
        std::size_t& depth;
        ~DestroyNesting();
    };
    std::deque<DestroyLists> _destroyLists;
    std::size_t _destroyDepth = 0;
    std::vector<Ref<GameObject>> _heldActivation;
    // The lists an activation walks (taken before its callbacks run), one pair per nesting
    // depth and kept from call to call, so that showing and hiding objects allocates nothing.
    // The lists live in the slabs: one that grows past its room takes slots freed lists gave
    // back. The first kActivationDepthRoom depths are made with the world.
    struct ActivationLists {
        std::vector<Ref<Component>, slab::Allocator<Ref<Component>>> components;
        std::vector<Ref<GameObject>, slab::Allocator<Ref<GameObject>>> children;
    };
    static constexpr std::size_t kActivationDepthRoom = 16;
    std::deque<ActivationLists> _activationLists;
    std::size_t _activationDepth = 0;
    int _batchDepth = 0;
    int _activeScene = 0;
    std::uint64_t _structureVersion = 0;
    bool _needsCompaction = false;
};

} // namespace engine
