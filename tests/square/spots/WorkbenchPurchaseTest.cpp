// A workbench bought in the whole game never loses the player's coins: the gladiator walks
// onto the sword workbench's purchase spot, pays, and while the 10 coins fly the game is
// saved (a quit, an Android pause followed by the system ending the app) or the flight is cut
// off. The next run has the workbench bought and the coins paid once; a cut-off flight ends
// the purchase at once.

#include <ostream>
#include <sstream>

#include <gmock/gmock.h>

#include "content/square/SquareLevel.h"
#include "engine/loop/Application.h"
#include "engine/tween/Tween.h"
#include "square/production/Bench.h"
#include "square/spots/WorkbenchPurchaseView.h"
#include "support/SquareSpots.h"
#include "tutorial/TutorialFixture.h"

namespace {

using Enumerators::InteractiveObjectName;
using tutorialtest::TutorialStep;

class WorkbenchPurchaseTest : public tutorialtest::TutorialTest {
protected:
    void StartOn(engine::RuntimePlatform platform) {
        engine::EngineOptions options;
        options.platform = platform;
        ResetEngine(options);
        SetUp();
        Boot();
    }

    static General::WorkbenchPurchaseView& SwordSpot() {
        return Level().GetPurchase(InteractiveObjectName::WorkbenchSword);
    }
    static General::Bench& SwordBench() {
        return testsupport::SquareSpot<General::Bench>(Level(), InteractiveObjectName::WorkbenchSword);
    }
    static bool SwordRackShown() {
        General::NPCInteractiveObject* rack =
            Level().GetLevel<General::SquareLevelPresent>()->GetRack(InteractiveObjectName::WorkbenchSword);
        return rack != nullptr && rack->gameObject().activeSelf();
    }

    // Walks onto the sword workbench's purchase spot and runs until the price is paid; the
    // coins are then on their way and the workbench is not shown yet.
    void PayForTheSwordWorkbench() {
        coinsAtStart = Player().CurrentCoin();
        ASSERT_GE(coinsAtStart, Content::SquareSwordPurchaseCost);
        WalkTo(SwordSpot().transform().position());
        ASSERT_TRUE(RunUntil([this] { return Player().CurrentCoin() < coinsAtStart; }, 200));
        ASSERT_TRUE(SwordSpot().CoinFlight().IsActive());
        EXPECT_TRUE(SwordSpot().gameObject().activeSelf());
        EXPECT_FALSE(SwordBench().gameObject().activeSelf());
        EXPECT_TRUE(Level().BenchIsActivation(InteractiveObjectName::WorkbenchSword))
            << "the level record holds the purchase as soon as it is paid";
    }

    // The workbench and its rack shown, the spot hidden, the price paid once, and the
    // tutorial's first step seen done at the next physics step.
    void ExpectBoughtOnce() {
        EXPECT_TRUE(SwordBench().gameObject().activeSelf());
        EXPECT_TRUE(SwordRackShown());
        EXPECT_FALSE(SwordSpot().gameObject().activeSelf());
        EXPECT_TRUE(Level().BenchIsActivation(InteractiveObjectName::WorkbenchSword));
        EXPECT_EQ(Player().CurrentCoin(), coinsAtStart - Content::SquareSwordPurchaseCost);
        RunFrames(2);
        EXPECT_EQ(Tutorial().CurrentStep(), TutorialStep::ShowStock);
        EXPECT_THAT(Errors(), ::testing::IsEmpty());
    }

    int coinsAtStart = 0;
};

// How the game is saved while the coins fly, and how that run ends.
enum class SaveMidFlight { Quit, AndroidPauseThenEndedBySystem };

void PrintTo(SaveMidFlight save, std::ostream* out) {
    *out << (save == SaveMidFlight::Quit ? "Quit" : "AndroidPauseThenEndedBySystem");
}

class PurchaseSavedMidFlight : public WorkbenchPurchaseTest, public ::testing::WithParamInterface<SaveMidFlight> {};

TEST_P(PurchaseSavedMidFlight, TheNextRunHasTheWorkbenchBoughtAndTheCoinsPaidOnce) {
    const bool quit = GetParam() == SaveMidFlight::Quit;
    const engine::RuntimePlatform platform = quit ? engine::RuntimePlatform::Desktop : engine::RuntimePlatform::Android;
    StartOn(platform);
    ASSERT_NO_FATAL_FAILURE(PayForTheSwordWorkbench());
    if (quit) {
        engine::Application::Quit();
        RunFrames(1);
        ASSERT_TRUE(engine().hasQuit());
    } else {
        engine().SetApplicationPaused(true); // the game saves; the system then ends the app, no quit
    }

    StartOn(platform); // the same data folder
    EXPECT_EQ(Player().CurrentCoin(), coinsAtStart - Content::SquareSwordPurchaseCost) << "the paid amount";
    ExpectBoughtOnce();
}

INSTANTIATE_TEST_SUITE_P(WorkbenchPurchase, PurchaseSavedMidFlight,
                         ::testing::Values(SaveMidFlight::Quit, SaveMidFlight::AndroidPauseThenEndedBySystem),
                         [](const ::testing::TestParamInfo<SaveMidFlight>& param) {
                             std::ostringstream name;
                             PrintTo(param.param, &name);
                             return name.str();
                         });

TEST_F(WorkbenchPurchaseTest, ACoinFlightCutOffEndsThePurchaseAtOnce) {
    Boot();
    ASSERT_NO_FATAL_FAILURE(PayForTheSwordWorkbench());
    engine::tween::Sequence flight = SwordSpot().CoinFlight();
    flight.Kill();
    RunFrames(1);
    ExpectBoughtOnce();
    EXPECT_FALSE(SwordSpot().CoinFlight().IsActive());
}

} // namespace
