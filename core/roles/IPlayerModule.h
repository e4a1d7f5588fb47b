#pragma once
// IPlayerModule: a module component of the player's views. The player's presenters collect
// every IPlayerModule component of their view and set each up with the player controller.

namespace Managers::Controller {
class PlayerController;
}

namespace Managers::Interfaces {

class IPlayerModule {
public:
    virtual ~IPlayerModule() = default;
    // `controller` may be null for modules that do not use it.
    virtual void Init(Controller::PlayerController* controller) = 0;
};

} // namespace Managers::Interfaces
