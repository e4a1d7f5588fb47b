// The arena fighter's template carries what its duel feedback needs: the triggers its states
// set, the body that blinks, the points of the camera and of the effects, the shield arm and
// its own health bar.

#include <gtest/gtest.h>

#include "arena/fighters/PlayerFighterGladiatorPresenter.h"
#include "common/Enumerators.h"
#include "content/arena/PlayerFighterGladiator.h"
#include "core/anim/AnimatorCustom.h"
#include "engine/anim/Animator.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::FighterAnimations;

// Builds the fighter's template straight into the test world, without the game scene, controllers
// or page, and inspects the result: first the parts its view holds, then the parameters its
// animator defines. No state is entered and no frame is run by the test, so it checks how the
// template is put together, not how a duel plays.
class PlayerFighterContent : public testsupport::EngineTest {};

TEST_F(PlayerFighterContent, TheTemplateHasEveryTriggerAndPartOfTheDuel) {
    engine::GameObject& root = Content::BuildPlayerFighterGladiator(world(), nullptr);
    EXPECT_EQ(root.name(), "PlayerFighterGladiator");
    auto* view = root.GetComponent<General::PlayerFighterGladiatorPresenterView>();
    ASSERT_NE(view, nullptr);
    const auto& parts = view->Parts();
    EXPECT_TRUE(parts.camPos && parts.posDamag && parts.handWithShield && parts.hpBar && parts.mesh);
    EXPECT_EQ(parts.hpBar->fillAmount(), 1.0f);
    EXPECT_FALSE(parts.hpBar->raycastTarget()) << "the fighter's bar catches no touches";
    EXPECT_TRUE(parts.handWithShield->transform().IsChildOf(root.transform()));

    auto* animator = root.GetComponent<General::PlayerAnimatorView>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->GetAnimator(), nullptr);
    // Both dodge sides are listed because each has its own trigger, although the fighter has a
    // single Dodge state.
    for (FighterAnimations trigger :
         {FighterAnimations::Idle, FighterAnimations::Attack, FighterAnimations::Protection,
          FighterAnimations::DodgeRight, FighterAnimations::DodgeLeft, FighterAnimations::Lose, FighterAnimations::Win,
          FighterAnimations::BattleStart, FighterAnimations::Reset}) {
        // The lookup goes by the hash of the enumerator's name, so renaming a trigger on one side
        // only makes it return null here.
        const auto* parameter = animator->GetAnimator()->definition()->FindParameter(
            engine::Animator::StringToHash(Enumerators::NameOf(trigger)));
        // Fatal because the type check dereferences the pointer; triggers later in the list then
        // go unchecked.
        ASSERT_NE(parameter, nullptr) << Enumerators::NameOf(trigger);
        EXPECT_EQ(parameter->type, engine::AnimatorParameterType::Trigger) << Enumerators::NameOf(trigger);
    }
}

} // namespace
