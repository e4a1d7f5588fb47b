#include "core/services/GameClient.h"

#include <optional>

#include "core/roles/AppRoles.h"
#include "core/services/GameDataManager.h"
#include "core/services/GameplayManager.h"
#include "core/services/IUIManager.h"
#include "core/services/ServiceTables.h"
#include "core/services/UIManager.h"
#include "engine/base/Errors.h"
#include "engine/loop/Engine.h"

namespace Managers {

namespace {

std::optional<ServiceTables>& Installed() {
    static std::optional<ServiceTables> tables;
    return tables;
}

// The UI manager creates its pages and popups under the entry component's canvas.
engine::GameObject* EntryCanvas() {
    General::IEntryApp* app = General::IEntryApp::Current();
    if (app == nullptr) throw engine::NullReferenceException("There is no MainApp to take the canvas from.");
    return app->Canvas().Get();
}

} // namespace

void InstallServiceTables(ServiceTables tables) { Installed() = std::move(tables); }

const ServiceTables& InstalledServiceTables() {
    if (!Installed()) throw engine::InvalidOperationException("The game's service tables were not installed.");
    return *Installed();
}

GameClient::GameClient(const ServiceTables& tables) {
    // The game's services, in the order of their Init.
    AddService<Interfaces::IGameDataManager>(std::make_shared<GameDataManager>());
    AddService<Interfaces::IUIManager>(std::make_shared<UIManager>(tables.UIRows, &EntryCanvas));
    AddService<Interfaces::IGameplayManager>(std::make_shared<GameplayManager>(tables.Controllers));
}

GameClient& GameClient::Instance() {
    if (!_Instance) Adopt(std::make_unique<GameClient>(InstalledServiceTables()));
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
