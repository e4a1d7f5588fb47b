#pragma once
// AudioSource: plays a clip, known by its resource key, at a volume. Playback time runs
// in unscaled time (sound goes on while the game's time is slowed or stopped) and is
// counted at the end of each frame. A clip whose length is known (clipLength > 0) stops by
// itself at its end unless it loops; one of unknown length plays until it is stopped.
// Disabling the source (or deactivating its object) stops it; a source that is not active
// and enabled does not start playing (logged as a warning).

#include <string>

#include "engine/scene/Component.h"

namespace engine {

class AudioSource final : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::string clip, float clipLength = 0.0f) : _clip(std::move(clip)) {
        SetClipLength(clipLength);
    }

    const std::string& clip() const noexcept { return _clip; }
    // A new clip stops the one playing.
    void SetClip(std::string clip);
    float clipLength() const noexcept { return _clipLength; }
    void SetClipLength(float seconds); // zero (unknown) or more

    // Clamped to [0, 1].
    float volume() const noexcept { return _volume; }
    void SetVolume(float value) noexcept;
    bool loop() const noexcept { return _loop; }
    void SetLoop(bool value) noexcept { _loop = value; }

    // Starts the clip from its beginning (also when it was playing or paused).
    void Play();
    void Stop() noexcept;
    // Pause keeps the position; UnPause goes on from it.
    void Pause() noexcept;
    void UnPause() noexcept;

    bool isPlaying() const noexcept { return _playing; }
    bool isPaused() const noexcept { return _paused; }
    // Seconds into the clip.
    float time() const noexcept { return _time; }
    // How many times Play started the clip.
    int playCount() const noexcept { return _playCount; }

protected:
    void OnDisable() override;

private:
    friend class MediaModule;
    void Advance(float dt) noexcept;

    std::string _clip;
    float _clipLength = 0.0f;
    float _volume = 1.0f;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    float _time = 0.0f;
    int _playCount = 0;
};

} // namespace engine
