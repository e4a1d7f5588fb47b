/*
 * Builds the game scene in code: the MainApp root, two canvases with their full-screen images, the
 * light, the particle pool and the camera. The event system is created first and is live at once;
 * the rest is created inside an activation batch that holds back waking. That gap lets MainApp be
 * added early and receive its references last, yet wake with them set. The small helpers stretch
 * UI objects over their parents, each building on the one before.
 */
#include "content/GameScene.h"

#include <string>

#include "content/PoolTemplates.h"
#include "content/core/MainCamera.h"
#include "content/core/UIRoot.h"
#include "core/app/MainApp.h"
#include "engine/media/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Content {

namespace {

// A UI object stretched over its parent's whole rectangle.
engine::GameObject& FullScreen(engine::World& world, std::string name, engine::Transform& parent) {
    engine::GameObject& object = engine::CreateUIObject(world, std::move(name), &parent);
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    // With anchors on opposite corners the size is the parent's plus the size delta, so the delta
    // must be zero: a delta of (10, 10) would make the object 10 units larger each way.
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return object;
}

engine::Image& FullScreenImage(engine::World& world, std::string name, engine::Transform& parent,
                               const engine::Color& color) {
    engine::Image& image = FullScreen(world, std::move(name), parent).AddComponent<engine::Image>();
    image.SetColor(color);
    return image;
}

// Both canvases get the same reference resolution, so elements keep the same scale on either one.
engine::GameObject& RootCanvas(engine::World& world, std::string name, engine::Transform& parent) {
    engine::GameObject& object = FullScreen(world, std::move(name), parent);
    object.AddComponent<engine::Canvas>().SetReferenceResolution(UIReferenceResolution);
    return object;
}

} // namespace

General::MainApp& BuildMainApp(engine::World& world) {
    engine::GameObject& root = world.CreateGameObject("MainApp");
    // Has to stay above the activation batch: created inside it, the event system would be held
    // back with everything else and might not be current when MainApp wakes.
    world.CreateGameObject("EventSystem", &root.transform()).AddComponent<engine::EventSystem>();

    // Everything else wakes together, once the tree and the fields are complete.
    engine::World::ActivationBatch batch(world);
    // Added while the batch is open, so its references can still be empty here.
    General::MainApp& app = root.AddComponent<General::MainApp>();

    engine::GameObject& canvas = RootCanvas(world, "Canvas", root.transform());
    engine::GameObject& screenCanvas = RootCanvas(world, "ScreenCanvas", root.transform());
    engine::Image& lockTouch =
        FullScreenImage(world, "LockTouch", screenCanvas.transform(), engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    // Switched off but kept, since MainApp receives the object below and can switch it on.
    lockTouch.gameObject().SetActive(false);
    engine::Image& foldingScreen =
        FullScreenImage(world, "FoldingScreen", screenCanvas.transform(), engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Created after the folding screen under the same parent, which places it later among the
    // siblings and so on top.
    engine::Image& startScreen =
        FullScreenImage(world, "StartScreen", screenCanvas.transform(), engine::Color(0.11f, 0.07f, 0.04f, 1.0f));

    engine::GameObject& light = world.CreateGameObject("Directional Light", &root.transform());
    light.AddComponent<engine::Light>(engine::LightType::Directional);
    light.transform().SetEulerAngles({50.0f, 227.0f, 0.0f});

    General::PoolParticle& pool = BuildParticlePool(world, &root.transform());

    // A root of the scene of its own: the camera controller parents it to level anchors.
    BuildMainCamera(world);

    // Must come before the function returns, because the batch ends there and MainApp wakes with
    // whatever it holds by then.
    app.SetSceneReferences({
        .foldingScreen = &foldingScreen,
        .lockTouch = &lockTouch.gameObject(),
        .startScreen = &startScreen.gameObject(),
        .poolParticle = &pool,
        .canvas = &canvas,
        .directionalLight = &light.transform(),
    });
    return app;
}

} // namespace Content
