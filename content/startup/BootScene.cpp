/*
 * Registers the boot scene with its settings, and builds the scene's objects when the engine asks
 * for them. The SDK object and the intro are made first and left inactive; the boot component
 * comes last and receives both, since it decides when they appear. The intro's pictures all come
 * from one helper, and those that get animated are handed to the animation controller through its
 * fields. Building therefore runs from the parts to the component that drives them, and that order
 * has to stay.
 */
#include "content/startup/BootScene.h"

#include <string>
#include <vector>

#include "content/core/UIRoot.h"
#include "core/startup/AnalyticsManager.h"
#include "core/startup/IntroAnimationController.h"
#include "core/startup/SDKStarter.h"
#include "core/startup/SocialNetworkManager.h"
#include "core/startup/UlmokSDKSettings.h"
#include "engine/loop/Engine.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Content {

namespace {

using Corvane::UlmokSDK::SDKStarter;
using Corvane::UlmokSDK::Internal::UlmokSDKSettings;
using Corvane::UlmokSDK::Internal::Intro::IntroAnimationController;

// A centred image of the intro; none of them catches touches.
engine::Image& IntroImage(engine::World& world, std::string name, engine::Transform& parent, glm::vec2 size,
                          std::string sprite, const engine::Color& color) {
    engine::GameObject& object = engine::CreateUIObject(world, std::move(name), &parent);
    engine::Image& image = object.AddComponent<engine::Image>();
    image.rectTransform().SetSizeDelta(size);
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// Returns the intro inactive and complete: canvas, pictures and animation controller are all in
// place before it is switched off.
engine::GameObject& BuildIntro(engine::World& world) {
    engine::GameObject& intro = engine::CreateUIObject(world, "Intro", nullptr);
    intro.AddComponent<engine::Canvas>().SetReferenceResolution(UIReferenceResolution);
    engine::RectTransform& introRect = engine::RectTransform::Of(intro);
    // Anchors at the parent's opposite corners with a zero size delta make the rectangle as large
    // as the parent, whatever the resolution.
    introRect.SetAnchorMin({0.0f, 0.0f});
    introRect.SetAnchorMax({1.0f, 1.0f});
    introRect.SetSizeDelta({0.0f, 0.0f});

    engine::Image& backdrop =
        IntroImage(world, "Backdrop", intro.transform(), {0.0f, 0.0f}, "", engine::Color(0.06f, 0.05f, 0.09f, 1.0f));
    // With stretched anchors the zero size passed above means no margin; with the anchors left as
    // they were it would mean a picture of no size.
    backdrop.rectTransform().SetAnchorMin({0.0f, 0.0f});
    backdrop.rectTransform().SetAnchorMax({1.0f, 1.0f});

    IntroAnimationController::Fields fields;
    // One colour per card, Card0 first. The array takes its size from IntroCardCount, so a change
    // of that count needs a change here too.
    const engine::Color cardColors[IntroCardCount] = {engine::Color(0.78f, 0.18f, 0.20f, 1.0f),
                                                      engine::Color(0.95f, 0.62f, 0.16f, 1.0f),
                                                      engine::Color(0.20f, 0.55f, 0.80f, 1.0f)};
    for (int i = 0; i < IntroCardCount; ++i) {
        engine::Image& card = IntroImage(world, "Card" + std::to_string(i), intro.transform(), {760.0f, 1080.0f},
                                         "IntroCard", cardColors[i]);
        // The controller receives the cards in creation order, so index 0 in its list is Card0.
        fields.cards.emplace_back(&card.rectTransform());
    }
    fields.logo = &IntroImage(world, "Logo", intro.transform(), {640.0f, 360.0f}, "PublisherLogo",
                              engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    engine::Image& studioLogo =
        IntroImage(world, "StudioLogo", intro.transform(), {400.0f, 200.0f}, "", engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    studioLogo.rectTransform().SetAnchoredPosition({0.0f, -720.0f});
    studioLogo.gameObject().SetActive(false);
    fields.studioLogo = &studioLogo;
    engine::Image& eyeBlink = IntroImage(world, "EyeBlink", intro.transform(), {96.0f, 48.0f}, "PublisherLogoBlink",
                                         engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    eyeBlink.rectTransform().SetAnchoredPosition({120.0f, 40.0f});
    eyeBlink.gameObject().SetActive(false);
    // Unlike the two logos, which are passed as images, the blink is passed as a whole object.
    fields.eyeBlink = &eyeBlink.gameObject();

    // The fields are moved from here, so every picture must have been entered before this line.
    intro.AddComponent<IntroAnimationController>(std::move(fields));
    // The boot component shows the intro, and with it starts the animation.
    intro.SetActive(false);
    return intro;
}

} // namespace

SDKStarter& BuildBootScene(engine::World& world) {
    // The batch lives until the function returns. It thus spans the time in which the intro
    // already has its components but is not yet switched off.
    engine::World::ActivationBatch batch(world);
    engine::GameObject& starter = world.CreateGameObject("SDKStarter");

    engine::GameObject& sdk = world.CreateGameObject("UlmokSDK");
    // Switched off before the managers are added, so that they join an object that is already
    // inactive.
    sdk.SetActive(false);
    sdk.AddComponent<Corvane::UlmokSDK::Internal::SocialNetwork::SocialNetworkManager>();
    sdk.AddComponent<Corvane::UlmokSDK::Internal::Analytics::AnalyticsManager>();

    engine::GameObject& intro = BuildIntro(world);
    // Both pointers lead to objects created in the world, not to locals, so they stay valid after
    // the return.
    return starter.AddComponent<SDKStarter>(SDKStarter::Fields{.ulmokSDK = &sdk, .intro = &intro});
}

void RegisterBootScene(engine::Engine& engine) {
    // Registering builds nothing: the function stored here builds the scene later, in the world of
    // the engine it is given.
    engine.scenes().Register(BootSceneIndex, std::string(BootSceneName),
                             [](engine::Engine& e) { BuildBootScene(e.world()); });
    // Ties the settings' resource path to their JSON file and to the function that parses it.
    engine.GetModule<engine::ResourceCatalogue>()
        .RegisterBuiltin<UlmokSDKSettings>(std::string(UlmokSDKSettings::SETTING_RESOURCES_PATH),
                                           "UlmokSDK/Settings.json", &UlmokSDKSettings::FromJson);
}

} // namespace Content
