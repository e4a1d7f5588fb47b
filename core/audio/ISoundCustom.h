#pragma once
// ISoundCustom: one sound of the game that can be played, stopped, paused and scaled.

namespace Managers::Interfaces {

class ISoundCustom {
public:
    virtual ~ISoundCustom() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    // Scales the sound's volume from the volume it was set up with.
    virtual void SetVolume(float volumePower) = 0;
};

} // namespace Managers::Interfaces
