#include "content/PoolTemplates.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "common/Enumerators.h"
#include "content/square/SiteParts.h"
#include "core/appearance/ModelSelection.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

namespace Content {

namespace {

using Enumerators::NamePrefabAddressable;
using Enumerators::ParticleType;

// The one source of the catalogue key, the root object's name and the material's name, so the
// three stay equal for each kind. It returns a string of its own, which the callers can extend or
// hand on.
std::string KeyOf(NamePrefabAddressable key) { return std::string(Enumerators::NameOf(key)); }

// A template made of one shape: every copy shares the kind's material.
void RegisterShape(engine::ResourceCatalogue& catalogue, NamePrefabAddressable key, engine::PrimitiveType shape,
                   glm::vec3 scale, engine::Color color) {
    // Made outside the builder: inside it, each call would create a material of its own. The
    // captured shared pointer keeps the material alive after this function has returned.
    auto material = std::make_shared<engine::Material>(KeyOf(key), color);
    catalogue.RegisterPrefab(KeyOf(key),
                             [key, shape, scale, material](engine::World& world,
                                                           engine::Transform* parent) -> engine::GameObject& {
                                 engine::GameObject& root = world.CreateGameObject(KeyOf(key), parent);
                                 root.transform().SetLocalScale(scale);
                                 root.AddComponent<engine::Renderer>(shape, material);
                                 return root;
                             });
}

// One look of a forged product: its model id and the colour of the part that tells it apart
// (a sword's hilt, a shield's boss), from the plainest to the champion's.
struct ProductLook {
    // An id, not an index: the first row has id 2, so row i holds id i + 2. It also names the
    // part, as in "Model2".
    int idMod;
    engine::Color color;
};
// The row order ties each look to the material made for it. A new row gives both the sword and the
// shield another material and another hidden part, with no other change here.
constexpr ProductLook kProductLooks[] = {
    {2, engine::Color(0.45f, 0.45f, 0.5f)}, {3, engine::Color(0.8f, 0.8f, 0.85f)},
    {4, engine::Color(0.7f, 0.45f, 0.2f)},  {5, engine::Color(0.35f, 0.2f, 0.5f)},
    {6, engine::Color(0.95f, 0.8f, 0.2f)},
};

// A sword or shield: the shape of its kind and, beside it, one hidden part per model id,
// chosen by the product's ModelSelection.
void RegisterProduct(engine::ResourceCatalogue& catalogue, NamePrefabAddressable key, engine::PrimitiveType shape,
                     glm::vec3 scale, engine::Color color, glm::vec3 partPosition, glm::vec3 partScale) {
    auto material = std::make_shared<engine::Material>(KeyOf(key), color);
    std::vector<std::shared_ptr<engine::Material>> looks;
    // Filled in table order, because the builder below pairs looks[i] with kProductLooks[i];
    // skipping or sorting entries in one of them would put colours on the wrong ids.
    for (const ProductLook& look : kProductLooks)
        looks.push_back(std::make_shared<engine::Material>(KeyOf(key) + std::to_string(look.idMod), look.color));
    // Everything is captured by value, since the locals are gone when the builder runs. The copied
    // vector holds shared pointers, so the materials themselves are still shared by all copies.
    catalogue.RegisterPrefab(KeyOf(key), [=](engine::World& world, engine::Transform* parent) -> engine::GameObject& {
        engine::GameObject& root = world.CreateGameObject(KeyOf(key), parent);
        // The parts are children of this root, so their positions and scales are multiplied by
        // this scale. For the sword, y -0.4 becomes -0.4 * 0.8 = -0.32, and a part scale of {3,
        // 0.08, 2} becomes {0.24, 0.064, 0.04}.
        root.transform().SetLocalScale(scale);
        root.AddComponent<engine::Renderer>(shape, material);
        std::vector<General::Model> models;
        for (std::size_t i = 0; i < looks.size(); ++i) {
            const int idMod = kProductLooks[i].idMod;
            engine::GameObject& part = world.CreateGameObject("Model" + std::to_string(idMod), &root.transform());
            part.transform().SetLocalPosition(partPosition);
            part.transform().SetLocalScale(partScale);
            part.AddComponent<engine::Renderer>(engine::PrimitiveType::Cube, looks[i]);
            part.SetActive(false);
            models.emplace_back(idMod, engine::Ref<engine::GameObject>(&part));
        }
        // Added after the loop, because the list is moved into it and must already hold every
        // part.
        root.AddComponent<General::ModelSelection>(std::move(models));
        return root;
    });
}

engine::GameObject& BuildMessage(engine::World& world, engine::Transform* parent) {
    // A label placed in the world, on a world canvas 2 m wide: the pool places the root at
    // the point and turn it shows at.
    engine::GameObject& root = world.CreateGameObject(KeyOf(NamePrefabAddressable::Message), parent);
    engine::GameObject& label = Site::WorldCanvas(world, "Text", root.transform(), glm::vec3(0.0f),
                                                  {2.0f * Site::WorldCanvasUnits, 0.6f * Site::WorldCanvasUnits});
    engine::Text& text = label.AddComponent<engine::Text>();
    text.SetFontSize(48);
    text.SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    text.SetRaycastTarget(false);
    return root;
}

struct EffectKind {
    ParticleType type;
    // How many objects are made in advance for this type; the four rows add up to 4 + 4 + 6 + 1 =
    // 15.
    int count;
    float duration;
    bool loop;
    engine::Color color; // of the particles where a window draws them
};

// Hit, block and tap effects are short bursts; the stun stars turn until they are stopped.
constexpr EffectKind kEffects[] = {
    {ParticleType::Red, 4, 0.5f, false, engine::Color(0.95f, 0.15f, 0.1f)},
    {ParticleType::Blue, 4, 0.5f, false, engine::Color(0.25f, 0.5f, 1.0f)},
    {ParticleType::Yellow, 6, 0.5f, false, engine::Color(1.0f, 0.85f, 0.2f)},
    {ParticleType::Stars, 1, 1.0f, true, engine::Color(1.0f, 1.0f, 0.7f)},
};

} // namespace

void RegisterPoolTemplates(engine::ResourceCatalogue& catalogue) {
    RegisterShape(catalogue, NamePrefabAddressable::Material, engine::PrimitiveType::Cube, {0.3f, 0.3f, 0.3f},
                  engine::Color(0.55f, 0.35f, 0.2f));
    RegisterShape(catalogue, NamePrefabAddressable::Coin, engine::PrimitiveType::Cylinder, {0.25f, 0.02f, 0.25f},
                  engine::Color(1.0f, 0.84f, 0.0f));
    RegisterProduct(catalogue, NamePrefabAddressable::Sword, engine::PrimitiveType::Cube, {0.08f, 0.8f, 0.02f},
                    engine::Color(0.75f, 0.75f, 0.8f), {0.0f, -0.4f, 0.0f}, {3.0f, 0.08f, 2.0f});
    RegisterProduct(catalogue, NamePrefabAddressable::Shield, engine::PrimitiveType::Cylinder, {0.6f, 0.03f, 0.6f},
                    engine::Color(0.6f, 0.4f, 0.25f), {0.0f, 0.6f, 0.0f}, {0.25f, 1.0f, 0.25f});
    catalogue.RegisterPrefab(KeyOf(NamePrefabAddressable::Message), &BuildMessage);
}

General::PoolParticle& BuildParticlePool(engine::World& world, engine::Transform* parent) {
    // Lives until the function returns, so the pool already has its full list when the batch ends.
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = world.CreateGameObject("[PoolParticle]", parent);
    General::PoolParticle& pool = root.AddComponent<General::PoolParticle>();
    std::vector<engine::Ref<General::ParticleItem>> items;
    for (const EffectKind& kind : kEffects) {
        for (int i = 0; i < kind.count; ++i) {
            engine::GameObject& effect =
                world.CreateGameObject("Particle" + std::string(Enumerators::NameOf(kind.type)) + std::to_string(i + 1),
                                       &root.transform());
            auto& system = effect.AddComponent<engine::ParticleSystem>(kind.duration, kind.loop);
            system.SetColor(kind.color);
            auto& item = effect.AddComponent<General::ParticleItem>();
            // The item needs both its pool and the particle system beside it, so it is filled in
            // only once the two exist.
            item.SetFields({&pool, &system, kind.type});
            items.emplace_back(&item);
        }
    }
    pool.SetParticleItems(std::move(items));
    return pool;
}

} // namespace Content
