#pragma once
// The town square ("SquareLevel"), a flat 40 x 40 m ground around the origin, +Z to the north.
// The storage ids below are fixed lower-case GUIDs: saves match their rows by them, so they
// never change. The level hands its places out as engine::Ref<Transform>; point groups and
// places are shared pointers (a place holds its group weakly).
//
// Root "SquareLevel" (the level view on it), children:
//   Ground            the floor and the customers' navigation surface
//   Supply            the material supply: a storage point that gives material without end
//   Forge             the two workbenches (sword west, shield east) and their purchase spots
//   Shop              the two racks (WorkbenchSword, WorkbenchShield), each with its product
//                     storage, coin table and a group of customer places
//   Gym               the "Gym" tagged trigger volume with the three apparatus, behind the
//                     gym barrier "LockGym"
//   FighterZone       the arena entrance, behind the forge barrier "LockForge"
//   Sound             the ambient sounds of the square
//   Anchors           two camera anchors and two player spawns (pair 1 beside the fighter
//                     zone, outside it and outside its barrier)
//   Points            the point groups of the customers and the tutorial
// Both barriers are hidden at the start. No player spawn lies inside a trigger volume.

#include <string_view>

#include <glm/glm.hpp>

#include "engine/resources/ResourceCatalogue.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace Content {

inline constexpr float SquareGroundSize = 40.0f;
inline constexpr int SquareSwordPurchaseCost = 20;
inline constexpr int SquareShieldPurchaseCost = 60;

// The ids of the square's storage points.
namespace SquareStorageIds {
inline constexpr std::string_view Supply = "63e0d369-889b-4742-8963-cb261ec8a609";
inline constexpr std::string_view SwordMaterial = "15f24f2b-4d3d-4f78-a8ad-73c88954121d";
inline constexpr std::string_view SwordProduct = "c60bcdba-f48d-4fc5-a05e-64380a627261";
inline constexpr std::string_view ShieldMaterial = "c709c859-4adc-43ad-9a97-933666162181";
inline constexpr std::string_view ShieldProduct = "26b3d333-3a71-41eb-a9dc-d155e2d6dd16";
inline constexpr std::string_view SwordRack = "599c181e-602f-4293-bb34-cecd46044682";
inline constexpr std::string_view SwordTable = "72b01adb-66a6-43b5-a8d1-1d9e72c9cc36";
inline constexpr std::string_view ShieldRack = "04528550-b882-41c5-97ab-7389877e1bc0";
inline constexpr std::string_view ShieldTable = "384134f5-4537-495b-8d1e-d47aa514e796";
} // namespace SquareStorageIds

engine::GameObject& BuildSquareLevel(engine::World& world, engine::Transform* parent);

void RegisterSquareLevel(engine::ResourceCatalogue& catalogue);

} // namespace Content
