#pragma once
// IAnimatorCustom: an animator wrapper as the animator controller sees it: triggers by
// parameter id or by name, and the group it registered under.

#include <string_view>

#include "common/Enumerators.h"

namespace Managers::Interfaces {

class IAnimatorCustom {
public:
    virtual ~IAnimatorCustom() = default;
    // Sets the trigger whose parameter id is `number`.
    virtual void SetAnimation(int number) = 0;
    // Sets the trigger `name`.
    virtual void SetAnimation(std::string_view name) = 0;
    virtual Enumerators::AnimatorUserType AnimatorUserType() const = 0;
};

} // namespace Managers::Interfaces
