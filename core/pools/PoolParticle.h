#pragma once
// The scene's particle effects, placed with the scene and lent out by type.
//
// PoolParticle keeps the list of free ParticleItems. GetPoolObj(type) takes the first free
// item of that type out of the list (an empty handle when none is free); an item goes back
// to the end of the list with its ReturnToPool. MainApp calls Init when its frame loop
// starts: every listed item gets this pool as its owner and is stopped.
//
// Callers take an effect, play it at a point and return it with a delayed call; the NPC
// fighter keeps its stun effect for good.

#include <vector>

#include "common/Enumerators.h"
#include "engine/base/Ref.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace General {

class PoolParticle;

class ParticleItem final : public engine::Component {
public:
    // The fields set with the scene.
    struct Fields {
        engine::Ref<PoolParticle> poolParticle;
        engine::Ref<engine::ParticleSystem> particleSystem;
        Enumerators::ParticleType type = Enumerators::ParticleType::Red;
    };
    void SetFields(const Fields& fields);

    Enumerators::ParticleType TypeParticle() const noexcept { return _type; }
    engine::Ref<PoolParticle> Owner() const noexcept { return _poolParticle; }

    void Play();
    void Stop();
    // Stops the effect and hands it back to its owner (a NullReferenceException when it
    // has none).
    void ReturnToPool();
    void Init(PoolParticle& pool);

private:
    engine::Ref<PoolParticle> _poolParticle;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    Enumerators::ParticleType _type = Enumerators::ParticleType::Red;
};

class PoolParticle final : public engine::Component {
public:
    // The list of free items set with the scene.
    void SetParticleItems(std::vector<engine::Ref<ParticleItem>> items) { _particleItems = std::move(items); }

    // Makes this pool the owner of every listed item and stops it.
    void Init();
    // Takes the first free item of the type out of the list; an empty handle when none is
    // free. An effect destroyed with its scene object is never handed out.
    engine::Ref<ParticleItem> GetPoolObj(Enumerators::ParticleType type);
    // Appends the item to the list of free items.
    void AcceptIntoPool(ParticleItem& item);

    // The free items, in list order.
    const std::vector<engine::Ref<ParticleItem>>& FreeItems() const noexcept { return _particleItems; }

private:
    std::vector<engine::Ref<ParticleItem>> _particleItems;
};

} // namespace General
