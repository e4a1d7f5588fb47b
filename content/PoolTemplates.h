#pragma once
// The templates of the pooled objects and the scene's particle effects.
//
// RegisterPoolTemplates registers a prefab for each pooled resource key that has content:
// "Material", "Coin", "Sword", "Shield" (simple shapes with a renderer) and "Message" (a
// label object placed in the world, with a "Text" child on a world canvas 2 m wide). The pools load them as assets and
// copy them. A sword or shield also carries a ModelSelection with one hidden part per model
// id of the forged products (2 to 6), so every product shows and saves its model.
//
// BuildParticlePool builds the game scene's particle pool: an object "[PoolParticle]" with
// the PoolParticle component and, as its children, the effects of every ParticleType
// ("ParticleRed1"...), each a ParticleSystem with its ParticleItem, all listed as free.
// Counts per type: Red 4 and Blue 4 (the fighters' damage and block effects, away for 1 s
// each), Yellow 6 (the taps of the two workbenches' mini game, up to one every 0.2 s, each
// away for 0.5 s), Stars 1 (the stun effect that the one arena opponent keeps for good).

#include "core/pools/PoolParticle.h"

namespace engine {
class ResourceCatalogue;
class Transform;
class World;
} // namespace engine

namespace Content {

void RegisterPoolTemplates(engine::ResourceCatalogue& catalogue);

General::PoolParticle& BuildParticlePool(engine::World& world, engine::Transform* parent);

} // namespace Content
