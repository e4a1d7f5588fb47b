/*
 * Builds the animator definitions that the game's characters and workbenches share. Each public
 * function keeps its result in a function-local static: the first call runs a lambda that fills a
 * new definition, and later calls return the same pointer. The lambdas combine a few helpers that
 * add a clip, its trigger and its transition together, so trigger and state names come from the
 * same enumerator and cannot drift apart. States that play once need a separate exit transition if
 * they are to leave by themselves.
 */
#include "content/AnimatorDefinitions.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Enumerators.h"
#include "core/anim/AnimationAction.h"

namespace Content {

namespace {

using Enumerators::FighterAnimations;
using Enumerators::NameOf;

// The event list is taken by value and moved into the clip, so callers can pass a braced list or
// leave it out.
engine::AnimationClip Looping(float length, std::vector<engine::AnimationEvent> events = {}) {
    return engine::AnimationClip{length, true, std::move(events)};
}

// A clip made here does not repeat. Whether its state then moves on is decided by the caller,
// through AddExitTransition.
engine::AnimationClip Once(float length) { return engine::AnimationClip{length, false, {}}; }

// A trigger of the same name as its state, taken from any state.
void AddTriggeredState(engine::AnimatorDefinition& definition, std::string_view name, engine::AnimationClip clip) {
    definition.AddTrigger(std::string(name));
    definition.AddState(std::string(name), std::move(clip));
    // The target state comes first and the trigger second. They are equal here, while the Reset
    // case below passes two different names.
    definition.AddAnyStateTransition(name, name);
}

// The fighter states shared by the player's fighter and the opponent's bodies: stances
// loop, blows and reactions play once and go back to the stance.
void AddFighterStates(engine::AnimatorDefinition& definition) {
    const std::string idle(NameOf(FighterAnimations::Idle));
    for (const FighterAnimations trigger : Enumerators::Values<FighterAnimations>()) {
        const std::string_view name = NameOf(trigger);
        // There is no default case, so an enumerator without a case of its own adds neither a
        // trigger nor a state.
        switch (trigger) {
        case FighterAnimations::Idle:
            AddTriggeredState(definition, name, Looping(2.0f));
            break;
        case FighterAnimations::Protection:
        case FighterAnimations::Stunned:
            AddTriggeredState(definition, name, Looping(1.0f));
            break;
        case FighterAnimations::Lose:
        case FighterAnimations::Win:
            // Without an exit transition the fighter stays in Win or Lose until another trigger,
            // such as Reset, takes it out.
            AddTriggeredState(definition, name, Once(2.5f));
            break;
        // Reset is a trigger without a state or clip of its own: its transition leads to Idle.
        case FighterAnimations::Reset:
            // Back to the stance at once.
            definition.AddTrigger(std::string(name));
            definition.AddAnyStateTransition(idle, name);
            break;
        case FighterAnimations::Attack:
        case FighterAnimations::Damage:
        case FighterAnimations::DodgeLeft:
        case FighterAnimations::DodgeRight:
        case FighterAnimations::BattleStart:
            // BattleStart runs for 1.5, the four other clips in this group for 0.8.
            AddTriggeredState(definition, name, Once(trigger == FighterAnimations::BattleStart ? 1.5f : 0.8f));
            definition.AddExitTransition(name, idle);
            break;
        }
    }
}

// The transitions built in this file depend on triggers or on the end of a clip, not on these
// integers.
void AddAttackParameters(engine::AnimatorDefinition& definition) {
    definition.AddInteger("AttackType");
    definition.AddInteger("BattleStartType");
}

} // namespace

std::shared_ptr<const engine::AnimatorDefinition> PlayerGladiatorAnimatorDefinition() {
    static const auto definition = [] {
        using Enumerators::PlayerAnimations;
        auto d = std::make_shared<engine::AnimatorDefinition>();
        d->AddBool("IsWork");
        d->AddFloat("MoveSpeed");
        d->AddInteger("InteractionType");
        AddTriggeredState(*d, NameOf(PlayerAnimations::Idle), Looping(2.0f));
        AddTriggeredState(*d, NameOf(PlayerAnimations::Run), Looping(0.8f));
        // The event sits at 0.5 in a clip of length 1.0, so it comes halfway through each loop.
        // The sound travels as a plain integer, and the receiver has to turn it back into a
        // SoundName.
        const engine::AnimationEvent forging{0.5f, std::string(General::AnimationAction::AnimationSoundFunction),
                                             static_cast<int>(Enumerators::SoundName::Forging)};
        AddTriggeredState(*d, NameOf(PlayerAnimations::Interaction), Looping(1.0f, {forging}));
        // Converting to a pointer to const ends the building phase: callers share the object but
        // cannot add to it.
        return std::shared_ptr<const engine::AnimatorDefinition>(std::move(d));
    }();
    return definition;
}

std::shared_ptr<const engine::AnimatorDefinition> PlayerFighterAnimatorDefinition() {
    static const auto definition = [] {
        auto d = std::make_shared<engine::AnimatorDefinition>();
        // The same states as FighterAnimatorDefinition, without the two attack integers.
        AddFighterStates(*d);
        return std::shared_ptr<const engine::AnimatorDefinition>(std::move(d));
    }();
    return definition;
}

std::shared_ptr<const engine::AnimatorDefinition> PassantAnimatorDefinition() {
    static const auto definition = [] {
        using Enumerators::NPCAnimations;
        auto d = std::make_shared<engine::AnimatorDefinition>();
        AddAttackParameters(*d);
        const std::string idle(NameOf(NPCAnimations::Idle));
        for (const NPCAnimations trigger : Enumerators::Values<NPCAnimations>()) {
            const std::string_view name = NameOf(trigger);
            if (trigger == NPCAnimations::DidNotBuy || trigger == NPCAnimations::Buy) {
                AddTriggeredState(*d, name, Once(1.5f));
                d->AddExitTransition(name, idle);
            } else {
                // Any value other than Buy and DidNotBuy lands here, so a new enumerator gets a
                // looping state of length 2.0 unless it is given its own case.
                AddTriggeredState(*d, name, Looping(trigger == NPCAnimations::Walking ? 1.0f : 2.0f));
            }
        }
        return std::shared_ptr<const engine::AnimatorDefinition>(std::move(d));
    }();
    return definition;
}

std::shared_ptr<const engine::AnimatorDefinition> FighterAnimatorDefinition() {
    static const auto definition = [] {
        auto d = std::make_shared<engine::AnimatorDefinition>();
        AddAttackParameters(*d);
        AddFighterStates(*d);
        return std::shared_ptr<const engine::AnimatorDefinition>(std::move(d));
    }();
    return definition;
}

std::shared_ptr<const engine::AnimatorDefinition> NpcFighterAnimatorDefinition() {
    static const auto definition = [] {
        auto d = std::make_shared<engine::AnimatorDefinition>();
        AddAttackParameters(*d);
        // Idle is added without a trigger, so it is reached here through the exit from Attack and
        // cannot be requested by name.
        d->AddState("Idle", Looping(2.0f));
        const std::string_view attack = NameOf(FighterAnimations::Attack);
        AddTriggeredState(*d, attack, Once(1.2f));
        d->AddExitTransition(attack, "Idle");
        return std::shared_ptr<const engine::AnimatorDefinition>(std::move(d));
    }();
    return definition;
}

std::shared_ptr<const engine::AnimatorDefinition> BenchAnimatorDefinition() {
    static const auto definition = [] {
        using Enumerators::WorkbenchShield;
        auto d = std::make_shared<engine::AnimatorDefinition>();
        // Rest has no trigger either. A full cycle is PressDown, looping until PressUp is
        // triggered, then PressUp once for 0.3, then Rest.
        d->AddState("Rest", Looping(2.0f));
        AddTriggeredState(*d, NameOf(WorkbenchShield::PressDown), Looping(0.6f));
        const std::string_view up = NameOf(WorkbenchShield::PressUp);
        AddTriggeredState(*d, up, Once(0.3f));
        d->AddExitTransition(up, "Rest");
        return std::shared_ptr<const engine::AnimatorDefinition>(std::move(d));
    }();
    return definition;
}

} // namespace Content
