// The spots' zone fill, the purchase spot and the arena entrance, and the countdown timer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/ui/Timer.h"
#include "square/level/LevelFixture.h"

namespace leveltest {
namespace {

using ::testing::IsEmpty;

using SpotsTest = LevelTest;

TEST_F(SpotsTest, AZoneFillLeftHalfWayStartsAgainFromFullOverTheWholeZoneTime) {
    Boot();
    auto& spot = PurchaseSpot(InteractiveObjectName::WorkbenchSword);
    engine::Image& zone = *spot.ZoneImage();
    int completions = 0;
    spot.ZoneActivation().OnComplete([&] { ++completions; });
    RunFrames(31); // 0.5 s after the first pass
    EXPECT_GT(zone.fillAmount(), 0.0f);
    EXPECT_LT(zone.fillAmount(), 1.0f);
    spot.EndInteraction();
    EXPECT_EQ(zone.fillAmount(), 1.0f);
    RunFrames(40);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(zone.fillAmount(), 1.0f);

    spot.ZoneActivation().OnComplete([&] { ++completions; });
    RunFrames(55); // under 1 s: not yet
    EXPECT_EQ(completions, 0);
    RunFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(zone.fillAmount(), 0.0f);
    spot.EndInteraction();
    EXPECT_EQ(zone.fillAmount(), 1.0f);
}

TEST_F(SpotsTest, APurchaseSpotAllowsAccessWhileShownAndRefusesItOnceItsPaymentIsAccepted) {
    Boot();
    auto& spot = PurchaseSpot(InteractiveObjectName::WorkbenchSword);
    EXPECT_EQ(spot.InteractiveObjectType(), Enumerators::InteractiveObjectType::ToBuy);
    EXPECT_FALSE(spot.FinishedWorking());
    EXPECT_TRUE(spot.AllowAccess());
    spot.PaymentAccepted();
    // The coins fly: stepping out and in again must not charge twice.
    EXPECT_FALSE(spot.AllowAccess());
    spot.Interaction();
    EXPECT_FALSE(spot.gameObject().activeSelf());
    EXPECT_FALSE(spot.AllowAccess());
    auto& shield = PurchaseSpot(InteractiveObjectName::WorkbenchShield);
    level().ActivationPurchase(InteractiveObjectName::WorkbenchShield, false);
    EXPECT_FALSE(shield.AllowAccess());
}

TEST_F(SpotsTest, TheFighterZoneFillsOverItsTimeAndEndInteractionRestoresIt) {
    Boot();
    engine::GameObject& object = world().CreateGameObject("Zone");
    engine::Image& image = object.AddComponent<engine::Image>();
    auto& zone = object.AddComponent<General::FighterZone>(engine::Ref<engine::Image>(&image));
    EXPECT_EQ(zone.TimeZoneActivation(), 1.0f);
    bool done = false;
    zone.ZoneActivation().OnComplete([&] { done = true; });
    RunFrames(62);
    EXPECT_TRUE(done);
    EXPECT_EQ(image.fillAmount(), 0.0f);
    zone.EndInteraction();
    EXPECT_EQ(image.fillAmount(), 1.0f);
}

class TimerTest : public LevelTest {
protected:
    void SetUp() override {
        Boot();
        holder = &world().CreateGameObject("Timer");
        engine::GameObject& fill = world().CreateGameObject("Fill", &holder->transform());
        image = &fill.AddComponent<engine::Image>();
        timer = &holder->AddComponent<General::Timer>(engine::Ref<engine::Image>(image), 1.5f);
    }
    engine::GameObject* holder = nullptr;
    engine::Image* image = nullptr;
    General::Timer* timer = nullptr;
    int ends = 0;
    std::function<void()> count = [this] { ++ends; };
};

TEST_F(TimerTest, TheCallbackRunsOnTheFirstTickThatFindsNoTimeLeft) {
    timer->StartTimer(count, 0.5f, false);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    RunFrames(30); // 30 ticks of 1/60 s: 0.5 s taken, none left
    EXPECT_NEAR(timer->TimeLeft(), 0.0f, 1e-5f);
    EXPECT_EQ(ends, 0);
    RunFrames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer->IsRunning());
    RunFrames(5);
    EXPECT_EQ(ends, 1);
}

TEST_F(TimerTest, ANormalTimerEmptiesAndAReversedOneFills) {
    timer->StartTimer(count, 2.0f, true);
    RunFrames(1);
    EXPECT_NEAR(image->fillAmount(), 1.0f / 120.0f, 1e-4f);
    RunFrames(119);
    EXPECT_NEAR(image->fillAmount(), 1.0f, 1e-4f);
    RunFrames(3); // the tick after the time is used up
    EXPECT_EQ(ends, 1);
    timer->StartTimer(count, 2.0f, false);
    RunFrames(60);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-4f);
}

TEST_F(TimerTest, ItCountsOnlyWhileItsImageIsSwitchedOnItselfAndNotPaused) {
    timer->StartTimer(count, 1.0f, false);
    RunFrames(30);
    timer->SetActive(false);
    EXPECT_TRUE(timer->IsPause());
    RunFrames(100);
    EXPECT_NEAR(timer->TimeLeft(), 0.5f, 1e-4f);
    timer->SetActive(true);
    // A hidden parent does not stop it: only the image's own flag does.
    holder->SetActive(false);
    RunFrames(15);
    EXPECT_NEAR(timer->TimeLeft(), 0.25f, 1e-4f);
    holder->SetActive(true);
    image->gameObject().SetActive(false);
    RunFrames(15);
    EXPECT_NEAR(timer->TimeLeft(), 0.25f, 1e-4f);
    image->gameObject().SetActive(true);
    RunFrames(14);
    EXPECT_EQ(ends, 0);
    RunFrames(4);
    EXPECT_EQ(ends, 1);
}

TEST_F(TimerTest, ALengthOfZeroTakesTheLastPositiveLengthAndTakeTimeEndsOnTheNextTick) {
    timer->StartTimer(count, 3.0f, false);
    timer->ResetTimer();
    timer->StartTimer(count, 0.0f, false);
    EXPECT_EQ(timer->Length(), 3.0f);
    EXPECT_EQ(timer->TimeLeft(), 3.0f);
    timer->TakeTime(10.0f);
    EXPECT_EQ(ends, 0);
    RunFrames(1);
    EXPECT_EQ(ends, 1);
    // The editor length serves a first start without a length.
    General::Timer& fresh = holder->AddComponent<General::Timer>(engine::Ref<engine::Image>(image), 1.5f);
    fresh.StartTimer(nullptr, -1.0f, false);
    EXPECT_EQ(fresh.TimeLeft(), 1.5f);
}

TEST_F(TimerTest, ResetKeepsTimeAndFillAndNeverRunsTheCallback) {
    timer->StartTimer(count, 1.0f, false);
    RunFrames(30);
    timer->ResetTimer();
    const float left = timer->TimeLeft();
    const float fill = image->fillAmount();
    RunFrames(100);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(timer->TimeLeft(), left);
    EXPECT_EQ(image->fillAmount(), fill);
}

TEST_F(TimerTest, StartingARunningTimerAgainTicksItOncePerFrame) {
    timer->StartTimer(count, 1.0f, false);
    RunFrames(10);
    timer->StartTimer(count, 1.0f, false);
    RunFrames(30);
    EXPECT_NEAR(timer->TimeLeft(), 0.5f, 1e-4f);
    RunFrames(33);
    EXPECT_EQ(ends, 1);
}

TEST_F(TimerTest, ACallbackMayStartTheTimerAgain) {
    int rounds = 0;
    std::function<void()> again = [&] {
        if (++rounds < 3) timer->StartTimer(again, 0.1f, false);
    };
    timer->StartTimer(again, 0.1f, false);
    RunFrames(30);
    EXPECT_EQ(rounds, 3);
}

TEST_F(TimerTest, ADestroyedTimerIsNoLongerTicked) {
    timer->StartTimer(count, 0.2f, false);
    engine::Destroy(holder);
    RunFrames(30);
    EXPECT_EQ(ends, 0);
    EXPECT_THAT(Errors(), IsEmpty());
}

} // namespace
} // namespace leveltest
