#pragma once
// PhysicsModule: the physics of the engine, run once per fixed step right after the
// FixedUpdate callbacks: first the bodies are integrated and pushed out of blockers, then
// the trigger contacts are updated and their enter and exit callbacks delivered. The rules
// are described in Rigidbody.h and Collider.h. Everything is deterministic: colliders and
// bodies are visited in the order they were enabled, contacts in creation order.
//
// The module's lists (colliders, bodies, the fixed step's working lists) get room for a full
// scene when the module is made (kColliderRoom colliders, kContactRoom contacts at once), and
// the contact map's nodes live in the engine's slabs, so that a step with more colliders or
// contacts than ever before allocates nothing.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/SlabStorage.h"
#include "engine/loop/EngineModule.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsModule final : public EngineModule {
public:
    static constexpr StageSlot kStages[] = {{FrameStage::FixedStep, 0}};

    // A mobile scene's colliders and the contacts open at once stay well under these.
    static constexpr std::size_t kColliderRoom = 512;
    static constexpr std::size_t kContactRoom = 64;

    explicit PhysicsModule(Engine& engine);
    ~PhysicsModule() override;

    void OnFixedStep() override;
    void OnShutdown() override;

    // Number of push-out passes per step for each dynamic body (corners need more than one).
    static constexpr int kSolverPasses = 4;

    // Whether the two colliders are in trigger contact as of the last fixed step.
    bool InContact(const Collider& a, const Collider& b) const;

    // A contact's key: the two colliders' serials, smaller first.
    using Key = std::pair<std::uint64_t, std::uint64_t>;

private:
    friend class Collider;
    friend class Rigidbody;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    Rigidbody* AttachedBody(const Collider& collider) const;
    void IntegrateAndResolve(float dt);
    void UpdateContacts();

    struct Contact {
        Ref<Collider> first; // the one with the smaller serial
        Ref<Collider> second;
    };

    std::vector<Ref<Collider>> _colliders;
    std::vector<Ref<Rigidbody>> _bodies;
    // Its nodes live in the engine's slabs: a contact that begins takes the slot of one that
    // ended.
    std::map<Key, Contact, std::less<Key>, slab::Allocator<std::pair<const Key, Contact>>> _contacts;
    // The working lists of a contact update, kept from step to step so that a step
    // allocates nothing once they have grown to the scene's size.
    struct ContactLists;
    std::unique_ptr<ContactLists> _lists;
};

} // namespace engine
