/*
 * Supplies the building blocks from which the square's places are put together. Place makes a bare
 * object, and Shape and Storage start from it; WorldCanvas does the same job for graphics that
 * stand in the world, and ZoneImage and CountdownTimer draw on it. Positions are local to the
 * given parent throughout, so a caller that works in world coordinates has to subtract the
 * parent's position first.
 */
#include "content/square/SiteParts.h"

#include <memory>

#include "core/ui/Timer.h"
#include "engine/base/Math.h"
#include "engine/media/Material.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "square/storage/StorekeeperView.h"

namespace Content::Site {

engine::GameObject& Place(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec3 position,
                          float yaw) {
    engine::GameObject& object = world.CreateGameObject(name, &parent);
    object.transform().SetLocalPosition(position);
    // A yaw of 0 leaves the new object's rotation untouched.
    if (yaw != 0.0f) object.transform().SetLocalRotation(engine::math::Euler({0.0f, yaw, 0.0f}));
    return object;
}

engine::GameObject& Shape(engine::World& world, const std::string& name, engine::Transform& parent,
                          engine::PrimitiveType shape, glm::vec3 position, glm::vec3 scale, engine::Color color) {
    engine::GameObject& object = Place(world, name, parent, position);
    // The scale is on the object itself, so anything hung under a shape would be stretched with
    // it.
    object.transform().SetLocalScale(scale);
    // Each call makes its own material, so recolouring one shape does not change another.
    object.AddComponent<engine::Renderer>(shape, std::make_shared<engine::Material>(name, color));
    return object;
}

void TriggerBox(engine::GameObject& object, glm::vec3 size, glm::vec3 offset) {
    // The box is lifted by half its height so that it rests on the object's origin: a box 2 m high
    // has its centre at 1 m and covers 0 to 2 m. The last argument makes it a trigger; the level's
    // barriers pass false there to be solid.
    object.AddComponent<engine::BoxCollider>(size, offset + glm::vec3(0.0f, size.y * 0.5f, 0.0f), true);
}

engine::GameObject& WorldCanvas(engine::World& world, const std::string& name, engine::Transform& parent,
                                glm::vec3 position, glm::vec2 size) {
    engine::GameObject& object = engine::CreateUIObject(world, name, &parent);
    object.transform().SetLocalPosition(position);
    // The rectangle is sized in units and the scale turns them into metres: 110 units at 1/100 are
    // 1.1 m.
    object.transform().SetLocalScale(glm::vec3(1.0f / WorldCanvasUnits));
    engine::RectTransform::Of(object).SetSize(size);
    object.AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace);
    return object;
}

engine::Image& ZoneImage(engine::World& world, engine::GameObject& spot, glm::vec3 offset, float across) {
    // Raised by 2 cm, since an image at exactly the floor's height would flicker against it.
    engine::GameObject& zone = WorldCanvas(world, "Zone", spot.transform(), offset + glm::vec3(0.0f, 0.02f, 0.0f),
                                           glm::vec2(across * WorldCanvasUnits));
    // Lies flat on the ground, its bottom edge (where the sweep starts) towards the camera.
    zone.transform().SetLocalRotation(engine::math::Euler({90.0f, 0.0f, 0.0f}));
    engine::Image& image = zone.AddComponent<engine::Image>();
    image.SetSprite(engine::RingSprite);
    image.SetType(engine::ImageType::Filled);
    image.SetFillMethod(engine::FillMethod::Radial360);
    image.SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.8f));
    image.SetRaycastTarget(false);
    image.SetFillAmount(1.0f);
    return image;
}

General::Timer& CountdownTimer(engine::World& world, engine::GameObject& spot, float length) {
    engine::GameObject& holder = Place(world, "Timer", spot.transform(), {0.0f, 3.0f, 0.0f});
    engine::GameObject& fill =
        WorldCanvas(world, "Fill", holder.transform(), glm::vec3(0.0f), glm::vec2(1.1f * WorldCanvasUnits));
    engine::Image& image = fill.AddComponent<engine::Image>();
    image.SetSprite(engine::DiscSprite);
    image.SetType(engine::ImageType::Filled);
    image.SetColor(engine::Color(0.3f, 0.9f, 0.35f, 0.9f));
    image.SetRaycastTarget(false);
    // Only the child with the image is hidden. The Timer sits on the holder, which stays active.
    fill.SetActive(false);
    return holder.AddComponent<General::Timer>(engine::Ref<engine::Image>(&image), length);
}

General::StorekeeperView& Storage(engine::World& world, engine::Transform& parent, const StorageDesc& desc) {
    engine::GameObject& root = Place(world, desc.name, parent, desc.position);
    TriggerBox(root, desc.triggerSize);
    Shape(world, "Crate", root.transform(), engine::PrimitiveType::Cube, {0.0f, 0.25f, 0.0f}, {1.0f, 0.5f, 1.0f},
          engine::Color(0.45f, 0.3f, 0.15f));
    // Stands at the crate's top, 0.5 m up, and under the root rather than the crate, whose
    // flattened scale would squash the goods.
    engine::GameObject& goods = Place(world, "Goods", root.transform(), {0.0f, 0.5f, 0.0f});
    std::vector<engine::Ref<engine::Transform>> slots;
    // Three slots a row, rows side by side, layers of them upwards.
    for (int i = 0; i < desc.slots; ++i) {
        // Nine slots fill a layer before the next one starts. Slot 14, for example, gets column 2,
        // row 1 and layer 1, which puts it at (0.3, 0.15, 0).
        const int column = i % 3;
        const int row = (i / 3) % 3;
        const int layer = i / 9;
        engine::GameObject& slot = Place(world, "Slot" + std::to_string(i), goods.transform(),
                                         {0.3f * static_cast<float>(column - 1), 0.15f * static_cast<float>(layer),
                                          0.3f * static_cast<float>(row - 1)});
        slots.emplace_back(&slot.transform());
    }
    // The view goes on the object that has the trigger box. The number of slots is independent of
    // the capacity: a store of unlimited capacity still has a fixed number of places.
    return root.AddComponent<General::StorekeeperView>(desc.id,
                                                       General::ReceptacleUnidirectional(desc.capacity,
                                                                                         engine::Ref<engine::Transform>(
                                                                                             &goods.transform()),
                                                                                         std::move(slots), desc.type,
                                                                                         desc.stock),
                                                       desc.role);
}

} // namespace Content::Site
