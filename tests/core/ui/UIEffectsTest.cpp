/*
 * Checks three UI effects by stepping frames and reading back the colours, scales and positions
 * they leave: the fade of a group of images and labels, the bounce of an element through a list of
 * scales, and the slide of a message popup. Each fixture builds its own small scene and keeps
 * pointers to the objects the effect moves. Frame counts carry the timing: a tween's first frame
 * passes no time, so a run that starts a tween needs one frame more than its duration, and a run
 * that continues it does not.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/ui/BounceUIElements.h"
#include "core/ui/ImageAlpha.h"
#include "core/ui/MessagePopupView.h"
#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using General::BounceUIElements;
using General::ImageAlpha;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Frames of 1/60 s: a tween asked for between frames is first processed in the next frame
// without time, then advances.
constexpr int FramesFor(float seconds) { return 1 + static_cast<int>(seconds * 60.0f + 0.5f); }

// Call Make once per test: the lists of graphics are not cleared between calls, so a second call
// would put the first images in twice.
class ImageAlphaTest : public testsupport::EngineTest {
protected:
    // Images and labels on objects of their own, with these colours, under `parent`.
    ImageAlpha& Make(engine::Transform* parent = nullptr, float time = 0.5f) {
        auto& holder = world().CreateGameObject("group", parent);
        std::vector<engine::Ref<engine::Image>> images;
        std::vector<engine::Ref<engine::Text>> texts;
        for (const engine::Color& color : _imageColors) {
            auto& image = world().CreateGameObject("image", &holder.transform()).AddComponent<engine::Image>();
            image.SetColor(color);
            images.emplace_back(image);
            _images.push_back(&image);
        }
        for (const engine::Color& color : _textColors) {
            auto& text = world().CreateGameObject("label", &holder.transform()).AddComponent<engine::Text>();
            text.SetColor(color);
            texts.emplace_back(text);
            _graphics.push_back(&text);
        }
        // Puts the images before the labels, the order in which Designed() lists the colours, so
        // that the two lists compare index by index.
        _graphics.insert(_graphics.begin(), _images.begin(), _images.end());
        // Added last: under an active parent the group records the alphas straight away, so the
        // colours must be set by then.
        return holder.AddComponent<ImageAlpha>(std::move(images), std::move(texts), time);
    }
    std::vector<engine::Color> Colors() const {
        std::vector<engine::Color> out;
        for (const engine::Graphic* graphic : _graphics) out.push_back(graphic->color());
        return out;
    }
    std::vector<engine::Color> Designed() const {
        std::vector<engine::Color> out(_imageColors.begin(), _imageColors.end());
        out.insert(out.end(), _textColors.begin(), _textColors.end());
        return out;
    }
    // Counts the tweens of the whole manager, not just those of the group.
    static std::size_t ActiveTweens() { return engine::tween::TweenManager::Current().ActiveCount(); }

    // The four alphas differ, and one is 0, so a show that gave every graphic the same alpha would
    // fail.
    std::vector<engine::Color> _imageColors{{1, 0.5f, 0.25f, 1}, {0.2f, 0.3f, 0.4f, 0.35f}};
    std::vector<engine::Color> _textColors{{1, 1, 1, 0.8f}, {0, 0, 0, 0}};
    // Not owned: the components belong to the objects in the world.
    std::vector<engine::Image*> _images;
    std::vector<engine::Graphic*> _graphics;
};

TEST_F(ImageAlphaTest, AFastHideAndShowRestoreTheDesignedAlphasAndKeepTheColours) {
    ImageAlpha& group = Make();
    group.Hide(true);
    for (const engine::Color& color : Colors()) EXPECT_EQ(color.a, 0.0f);
    // Compares the whole colour, so red, green and blue must survive the hide.
    EXPECT_EQ(Colors()[0], _imageColors[0].WithAlpha(0.0f));

    group.Show(true);
    EXPECT_EQ(Colors(), Designed());
    // The fast forms act without a frame being run and leave no tween behind.
    EXPECT_EQ(ActiveTweens(), 0u);
}

// The first 16 frames are one without time and 15 of 1/60 s, which is 0.25 s or half the fade.
// Another 16 are one more than the rest needs.
TEST_F(ImageAlphaTest, FadesRunOverTheFadeTime) {
    ImageAlpha& group = Make(nullptr, 0.5f);
    group.Hide(false);
    RunFrames(FramesFor(0.25f));
    EXPECT_GT(Colors()[0].a, 0.0f);
    EXPECT_LT(Colors()[0].a, 1.0f);
    RunFrames(FramesFor(0.25f));
    for (const engine::Color& color : Colors()) EXPECT_EQ(color.a, 0.0f);

    group.Show(false);
    RunFrames(FramesFor(0.5f));
    EXPECT_EQ(Colors(), Designed());
}

// Each of the four graphics has its own tween, so hide and show together make 8. The hide is 0.2 s
// along when the show starts. 18 more frames bring it to 0.5 s and its end, while the show stands
// at 17/60 s. The last 14 frames finish the show with one to spare.
TEST_F(ImageAlphaTest, AShowDuringAHideLeavesBothFadesRunning) {
    ImageAlpha& group = Make(nullptr, 0.5f);
    group.Hide(false);
    RunFrames(FramesFor(0.2f));
    group.Show(false);
    EXPECT_EQ(ActiveTweens(), 2 * _graphics.size());
    RunFrames(FramesFor(0.3f) - 1);
    EXPECT_EQ(ActiveTweens(), _graphics.size()); // the hide has run to its end
    RunFrames(FramesFor(0.2f) + 1);
    EXPECT_EQ(ActiveTweens(), 0u);
    EXPECT_EQ(Colors(), Designed()); // the show was made later and ends later
}

// Under an inactive parent the group has not been created yet, so it has no recorded alphas and
// even a fast hide changes nothing. Activating the parent is enough to make it record them.
TEST_F(ImageAlphaTest, AGroupThatWasNeverActiveDoesNothing) {
    auto& hidden = world().CreateGameObject("hidden");
    hidden.SetActive(false);
    ImageAlpha& group = Make(&hidden.transform());
    group.Hide(true);
    EXPECT_EQ(Colors(), Designed());
    EXPECT_EQ(group.RecordedAlpha(*_graphics[0]), std::nullopt);

    hidden.SetActive(true); // created now: the alphas are recorded
    EXPECT_EQ(group.RecordedAlpha(*_graphics[1]), std::optional<float>(0.35f));
    group.Hide(true);
    EXPECT_EQ(Colors()[1].a, 0.0f);
}

// Alphas are recorded under a key that both graphics of one object share, so the second one fails.
// The error is logged while the component is added, and a later hide leaves the image at 0.5.
TEST_F(ImageAlphaTest, TwoGraphicsOnOneObjectAreRefused) {
    auto& object = world().CreateGameObject("both");
    auto& image = object.AddComponent<engine::Image>();
    auto& text = object.AddComponent<engine::Text>();
    image.SetAlpha(0.5f);
    auto& group = object.AddComponent<ImageAlpha>(std::vector<engine::Ref<engine::Image>>{image},
                                                  std::vector<engine::Ref<engine::Text>>{text}, 0.1f);
    EXPECT_THAT(Errors(),
                ElementsAre(::testing::HasSubstr("An item with the same key has already been added. Key: both")));
    group.Hide(true);
    EXPECT_EQ(image.alpha(), 0.5f);
}

class BounceTest : public testsupport::EngineTest {
protected:
    BounceUIElements& Make(std::vector<glm::vec2> scales, glm::vec3 designScale = {1.0f, 1.0f, 1.0f}) {
        auto& object = engine::CreateUIObject(world(), "button", nullptr);
        // Set before the component is added, because the bounce takes the scale it finds then as
        // its last step.
        object.transform().SetLocalScale(designScale);
        _transform = &object.transform();
        // The reference is left empty, so the component has to use the rect transform of its own
        // object.
        return object.AddComponent<BounceUIElements>(engine::Ref<engine::RectTransform>(), std::move(scales), 0.1f);
    }
    glm::vec3 Scale() const { return _transform->localScale(); }
    engine::Transform* _transform = nullptr;
};

// Two listed scales and the designed one make three steps of 0.1 s, hence 0.3 s. The first run
// takes 7 frames, including the one without time, and the next two 6 each, so every check falls on
// the end of a step. The scales carry only x and y; z reads 0 after a step.
TEST_F(BounceTest, ABounceStepsThroughTheScalesAndEndsOnTheDesignedOne) {
    BounceUIElements& bounce = Make({{1.3f, 1.3f}, {0.9f, 0.8f}}, {1.1f, 1.2f, 1.0f});
    EXPECT_THAT(bounce.Scales(), ElementsAre(glm::vec2(1.3f, 1.3f), glm::vec2(0.9f, 0.8f), glm::vec2(1.1f, 1.2f)));

    engine::tween::Sequence sequence = bounce.Bounce();
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.3f);
    RunFrames(FramesFor(0.1f));
    EXPECT_EQ(Scale(), glm::vec3(1.3f, 1.3f, 0.0f));
    RunFrames(FramesFor(0.1f) - 1);
    EXPECT_EQ(Scale(), glm::vec3(0.9f, 0.8f, 0.0f));
    RunFrames(FramesFor(0.1f) - 1);
    EXPECT_EQ(Scale(), glm::vec3(1.1f, 1.2f, 0.0f));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(BounceTest, AnEmptyListStillBouncesToTheDesignedScale) {
    BounceUIElements& bounce = Make({}, {0.5f, 0.5f, 1.0f});
    // Moved away from the design after creation: ending on 0.5 shows that the bounce uses the
    // recorded scale and not the current one.
    _transform->SetLocalScale({2.0f, 2.0f, 1.0f});
    bounce.Bounce();
    RunFrames(FramesFor(0.1f));
    EXPECT_EQ(Scale(), glm::vec3(0.5f, 0.5f, 0.0f));
}

// One listed scale and the designed one take 0.2 s, or 13 frames. The second bounce starts 3
// frames after the first, so it is still running when the first ends and needs 3 more. Both drive
// the same transform, and the later one sets the final scale.
TEST_F(BounceTest, TwoBouncesRunAsTwoSequences) {
    BounceUIElements& bounce = Make({{1.5f, 1.5f}});
    engine::tween::Sequence first = bounce.Bounce();
    RunFrames(3);
    engine::tween::Sequence second = bounce.Bounce();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    RunFrames(FramesFor(0.2f) - 3);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    RunFrames(3);
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(Scale(), glm::vec3(1.0f, 1.0f, 0.0f));
}

// A plain game object has no rect transform to fall back on; the fault is logged when the
// component is added, before any bounce.
TEST_F(BounceTest, AnElementWithoutRectTransformIsAFault) {
    auto& plain = world().CreateGameObject("plain");
    plain.AddComponent<BounceUIElements>(engine::Ref<engine::RectTransform>(), std::vector<glm::vec2>{}, 0.1f);
    EXPECT_THAT(Errors(), ElementsAre("BounceUIElements on 'plain' has no rect transform"));
}

class MessagePopupTest : public testsupport::EngineTest {
protected:
    // The points are in the order of the slide: below the screen, 50 above the resting place, and
    // the resting place itself. The scene is built in the constructor, so the base fixture must
    // have its world ready before SetUp.
    MessagePopupTest() {
        auto& root = world().CreateGameObject("popup");
        std::array<engine::Ref<engine::Transform>, 3> points;
        const glm::vec3 positions[] = {{540, -600, 0}, {540, 1010, 0}, {540, 960, 0}};
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto& point = world().CreateGameObject("point" + std::to_string(i), &root.transform());
            point.transform().SetPosition(positions[i]);
            points[i] = point.transform();
        }
        auto& media = world().CreateGameObject("media", &root.transform());
        // Matches none of the three points, so a panel found on one of them was put there by the
        // slide.
        media.transform().SetPosition({100, 100, 0});
        auto& text = world().CreateGameObject("text", &media.transform()).AddComponent<engine::Text>();
        _media = &media.transform();
        _popup =
            &root.AddComponent<UIElements::Popup::MessagePopupView>(points, engine::Ref<engine::Text>(text),
                                                                    engine::Ref<engine::Transform>(media.transform()));
    }
    glm::vec3 Panel() const { return _media->position(); }

    // Both are set by the constructor and owned by the world.
    UIElements::Popup::MessagePopupView* _popup;
    engine::Transform* _media;
};

TEST_F(MessagePopupTest, ShowSlidesThePanelFromOffScreenThroughTheOvershootToRest) {
    // Hidden first, so that the active state checked below comes from Show.
    _popup->Hide();
    EXPECT_FALSE(_popup->IsActive());

    _popup->Show();
    EXPECT_TRUE(_popup->IsActive());
    // 0.25 s up to the overshoot and 1/6 s back to rest, which is 25 frames after the one without
    // time.
    EXPECT_FLOAT_EQ(_popup->Slide().Duration(), 5.0f / 12.0f);
    RunFrames(1);
    EXPECT_EQ(Panel(), glm::vec3(540, -600, 0));
    RunFrames(15); // 0.25 s
    EXPECT_EQ(Panel(), glm::vec3(540, 1010, 0));
    RunFrames(9); // + 0.15 s: not yet at rest
    EXPECT_GT(Panel().y, 960.0f);
    RunFrames(1);
    EXPECT_EQ(Panel(), glm::vec3(540, 960, 0));
    EXPECT_FALSE(_popup->Slide().IsActive());
}

// 31 frames are more than the 26 the slide needs, so a callback tied to its end would have been
// called by then.
TEST_F(MessagePopupTest, ShowWithACallbackIgnoresItAndTheTextIsSettable) {
    bool called = false;
    static_cast<Managers::Interfaces::IUIPopup*>(_popup)->Show([&called] { called = true; });
    RunFrames(FramesFor(0.5f));
    EXPECT_FALSE(called);
    EXPECT_EQ(Panel(), glm::vec3(540, 960, 0));

    _popup->SetMassage("Welcome to the arena");
    EXPECT_EQ(_popup->Massage(), "Welcome to the arena");
    _popup->Reset();
    // Reset does not hide the popup.
    EXPECT_TRUE(_popup->IsActive());
}

} // namespace
