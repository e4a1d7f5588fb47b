#pragma once
// Small builders shared by the square's content: painted shapes, trigger volumes, storage
// points and zone images.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "common/Enumerators.h"
#include "engine/base/Color.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace General {
class StorekeeperView;
class Timer;
} // namespace General

namespace Content::Site {

// An object at a local position of `parent`, turned by `yaw` degrees about the vertical.
engine::GameObject& Place(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec3 position,
                          float yaw = 0.0f);
// A painted primitive under `parent`.
engine::GameObject& Shape(engine::World& world, const std::string& name, engine::Transform& parent,
                          engine::PrimitiveType shape, glm::vec3 position, glm::vec3 scale, engine::Color color);
// A trigger box on `object`, resting on the ground: `size` across, centred `offset` away.
void TriggerBox(engine::GameObject& object, glm::vec3 size, glm::vec3 offset = glm::vec3(0.0f));
// Units of a world canvas's rectangle a metre: a world canvas is scaled by 1 / this, so a
// label of font size 40 stands 0.4 m high.
inline constexpr float WorldCanvasUnits = 100.0f;

// A world-space canvas at a local position of `parent`, its rectangle `size` units
// (WorldCanvasUnits a metre) across, upright and facing the cameras (towards -z) until
// turned. Its graphics go on it or under it.
engine::GameObject& WorldCanvas(engine::World& world, const std::string& name, engine::Transform& parent,
                                glm::vec3 position, glm::vec2 size);

// The radial zone image of a spot, `across` metres wide, lying on the ground at `offset`
// from the spot (fill 1), on a world canvas of its own.
engine::Image& ZoneImage(engine::World& world, engine::GameObject& spot, glm::vec3 offset, float across);

// A countdown above a spot: a holder 3 m up (over the work's particles) with the Timer, its
// radial image on a hidden child, a world canvas 1.1 m across facing the cameras (the spot
// shows it while it counts).
General::Timer& CountdownTimer(engine::World& world, engine::GameObject& spot, float length);

// A storage point: its object at `position` under `parent`, its trigger box on the same
// object, `slots` slots in rows on top of a small crate.
struct StorageDesc {
    std::string name;
    std::string id;
    Enumerators::StorekeeperType role = Enumerators::StorekeeperType::Unknown;
    Enumerators::ReceptacleObjectType type = Enumerators::ReceptacleObjectType::Unknown;
    int capacity = 0; // negative: unlimited
    int stock = 0;    // -1: unlimited source
    int slots = 6;
    glm::vec3 position{0.0f};
    glm::vec3 triggerSize{1.4f, 2.0f, 1.4f};
};
General::StorekeeperView& Storage(engine::World& world, engine::Transform& parent, const StorageDesc& desc);

} // namespace Content::Site
