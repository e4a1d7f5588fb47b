/*
 * Turns WorkbenchShield values into trigger names through NameOf and passes them to the inherited
 * animator calls, so the enum's names must match the animator's triggers.
 */
#include "square/production/BenchAnimatorCustom.h"

#include "common/Enumerators.h"

namespace General {

using Enumerators::NameOf;
using Enumerators::WorkbenchShield;

void BenchAnimatorCustom::StartWork() { SetAnimation(NameOf(WorkbenchShield::PressDown)); }

void BenchAnimatorCustom::EndWork() { SetAnimation(NameOf(WorkbenchShield::PressUp)); }

void BenchAnimatorCustom::ResetAnimation() {
    ResetTriggerAnimation(NameOf(WorkbenchShield::PressUp));
    ResetTriggerAnimation(NameOf(WorkbenchShield::PressDown));
}

} // namespace General
