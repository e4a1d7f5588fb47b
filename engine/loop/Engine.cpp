/*
 * Drives the game frame by frame: a step advances the clock, runs the stages in enumeration order
 * over the world, the modules and the scene queue, then delivers a requested quit. The static
 * facades at the end of the code hold no state and reach the running engine through one global
 * pointer, which nested engines save and restore. Modules join per-stage lists sorted by priority,
 * and those lists may grow while they are being walked. Scene loads wait in a queue that the last
 * stage serves, so a scene changes after the frame's other work is done.
 */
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

// The global pointer is set last, so a constructor that throws on a bad delta leaves the previous
// engine current.
Engine::Engine(EngineOptions options) : _options(std::move(options)), _scenes(*this), _previous(g_current) {
    if (_options.frameDelta <= 0.0f) throw ArgumentOutOfRangeException("frameDelta");
    if (_options.fixedDelta <= 0.0f) throw ArgumentOutOfRangeException("fixedDelta");
    if (_options.dataPath.empty()) _options.dataPath = DefaultPersistentDataPath();
    _time.fixedDeltaTime = _options.fixedDelta;
    if (_options.seed != 0) Random::InitState(_options.seed);
    g_current = this;
}

// This engine stays current until the last line, so shutdown hooks, module destructors and
// callbacks can still reach it through Current(). The first loop goes by index because a hook may
// create a module, which grows the vector.
Engine::~Engine() {
    for (std::size_t i = 0; i < _modules.size(); ++i) World::Guard([&] { _modules[i]->OnShutdown(); });
    _world.DestroyAll();
    // Modules go in reverse order of creation: later modules may use earlier ones.
    for (auto& list : _stageModules) list.clear();
    // A module is still found while its destructor runs (it may end work of its own).
    while (!_modules.empty()) {
        EngineModule* module = _modules.back().get();
        // The slot is emptied before it is popped, and the key table is cleared after that, so
        // FindModule still returns the module from inside its own destructor.
        _modules.back().reset();
        _modules.pop_back();
        std::replace(_modulesByKey.begin(), _modulesByKey.end(), module, static_cast<EngineModule*>(nullptr));
    }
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

// Created on first call, with the data path as it stands then.
IntPreferences& Engine::preferences() {
    if (!_preferences)
        _preferences =
            std::make_unique<IntPreferences>(_options.dataPath / std::string(IntPreferences::DefaultFileName));
    return *_preferences;
}

void Engine::AddShutdownCallback(std::function<void()> callback) { _shutdownCallbacks.push_back(std::move(callback)); }

void Engine::SetFrameDelta(float seconds) {
    if (seconds <= 0.0f) throw ArgumentOutOfRangeException("seconds");
    _options.frameDelta = seconds;
}

// The counter is shared by the whole process, so an engine may get a high key first. Its key table
// then holds nulls for the lower ones.
std::size_t Engine::NextModuleKey() noexcept {
    static std::size_t next = 0;
    return next++;
}

void Engine::AddModule(std::size_t key, std::unique_ptr<EngineModule> module, std::span<const StageSlot> stages) {
    EngineModule* added = module.get();
    if (key >= _modulesByKey.size()) _modulesByKey.resize(key + 1, nullptr);
    _modules.push_back(std::move(module));
    _modulesByKey[key] = added;
    for (const StageSlot& slot : stages) {
        auto& list = _stageModules[StageIndex(slot.stage)];
        // After every module of the same priority: those were created earlier.
        const auto at = std::upper_bound(list.begin(), list.end(), slot.priority,
                                         [](int priority, const StageEntry& e) { return priority < e.priority; });
        // With priorities 0 and 100 in the list, a new module of priority 0 goes in at index 1,
        // behind its equal and ahead of 100.
        list.insert(at, StageEntry{slot.priority, added});
    }
    ++_stageModulesChanges;
}

void Engine::RunModuleList(FrameStage stage) {
    const auto& list = _stageModules[StageIndex(stage)];
    // A hook may create a module on first use: one that joins behind the running module runs
    // in this pass, one that joins ahead of it waits for the next.
    std::uint64_t changes = _stageModulesChanges;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The pointer is copied out because the hook may insert into this list and move its
        // entries.
        EngineModule* module = list[i].module;
        World::Guard([&] { module->RunStage(stage); });
        if (_stageModulesChanges != changes) {
            changes = _stageModulesChanges;
            // Finds the running module again. If it ran at index 0 and another joined ahead of it,
            // it now sits at 1; the loop goes on at 2, so it does not run twice.
            i = static_cast<std::size_t>(
                std::find_if(list.begin(), list.end(), [&](const StageEntry& e) { return e.module == module; }) -
                list.begin());
        }
    }
}

// Turns variable frame time into whole fixed steps and carries the rest over. With 1/60 s frames
// and a 0.02 s step, the first frame gathers 0.0167 and runs none; the second reaches 0.0333, runs
// one and keeps 0.0133.
void Engine::RunFixedSteps() {
    _time.fixedAccumulator += _time.deltaTime;
    // Read once, so a step that changes the fixed delta does not alter the size of the steps still
    // due in this frame.
    const double step = _time.fixedDeltaTime;
    // The tolerance lets a step run when rounding leaves the sum a hair short of it. That can take
    // the accumulator just below zero, hence the clamp after the loop.
    while (_time.fixedAccumulator + 1e-9 >= step) {
        _time.fixedAccumulator -= step;
        _time.fixedTime += step;
        // While this is set, Time::deltaTime() gives the fixed delta, to components and modules
        // alike.
        _time.inFixedStep = true;
        _world.RunFixedUpdate();
        RunModules(FrameStage::FixedStep);
        _time.inFixedStep = false;
    }
    if (_time.fixedAccumulator < 0) _time.fixedAccumulator = 0;
}

template <FrameStage Stage>
void Engine::RunStage() {
    if constexpr (Stage == FrameStage::Starts) {
        _world.RunPendingStarts();
    } else if constexpr (Stage == FrameStage::FixedStep) {
        RunFixedSteps();
    } else if constexpr (Stage == FrameStage::Update) {
        RunModules(Stage);
        _world.RunUpdate();
    } else if constexpr (Stage == FrameStage::LateUpdate) {
        _world.RunLateUpdate();
    } else if constexpr (Stage == FrameStage::EndOfFrame) {
        _world.ProcessDestroyQueue();
        RunModules(Stage);
        // Loads come last, so objects made by a scene builder meet their first engine stage in the
        // next frame.
        _scenes.ProcessLoads();
    } else {
        RunModules(Stage);
    }
}

template <std::size_t... Index>
void Engine::RunStages(std::index_sequence<Index...>) {
    (RunStage<static_cast<FrameStage>(Index + 1)>(), ...);
}

void Engine::Step() { Step(_options.frameDelta); }

// The time scale is read here, so changing it during a frame affects the next frame's delta. A
// delta of 0.02 at scale 0.5 gives 0.01; at scale 0 the fixed accumulator gains nothing while
// unscaled time goes on.
void Engine::Step(float unscaledDelta) {
    if (_quitSent) return;
    _time.frameCount += 1;
    _time.unscaledDeltaTime = unscaledDelta;
    _time.deltaTime = unscaledDelta * _time.timeScale;
    _time.unscaledTime += unscaledDelta;
    _time.time += _time.deltaTime;

    // Every stage, in the order of the enumeration.
    RunStages(std::make_index_sequence<kFrameStageCount>{});
    // A quit requested during a frame lets that frame finish its stages first. After delivery,
    // further steps do nothing.
    if (_quitRequested && !_quitSent) DeliverQuit();
}

void Engine::Run(int frames) {
    for (int i = 0; i < frames && !_quitSent; ++i) Step();
}

// The predicate is also tested before the first frame, so a condition that already holds returns
// true without a step, even when maxFrames is 0.
bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    if (predicate()) return true;
    for (int i = 0; i < maxFrames && !_quitSent; ++i) {
        Step();
        if (predicate()) return true;
    }
    return false;
}

void Engine::SetApplicationPaused(bool paused) { _world.SendApplicationPause(paused); }

void Engine::DeliverQuit() {
    // Set before the notification, so a handler that calls Step() returns at once and isPlaying()
    // already reads false.
    _quitSent = true;
    _world.SendApplicationQuit();
}

// ---- Time ----------------------------------------------------------------------------

float Time::deltaTime() {
    const TimeState& t = Engine::Current().timeState();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Current().timeState().unscaledDeltaTime; }
// Summed as a double and narrowed on reading, so small deltas are not lost from the running total
// as it grows.
float Time::time() { return static_cast<float>(Engine::Current().timeState().time); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().timeState().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(Engine::Current().timeState().fixedTime); }
float Time::timeScale() { return Engine::Current().timeState().timeScale; }
void Time::SetTimeScale(float value) {
    // Written as a negated comparison so that NaN is refused too.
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
// Can be asked with no engine running, where Current() would throw. It stays true between Quit()
// and the end of that frame.
bool Application::isPlaying() { return Engine::TryCurrent() != nullptr && !Engine::TryCurrent()->hasQuit(); }
void Application::Quit() { Engine::Current().RequestQuit(); }

const char* ToString(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::Desktop:
        return "Desktop";
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::IPhonePlayer:
        return "IPhonePlayer";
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
    // Checked at the request, so an unknown index fails in the caller and not later at the end of
    // a frame.
    if (!_scenes.count(buildIndex)) throw ArgumentOutOfRangeException("buildIndex");
    auto op = std::make_shared<AsyncOperation>();
    op->_buildIndex = buildIndex;
    _loads.push_back(op);
    return op;
}

void SceneManager::LoadScene(int buildIndex) {
    auto op = LoadSceneAsync(buildIndex);
    // Skips the one-frame wait. A load requested during frame 5 can activate at the end of frame
    // 5, where an asynchronous one counts down then and activates in frame 6.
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
        if (const int scene = root->scene(); scene != GameObject::kDontDestroyOnLoadScene &&
                                             std::find(scenes.begin(), scenes.end(), scene) == scenes.end())
            scenes.push_back(scene);
    for (int scene : scenes) world.DestroyScene(scene);
    // Set before the builder runs, so the builder and the sceneLoaded handlers already see the new
    // index.
    _active = buildIndex;
    world.SetActiveScene(buildIndex);
    it->second.builder(_engine);
    sceneLoaded.Invoke(buildIndex);
}

void SceneManager::ProcessLoads() {
    // One activation per frame, in request order.
    for (std::size_t i = 0; i < _loads.size(); ++i) {
        // A shared copy keeps the operation alive after it leaves the queue, even if the caller
        // dropped its own.
        auto op = _loads[i];
        if (op->_framesLeft > 0) {
            --op->_framesLeft;
            op->_progress = 0.9f;
            continue;
        }
        op->_progress = 0.9f;
        // A load held back by its caller stays queued without blocking those behind it.
        if (!op->allowSceneActivation) continue;
        // Removed before activation, because the builder or a handler may request another load and
        // change the queue.
        _loads.erase(_loads.begin() + static_cast<std::ptrdiff_t>(i));
        World::Guard([&] { ActivateNow(op->_buildIndex); });
        op->_progress = 1.0f;
        // Progress and the done flag are set before the event, so its handlers see a finished
        // operation.
        op->_done = true;
        World::Guard([&] { op->completed.Invoke(*op); });
        // Loads further back are not looked at in this pass, so their countdown waits as well.
        return;
    }
}

} // namespace engine
