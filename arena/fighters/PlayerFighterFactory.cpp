/*
 * Loads the player's arena fighter asynchronously and hands it back as an IPlayerFighter, so the
 * caller needs neither the presenter's nor the view's type.
 */
#include "arena/fighters/PlayerFighterFactory.h"

#include "arena/fighters/PlayerFighterGladiatorPresenter.h"
#include "core/resources/ResourceLoader.h"

namespace Arena {

namespace {
engine::task::Task<std::shared_ptr<Managers::Interfaces::IPlayerFighter>>
CreateFighter(engine::Ref<engine::Transform> parent, Managers::Controller::PlayerController& controller) {
    // Only the controller's address is passed on, so the controller must outlive both the load and
    // the fighter.
    Tools::ObjectArgs args{&controller};
    auto fighter =
        co_await Tools::ResourceLoader::Instantiate<General::PlayerFighterGladiatorPresenter,
                                                    General::PlayerFighterGladiatorPresenterView>(std::move(parent), {},
                                                                                                  std::move(args));
    co_return fighter;
}
} // namespace

Managers::Interfaces::PlayerFighterFactory PlayerFighterFactory() { return &CreateFighter; }

} // namespace Arena
