/*
 * Checks the animator definitions built by Content, first as data and then in motion. The table
 * test compares each definition's parameters, type by type, with the names expected of it, and
 * needs no running world. The fixture tests attach definitions to live animators, set triggers and
 * advance frames to see which state is reached and which sound event is raised. Both kinds draw
 * trigger names from the enumerations, so a new animation member is expected in the definitions at
 * once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Enumerators.h"
#include "content/AnimatorDefinitions.h"
#include "core/anim/AnimationAction.h"
#include "core/anim/AnimatorCustom.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimatorParameterType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Lists the member names in declared order.
template <Enumerators::Enumeration E>
std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const E value : Enumerators::Values<E>()) out.emplace_back(Enumerators::NameOf(value));
    return out;
}

// Keeps the order in which the definition declares its parameters, which the exact comparisons of
// bools, floats and integers below depend on.
std::vector<std::string> ParametersOf(const engine::AnimatorDefinition& definition, AnimatorParameterType type) {
    std::vector<std::string> out;
    for (const auto& parameter : definition.parameters())
        if (parameter.type == type) out.push_back(parameter.name);
    return out;
}

TEST(AnimatorDefinitionsTest, EachControllerDeclaresTheNamesItsWrapperSets) {
    struct Case {
        const char* name;
        std::shared_ptr<const engine::AnimatorDefinition> definition;
        std::vector<std::string> triggers;
        std::vector<std::string> bools;
        std::vector<std::string> floats;
        std::vector<std::string> integers;
    };
    // Shared by the last three rows, in the order the definitions must declare the two integers.
    const std::vector<std::string> attack{"AttackType", "BattleStartType"};
    const Case cases[] = {
        {"square gladiator",
         Content::PlayerGladiatorAnimatorDefinition(),
         Names<Enumerators::PlayerAnimations>(),
         {"IsWork"},
         {"MoveSpeed"},
         {"InteractionType"}},
        {"arena fighter",
         Content::PlayerFighterAnimatorDefinition(),
         Names<Enumerators::FighterAnimations>(),
         {},
         {},
         {}},
        {"customer", Content::PassantAnimatorDefinition(), Names<Enumerators::NPCAnimations>(), {}, {}, attack},
        {"opponent body",
         Content::FighterAnimatorDefinition(),
         Names<Enumerators::FighterAnimations>(),
         {},
         {},
         attack},
        {"fighter figure", Content::NpcFighterAnimatorDefinition(), {"Attack"}, {}, {}, attack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the dereferences below; a missing definition ends the whole test, so the rows
        // after it are not reached.
        ASSERT_NE(c.definition, nullptr);
        // Triggers may be declared in any order, but none may be missing, extra or repeated.
        EXPECT_THAT(ParametersOf(*c.definition, AnimatorParameterType::Trigger),
                    ::testing::UnorderedElementsAreArray(c.triggers));
        EXPECT_EQ(ParametersOf(*c.definition, AnimatorParameterType::Bool), c.bools);
        EXPECT_EQ(ParametersOf(*c.definition, AnimatorParameterType::Float), c.floats);
        EXPECT_EQ(ParametersOf(*c.definition, AnimatorParameterType::Int), c.integers);
    }
}

class AnimatorContentTest : public testsupport::EngineTest {};

TEST_F(AnimatorContentTest, EveryFighterTriggerLeadsToAStateAndResetReturnsToTheStance) {
    for (const auto& definition : {Content::PlayerFighterAnimatorDefinition(), Content::FighterAnimatorDefinition()}) {
        auto& animator = world().CreateGameObject("fighter").AddComponent<engine::Animator>(definition);
        RunFrames(1);
        // The animator is not put back between triggers, so each one must take effect within a
        // single frame from whatever state the one before it left. Reset is the exception in
        // naming: it has no state of its own and leads to Idle.
        for (const std::string& trigger : Names<Enumerators::FighterAnimations>()) {
            animator.SetTrigger(trigger);
            RunFrames(1);
            EXPECT_EQ(animator.currentState(), trigger == "Reset" ? "Idle" : trigger);
        }
        // A blow plays once and goes back to the stance.
        animator.SetTrigger("Attack");
        // 120 frames are two seconds, which leaves time for the blow to finish and the transition
        // back to be taken.
        RunFrames(120);
        EXPECT_EQ(animator.currentState(), "Idle");
    }
    EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(AnimatorContentTest, TheGladiatorsWorkClipNamesTheForgingSound) {
    auto& body = world().CreateGameObject("body");
    auto& animator = body.AddComponent<engine::Animator>(Content::PlayerGladiatorAnimatorDefinition());
    auto& action = body.AddComponent<General::AnimationAction>();
    // The sound view reference is left empty; the test listens to the action's event itself
    // instead.
    auto& wrapper = body.AddComponent<General::PlayerAnimatorView>(engine::Ref<engine::Animator>(animator),
                                                                   Enumerators::AnimatorUserType::Player,
                                                                   engine::Ref<General::PlayerSoundView>());
    std::vector<Enumerators::SoundName> heard;
    action.animationEvent.Add([&heard](Enumerators::SoundName name) { heard.push_back(name); });

    wrapper.SetMovementSpeed(1.0f);
    wrapper.SetInteractive(true);
    wrapper.SetInteractionType(1);
    // Running comes first to show that the event belongs to the work clip: with the interaction
    // parameters already set, half a second of Run must leave the list empty.
    wrapper.SetAnimation("Run");
    RunFrames(30);
    EXPECT_EQ(animator.currentState(), "Run");
    EXPECT_THAT(heard, IsEmpty());
    wrapper.SetAnimation("Interaction");
    RunFrames(60); // one second of the looping work clip
    // Exactly one entry is expected, so the window length counts: the clip loops, and a longer run
    // could catch the event a second time.
    EXPECT_THAT(heard, ElementsAre(Enumerators::SoundName::Forging));
    EXPECT_THAT(Warnings(), IsEmpty());
    EXPECT_THAT(Errors(), IsEmpty());
}

} // namespace
