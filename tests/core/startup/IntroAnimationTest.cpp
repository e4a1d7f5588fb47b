#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/startup/IntroAnimationController.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/ui/Canvas.h"
#include "tests/core/startup/StartupFixture.h"

namespace {

using Corvane::UlmokSDK::Internal::Intro::IntroAnimationController;
using startuptest::SettingsText;

// Counts how often its object is shown.
class ShowCounter final : public engine::Component {
public:
    int shows = 0;

protected:
    void OnEnable() override { ++shows; }
};

// An intro of its own, shown at once: its animation starts in the first frame.
class IntroTest : public startuptest::StartupTest {
protected:
    void SetUp() override { UseFrameDelta(0.01f); }

    void BuildIntro(int cardCount, float cardMoveDelay = 0.25f) {
        engine::World::ActivationBatch batch(world());
        engine::GameObject& root = engine::CreateUIObject(world(), "Intro", nullptr);
        root.AddComponent<engine::Canvas>();
        IntroAnimationController::Fields fields;
        for (int i = 0; i < cardCount; ++i)
            fields.cards.emplace_back(
                &engine::RectTransform::Of(engine::CreateUIObject(world(), "Card", &root.transform())));
        fields.logo = &engine::CreateUIObject(world(), "Logo", &root.transform()).AddComponent<engine::Image>();
        fields.studioLogo =
            &engine::CreateUIObject(world(), "StudioLogo", &root.transform()).AddComponent<engine::Image>();
        engine::GameObject& blink = engine::CreateUIObject(world(), "EyeBlink", &root.transform());
        blink.SetActive(false);
        _blinks = &blink.AddComponent<ShowCounter>();
        fields.eyeBlink = &blink;
        fields.cardMoveDelay = cardMoveDelay;
        _intro = &root.AddComponent<IntroAnimationController>(fields);
    }

    const IntroAnimationController::Fields& Parts() const { return _intro->fields(); }
    int Blinks() const { return _blinks->shows; }

    // The times (engine time at the end of the frame) at which each card started to move
    // and the logo appeared, over `seconds` of frames from the second frame on (card 0
    // starts in the first).
    struct Timeline {
        std::vector<std::optional<float>> cardStarts;
        std::optional<float> logoShown;
    };
    Timeline Record(float seconds) {
        Timeline timeline;
        timeline.cardStarts.resize(Parts().cards.size());
        const int frames = static_cast<int>(seconds / engine().frameDelta() + 0.5f);
        for (int frame = 0; frame < frames; ++frame) {
            engine().Step();
            for (std::size_t i = 0; i < Parts().cards.size(); ++i)
                if (!timeline.cardStarts[i] && Parts().cards[i]->anchoredPosition() != glm::vec2(0.0f, -2000.0f))
                    timeline.cardStarts[i] = engine::Time::time();
            if (!timeline.logoShown && Parts().logo->gameObject().activeSelf())
                timeline.logoShown = engine::Time::time();
        }
        return timeline;
    }

    IntroAnimationController* _intro = nullptr;
    ShowCounter* _blinks = nullptr;
};

TEST_F(IntroTest, ThreeCardsStartTwentyOneAndSeventeenHundredthsApartAndTheLogoFollowsThirtyEightLater) {
    RegisterSettings(SettingsText());
    BuildIntro(3);
    engine().Step();
    // The first frame lays everything out; the cards start from below the screen.
    EXPECT_EQ(engine::Application::targetFrameRate(), 120);
    EXPECT_FALSE(Parts().studioLogo->gameObject().activeSelf());
    EXPECT_FALSE(Parts().logo->gameObject().activeSelf());
    EXPECT_EQ(Parts().logo->rectTransform().anchoredPosition(), glm::vec2(0.0f, -20.0f));
    const float start = engine::Time::time();

    const Timeline timeline = Record(3.0f);
    ASSERT_TRUE(timeline.cardStarts[1] && timeline.cardStarts[2] && timeline.logoShown);
    // Card 0 started in the first frame, with the layout.
    EXPECT_NEAR(*timeline.cardStarts[1] - start, 0.21f, 1e-3f);
    EXPECT_NEAR(*timeline.cardStarts[2] - *timeline.cardStarts[1], 0.17f, 1e-3f);
    EXPECT_NEAR(*timeline.logoShown - *timeline.cardStarts[2], 0.38f, 1e-3f) << "its wait of 0.13 s plus 0.25 s";

    // Everything ends exactly where it rests: cards 40 px apart, the logo centred and opaque.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Parts().cards[i]->anchoredPosition(), glm::vec2(0.0f, -40.0f * static_cast<float>(i))) << i;
    EXPECT_EQ(Parts().logo->rectTransform().anchoredPosition(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(Parts().logo->alpha(), 1.0f);
}

TEST_F(IntroTest, ACardMovesOnTheDoubleSmoothstepOfItsTime) {
    RegisterSettings(SettingsText());
    BuildIntro(1);
    engine().Step(); // card 0 starts with 10 ms elapsed
    const auto& card = *Parts().cards[0];
    // Elapsed 0.25 s of 0.5 s: half way.
    RunFrames(24);
    EXPECT_NEAR(card.anchoredPosition().y, -1000.0f, 0.5f);
    // Elapsed 0.4 s: fraction 0.8, smoothstep 0.896, again 0.9698.
    RunFrames(15);
    EXPECT_NEAR(card.anchoredPosition().y, -2000.0f + 2000.0f * IntroAnimationController::MoveCurve(0.8f), 0.5f);
    EXPECT_NEAR(IntroAnimationController::MoveCurve(0.8f), 0.96980f, 1e-4f);
}

TEST(IntroMoveCurve, IsSmoothstepTwiceOnAClampedFraction) {
    const struct {
        float fraction;
        float eased;
    } cases[] = {{-1.0f, 0.0f},     {0.0f, 0.0f}, {0.25f, 0.06561f}, {0.5f, 0.5f},
                 {0.75f, 0.93439f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(IntroAnimationController::MoveCurve(c.fraction), c.eased, 1e-4f) << c.fraction;
}

TEST_F(IntroTest, ANegativeCardWaitIsNoWait) {
    RegisterSettings(SettingsText());
    // 0.05 - 0.04 (i + 1): 10 ms after the first card, none after the others.
    BuildIntro(3, 0.05f);
    engine().Step();
    const float start = engine::Time::time();
    const Timeline timeline = Record(1.0f);
    ASSERT_TRUE(timeline.cardStarts[1] && timeline.cardStarts[2] && timeline.logoShown);
    EXPECT_NEAR(*timeline.cardStarts[1] - start, 0.01f, 1e-3f);
    EXPECT_EQ(*timeline.cardStarts[2], *timeline.cardStarts[1]);
    EXPECT_NEAR(*timeline.logoShown - *timeline.cardStarts[2], 0.25f, 1e-3f);
}

// The studio logo follows the settings; each logo that has faded in shows the blink.
TEST_F(IntroTest, TheStudioLogoFadesInBesideTheLogoWhenTheSettingsAskForIt) {
    const struct {
        const char* name;
        SettingsText settings;
        bool studioLogoShown;
        int blinks;
        std::vector<std::string> warnings;
    } cases[] = {
        {"off", SettingsText(), false, 1, {}},
        {"on", SettingsText().StudioLogo("StudioLogoSprite"), true, 2, {}},
        {"on without a sprite",
         SettingsText().StudioLogo(""),
         false,
         1,
         {"[IntroAnimationController] The settings ask for the studio logo but give no sprite: it stays hidden"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseFrameDelta(0.01f);
        ClearLog();
        RegisterSettings(c.settings);
        BuildIntro(3);
        // The logo appears 0.76 s in and fades in over 1 s.
        RunFrames(170);
        EXPECT_EQ(Blinks(), 0) << "not before a fade has ended";
        EXPECT_LT(Parts().logo->alpha(), 1.0f);
        if (c.studioLogoShown) {
            EXPECT_FLOAT_EQ(Parts().studioLogo->alpha(), Parts().logo->alpha()) << "the same fade";
        }
        RunFrames(15);
        EXPECT_EQ(Parts().logo->alpha(), 1.0f);
        EXPECT_EQ(Blinks(), c.blinks);
        EXPECT_EQ(Parts().studioLogo->gameObject().activeSelf(), c.studioLogoShown);
        if (c.studioLogoShown) {
            EXPECT_EQ(Parts().studioLogo->alpha(), 1.0f);
            EXPECT_EQ(Parts().studioLogo->sprite(), "StudioLogoSprite");
            EXPECT_EQ(Parts().studioLogo->rectTransform().size(), glm::vec2(300.0f, 150.0f)) << "its native size";
        }
        EXPECT_EQ(Warnings(), c.warnings);
        RunFrames(100);
        EXPECT_EQ(Blinks(), c.blinks) << "one blink per logo";
    }
}

TEST_F(IntroTest, HidingTheIntroCutsOffWhatIsStillRunning) {
    RegisterSettings(SettingsText());
    BuildIntro(3);
    RunFrames(30); // card 1 is on its way, card 2 has not started
    const glm::vec2 card1 = Parts().cards[1]->anchoredPosition();
    ASSERT_NE(card1, glm::vec2(0.0f, -40.0f));
    _intro->gameObject().SetActive(false);
    RunFrames(300);
    EXPECT_EQ(Parts().cards[1]->anchoredPosition(), card1);
    EXPECT_EQ(Parts().cards[2]->anchoredPosition(), glm::vec2(0.0f, -2000.0f));
    EXPECT_FALSE(Parts().logo->gameObject().activeSelf());
    EXPECT_EQ(Blinks(), 0);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

} // namespace
