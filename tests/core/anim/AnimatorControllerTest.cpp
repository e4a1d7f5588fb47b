/*
 * Follows triggers from the controller through its registered wrappers down to the engine's
 * animators, and clip events the other way, from an animator up to subscribers. Most checks read
 * the animators' recorded calls, so they see order and repetition, which the final trigger state
 * would hide. Controllers are plain local objects and wrappers are registered by hand, which
 * leaves the grouping, the duplicates and the destroyed wrappers to each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/anim/AnimationAction.h"
#include "core/anim/AnimatorController.h"
#include "core/anim/AnimatorCustom.h"
#include "engine/anim/Animator.h"
#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::AnimatorUserType;
using Enumerators::SoundName;
using General::AnimatorCustom;
using Managers::Controller::AnimatorController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The triggers an animator was asked for, by name, in order.
std::vector<std::string> Triggers(const engine::Animator& animator) {
    // A trigger set by id is recorded with an empty name, so it shows up here as "". TriggerIds is
    // the one to use for those.
    std::vector<std::string> out;
    for (const engine::AnimatorCall& call : animator.calls())
        if (call.kind == engine::AnimatorCall::Kind::SetTrigger) out.push_back(call.name);
    return out;
}

std::vector<int> TriggerIds(const engine::Animator& animator) {
    std::vector<int> out;
    for (const engine::AnimatorCall& call : animator.calls())
        if (call.kind == engine::AnimatorCall::Kind::SetTrigger) out.push_back(call.id);
    return out;
}

class AnimatorControllerTest : public testsupport::EngineTest {
protected:
    // Recording is switched on in the constructor, before a test can create an animator.
    AnimatorControllerTest() { RecordAnimatorCalls(); }
    // Puts the animator and its wrapper on one object. The extra arguments follow the type into
    // the wrapper's constructor, as the ids 3 and 7 do for FighterAnimator.
    template <class W = AnimatorCustom, class... Extra>
    W& MakeWrapper(const std::string& name, AnimatorUserType type, Extra&&... extra) {
        auto& object = world().CreateGameObject(name);
        auto& animator = object.AddComponent<engine::Animator>();
        return object.AddComponent<W>(engine::Ref<engine::Animator>(animator), type, std::forward<Extra>(extra)...);
    }
    static engine::Animator& AnimatorOf(const AnimatorCustom& wrapper) { return *wrapper.GetAnimator(); }
};

TEST_F(AnimatorControllerTest, GroupsReachTheirWrappersAndUnknownReachesEveryWrapperOnce) {
    AnimatorController controller;
    AnimatorCustom& unknown = MakeWrapper("unknown", AnimatorUserType::Unknown);
    AnimatorCustom& player = MakeWrapper("player", AnimatorUserType::Player);
    AnimatorCustom& twice = MakeWrapper("twice", AnimatorUserType::Player);
    controller.RegistrationInController(AnimatorUserType::Unknown, unknown);
    controller.RegistrationInController(AnimatorUserType::Player, player);
    controller.RegistrationInController(AnimatorUserType::Player, twice);
    controller.RegistrationInController(AnimatorUserType::Player, twice); // no duplicate check
    EXPECT_THAT(controller.Animators(AnimatorUserType::Player), ElementsAre(&player, &twice, &twice));

    const int idle = engine::Animator::StringToHash("Idle");
    // Unknown addresses every group, and each registration counts: the wrapper registered twice
    // gets the trigger twice, the others once.
    controller.SetAnimations(AnimatorUserType::Unknown, idle);
    EXPECT_THAT(TriggerIds(AnimatorOf(unknown)), ElementsAre(idle));
    EXPECT_THAT(TriggerIds(AnimatorOf(player)), ElementsAre(idle));
    EXPECT_THAT(TriggerIds(AnimatorOf(twice)), ElementsAre(idle, idle));

    // A named animation is recorded with its name. The Unknown wrapper is outside the Player
    // group, so its list still holds only the "" left by the call by id.
    controller.SetAnimations(AnimatorUserType::Player, Enumerators::PlayerAnimations::Run);
    EXPECT_THAT(Triggers(AnimatorOf(unknown)), ElementsAre(""));
    EXPECT_THAT(Triggers(AnimatorOf(player)), ElementsAre("", "Run"));
    EXPECT_THAT(Triggers(AnimatorOf(twice)), ElementsAre("", "", "Run", "Run"));
}

TEST_F(AnimatorControllerTest, AGroupWithoutRegistrationSetsNothingAndResetForgetsAll) {
    AnimatorController controller;
    EXPECT_FALSE(controller.IsInit());
    // Init only changes what IsInit reports as far as this test looks; the test above registers
    // and sets triggers without calling it.
    controller.Init();
    EXPECT_TRUE(controller.IsInit());

    AnimatorCustom& unknown = MakeWrapper("unknown", AnimatorUserType::Unknown);
    controller.RegistrationInController(AnimatorUserType::Unknown, unknown);
    // A group with no registrations is passed over quietly: no exception, and no fallback to the
    // Unknown wrappers.
    controller.SetAnimations(AnimatorUserType::Player, Enumerators::PlayerAnimations::Idle);
    EXPECT_THAT(Triggers(AnimatorOf(unknown)), IsEmpty());

    controller.ResetAll();
    // The wrapper is still alive, but its registration is gone, so even a call to every group no
    // longer reaches it.
    controller.SetAnimations(AnimatorUserType::Unknown, Enumerators::PlayerAnimations::Idle);
    EXPECT_THAT(Triggers(AnimatorOf(unknown)), IsEmpty());
    EXPECT_THAT(controller.Animators(AnimatorUserType::Unknown), IsEmpty());
    // Asking for the popup animation of a forgotten object gives back something inactive and does
    // not throw.
    EXPECT_FALSE(controller.AnimatedPopupDisplay(&unknown.gameObject()).IsActive());
}

TEST_F(AnimatorControllerTest, DestroyedWrappersAreSkipped) {
    AnimatorController controller;
    AnimatorCustom& gone = MakeWrapper("gone", AnimatorUserType::Player);
    AnimatorCustom& kept = MakeWrapper("kept", AnimatorUserType::Player);
    controller.RegistrationInController(AnimatorUserType::Player, gone);
    controller.RegistrationInController(AnimatorUserType::Player, kept);
    engine::Destroy(gone.gameObject());
    // The frame lets the destruction take effect. The reference gone must not be used after it,
    // while the controller still has to cope with its registration.
    RunFrames(1);

    controller.SetAnimations(AnimatorUserType::Unknown, Enumerators::PlayerAnimations::Interaction);
    EXPECT_THAT(controller.Animators(AnimatorUserType::Player), ElementsAre(&kept));
    EXPECT_THAT(Triggers(AnimatorOf(kept)), ElementsAre("Interaction"));
}

TEST_F(AnimatorControllerTest, WrapperSetsTriggersByNameAndByIdAndClearsThem) {
    AnimatorCustom& wrapper = MakeWrapper("wrapper", AnimatorUserType::Player);
    engine::Animator& animator = AnimatorOf(wrapper);
    EXPECT_EQ(wrapper.AnimatorUserType(), AnimatorUserType::Player);

    wrapper.SetAnimation("Attack");
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    wrapper.ResetTriggerAnimation("Attack");
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
    // Set by hash and read back by name: both lead to the same trigger.
    wrapper.SetAnimation(engine::Animator::StringToHash("Win"));
    EXPECT_TRUE(animator.IsTriggerSet("Win"));

    // Registration needs the controller the wrapper's initialisation fetches.
    EXPECT_THROW(wrapper.Registration(), engine::NullReferenceException);
}

TEST_F(AnimatorControllerTest, PlayerWrapperSetsItsParametersAndResetsTheBody) {
    auto& object = world().CreateGameObject("gladiator");
    // The animator sits on a child and the wrapper on its parent, so the test can tell that Reset
    // works on the animator's object.
    auto& body = world().CreateGameObject("body", &object.transform());
    auto& animator = body.AddComponent<engine::Animator>();
    // The sound view is left empty; none of the calls below needs one.
    auto& wrapper = object.AddComponent<General::PlayerAnimatorView>(engine::Ref<engine::Animator>(animator),
                                                                     AnimatorUserType::Player,
                                                                     engine::Ref<General::PlayerSoundView>());

    wrapper.SetInteractive(true);
    wrapper.SetMovementSpeed(0.75f);
    wrapper.SetInteractionType(static_cast<int>(Enumerators::InteractiveObjectName::WorkbenchShield));
    EXPECT_TRUE(animator.GetBool("IsWork"));
    EXPECT_FLOAT_EQ(animator.GetFloat("MoveSpeed"), 0.75f);
    // WorkbenchShield reaches the animator as its plain integer value, 2.
    EXPECT_EQ(animator.GetInteger("InteractionType"), 2);

    // Moves and turns the body away from rest, so that the return to zero is visible.
    body.transform().SetLocalPosition({0.3f, -0.1f, 1.2f});
    body.transform().SetLocalEulerAngles({0.0f, 40.0f, 0.0f});
    wrapper.Reset();
    EXPECT_EQ(body.transform().localPosition(), glm::vec3(0.0f));
    // The glm::quat constructor takes w first, so this is the identity rotation.
    EXPECT_EQ(body.transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The three setters write parameters and no triggers, which leaves Reset as the only trigger
    // recorded.
    EXPECT_THAT(Triggers(animator), ElementsAre("Reset"));
}

TEST_F(AnimatorControllerTest, FighterModuleDrivesTheChosenAnimatorWithFallbackToTheFirst) {
    auto& first = MakeWrapper<General::FighterAnimator>("first", AnimatorUserType::Unknown, 3);
    auto& second = MakeWrapper<General::FighterAnimator>("second", AnimatorUserType::Unknown, 7);
    auto& module = world()
                       .CreateGameObject("opponent")
                       .AddComponent<General::FighterAnimatorModule>(
                           std::vector<engine::Ref<General::FighterAnimator>>{first, second});

    // Nothing is chosen until SetAnimator runs, and setting an animation before that throws.
    EXPECT_EQ(module.CurrentAnimator(), nullptr);
    EXPECT_THROW(module.SetAnimation("Idle"), engine::NullReferenceException);

    struct Case {
        int id;
        General::FighterAnimator* expected;
    };
    // Id 7 picks the second entry and 3 the first; 42 matches neither and ends on the first entry.
    for (const Case c : {Case{7, &second}, Case{3, &first}, Case{42, &first}}) {
        module.SetAnimator(c.id);
        EXPECT_EQ(module.CurrentAnimator(), c.expected) << "id " << c.id;
    }

    // The loop ended on the first animator, so the second is chosen again.
    module.SetAnimator(7);
    module.SetAttackType(2);
    module.SetStartBattleType(1);
    module.SetAnimation("Attack");
    module.ResetTriggerAnimation("Attack");
    engine::Animator& chosen = AnimatorOf(second);
    EXPECT_EQ(chosen.GetInteger("AttackType"), 2);
    EXPECT_EQ(chosen.GetInteger("BattleStartType"), 1);
    // Clearing a trigger does not erase the record of setting it: Attack stays in the list
    // although it is no longer set.
    EXPECT_THAT(Triggers(chosen), ElementsAre("Attack"));
    EXPECT_FALSE(chosen.IsTriggerSet("Attack"));
    // The first animator was chosen during the loop, but choosing alone makes no call on it.
    EXPECT_THAT(AnimatorOf(first).calls(), IsEmpty());

    // With an empty list there is no first entry to fall back to, so even the choice throws.
    auto& empty = world().CreateGameObject("empty").AddComponent<General::FighterAnimatorModule>();
    EXPECT_THROW(empty.SetAnimator(3), engine::ArgumentOutOfRangeException);
}

// An animator whose looping clip calls the given events at 0.1 s.
std::shared_ptr<const engine::AnimatorDefinition> EventClip(std::vector<engine::AnimationEvent> events) {
    auto definition = std::make_shared<engine::AnimatorDefinition>();
    // The clip lasts 1 s and loops, so an event at 0.1 s comes round again at 1.1 s.
    definition->AddState("Loop", engine::AnimationClip{1.0f, true, std::move(events)});
    return definition;
}

TEST_F(AnimatorControllerTest, AnimationSoundEventsReachTheSubscribersOnly) {
    const int forging = static_cast<int>(SoundName::Forging);
    auto& object = world().CreateGameObject("body");
    // The event carries the sound as an integer, and the subscriber receives it as a SoundName.
    object.AddComponent<engine::Animator>(EventClip({{0.1f, "AnimationSound", forging}}));
    auto& action = object.AddComponent<General::AnimationAction>();

    // Without subscribers the event is taken and nothing happens.
    RunFrames(10);
    // No error is logged, so the event did find a receiver even with nobody subscribed.
    EXPECT_THAT(Errors(), IsEmpty());

    std::vector<SoundName> heard;
    action.animationEvent.Add([&heard](SoundName name) { heard.push_back(name); });
    // The first 10 frames already passed the event at 0.1 s. Another 60 bring the clip to about
    // 1.17 s, past 1.1 s but well short of 2.1 s, so exactly one sound is heard.
    RunFrames(60);
    EXPECT_THAT(heard, ElementsAre(SoundName::Forging));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AnimatorControllerTest, OtherAnimationEventsAreLeftToOtherReceivers) {
    auto& object = world().CreateGameObject("body");
    object.AddComponent<engine::Animator>(EventClip({{0.1f, "FootStep", 0}}));
    auto& action = object.AddComponent<General::AnimationAction>();
    int raised = 0;
    action.animationEvent.Add([&raised](SoundName) { ++raised; });

    // Ten frames are about 0.17 s and pass the event once, which gives a single error.
    RunFrames(10);
    EXPECT_EQ(raised, 0);
    EXPECT_THAT(Errors(), ElementsAre("AnimationEvent 'FootStep' on 'body' has no receiver"));
}

} // namespace
