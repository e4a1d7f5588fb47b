#pragma once
// MediaModule: what a window needs to draw the scene and play its sound, kept up to date
// as components are enabled and disabled: the cameras, lights and renderers in the order
// they were enabled, and the sources and effects that are playing. At the end of each frame
// it advances the playing audio sources (unscaled time) and particle systems (scaled time).
// Its lists get room for a full scene when the module is made (see the constructor), so a
// frame that enables more of them than ever before grows none.

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/loop/EngineModule.h"

namespace engine {

class AudioSource;
class Camera;
class Light;
class ParticleSystem;
class Renderer;

class MediaModule final : public EngineModule {
public:
    // After the resource requests due this frame, so that what they bring in plays along.
    static constexpr StageSlot kStages[] = {{FrameStage::EndOfFrame, 100}};

    explicit MediaModule(Engine& engine);
    ~MediaModule() override;

    void OnEndOfFrame() override;
    void OnShutdown() override;

    Camera* mainCamera() const;
    std::vector<Camera*> cameras() const;
    std::vector<Light*> lights() const;
    std::vector<Renderer*> renderers() const;
    std::vector<AudioSource*> playingSources() const;
    std::vector<ParticleSystem*> playingEffects() const;
    // The same lists into a caller's kept list (emptied first), so that a caller asking every
    // frame, as the window's drawer does, allocates nothing once its list has room.
    void CollectLights(std::vector<Light*>& out) const;
    void CollectRenderers(std::vector<Renderer*>& out) const;
    void CollectPlayingEffects(std::vector<ParticleSystem*>& out) const;

private:
    friend class AudioSource;
    friend class Camera;
    friend class Light;
    friend class ParticleSystem;
    friend class Renderer;

    template <class T>
    static std::vector<T*> Alive(const std::vector<Ref<T>>& list);
    template <class T>
    static void AliveInto(const std::vector<Ref<T>>& list, std::vector<T*>& out);

    static constexpr std::size_t kCameraRoom = 16;
    static constexpr std::size_t kLightRoom = 16;
    static constexpr std::size_t kRendererRoom = 1024;
    static constexpr std::size_t kPlayingRoom = 128;

    std::vector<Ref<Camera>> _cameras;
    std::vector<Ref<Light>> _lights;
    std::vector<Ref<Renderer>> _renderers;
    std::vector<Ref<AudioSource>> _sources;    // playing or paused
    std::vector<Ref<ParticleSystem>> _effects; // playing
};

} // namespace engine
