#pragma once
// Engine: owns a World and runs frames in a fixed order:
//  1 input snapshot, 2 pending Starts, 3 fixed steps (FixedUpdate, body integration,
//  triggers), 4 UI pointer events then Update, 5 task update stage, 6 navigation agents,
//  7 tweens, 8 LateUpdate, 9 task last stage, 10 end of frame (deferred destroys, scene
//  activation). Headless runs advance by a fixed frame delta, so a run is deterministic
//  for a given seed and input script.

#include <filesystem>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/loop/Application.h"
#include "engine/loop/EngineModule.h"
#include "engine/loop/SceneManager.h"
#include "engine/loop/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/IntPreferences.h"

namespace engine {

struct EngineOptions {
    float frameDelta = 1.0f / 60.0f;  // seconds advanced by each headless frame
    float fixedDelta = 0.02f;
    std::uint64_t seed = 0;            // 0 keeps the random source's default seed
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::filesystem::path dataPath;    // empty: the default persistent data directory
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run; an InvalidOperationException when there is none.
    static Engine& Current();
    static Engine* TryCurrent() noexcept;

    World& world() noexcept { return _world; }
    SceneManager& scenes() noexcept { return _scenes; }
    TimeState& timeState() noexcept { return _time; }
    const EngineOptions& options() const noexcept { return _options; }

    // Runs one frame with the configured frame delta, or with the given unscaled delta.
    void Step();
    void Step(float unscaledDelta);
    void Run(int frames);
    // Runs frames until the predicate holds (checked after each frame) or maxFrames ran;
    // returns whether it held.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames);

    void SetFrameDelta(float seconds);
    float frameDelta() const noexcept { return _options.frameDelta; }

    // Application notifications.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const noexcept { return _paused; }
    void RequestQuit() noexcept { _quitRequested = true; }
    bool quitRequested() const noexcept { return _quitRequested; }
    bool hasQuit() const noexcept { return _quitSent; }

    RuntimePlatform platform() const noexcept { return _options.platform; }
    void SetPlatform(RuntimePlatform p) noexcept { _options.platform = p; }
    int targetFrameRate() const noexcept { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) noexcept { _targetFrameRate = fps; }
    const std::filesystem::path& persistentDataPath() const noexcept { return _options.dataPath; }
    // The integer preferences of this run, kept in the persistent data directory.
    IntPreferences& preferences();

    // The module of type T, created on first use with T(Engine&).
    template <class T>
    T& GetModule() {
        const std::type_index key(typeid(T));
        for (auto& entry : _modules)
            if (entry.type == key) return static_cast<T&>(*entry.module);
        auto module = std::make_unique<T>(*this);
        T& ref = *module;
        _modules.push_back({key, std::move(module)});
        return ref;
    }
    template <class T>
    T* FindModule() noexcept {
        for (auto& entry : _modules)
            if (entry.type == std::type_index(typeid(T))) return static_cast<T*>(entry.module.get());
        return nullptr;
    }

    // Called when this engine is torn down, after its objects are gone: statics of the
    // game that belong to one run reset themselves here.
    void AddShutdownCallback(std::function<void()> callback);

private:
    template <class F>
    void ForModules(F&& f);
    void DeliverQuit();

    EngineOptions _options;
    TimeState _time;
    World _world;
    SceneManager _scenes;
    struct ModuleEntry {
        std::type_index type;
        std::unique_ptr<EngineModule> module;
    };
    std::vector<ModuleEntry> _modules;
    std::vector<std::function<void()>> _shutdownCallbacks;
    std::unique_ptr<IntPreferences> _preferences;
    int _targetFrameRate = -1;
    bool _paused = false;
    bool _quitRequested = false;
    bool _quitSent = false;
    Engine* _previous = nullptr;
};

} // namespace engine
