#include "core/GameClient.h"

#include "core/GameplayManager.h"
#include "core/IUIManager.h"
#include "core/MainApp.h"
#include "core/UIManager.h"
#include "data/GameDataManager.h"
#include "engine/base/Errors.h"
#include "engine/loop/Engine.h"

namespace Managers {

namespace {

// The UI manager creates its pages and popups under the entry component's canvas.
engine::GameObject* EntryCanvas() {
    General::MainApp* app = General::MainApp::Instance();
    if (app == nullptr) throw engine::NullReferenceException("There is no MainApp to take the canvas from.");
    return app->Canvas().Get();
}

} // namespace

GameClient::GameClient() {
    // The game's services, in the order of their Init.
    AddService<Interfaces::IGameDataManager>(std::make_shared<GameDataManager>());
    AddService<Interfaces::IUIManager>(std::make_shared<UIManager>(UIManager::GameTable(), &EntryCanvas));
    AddService<Interfaces::IGameplayManager>(std::make_shared<GameplayManager>());
}

GameClient& GameClient::Instance() {
    if (!_Instance) Adopt(std::make_unique<GameClient>());
    return *_Instance;
}

void GameClient::Install(std::unique_ptr<GameClient> client) {
    if (!client) throw engine::ArgumentNullException("client");
    if (_Instance) throw engine::InvalidOperationException("The game client of this run already exists.");
    Adopt(std::move(client));
}

void GameClient::Adopt(std::unique_ptr<GameClient> client) {
    // The locator belongs to the running engine: it goes when that engine is torn down.
    engine::Engine::Current().AddShutdownCallback([] { _Instance.reset(); });
    _Instance = std::move(client);
}

} // namespace Managers
