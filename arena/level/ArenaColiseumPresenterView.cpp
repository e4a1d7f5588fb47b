/*
 * Gives the rest of the game the arena's three places and a way to create the arena. The presenter
 * keeps no places itself but forwards each getter to its view, which holds the references.
 * Creation is asynchronous: the factory hands out a coroutine that loads the resource and returns
 * the presenter as the level interface.
 */
#include "arena/level/ArenaColiseumPresenterView.h"

#include <optional>

#include "core/resources/ResourceLoader.h"

namespace General {

ArenaColiseumPresenter::ArenaColiseumPresenter(ArenaColiseumPresenterView& view) : SimplePresenter(view) {
    SetActive(false);
}

engine::Ref<engine::Transform> ArenaColiseumPresenter::GetCameraAnchor() { return View().GetCameraAnchor(); }

engine::Ref<engine::Transform> ArenaColiseumPresenter::GetPosPlayerSpawn() { return View().GetPosPlayerSpawn(); }

engine::Ref<engine::Transform> ArenaColiseumPresenter::GetPointSpawnFighter() { return View().GetPointSpawnFighter(); }

namespace {
// The parent is taken by value, so it lives in the coroutine's own frame and stays valid while
// loading is suspended, even if the caller's reference has gone.
engine::task::Task<std::shared_ptr<Managers::Interfaces::IArenaLevel>>
CreateArena(engine::Ref<engine::Transform> parent) {
    std::shared_ptr<ArenaColiseumPresenter> arena =
        co_await Tools::ResourceLoader::Instantiate<ArenaColiseumPresenter, ArenaColiseumPresenterView>(std::move(
                                                                                                            parent),
                                                                                                        std::nullopt);
    // Converts to the interface pointer with shared ownership; an empty result stays empty, so
    // callers must check it.
    co_return arena;
}
} // namespace

// A plain function with no captured state, so the factory can be kept and called at any time.
Managers::Interfaces::ArenaLevelFactory ArenaColiseumPresenter::Factory() { return &CreateArena; }

ArenaColiseumPresenterView::ArenaColiseumPresenterView(engine::Ref<engine::Transform> cameraPos,
                                                       engine::Ref<engine::Transform> posPlayerSpawn,
                                                       engine::Ref<engine::Transform> posNPCSpawn)
    : _cameraPos(std::move(cameraPos)), _posPlayerSpawn(std::move(posPlayerSpawn)),
      _posNPCSpawn(std::move(posNPCSpawn)) {}

} // namespace General
