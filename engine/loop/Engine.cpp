#include "engine/loop/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
} // namespace

Engine::Engine(EngineOptions options) : _options(std::move(options)), _scenes(*this), _previous(g_current) {
    if (_options.frameDelta <= 0.0f) throw ArgumentOutOfRangeException("frameDelta");
    if (_options.fixedDelta <= 0.0f) throw ArgumentOutOfRangeException("fixedDelta");
    if (_options.dataPath.empty()) _options.dataPath = DefaultPersistentDataPath();
    _time.fixedDeltaTime = _options.fixedDelta;
    if (_options.seed != 0) Random::InitState(_options.seed);
    g_current = this;
}

Engine::~Engine() {
    for (auto& entry : _modules) World::Guard([&] { entry.module->OnShutdown(); });
    _world.DestroyAll();
    // Modules go in reverse order of creation: later modules may use earlier ones.
    while (!_modules.empty()) _modules.pop_back();
    for (auto& callback : _shutdownCallbacks) World::Guard(callback);
    Random::Reset();
    Debug::SetLogEnabled(true);
    g_current = _previous;
}

Engine& Engine::Current() {
    if (g_current == nullptr) throw InvalidOperationException("No engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() noexcept { return g_current; }

IntPreferences& Engine::preferences() {
    if (!_preferences)
        _preferences = std::make_unique<IntPreferences>(_options.dataPath / std::string(IntPreferences::DefaultFileName));
    return *_preferences;
}

void Engine::AddShutdownCallback(std::function<void()> callback) { _shutdownCallbacks.push_back(std::move(callback)); }

void Engine::SetFrameDelta(float seconds) {
    if (seconds <= 0.0f) throw ArgumentOutOfRangeException("seconds");
    _options.frameDelta = seconds;
}

template <class F>
void Engine::ForModules(F&& f) {
    // Index loop: a stage may create a module on first use.
    for (std::size_t i = 0; i < _modules.size(); ++i) {
        EngineModule* m = _modules[i].module.get();
        World::Guard([&] { f(*m); });
    }
}

void Engine::Step() { Step(_options.frameDelta); }

void Engine::Step(float unscaledDelta) {
    if (_quitSent) return;
    _time.frameCount += 1;
    _time.unscaledDeltaTime = unscaledDelta;
    _time.deltaTime = unscaledDelta * _time.timeScale;
    _time.unscaledTime += unscaledDelta;
    _time.time += _time.deltaTime;

    // 1. input snapshot
    ForModules([](EngineModule& m) { m.OnInputSnapshot(); });
    // 2. pending Starts
    _world.RunPendingStarts();
    // 3. fixed steps
    _time.fixedAccumulator += _time.deltaTime;
    const double step = _time.fixedDeltaTime;
    while (_time.fixedAccumulator + 1e-9 >= step) {
        _time.fixedAccumulator -= step;
        _time.fixedTime += step;
        _time.inFixedStep = true;
        _world.RunFixedUpdate();
        ForModules([](EngineModule& m) { m.OnFixedStep(); });
        _time.inFixedStep = false;
    }
    if (_time.fixedAccumulator < 0) _time.fixedAccumulator = 0;
    // 4. UI pointer events, then Update
    ForModules([](EngineModule& m) { m.OnUIEvents(); });
    _world.RunUpdate();
    // 5. task update stage
    ForModules([](EngineModule& m) { m.OnTaskUpdate(); });
    // 6. navigation agents
    ForModules([](EngineModule& m) { m.OnNavigation(); });
    // 7. tweens
    ForModules([](EngineModule& m) { m.OnTweens(); });
    // 8. LateUpdate
    _world.RunLateUpdate();
    // 9. task last stage
    ForModules([](EngineModule& m) { m.OnTaskLast(); });
    // 10. end of frame
    _world.ProcessDestroyQueue();
    ForModules([](EngineModule& m) { m.OnEndOfFrame(); });
    _scenes.ProcessLoads();
    if (_quitRequested && !_quitSent) DeliverQuit();
}

void Engine::Run(int frames) {
    for (int i = 0; i < frames && !_quitSent; ++i) Step();
}

bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    if (predicate()) return true;
    for (int i = 0; i < maxFrames && !_quitSent; ++i) {
        Step();
        if (predicate()) return true;
    }
    return false;
}

void Engine::SetApplicationPaused(bool paused) {
    _paused = paused;
    _world.SendApplicationPause(paused);
}

void Engine::DeliverQuit() {
    _quitSent = true;
    _world.SendApplicationQuit();
}

// ---- Time ----------------------------------------------------------------------------

float Time::deltaTime() {
    const TimeState& t = Engine::Current().timeState();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Current().timeState().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(Engine::Current().timeState().time); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().timeState().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(Engine::Current().timeState().fixedTime); }
float Time::timeScale() { return Engine::Current().timeState().timeScale; }
void Time::SetTimeScale(float value) {
    if (!(value >= 0.0f)) throw ArgumentOutOfRangeException("value", "Time scale must be zero or positive.");
    Engine::Current().timeState().timeScale = value;
}
float Time::fixedDeltaTime() { return Engine::Current().timeState().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float value) {
    if (!(value > 0.0f)) throw ArgumentOutOfRangeException("value", "Fixed delta time must be positive.");
    Engine::Current().timeState().fixedDeltaTime = value;
}
std::int64_t Time::frameCount() { return Engine::Current().timeState().frameCount; }

// ---- Application -----------------------------------------------------------------------

RuntimePlatform Application::platform() { return Engine::Current().platform(); }
void Application::SetPlatform(RuntimePlatform platform) { Engine::Current().SetPlatform(platform); }
int Application::targetFrameRate() { return Engine::Current().targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Engine::Current().SetTargetFrameRate(fps); }
const std::filesystem::path& Application::persistentDataPath() { return Engine::Current().persistentDataPath(); }
IntPreferences& Application::preferences() { return Engine::Current().preferences(); }
bool Application::isPlaying() { return Engine::TryCurrent() != nullptr && !Engine::TryCurrent()->hasQuit(); }
void Application::Quit() { Engine::Current().RequestQuit(); }

const char* ToString(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::Desktop: return "Desktop";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    }
    return "Unknown";
}

// ---- SceneManager ----------------------------------------------------------------------

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    if (_scenes.count(buildIndex)) throw DuplicateKeyException(std::to_string(buildIndex));
    _scenes.emplace(buildIndex, Entry{std::move(name), std::move(builder)});
}

const std::string& SceneManager::NameOf(int buildIndex) const {
    auto it = _scenes.find(buildIndex);
    if (it == _scenes.end()) throw ArgumentOutOfRangeException("buildIndex");
    return it->second.name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!_scenes.count(buildIndex)) throw ArgumentOutOfRangeException("buildIndex");
    auto op = std::make_shared<AsyncOperation>();
    op->_buildIndex = buildIndex;
    _loads.push_back(op);
    return op;
}

void SceneManager::LoadScene(int buildIndex) {
    auto op = LoadSceneAsync(buildIndex);
    op->_framesLeft = 0;
}

void SceneManager::ActivateNow(int buildIndex) {
    auto it = _scenes.find(buildIndex);
    if (it == _scenes.end()) throw ArgumentOutOfRangeException("buildIndex");
    World& world = _engine.world();
    // Every scene object not kept across loads goes, with its callbacks. The scenes are
    // gathered first: destroying one deletes roots that a walk of the roots would still visit.
    std::vector<int> scenes;
    for (GameObject* root : world.RootObjects())
        if (const int scene = root->scene();
            scene != GameObject::kDontDestroyOnLoadScene && std::find(scenes.begin(), scenes.end(), scene) == scenes.end())
            scenes.push_back(scene);
    for (int scene : scenes) world.DestroyScene(scene);
    _active = buildIndex;
    world.SetActiveScene(buildIndex);
    it->second.builder(_engine);
    sceneLoaded.Invoke(buildIndex);
}

void SceneManager::ProcessLoads() {
    // One activation per frame, in request order.
    for (std::size_t i = 0; i < _loads.size(); ++i) {
        auto op = _loads[i];
        if (op->_framesLeft > 0) {
            --op->_framesLeft;
            op->_progress = 0.9f;
            continue;
        }
        op->_progress = 0.9f;
        if (!op->allowSceneActivation) continue;
        _loads.erase(_loads.begin() + static_cast<std::ptrdiff_t>(i));
        World::Guard([&] { ActivateNow(op->_buildIndex); });
        op->_progress = 1.0f;
        op->_done = true;
        World::Guard([&] { op->completed.Invoke(*op); });
        return;
    }
}

} // namespace engine
