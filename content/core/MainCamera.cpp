/*
 * Creates the main camera and hangs a sky-coloured quad in front of it. The quad is a child of the
 * camera object, so it follows the camera's position and rotation. The caller gets the camera
 * component directly.
 */
#include "content/core/MainCamera.h"

#include <memory>

#include "core/camera/SkyPlane.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameObject.h"

namespace Content {

engine::Camera& BuildMainCamera(engine::World& world) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = world.CreateGameObject("Main Camera");
    root.SetTag(engine::Camera::kMainCameraTag);
    // Pitched down by 50 degrees from a height of 12, the view's centre meets the ground about 12
    // / tan(50°) = 10.07 ahead, which from z = -10 is almost the world's origin.
    root.transform().SetPosition({0.0f, 12.0f, -10.0f});
    root.transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
    engine::Camera& camera = root.AddComponent<engine::Camera>();
    camera.SetFieldOfView(55.0f);

    engine::GameObject& sky = world.CreateGameObject("SkyPlane", &root.transform());
    sky.transform().SetLocalPosition({0.0f, 0.0f, SkyPlaneDistance});
    auto material = std::make_shared<engine::Material>();
    material->SetColor(engine::Color(0.53f, 0.74f, 0.92f, 1.0f));
    sky.AddComponent<engine::Renderer>(engine::PrimitiveType::Quad, material);
    sky.AddComponent<General::SkyPlane>();
    return camera;
}

} // namespace Content
