#pragma once
// Engine: owns a World and its modules and runs frames, stage by stage in the frame order
// of engine/loop/FrameStage.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/loop/Application.h"
#include "engine/loop/EngineModule.h"
#include "engine/loop/FrameStage.h"
#include "engine/loop/SceneManager.h"
#include "engine/loop/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/IntPreferences.h"

namespace engine {

struct EngineOptions {
    float frameDelta = 1.0f / 60.0f; // seconds advanced by each headless frame
    float fixedDelta = 0.02f;
    std::uint64_t seed = 0; // 0 keeps the random source's default seed
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::filesystem::path dataPath; // empty: the default persistent data directory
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
    const TimeState& timeState() const noexcept { return _time; }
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
    void RequestQuit() noexcept { _quitRequested = true; }
    bool hasQuit() const noexcept { return _quitSent; }

    RuntimePlatform platform() const noexcept { return _options.platform; }
    void SetPlatform(RuntimePlatform p) noexcept { _options.platform = p; }
    int targetFrameRate() const noexcept { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) noexcept { _targetFrameRate = fps; }
    const std::filesystem::path& persistentDataPath() const noexcept { return _options.dataPath; }
    // The integer preferences of this run, kept in the persistent data directory.
    IntPreferences& preferences();

    // The module of type T, created on first use with T(Engine&); it joins the stages it
    // declares (engine/loop/EngineModule.h).
    template <class T>
    T& GetModule() {
        static_assert(std::is_base_of_v<EngineModule, T>, "modules derive from engine::EngineModule");
        static_assert(detail::StagesMatchHooks<T>(),
                      "a module's kStages names each stage whose hook it overrides, once, and no other");
        if (T* found = FindModule<T>()) return *found;
        auto module = std::make_unique<T>(*this);
        T& ref = *module;
        constexpr detail::ModuleStages stages = detail::StagesOf<T>();
        AddModule(ModuleKey<T>(), std::move(module), std::span<const StageSlot>(stages.slots.data(), stages.count));
        return ref;
    }
    template <class T>
    T* FindModule() noexcept {
        const std::size_t key = ModuleKey<T>();
        return key < _modulesByKey.size() ? static_cast<T*>(_modulesByKey[key]) : nullptr;
    }

    // The module of type T of the running engine: created on first use (an
    // InvalidOperationException when no engine runs), or nullptr when there is none yet.
    template <class T>
    static T& CurrentModule() {
        return Current().GetModule<T>();
    }
    template <class T>
    static T* FindCurrentModule() noexcept {
        Engine* engine = TryCurrent();
        return engine != nullptr ? engine->FindModule<T>() : nullptr;
    }

    // Called when this engine is torn down, after its objects are gone: statics of the
    // game that belong to one run reset themselves here.
    void AddShutdownCallback(std::function<void()> callback);

private:
    // A small number per module type, the same in every engine of the process.
    static std::size_t NextModuleKey() noexcept;
    template <class T>
    static std::size_t ModuleKey() noexcept {
        static const std::size_t key = NextModuleKey();
        return key;
    }
    void AddModule(std::size_t key, std::unique_ptr<EngineModule> module, std::span<const StageSlot> stages);
    template <FrameStage Stage>
    void RunStage();
    template <std::size_t... Index>
    void RunStages(std::index_sequence<Index...>);
    void RunFixedSteps();
    // Runs the hook of the stage on each of its modules, in priority order.
    void RunModules(FrameStage stage) {
        if (!_stageModules[StageIndex(stage)].empty()) RunModuleList(stage);
    }
    void RunModuleList(FrameStage stage);
    void DeliverQuit();

    EngineOptions _options;
    TimeState _time;
    World _world;
    SceneManager _scenes;
    struct StageEntry {
        int priority;
        EngineModule* module;
    };
    std::vector<std::unique_ptr<EngineModule>> _modules;                 // creation order
    std::vector<EngineModule*> _modulesByKey;                            // by ModuleKey, null where absent
    std::array<std::vector<StageEntry>, kFrameStageCount> _stageModules; // priority order
    std::uint64_t _stageModulesChanges = 0;
    std::vector<std::function<void()>> _shutdownCallbacks;
    std::unique_ptr<IntPreferences> _preferences;
    int _targetFrameRate = -1;
    bool _quitRequested = false;
    bool _quitSent = false;
    Engine* _previous = nullptr;
};

} // namespace engine
