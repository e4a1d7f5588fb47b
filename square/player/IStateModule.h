#pragma once
// IStateModule: a module of the player's square gladiator that the gladiator ticks on one
// frame event (only while the gladiator is shown).

#include "common/Enumerators.h"

namespace Managers::Interfaces {

class IStateModule {
public:
    virtual ~IStateModule() = default;
    // Which frame event ticks the module.
    virtual Enumerators::UpdateType UpdateType() const = 0;
    // One tick.
    virtual void UpdateCustom() = 0;
};

} // namespace Managers::Interfaces
