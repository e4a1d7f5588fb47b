/*
 * Checks the components that draw, light, sound and emit particles, and the MediaModule that lists
 * the ones in use. The fixture restarts the engine with 0.1 s frames, so RunFrames(n) advances n
 * tenths of a second and clip and effect times can be worked out by hand. The module's lists
 * follow the enabling, disabling and destruction of components, and Camera::main answers from the
 * same state. Sound advances in unscaled time and particles in scaled time, which the tests tell
 * apart by setting the time scale to 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/loop/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/MediaModule.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const engine::Color kRed{1, 0, 0, 1};
const engine::Color kBlue{0, 0, 1, 1};

engine::EngineOptions TenthOfASecondPerFrame() {
    engine::EngineOptions options;
    options.frameDelta = 0.1f;
    return options;
}

class MediaTest : public testsupport::EngineTest {
protected:
    MediaTest() { ResetEngine(TenthOfASecondPerFrame()); }
    // Fetched from the engine at each call, so it does not hold on to a module of an engine that
    // ResetEngine replaced.
    engine::MediaModule& media() { return engine().GetModule<engine::MediaModule>(); }
};

TEST_F(MediaTest, ARendererTintsACopyOfItsSharedMaterial) {
    auto shared = std::make_shared<engine::Material>("Skin", kBlue);
    auto& first =
        world().CreateGameObject("first").AddComponent<engine::Renderer>(engine::PrimitiveType::Capsule, shared);
    auto& second =
        world().CreateGameObject("second").AddComponent<engine::Renderer>(engine::PrimitiveType::Capsule, shared);
    EXPECT_EQ(first.color(), kBlue);
    EXPECT_FALSE(first.hasOwnMaterial());

    // The first tint gives this renderer a copy of its own, named after the original with
    // (Instance) added. The second renderer and the shared material stay blue.
    first.SetColor(kRed);
    EXPECT_EQ(first.color(), kRed);
    EXPECT_EQ(first.material().name(), "Skin (Instance)");
    EXPECT_EQ(second.color(), kBlue);
    EXPECT_EQ(shared->color(), kBlue);

    // A new shared material replaces the renderer's copy.
    first.SetSharedMaterial(std::make_shared<engine::Material>("Bronze", kBlue));
    EXPECT_FALSE(first.hasOwnMaterial());
    EXPECT_EQ(first.color(), kBlue);

    // Without a material the colour is the default, opaque white, and tinting still works.
    auto& bare = world().CreateGameObject("bare").AddComponent<engine::Renderer>();
    EXPECT_EQ(bare.color(), engine::Color{});
    bare.SetColor(kRed);
    EXPECT_EQ(bare.color(), kRed);
}

TEST_F(MediaTest, TheModuleListsWhatIsDrawnInEnableOrder) {
    auto& a = world().CreateGameObject("a").AddComponent<engine::Renderer>();
    auto& b = world().CreateGameObject("b").AddComponent<engine::Renderer>();
    auto& light = world().CreateGameObject("sun").AddComponent<engine::Light>();
    EXPECT_THAT(media().renderers(), ElementsAre(&a, &b));
    EXPECT_THAT(media().lights(), ElementsAre(&light));
    a.gameObject().SetActive(false);
    EXPECT_FALSE(a.isVisible());
    EXPECT_THAT(media().renderers(), ElementsAre(&b));
    a.gameObject().SetActive(true);
    // Going inactive gives up the place in the list and coming back joins at the end, so a, b
    // becomes b, a.
    EXPECT_THAT(media().renderers(), ElementsAre(&b, &a));
    std::vector<engine::Renderer*> kept{&b, &b, &b}; // a caller's kept list, refilled in place
    media().CollectRenderers(kept);
    EXPECT_THAT(kept, ElementsAre(&b, &a));
    engine::Destroy(b.gameObject());
    RunFrames(1);
    EXPECT_THAT(media().renderers(), ElementsAre(&a));
    media().CollectRenderers(kept);
    EXPECT_THAT(kept, ElementsAre(&a));
    std::vector<engine::Light*> lights;
    media().CollectLights(lights);
    EXPECT_THAT(lights, ElementsAre(&light));
    EXPECT_THROW(light.SetIntensity(-1.0f), engine::ArgumentOutOfRangeException);
}

TEST_F(MediaTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(engine::Camera::main(), nullptr);
    // Enabled first but without the tag, so being first is not enough to become main.
    auto& untagged = world().CreateGameObject("side").AddComponent<engine::Camera>();
    engine::GameObject& mainObject = world().CreateGameObject("main");
    mainObject.SetTag("MainCamera");
    auto& main = mainObject.AddComponent<engine::Camera>();
    engine::GameObject& spareObject = world().CreateGameObject("spare");
    spareObject.SetTag("MainCamera");
    auto& spare = spareObject.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), &main);
    // Disabling the component and deactivating its object both take a camera out. At the end main
    // is null although one camera is still enabled, as that one has no tag.
    main.SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), &spare);
    spareObject.SetActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
    EXPECT_THAT(media().cameras(), ElementsAre(&untagged));
}

TEST_F(MediaTest, TheCameraProjectsWhatItLooksAtOntoTheScreen) {
    engine::GameObject& go = world().CreateGameObject("camera");
    auto& camera = go.AddComponent<engine::Camera>();
    go.transform().SetPosition({10, 2, 0});
    go.transform().SetEulerAngles({0, 90, 0}); // looking along +X
    camera.SetFieldOfView(60.0f);
    camera.SetAspect(2.0f);
    // Applies view, then projection, and divides by w, so visible points land between -1 and 1 on
    // each axis, with (0, 0) the middle of the picture.
    const auto toScreen = [&](const glm::vec3& world) {
        const glm::vec4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() * glm::vec4(world, 1.0f);
        return glm::vec3(clip) / clip.w;
    };
    const glm::vec3 ahead = toScreen({20, 2, 0});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    // At the top edge of the view, 10 m ahead: tan(30°) · 10 m above the axis.
    EXPECT_NEAR(toScreen({20, 2 + 10 * std::tan(glm::radians(30.0f)), 0}).y, 1.0f, 1e-4f);
    // The right edge is twice as far out, to the camera's right (world -Z when facing +X).
    EXPECT_NEAR(toScreen({20, 2, -20 * std::tan(glm::radians(30.0f))}).x, 1.0f, 1e-4f);

    // The field of view is clamped, unlike the clip planes and the aspect, which throw. At 180
    // degrees the half angle would be 90, where the tangent in the projection has no finite value.
    camera.SetFieldOfView(500.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 179.0f);
    EXPECT_THROW(camera.SetClipPlanes(1.0f, 0.5f), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(camera.SetAspect(0.0f), engine::ArgumentOutOfRangeException);
}

TEST_F(MediaTest, AnAudioSourcePlaysItsClipInUnscaledTime) {
    auto& once = world().CreateGameObject("once").AddComponent<engine::AudioSource>("Hit", 0.5f);
    auto& looped = world().CreateGameObject("loop").AddComponent<engine::AudioSource>("Crowd", 0.5f);
    looped.SetLoop(true);
    auto& open = world().CreateGameObject("open").AddComponent<engine::AudioSource>("Music");
    // With the scale at 0, only unscaled time can move the clips.
    engine::Time::SetTimeScale(0.0f);
    for (auto* s : {&once, &looped, &open}) s->Play();
    EXPECT_THAT(media().playingSources(), ElementsAre(&once, &looped, &open));
    // After 4 frames the 0.5 s clip is at 0.4; the fifth takes it to its end and stops it. After 7
    // frames the looped one is at 0.7 - 0.5 = 0.2, and the source without a length keeps playing.
    RunFrames(4);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.time(), 0.4f, 1e-5f);
    RunFrames(1);
    EXPECT_FALSE(once.isPlaying());
    RunFrames(2);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_NEAR(looped.time(), 0.2f, 1e-5f);
    EXPECT_TRUE(open.isPlaying());
    EXPECT_THAT(media().playingSources(), ElementsAre(&looped, &open));
    EXPECT_EQ(once.playCount(), 1);
}

TEST_F(MediaTest, PausingKeepsThePlaceAndPlayStartsOver) {
    auto& source = world().CreateGameObject("music").AddComponent<engine::AudioSource>("Theme", 10.0f);
    source.SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    source.SetVolume(-2.0f);
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);

    source.Play();
    RunFrames(3);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // Three paused frames add nothing: 0.3 s stays 0.3 s, and one frame after UnPause gives 0.4 s.
    RunFrames(3);
    EXPECT_NEAR(source.time(), 0.3f, 1e-5f);
    source.UnPause();
    RunFrames(1);
    EXPECT_NEAR(source.time(), 0.4f, 1e-5f);
    // Play starts from 0 and counts as a second play, whereas UnPause did neither.
    source.Play();
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_EQ(source.playCount(), 2);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
}

TEST_F(MediaTest, AnInactiveAudioSourceIsSilent) {
    engine::GameObject& go = world().CreateGameObject("voice");
    auto& source = go.AddComponent<engine::AudioSource>("Shout", 2.0f);
    source.Play();
    go.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    // Play on an inactive object is refused with a warning and not counted, so the count stays at
    // 1.
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.playCount(), 1);
    EXPECT_THAT(Warnings(), ElementsAre("Can not play a disabled audio source"));
}

TEST_F(MediaTest, AParticleSystemPlaysForItsDurationInScaledTime) {
    engine::GameObject& go = world().CreateGameObject("sparks");
    auto& burst = go.AddComponent<engine::ParticleSystem>(0.3f, false);
    auto& glow = world().CreateGameObject("glow").AddComponent<engine::ParticleSystem>();
    burst.Play();
    glow.Play();
    RunFrames(2);
    burst.Play(); // already playing: carries on
    EXPECT_NEAR(burst.time(), 0.2f, 1e-5f);
    engine::Time::SetTimeScale(0.0f);
    // Two frames have brought the 0.3 s burst to 0.2. Five frames at scale 0 add nothing, so it
    // takes one more at scale 1 to end it.
    RunFrames(5);
    EXPECT_TRUE(burst.isPlaying());
    engine::Time::SetTimeScale(1.0f);
    RunFrames(1);
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_TRUE(glow.isPlaying());
    EXPECT_THAT(media().playingEffects(), ElementsAre(&glow));
    std::vector<engine::ParticleSystem*> playing{&burst, &burst};
    media().CollectPlayingEffects(playing);
    EXPECT_THAT(playing, ElementsAre(&glow));

    glow.gameObject().SetActive(false);
    EXPECT_FALSE(glow.isPlaying());
    glow.Play();
    EXPECT_FALSE(glow.isPlaying());
    EXPECT_EQ(burst.playCount(), 1);
    EXPECT_THROW(burst.SetDuration(0.0f), engine::ArgumentOutOfRangeException);
}

TEST(ColorTest, LerpClampsItsFactorAndEqualityIsChannelWise) {
    // Halfway between red and blue, each channel is averaged: red (1 + 0) / 2 = 0.5. Factors 2 and
    // -1 act as 1 and 0, giving the end colours exactly.
    EXPECT_EQ(engine::Color::Lerp(kRed, kBlue, 0.5f), (engine::Color{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(engine::Color::Lerp(kRed, kBlue, 2.0f), kBlue);
    EXPECT_EQ(engine::Color::Lerp(kRed, kBlue, -1.0f), kRed);
    EXPECT_NE(kRed, kBlue);
    EXPECT_EQ(engine::Color{}, (engine::Color{1, 1, 1, 1}));
}

} // namespace
