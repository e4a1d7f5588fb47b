#include "content/GameScene.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/Enumerators.h"
#include "core/MainApp.h"
#include "core/PoolParticle.h"
#include "engine/media/Light.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Content {

namespace {

using Enumerators::ParticleType;

// A UI object stretched over its parent's whole rectangle.
engine::GameObject& FullScreen(engine::World& world, std::string name, engine::Transform& parent) {
    engine::GameObject& object = engine::CreateUIObject(world, std::move(name), &parent);
    engine::RectTransform& rect = engine::RectTransform::Of(object);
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

engine::GameObject& RootCanvas(engine::World& world, std::string name, engine::Transform& parent) {
    engine::GameObject& object = FullScreen(world, std::move(name), parent);
    object.AddComponent<engine::Canvas>();
    return object;
}

struct EffectKind {
    ParticleType type;
    int count;
    float duration;
    bool loop;
};

// Hit and block effects are short bursts; the stun stars turn until they are stopped.
constexpr EffectKind Effects[] = {
    {ParticleType::Red, 4, 0.5f, false},
    {ParticleType::Blue, 4, 0.5f, false},
    {ParticleType::Yellow, 6, 0.5f, false},
    {ParticleType::Stars, 1, 1.0f, true},
};

General::PoolParticle& BuildParticlePool(engine::World& world, engine::Transform& parent) {
    engine::GameObject& poolObject = world.CreateGameObject("[PoolParticle]", &parent);
    General::PoolParticle& pool = poolObject.AddComponent<General::PoolParticle>();
    std::vector<engine::Ref<General::ParticleItem>> items;
    for (const EffectKind& kind : Effects) {
        for (int i = 1; i <= kind.count; ++i) {
            engine::GameObject& effect =
                world.CreateGameObject(fmt::format("Particle{}{}", Enumerators::NameOf(kind.type), i), &poolObject.transform());
            auto& system = effect.AddComponent<engine::ParticleSystem>(kind.duration, kind.loop);
            auto& item = effect.AddComponent<General::ParticleItem>();
            item.SetFields({&pool, &system, kind.type});
            items.emplace_back(&item);
        }
    }
    pool.SetParticleItems(std::move(items));
    return pool;
}

} // namespace

General::MainApp& BuildMainApp(engine::World& world) {
    engine::GameObject& root = world.CreateGameObject("MainApp");
    world.CreateGameObject("EventSystem", &root.transform()).AddComponent<engine::EventSystem>();

    // Everything else wakes together, once the tree and the fields are complete.
    engine::World::ActivationBatch batch(world);
    General::MainApp& app = root.AddComponent<General::MainApp>();

    engine::GameObject& canvas = RootCanvas(world, "Canvas", root.transform());
    engine::GameObject& screenCanvas = RootCanvas(world, "ScreenCanvas", root.transform());
    engine::Image& lockTouch =
        FullScreenImage(world, "LockTouch", screenCanvas.transform(), engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    lockTouch.gameObject().SetActive(false);
    engine::Image& foldingScreen =
        FullScreenImage(world, "FoldingScreen", screenCanvas.transform(), engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    engine::Image& startScreen =
        FullScreenImage(world, "StartScreen", screenCanvas.transform(), engine::Color(0.11f, 0.07f, 0.04f, 1.0f));

    engine::GameObject& light = world.CreateGameObject("Directional Light", &root.transform());
    light.AddComponent<engine::Light>(engine::LightType::Directional);
    light.transform().SetEulerAngles({50.0f, 227.0f, 0.0f});

    General::PoolParticle& pool = BuildParticlePool(world, root.transform());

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
