/*
 * Drives the bench's animator wrapper against an animator built from the real bench definition.
 * The fixture starts recording trigger calls, then puts both components on one object; the tests
 * call the wrapper and look at the animator's pending triggers, its call log or its current state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/AnimatorDefinitions.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "square/production/BenchAnimatorCustom.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimatorCall;

class BenchAnimatorTest : public testsupport::EngineTest {
protected:
    // The animator is added before the wrapper, which takes a reference to it. Both pointers are
    // borrowed from the Bench object and are not freed here.
    BenchAnimatorTest() {
        RecordAnimatorCalls();
        engine::GameObject& bench = world().CreateGameObject("Bench");
        animator = &bench.AddComponent<engine::Animator>(Content::BenchAnimatorDefinition());
        wrapper = &bench.AddComponent<General::BenchAnimatorCustom>(engine::Ref<engine::Animator>(animator),
                                                                    Enumerators::AnimatorUserType::Unknown);
    }

    // Turns the log into text in call order, such as "set PressDown". A call of a kind other than
    // SetTrigger is written as "reset".
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const AnimatorCall& call : animator->calls())
            out.push_back((call.kind == AnimatorCall::Kind::SetTrigger ? "set " : "reset ") + call.name);
        return out;
    }

    engine::Animator* animator = nullptr;
    General::BenchAnimatorCustom* wrapper = nullptr;
};

TEST_F(BenchAnimatorTest, WorkPressesDownAndUpAndAResetDropsBothPendingTriggers) {
    wrapper->StartWork();
    wrapper->EndWork();
    // No frame has run since the two calls, so the animator has not yet used up either trigger.
    EXPECT_TRUE(animator->IsTriggerSet("PressDown"));
    EXPECT_TRUE(animator->IsTriggerSet("PressUp"));
    wrapper->ResetAnimation();
    EXPECT_FALSE(animator->IsTriggerSet("PressDown"));
    EXPECT_FALSE(animator->IsTriggerSet("PressUp"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"set PressDown", "set PressUp", "reset PressUp", "reset PressDown"}));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(BenchAnimatorTest, ThePressLoopsUntilItIsLiftedAndThenRests) {
    wrapper->StartWork();
    RunFrames(120);
    EXPECT_EQ(animator->currentState(), "PressDown");
    wrapper->EndWork();
    RunFrames(2);
    EXPECT_EQ(animator->currentState(), "PressUp");
    // No further wrapper call is made: the state goes from PressUp to Rest by itself within these
    // 30 frames.
    RunFrames(30);
    EXPECT_EQ(animator->currentState(), "Rest");
}

} // namespace
