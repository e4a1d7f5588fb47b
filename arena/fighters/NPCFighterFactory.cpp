/*
 * Hands out a pointer to the coroutine that builds the arena opponent. The controller travels as a
 * raw pointer in the object arguments, so it has to outlive the fighter that receives it.
 */
#include "arena/fighters/NPCFighterFactory.h"

#include "arena/fighters/NPCFighterPresenter.h"
#include "core/resources/ResourceLoader.h"

namespace Arena {

namespace {
engine::task::Task<std::shared_ptr<Managers::Interfaces::IOpponentFighter>>
CreateOpponent(engine::Ref<engine::Transform> parent, Managers::Controller::NPCController& controller) {
    Tools::ObjectArgs args{&controller};
    auto fighter =
        co_await Tools::ResourceLoader::Instantiate<General::NPCFighterPresenter, General::NPCFighterPresenterView>(
            std::move(parent), {}, std::move(args));
    co_return fighter;
}
} // namespace

Managers::Interfaces::OpponentFighterFactory NPCFighterFactory() { return &CreateOpponent; }

} // namespace Arena
