/*
 * Drives an animator through engine frames of 0.02 s and checks its parameters, transitions, clip
 * times and events. Most tests build a 'hero' through the fixture, set parameters or play a state,
 * run a counted number of frames where time matters, and then read the state, the sounds logged by
 * a receiver component, the recorded calls or the engine's warnings and errors. Frame counts are
 * chosen against the clip and event times, so changing one means working out the other again. The
 * last test builds its own object to check the order of animators and navigation agents within a
 * frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Errors.h"
#include "engine/loop/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = engine::AnimatorCall::Kind;

// At 0.02 s a frame, the 0.4 s Run clip takes 20 frames and the 0.5 s Attack clip 25; the frame
// counts in the tests rest on this.
engine::EngineOptions OneStepPerFrame() {
    engine::EngineOptions options;
    options.frameDelta = 0.02f;
    return options;
}

// The controller of a walking character: Idle loops, Run loops, Attack plays once and
// returns to Idle. Run's clip steps at 0.09 s and 0.29 s; Attack sounds at its start.
std::shared_ptr<engine::AnimatorDefinition> CharacterController() {
    auto d = std::make_shared<engine::AnimatorDefinition>();
    d->AddTrigger("Idle").AddTrigger("Run").AddTrigger("Attack").AddTrigger("Reset");
    d->AddBool("IsWork").AddInteger("InteractionType", 2).AddFloat("MoveSpeed", 0.5f);
    d->AddState("Idle", {1.0f, true, {}});
    // The events are listed out of time order, yet the tests expect 0.09 s before 0.29 s, so the
    // order of this list must not matter.
    d->AddState("Run", {0.4f, true, {{0.29f, "AnimationSound", 7}, {0.09f, "AnimationSound", 6}}});
    d->AddState("Attack", {0.5f, false, {{0.0f, "AnimationSound", 9}}});
    // The arguments run from state, to state, trigger; the any-state form leaves out the source
    // and the exit form leaves out the trigger, since the end of the clip sets it off. No default
    // state is set, and the tests expect Idle, the first one added, to be entered.
    d->AddTransition("Idle", "Run", "Run");
    d->AddTransition("Run", "Idle", "Idle");
    d->AddAnyStateTransition("Attack", "Attack");
    d->AddExitTransition("Attack", "Idle");
    return d;
}

// Receives "AnimationSound" events like the game's sound relay does.
class SoundRelay : public engine::Component, public engine::IAnimationEventReceiver {
public:
    // The log is kept by reference, so it must outlive the events this component receives.
    explicit SoundRelay(std::vector<std::string>& log) : _log(log) {}
    bool OnAnimationEvent(std::string_view function, int intParameter) override {
        if (function != "AnimationSound") return false;
        _log.push_back(std::string(function) + "(" + std::to_string(intParameter) + ")");
        return true;
    }

private:
    std::vector<std::string>& _log;
};

// A receiver that handles nothing.
class Bystander : public engine::Component, public engine::IAnimationEventReceiver {
public:
    // Answering false must not stop delivery: MakeAnimator adds this component ahead of
    // SoundRelay, which still has to get the event.
    bool OnAnimationEvent(std::string_view, int) override { return false; }
};

class AnimatorTest : public testsupport::EngineTest {
protected:
    AnimatorTest() {
        ResetEngine(OneStepPerFrame());
        RecordAnimatorCalls();
    }

    engine::Animator&
    MakeAnimator(std::shared_ptr<const engine::AnimatorDefinition> definition = CharacterController()) {
        engine::GameObject& go = world().CreateGameObject("hero");
        go.AddComponent<Bystander>();
        go.AddComponent<SoundRelay>(sounds);
        return go.AddComponent<engine::Animator>(std::move(definition));
    }

    // Empties the log as it reads, so each check sees just the sounds since the last one.
    std::vector<std::string> TakeSounds() {
        auto out = sounds;
        sounds.clear();
        return out;
    }

    std::vector<std::string> sounds;
};

struct ParameterCase {
    std::string name;
    bool withDefinition;
};

class ParameterTable : public AnimatorTest, public ::testing::WithParamInterface<ParameterCase> {};

// Sets through the name and reads through the id, then the other way round, so both must lead to
// the same parameter. The row without a definition passes a null pointer, and the parameters must
// then work without being declared.
TEST_P(ParameterTable, NamesAndIdsReachTheSameParameters) {
    engine::Animator& animator =
        MakeAnimator(GetParam().withDefinition ? CharacterController() : std::shared_ptr<engine::AnimatorDefinition>());
    const int work = engine::Animator::StringToHash("IsWork");
    const int type = engine::Animator::StringToHash("InteractionType");
    const int speed = engine::Animator::StringToHash("MoveSpeed");
    const int reset = engine::Animator::StringToHash("Reset");

    animator.SetBool("IsWork", true);
    EXPECT_TRUE(animator.GetBool(work));
    animator.SetBool(work, false);
    EXPECT_FALSE(animator.GetBool("IsWork"));
    animator.SetInteger(type, 4);
    EXPECT_EQ(animator.GetInteger("InteractionType"), 4);
    animator.SetFloat("MoveSpeed", 0.75f);
    EXPECT_FLOAT_EQ(animator.GetFloat(speed), 0.75f);
    animator.SetTrigger(reset);
    EXPECT_TRUE(animator.IsTriggerSet("Reset"));
    animator.ResetTrigger("Reset");
    EXPECT_FALSE(animator.IsTriggerSet(reset));

    // The record names the parameter also when it was set by id, if the definition knows it.
    const std::string byId = GetParam().withDefinition ? "IsWork" : "";
    const std::string typeName = GetParam().withDefinition ? "InteractionType" : "";
    const std::string resetName = GetParam().withDefinition ? "Reset" : "";
    // Without a definition a call made by id is recorded with an empty name, even though an
    // earlier call used the same parameter by name. Bools and triggers are recorded as 1.0 or 0.0,
    // so one number field serves the four kinds of parameter.
    EXPECT_THAT(animator.calls(), ElementsAre(engine::AnimatorCall{Kind::SetBool, work, "IsWork", 1.0},
                                              engine::AnimatorCall{Kind::SetBool, work, byId, 0.0},
                                              engine::AnimatorCall{Kind::SetInteger, type, typeName, 4.0},
                                              engine::AnimatorCall{Kind::SetFloat, speed, "MoveSpeed", 0.75},
                                              engine::AnimatorCall{Kind::SetTrigger, reset, resetName, 1.0},
                                              engine::AnimatorCall{Kind::ResetTrigger, reset, "Reset", 0.0}));
    EXPECT_THAT(Warnings(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Animation, ParameterTable,
                         ::testing::Values(ParameterCase{"WithDefinition", true},
                                           ParameterCase{"WithoutDefinition", false}),
                         [](const ::testing::TestParamInfo<ParameterCase>& row) { return row.param.name; });

// A run that does not ask for the record keeps none, however many calls are made: the
// record would otherwise grow for the whole game.
TEST_F(AnimatorTest, CallsAreRecordedOnlyWhileTheEngineAsksForIt) {
    engine().GetModule<engine::AnimationModule>().SetRecordCalls(false);
    engine::Animator& animator = MakeAnimator();
    for (int i = 0; i < 100; ++i) {
        animator.SetTrigger("Reset");
        animator.SetBool("IsWork", i % 2 == 0);
    }
    EXPECT_THAT(animator.calls(), IsEmpty());
    EXPECT_TRUE(animator.GetBool("IsWork") == false && animator.IsTriggerSet("Reset")) << "the calls still act";
    engine().GetModule<engine::AnimationModule>().SetRecordCalls(true);
    animator.SetBool("IsWork", true);
    // A size of 1 shows that the 200 earlier calls are not added afterwards.
    EXPECT_EQ(animator.calls().size(), 1u);
}

TEST_F(AnimatorTest, DefaultsComeFromTheDefinitionAndUndeclaredOrMistypedParametersAreIgnored) {
    engine::Animator& animator = MakeAnimator();
    EXPECT_EQ(animator.GetInteger("InteractionType"), 2);
    EXPECT_FLOAT_EQ(animator.GetFloat("MoveSpeed"), 0.5f);

    animator.SetTrigger("Jump");
    animator.SetFloat("IsWork", 1.0f);
    // An id that matches no declared parameter has no name to show, so the warning prints the
    // number after a '#'.
    animator.SetInteger(12345, 1);
    // Reading the undeclared 'Jump' gives false without a warning of its own: the list below holds
    // exactly the three from the setters.
    EXPECT_FALSE(animator.IsTriggerSet("Jump"));
    EXPECT_FALSE(animator.GetBool("IsWork"));
    EXPECT_THAT(Warnings(), ElementsAre("Animator on 'hero': parameter 'Jump' does not exist",
                                        "Animator on 'hero': parameter 'IsWork' is a Bool, not a Float",
                                        "Animator on 'hero': parameter '#12345' does not exist"));
    EXPECT_EQ(animator.calls().size(), 3u); // every call is recorded, taken or not
}

TEST_F(AnimatorTest, TriggersTakeTheirTransitionsAndAreConsumed) {
    engine::Animator& animator = MakeAnimator();
    RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Idle");

    // "Idle" leads nowhere from Idle: it stays set until something takes it.
    animator.SetTrigger("Idle");
    RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_TRUE(animator.IsTriggerSet("Idle"));

    animator.SetTrigger("Run");
    // Both 'Idle' and 'Run' are set now, and a frame takes one transition: Idle to Run here, Run
    // back to Idle in the next. Taking both at once would end in Idle again and hide the run.
    RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Run");
    EXPECT_FALSE(animator.IsTriggerSet("Run"));
    // The pending "Idle" is taken on the next step, from Run.
    RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_FALSE(animator.IsTriggerSet("Idle"));

    // A reset trigger is never taken.
    animator.SetTrigger("Run");
    animator.ResetTrigger("Run");
    RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, AnAnyStateTransitionAndTheExitAtTheClipsEnd) {
    engine::Animator& animator = MakeAnimator();
    animator.SetTrigger("Run");
    // Two frames are at most 0.04 s of Run, short of its first step at 0.09 s, so the log is still
    // empty when Attack starts.
    RunFrames(2);
    ASSERT_EQ(animator.currentState(), "Run");
    animator.SetTrigger("Attack");
    RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Attack");
    // An event at time 0 fires in the same frame that enters the state.
    EXPECT_THAT(TakeSounds(), ElementsAre("AnimationSound(9)"));
    RunFrames(22); // 0.46 s into the 0.5 s clip
    EXPECT_EQ(animator.currentState(), "Attack");
    // The entering frame counts too: 1 + 22 + 3 = 26 frames make 0.52 s, past the end of the 0.5 s
    // clip.
    RunFrames(3);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_THAT(TakeSounds(), IsEmpty());
}

TEST_F(AnimatorTest, AnimationEventsReachTheComponentsOfTheObjectAtTheirTimesAndEveryLoop) {
    engine::Animator& animator = MakeAnimator();
    animator.Play("Run");
    std::vector<std::vector<std::string>> frames;
    for (int i = 0; i < 25; ++i) {
        RunFrames(1);
        frames.push_back(TakeSounds());
    }
    // The clip lasts 0.4 s (20 frames): steps at 0.09 s (frame 5) and 0.29 s (frame 15), and
    // again in the second loop from frame 25 on.
    for (int i = 0; i < 25; ++i) {
        // Both event times lie in the middle of a frame's span, 0.08 to 0.10 s and 0.28 to 0.30 s,
        // so small rounding in the summed time does not move them to a neighbouring frame. Frame
        // 25 ends at 0.50 s, which is 0.10 s into the second loop.
        if (i + 1 == 5 || i + 1 == 25)
            EXPECT_THAT(frames[static_cast<std::size_t>(i)], ElementsAre("AnimationSound(6)")) << "frame " << i + 1;
        else if (i + 1 == 15)
            EXPECT_THAT(frames[static_cast<std::size_t>(i)], ElementsAre("AnimationSound(7)")) << "frame " << i + 1;
        else
            EXPECT_THAT(frames[static_cast<std::size_t>(i)], IsEmpty()) << "frame " << i + 1;
    }
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AnimatorTest, AnEventNobodyHandlesIsLogged) {
    auto d = std::make_shared<engine::AnimatorDefinition>();
    d->AddState("Wave", {0.1f, false, {{0.05f, "Footstep", 1}}});
    engine::Animator& animator = MakeAnimator(d);
    RunFrames(3);
    EXPECT_EQ(animator.currentState(), "Wave");
    EXPECT_THAT(TakeSounds(), IsEmpty());
    EXPECT_THAT(Errors(), ElementsAre("AnimationEvent 'Footstep' on 'hero' has no receiver"));
}

TEST_F(AnimatorTest, AnInactiveAnimatorStandsStillAndStartsOverWhenBack) {
    engine::Animator& animator = MakeAnimator();
    animator.SetTrigger("Run");
    RunFrames(3);
    ASSERT_EQ(animator.currentState(), "Run");
    animator.gameObject().SetActive(false);
    const float time = animator.stateTime();
    animator.SetTrigger("Idle");
    RunFrames(10);
    EXPECT_FLOAT_EQ(animator.stateTime(), time);
    EXPECT_THAT(TakeSounds(), IsEmpty());

    animator.SetBool("IsWork", true);
    animator.gameObject().SetActive(true);
    EXPECT_FALSE(animator.IsTriggerSet("Idle")); // set triggers are cleared
    EXPECT_TRUE(animator.GetBool("IsWork"));     // the other parameters stay
    RunFrames(1);
    // The Idle trigger was cleared, so Idle is reached by starting over at the default state and
    // not by a transition from Run; one frame then gives 0.02 s.
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_NEAR(animator.stateTime(), 0.02f, 1e-5f);
}

TEST_F(AnimatorTest, TheSpeedScalesPlayback) {
    engine::Animator& animator = MakeAnimator();
    animator.SetSpeed(0.5f);
    animator.Play("Attack");
    RunFrames(25); // 0.25 s of a 0.5 s clip at half speed
    EXPECT_EQ(animator.currentState(), "Attack");
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-4f);
    EXPECT_THROW(animator.SetSpeed(-1.0f), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(animator.Play("Fly"), engine::ArgumentException);
}

TEST(AnimatorDefinition, RejectsDuplicatesUnknownNamesAndEventsOutsideTheirClip) {
    engine::AnimatorDefinition d;
    d.AddTrigger("Go").AddBool("Flag").AddState("A", {1.0f, false, {}}).AddState("B", {1.0f, false, {}});
    EXPECT_THROW(d.AddTrigger("Go"), engine::DuplicateKeyException);
    // Names are shared across the parameter types: 'Flag' is taken as a Bool, so it cannot also be
    // a Float.
    EXPECT_THROW(d.AddFloat("Flag"), engine::DuplicateKeyException);
    EXPECT_THROW(d.AddState("A", {}), engine::DuplicateKeyException);
    EXPECT_THROW(d.AddTransition("A", "C", "Go"), engine::ArgumentException);
    EXPECT_THROW(d.AddTransition("A", "B", "Flag"), engine::ArgumentException); // not a trigger
    EXPECT_THROW(d.AddAnyStateTransition("B", "Stop"), engine::ArgumentException);
    EXPECT_THROW(d.AddState("C", {0.5f, false, {{0.6f, "Late", 0}}}), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(d.AddState("D", {-1.0f, false, {}}), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(d.SetDefaultState("E"), engine::ArgumentException);
    // Just A and B remain and no transition was kept, so a rejected call must leave the definition
    // as it was.
    EXPECT_EQ(d.states().size(), 2u);
    EXPECT_EQ(d.transitions().size(), 0u);
    static_assert(engine::Animator::StringToHash("Reset") != engine::Animator::StringToHash("Run"));
}

// Where its object stands when an animation event arrives, and at LateUpdate, by frame.
class PoseWitness : public engine::Component, public engine::IAnimationEventReceiver {
public:
    std::vector<std::pair<std::int64_t, glm::vec3>> atEvent, atLateUpdate;
    bool OnAnimationEvent(std::string_view, int) override {
        atEvent.emplace_back(engine::Time::frameCount(), transform().position());
        return true;
    }

protected:
    void LateUpdate() override { atLateUpdate.emplace_back(engine::Time::frameCount(), transform().position()); }
};

TEST_F(AnimatorTest, AnimatorsAdvanceAfterTheNavigationAgentsWhicheverCameFirst) {
    for (const bool animatorFirst : {true, false}) {
        SCOPED_TRACE(animatorFirst ? "animator enabled first" : "agent enabled first");
        ResetEngine(OneStepPerFrame());
        auto definition = std::make_shared<engine::AnimatorDefinition>();
        // The event at the start of a looping 0.1 s clip returns about every 5 frames, so 60
        // frames bring some 12 events, well over the 5 asked for below.
        definition->AddState("Walk", {0.1f, true, {{0.0f, "Step", 0}}});
        engine::GameObject& walker = world().CreateGameObject("walker");
        auto& witness = walker.AddComponent<PoseWitness>();
        const auto addAgent = [&] {
            engine::GameObject& level = world().CreateGameObject("level");
            level.AddComponent<engine::NavMeshSurface>().AddFloorRectangle({0, 0, 0}, {20, 20});
            walker.AddComponent<engine::NavMeshAgent>();
        };
        if (animatorFirst) {
            walker.AddComponent<engine::Animator>(definition);
            addAgent();
        } else {
            addAgent();
            walker.AddComponent<engine::Animator>(definition);
        }
        ASSERT_TRUE(walker.GetComponent<engine::NavMeshAgent>()->SetDestination({0, 0, 8}));
        RunFrames(60);

        ASSERT_GE(witness.atEvent.size(), 5u);
        for (const auto& [frame, position] : witness.atEvent) {
            const auto late = std::find_if(witness.atLateUpdate.begin(), witness.atLateUpdate.end(),
                                           [frame = frame](const auto& entry) { return entry.first == frame; });
            ASSERT_NE(late, witness.atLateUpdate.end());
            // LateUpdate sees the position after the agent's move in that frame. If the animator
            // ran first, the event would see the position of the frame before, and the two would
            // differ while the walker moves.
            EXPECT_EQ(position, late->second) << "frame " << frame << ": the animator ran before the agent moved";
        }
        // Without real movement the positions would match in either order and prove nothing.
        EXPECT_GT(witness.atLateUpdate.back().second.z, witness.atLateUpdate.front().second.z + 1.0f);
    }
}

} // namespace
