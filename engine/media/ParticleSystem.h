#pragma once
// ParticleSystem: an effect at its object's transform that plays for its duration (in
// scaled time, counted at the end of each frame), or over and over when it loops.
// Disabling it (or deactivating its object) stops it; one that is not active and enabled
// does not start. Its colour is the colour of its particles where a window draws them.

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class ParticleSystem final : public Component {
public:
    ParticleSystem() = default;
    ParticleSystem(float duration, bool loop) : _loop(loop) { SetDuration(duration); }

    // Seconds, positive.
    float duration() const noexcept { return _duration; }
    void SetDuration(float seconds);
    bool loop() const noexcept { return _loop; }
    void SetLoop(bool value) noexcept { _loop = value; }
    const Color& color() const noexcept { return _color; }
    void SetColor(const Color& value) noexcept { _color = value; }

    // Starts from the beginning unless it is already playing.
    void Play();
    void Stop() noexcept;
    bool isPlaying() const noexcept { return _playing; }
    float time() const noexcept { return _time; }
    int playCount() const noexcept { return _playCount; }

protected:
    void OnDisable() override;

private:
    friend class MediaModule;
    void Advance(float dt) noexcept;

    float _duration = 5.0f;
    bool _loop = true;
    Color _color;
    bool _playing = false;
    float _time = 0.0f;
    int _playCount = 0;
};

} // namespace engine
