// The game's own frame order: the controllers, presenters and spots that run from MainApp's
// UpdateEvent, LateUpdateEvent and FixedUpdateEvent run in subscription order. This pins
// that order as a new game starts into the square (the table in ARCHITECTURE.md): a change
// of it changes which of them sees the other's state of this frame.

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/app/MainApp.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Log.h"
#include "engine/input/InputRecording.h"
#include "game/Session.h"
#include "square/npc/NPCPresenter.h"
#include "square/npc/NPCPresenterView.h"
#include "square/player/PlayerController.h"
#include "square/player/PlayerGladiatorPresenter.h"
#include "support/EngineFixture.h"

namespace {

std::string Demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    return result;
}

// The class of every object a frame event may call: the controllers, every component of the
// scene, and the presenters of the player and the customers.
std::map<const void*, std::string> Subscribers(engine::Engine& engine) {
    std::map<const void*, std::string> names;
    auto& gameplay = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    for (Managers::Interfaces::IController* controller : gameplay.Controllers())
        names[dynamic_cast<const void*>(controller)] = Demangled(typeid(*controller));
    for (engine::GameObject* object : engine.world().AllObjects())
        for (const auto& component : object->components())
            names[dynamic_cast<const void*>(component.get())] = Demangled(typeid(*component));
    if (auto* player = gameplay.GetController<Managers::Controller::PlayerController>())
        if (auto* presenter = player->GetPresenter<General::PlayerGladiatorPresenter>())
            names[presenter] = Demangled(typeid(*presenter));
    for (auto* view : engine.world().FindObjectsOfType<General::NPCPresenterView>(true))
        if (auto* presenter = view->Presenter()) names[presenter] = Demangled(typeid(*presenter));
    return names;
}

std::vector<std::string> Named(const engine::Event<>& event, const std::map<const void*, std::string>& names) {
    std::vector<std::string> result;
    for (const void* target : event.Targets()) {
        const auto found = names.find(target);
        result.push_back(found != names.end() ? found->second : "(unknown)");
    }
    return result;
}

TEST(FrameEventOrderTest, ANewGameSubscribesToMainAppsFrameEventsInThisOrder) {
    engine::ScopedLogCapture log;
    testsupport::TempDir data;
    Game::SessionOptions options;
    options.dataDir = data.path();
    options.contentDir = std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content";
    Game::Session session(options, std::make_shared<engine::RecordedInputSource>(std::vector<engine::InputFrame>{}));
    bool ready = false;
    for (int i = 0; i < 1200 && !ready; ++i) {
        ready = session.State() == Enumerators::AppState::InGameSquare && !session.TutorialStatus().empty();
        if (!ready) session.Step();
    }
    ASSERT_TRUE(ready);

    General::MainApp* main = General::MainApp::Instance();
    ASSERT_NE(main, nullptr);
    const auto names = Subscribers(session.engine());
    // The battle controller joins UpdateEvent only while a battle runs, the arena markers and
    // the tutorial's colosseum watcher join FixedUpdateEvent later: at the start none of them.
    EXPECT_EQ(Named(main->UpdateEvent, names), (std::vector<std::string>{"Managers::Controller::JoystickController",
                                                                         "General::PlayerGladiatorPresenter"}));
    EXPECT_EQ(Named(main->LateUpdateEvent, names),
              (std::vector<std::string>{"General::SquareLevelPresentView", "General::PlayerGladiatorPresenter"}));
    const std::string npc = "General::NPCPresenter";
    EXPECT_EQ(Named(main->FixedUpdateEvent, names),
              (std::vector<std::string>{"General::PlayerGladiatorPresenterView", "General::PlayerGladiatorPresenter",
                                        "Managers::Controller::CameraController", npc, npc, npc, npc, npc, npc}));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

} // namespace
