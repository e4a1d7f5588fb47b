#pragma once
// Scenes registered by build index. A scene is a builder function that creates its objects.
// Loading is asynchronous: the load is ready one frame after the request, and activation
// happens at the end of a frame once allowed. Activating a scene destroys every object of
// the previous scenes that is not kept across loads, then runs the builder.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Event.h"

namespace engine {

class Engine;

class AsyncOperation {
public:
    // While false, a finished load waits; setting it to true lets it activate at the end of
    // the current frame.
    bool allowSceneActivation = true;
    bool isDone() const noexcept { return _done; }
    // 0 when requested, 0.9 when loaded and waiting for activation, 1 when done.
    float progress() const noexcept { return _progress; }
    int buildIndex() const noexcept { return _buildIndex; }
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    int _buildIndex = -1;
    int _framesLeft = 1;
    float _progress = 0.0f;
    bool _done = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    explicit SceneManager(Engine& engine) : _engine(engine) {}

    void Register(int buildIndex, std::string name, Builder builder);
    bool IsRegistered(int buildIndex) const { return _scenes.count(buildIndex) > 0; }
    const std::string& NameOf(int buildIndex) const;

    // Requests a load; an unknown build index is an ArgumentOutOfRangeException.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // A load that activates at the end of the current frame.
    void LoadScene(int buildIndex);
    // Activates now (destroying the previous scene's objects); for start-up and tests.
    void ActivateNow(int buildIndex);

    int activeScene() const noexcept { return _active; }
    // Raised after a scene's builder ran, with its build index.
    Event<int> sceneLoaded;

    // Called by the engine at the end of each frame.
    void ProcessLoads();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    Engine& _engine;
    std::map<int, Entry> _scenes;
    std::vector<std::shared_ptr<AsyncOperation>> _loads;
    int _active = -1;
};

} // namespace engine
