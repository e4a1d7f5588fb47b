/*
 * Checks the helpers of InternalTools: a cancellable delayed call, the question whether the
 * pointer is over a UI element, the table of random successes, and the unboxing of a std::any. The
 * delay and pointer tests step the engine by hand, since their answers depend on what a frame has
 * processed. The unboxing tests need no engine, so they are plain tests in a suite of their own;
 * GoogleTest does not let TEST and TEST_F share a suite name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <memory>
#include <string>

#include "core/tools/InternalTools.h"
#include "engine/base/Errors.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using Tools::InternalTools;

using InternalToolsTest = testsupport::EngineTest;

// After three frames both sequences stand at 0.2 s, short of 0.25 s; the fourth takes the kept one
// to 0.3 s. The killed one would add 100, so a count of exactly 1 shows which callback ran.
TEST_F(InternalToolsTest, ActionDelayedCallsBackAtItsTimeUnlessKilledFirst) {
    engine().SetFrameDelta(0.1f);
    int calls = 0;
    engine::tween::Sequence kept = InternalTools::ActionDelayed([&] { ++calls; }, 0.25f);
    engine::tween::Sequence killed = InternalTools::ActionDelayed([&] { calls += 100; }, 0.25f);
    RunFrames(3); // the first pass, then 0.1 and 0.2 s
    EXPECT_EQ(calls, 0);
    killed.Kill();
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(kept.IsActive());
}

class PointerOverUI : public InternalToolsTest {
protected:
    // Shared with engine::Input, so that a test can still queue frames after the source is
    // installed.
    std::shared_ptr<engine::ScriptedInputSource> input = std::make_shared<engine::ScriptedInputSource>();

    void SetUp() override {
        engine::Input::SetSource(input);
        engine::GameObject& canvas = engine::CreateUIObject(world(), "Canvas", nullptr);
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& button = engine::CreateUIObject(world(), "Button", &canvas.transform());
        engine::RectTransform::Of(button).SetSize({200.0f, 100.0f});
        engine::RectTransform::Of(button).SetAnchoredPosition({0.0f, 0.0f});
        button.AddComponent<engine::Image>();
    }

    // The pointer is queued first and a frame is run before the question, so that the engine has
    // taken in the new position.
    bool OverUIAt(glm::vec2 pointer) {
        engine::InputFrame frame;
        frame.pointer = pointer;
        input->AddFrame(frame);
        RunFrames(1);
        return InternalTools::IsPointerOverUIObject();
    }
};

TEST_F(PointerOverUI, AnswersWhetherAnElementIsUnderThePointer) {
    world().CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
    // The canvas covers the default 1080 x 1920 screen; the image sits at its centre.
    EXPECT_TRUE(OverUIAt({540.0f, 960.0f}));
    // The 200 x 100 image spans x 440 to 640 and y 910 to 1010, so this point misses it.
    EXPECT_FALSE(OverUIAt({10.0f, 10.0f}));
}

// The pointer is over the image both times, so only the absent or inactive event system can make
// the answer false.
TEST_F(PointerOverUI, IsFalseWithoutACurrentEventSystem) {
    EXPECT_FALSE(OverUIAt({540.0f, 960.0f}));
    engine::GameObject& system = world().CreateGameObject("EventSystem");
    system.AddComponent<engine::EventSystem>();
    system.SetActive(false);
    EXPECT_FALSE(OverUIAt({540.0f, 960.0f}));
}

TEST_F(InternalToolsTest, GetProbabilityMarksExactlyTheRateOfDistinctEntries) {
    for (int rate : {0, 1, 15, 99, 100}) {
        SCOPED_TRACE(rate);
        const std::array<bool, 100> table = InternalTools::GetProbability(rate);
        EXPECT_EQ(std::count(table.begin(), table.end(), true), rate);
    }
}

// With uniform picks, one index stays unmarked through 3000 draws with a chance of 0.99^3000,
// about 8e-14, so a chance failure is negligible.
TEST_F(InternalToolsTest, GetProbabilityCanPickEveryIndex) {
    std::array<bool, 100> seen{};
    for (int draw = 0; draw < 3000; ++draw) {
        const std::array<bool, 100> table = InternalTools::GetProbability(1);
        for (std::size_t i = 0; i < table.size(); ++i) seen[i] = seen[i] || table[i];
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 100);
}

TEST_F(InternalToolsTest, GetProbabilityRefusesRatesOutsideTheTable) {
    for (int rate : {-1, 101, 1000}) {
        SCOPED_TRACE(rate);
        try {
            (void)InternalTools::GetProbability(rate);
            ADD_FAILURE() << "no error";
        } catch (const engine::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "successRate");
        }
    }
}

struct Box {
    int value = 0;
};

TEST(InternalToolsTypeObject, UnboxesTheHeldType) {
    EXPECT_EQ(InternalTools::GetTypeObject<bool>(std::any(true)), true);
    EXPECT_EQ(InternalTools::GetTypeObject<float>(std::any(2.5f)), 2.5f);
    auto box = std::make_shared<Box>();
    // Compares pointers: the result must share the same Box, not hold an equal one.
    EXPECT_EQ(InternalTools::GetTypeObject<std::shared_ptr<Box>>(std::any(box)), box);
}

// The held type must match exactly: an int of 3 is refused as a float, not converted.
TEST(InternalToolsTypeObject, AnEmptyValueOrAnotherTypeIsAnError) {
    EXPECT_THROW((void)InternalTools::GetTypeObject<float>(std::any()), engine::NullReferenceException);
    try {
        (void)InternalTools::GetTypeObject<float>(std::any(3));
        ADD_FAILURE() << "no error";
    } catch (const engine::InvalidCastException& error) {
        EXPECT_STREQ(error.what(), "Unable to cast object of type 'int' to type 'float'.");
    }
}

} // namespace
