/*
 * Runs the application's entry component: it claims the single instance, loads resources and
 * services behind a black screen, then switches the game to the square. From then on it relays the
 * engine's frame callbacks to subscribers and saves on quit, or on pause under Android. Nearly
 * every callback checks that this object is the claimed instance, so a duplicate neither relays
 * frames nor saves or disposes the shared services.
 */
#include "core/app/MainApp.h"

#include <glm/glm.hpp>

#include "core/resources/ResourceLoader.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "data/assets/GameData.h"
#include "engine/base/Errors.h"
#include "engine/loop/Application.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace General {

namespace {
constexpr int TargetFrameRate = 60;
} // namespace

// Needed before Awake, which already uses the folding screen.
void MainApp::SetSceneReferences(const SceneReferences& references) {
    _foldingScreen = references.foldingScreen;
    _lockTouch = references.lockTouch;
    _startScreen = references.startScreen;
    PoolParticle = references.poolParticle;
    _canvas = references.canvas;
    _directionalLight = references.directionalLight;
}

void MainApp::Awake() {
    // A second copy leaves here before it touches the screen, the event system or the shared
    // instance.
    if (Instance() != nullptr) {
        engine::Destroy(gameObject());
        return;
    }
    // The fast form needs no fade speed, which is only read from the game data later, in
    // ResourceLoading.
    ActionsFoldingScreen(true, true, 0.0f);
    engine::EventSystem* eventSystem = engine::EventSystem::current();
    if (eventSystem == nullptr)
        throw engine::NullReferenceException("MainApp: the scene has no current UI event system.");
    _eventSystem = &eventSystem->gameObject();
    // Claimed only after the event system was found, so a throw above leaves no instance set.
    _instance = this;
    // The function looks the instance up at each call instead of keeping a pointer, so it follows
    // the reset at shutdown.
    SetCurrent([]() noexcept -> IEntryApp* { return Instance(); });
    // The instance belongs to the running engine.
    engine::Engine::Current().AddShutdownCallback([] { _instance.Reset(); });
    engine::DontDestroyOnLoad(gameObject());
}

void MainApp::Start() {
    engine::Application::SetTargetFrameRate(TargetFrameRate);
    if (!IsInstance()) return;
    // Runs up to its first unfinished wait before the particle pool is initialised.
    ResourceLoading(this).Forget();
    PoolParticle->Init();
}

// Takes a Ref instead of relying on `this`, because the coroutine outlives the Start call that
// launched it. The order matters: the loader comes before the services, and the services before
// the game data is requested from one of them.
engine::task::Task<> MainApp::ResourceLoading(engine::Ref<MainApp> self) {
    using namespace Managers::Interfaces;
    co_await Tools::ResourceLoader::Init();
    co_await Managers::GameClient::Instance().InitServices();
    std::shared_ptr<Data::GameData> gameData =
        Managers::GameClient::Get<IGameDataManager>().GetDataScriptable<Data::GameData>();
    if (!gameData) throw engine::NullReferenceException("MainApp: there is no GameData asset.");
    // Set before the state change, so fades started from there on use the configured speed.
    self->_foldingScreenSpeed = gameData->FoldingScreenSpeed();
    self->_startScreen->SetActive(false);
    Managers::GameClient::Get<IGameplayManager>().ChangeAppState(Enumerators::AppState::InGameSquare);
}

void MainApp::Update() {
    if (IsInstance() && UpdateEvent.HasSubscribers()) UpdateEvent.Invoke();
}

void MainApp::LateUpdate() {
    if (IsInstance() && LateUpdateEvent.HasSubscribers()) LateUpdateEvent.Invoke();
}

void MainApp::FixedUpdate() {
    if (IsInstance() && FixedUpdateEvent.HasSubscribers()) FixedUpdateEvent.Invoke();
}

// Fades the full-screen image to opaque black (isAction) or to transparent black. The fast form
// sets the colour at once and returns an empty sequence, leaving addedTime unused.
engine::tween::Sequence MainApp::ActionsFoldingScreen(bool isAction, bool isFast, float addedTime) {
    engine::GameObject& screen = _foldingScreen->gameObject();
    screen.SetActive(true);
    engine::tween::Sequence sequence = engine::tween::NewSequence();
    const engine::Color target(0.0f, 0.0f, 0.0f, isAction ? 1.0f : 0.0f);
    if (isFast) {
        _foldingScreen->SetColor(target);
        return sequence;
    }
    engine::Image& image = *_foldingScreen;
    // Ends an earlier fade of this image, which would otherwise keep writing the same colour as
    // the new one.
    engine::tween::Kill(image);
    engine::Ref<engine::Image> imageRef(image);
    engine::tween::Tween fade = engine::tween::To<glm::vec4>(
        &image,
        [imageRef] {
            const engine::Color& c = imageRef->color();
            return glm::vec4(c.r, c.g, c.b, c.a);
        },
        [imageRef](const glm::vec4& c) { imageRef->SetColor(engine::Color(c.r, c.g, c.b, c.a)); },
        glm::vec4(target.r, target.g, target.b, target.a), _foldingScreenSpeed);
    sequence.Append(fade);
    engine::Ref<engine::GameObject> screenRef(screen);
    // The position is addedTime alone, without the fade's length: with isAction false and 0.5, the
    // screen object is switched off half a second into the sequence.
    sequence.InsertCallback(addedTime, [screenRef, isAction] { screenRef->SetActive(isAction); });
    return sequence;
}

void MainApp::LockTouch(bool isActive) { _lockTouch->SetActive(isActive); }

// The flag is the active state given to the event system's object: true leaves UI input running,
// false stops it.
void MainApp::LockClick(bool isActive) { _eventSystem->SetActive(isActive); }

void MainApp::SaveData() { Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>().SaveDataClients(); }

void MainApp::OnApplicationQuit() {
    if (IsInstance()) SaveData();
}

void MainApp::OnApplicationPause(bool /*paused*/) {
    // Whichever way the flag points: mobile systems may end a paused app without a quit.
    if (IsInstance() && engine::Application::platform() == engine::RuntimePlatform::Android) SaveData();
}

void MainApp::OnDestroy() {
    // Without the check, destroying a duplicate would dispose the services the real instance still
    // uses.
    if (IsInstance()) Managers::GameClient::Instance().Dispose();
}

} // namespace General
