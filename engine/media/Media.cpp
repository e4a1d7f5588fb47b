// The media module and the state of the media components.

#include "engine/media/MediaModule.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

MediaModule::MediaModule(Engine& engine) : EngineModule(engine) {
    // Room for the enabled and playing components of a full scene, made with the module, so
    // that showing more of them than ever before (a new area, a burst of effects) grows no
    // list: a mobile scene draws a few hundred renderers, and plays tens of sounds and
    // effects at once at most.
    _cameras.reserve(kCameraRoom);
    _lights.reserve(kLightRoom);
    _renderers.reserve(kRendererRoom);
    _sources.reserve(kPlayingRoom);
    _effects.reserve(kPlayingRoom);
}

MediaModule::~MediaModule() = default;

// Resolves the references into plain pointers, in list order, leaving out entries whose component
// no longer exists. The result is a snapshot: it owns nothing, so use it at once rather than keep
// it across frames.
template <class T>
std::vector<T*> MediaModule::Alive(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    AliveInto(list, out);
    return out;
}

template <class T>
void MediaModule::AliveInto(const std::vector<Ref<T>>& list, std::vector<T*>& out) {
    // Clearing keeps the vector's capacity, so a list passed in again grows only when there are
    // more entries than before.
    out.clear();
    for (const auto& r : list)
        if (T* item = r.Get()) out.push_back(item);
}

// The list is in the order of enabling, so of several tagged cameras the one enabled first wins.
// Null when none matches.
Camera* MediaModule::mainCamera() const {
    for (const auto& r : _cameras)
        if (Camera* c = r.Get(); c && c->isActiveAndEnabled() && c->gameObject().CompareTag(Camera::kMainCameraTag))
            return c;
    return nullptr;
}

std::vector<Camera*> MediaModule::cameras() const { return Alive(_cameras); }
std::vector<Light*> MediaModule::lights() const { return Alive(_lights); }
std::vector<Renderer*> MediaModule::renderers() const { return Alive(_renderers); }
std::vector<AudioSource*> MediaModule::playingSources() const {
    std::vector<AudioSource*> out;
    // The list also holds paused sources, and stopped ones until the end of the frame, hence the
    // second check.
    for (AudioSource* s : Alive(_sources))
        if (s->isPlaying()) out.push_back(s);
    return out;
}
std::vector<ParticleSystem*> MediaModule::playingEffects() const { return Alive(_effects); }
void MediaModule::CollectLights(std::vector<Light*>& out) const { AliveInto(_lights, out); }
void MediaModule::CollectRenderers(std::vector<Renderer*>& out) const { AliveInto(_renderers, out); }
void MediaModule::CollectPlayingEffects(std::vector<ParticleSystem*>& out) const { AliveInto(_effects, out); }

// Playheads move first and the lists are pruned after, so a sound or effect that runs out in this
// frame also leaves its list in this frame.
void MediaModule::OnEndOfFrame() {
    const float unscaled = Time::unscaledDeltaTime();
    const float scaled = Time::deltaTime();
    // Advancing calls no game code: the lists keep still meanwhile.
    for (const auto& r : _sources)
        if (AudioSource* s = r.Get()) s->Advance(unscaled);
    for (const auto& r : _effects)
        if (ParticleSystem* p = r.Get()) p->Advance(scaled);
    // A paused source must keep its entry: UnPause just flips the flags and does not add the
    // source again, so without the entry its playhead would stand still.
    std::erase_if(_sources, [](const Ref<AudioSource>& r) { return !r || (!r->isPlaying() && !r->isPaused()); });
    std::erase_if(_effects, [](const Ref<ParticleSystem>& r) { return !r || !r->isPlaying(); });
}

void MediaModule::OnShutdown() {
    _cameras.clear();
    _lights.clear();
    _renderers.clear();
    _sources.clear();
    _effects.clear();
}

namespace {
MediaModule* FindMedia() noexcept { return Engine::FindCurrentModule<MediaModule>(); }

// Moves a playhead on by dt through something `length` seconds long (0: without end); false
// once it ran past the end of what does not loop.
bool AdvancePlayhead(float& time, float dt, float length, bool loop) noexcept {
    // With a length of 2, a time of 1.9 and a dt of 0.2 the playhead reaches 2.1: a loop carries
    // on at 0.1, anything else returns false. The time then stays past the end, and the callers
    // reset it through Stop.
    time += dt;
    if (length <= 0.0f || time < length) return true;
    if (!loop) return false;
    // The remainder also covers a step longer than the whole length: 1.3 in a loop of 0.5 becomes
    // 0.3.
    time = std::fmod(time, length);
    return true;
}
} // namespace

// ---- Light --------------------------------------------------------------------------------

void Light::SetIntensity(float value) {
    // Negating the comparison catches NaN too, which fails any comparison; a plain value < 0 would
    // let it through. The other setters that throw use the same form.
    if (!(value >= 0.0f) || !std::isfinite(value))
        throw ArgumentOutOfRangeException("value", "Intensity must be zero or positive.");
    _intensity = value;
}

void Light::OnEnable() { AddOnce(Engine::Current().GetModule<MediaModule>()._lights, *this); }

void Light::OnDisable() {
    // Enabling requires the module, but disabling accepts that there is none and then has no list
    // to leave.
    if (MediaModule* media = FindMedia()) RemoveAndPrune(media->_lights, *this);
}

// ---- Renderer -----------------------------------------------------------------------------

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _sharedMaterial = std::move(material);
    // Dropping the copy makes the next material() call clone the new material. References obtained
    // from material() earlier end here.
    _ownMaterial.reset();
}

Material& Renderer::material() {
    // The copy is taken once. From then on, changes to the shared material no longer show on this
    // renderer.
    if (!_ownMaterial) _ownMaterial = _sharedMaterial ? _sharedMaterial->Clone() : std::make_shared<Material>();
    return *_ownMaterial;
}

// Reads without making a copy, unlike material(), so asking for the colour leaves the renderer on
// its shared material.
Color Renderer::color() const noexcept {
    if (_ownMaterial) return _ownMaterial->color();
    if (_sharedMaterial) return _sharedMaterial->color();
    return Color{};
}

void Renderer::OnEnable() { AddOnce(Engine::Current().GetModule<MediaModule>()._renderers, *this); }

void Renderer::OnDisable() {
    if (MediaModule* media = FindMedia()) RemoveAndPrune(media->_renderers, *this);
}

// ---- Camera -------------------------------------------------------------------------------

Camera* Camera::main() { return Engine::Current().GetModule<MediaModule>().mainCamera(); }

void Camera::SetFieldOfView(float degrees) {
    // Checked before clamping because std::clamp would hand NaN through. Finite values are pulled
    // into range instead of refused: 200 becomes 179, short of the 180 degrees where the
    // projection breaks down.
    if (!std::isfinite(degrees)) throw ArgumentOutOfRangeException("degrees", "Field of view must be finite.");
    _fieldOfView = std::clamp(degrees, 0.01f, 179.0f);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Since far must be finite and greater than near, near needs no finite check of its own. Both
    // values are tested before either is stored, so a refused call keeps the old pair.
    if (!(nearPlane > 0.0f) || !(farPlane > nearPlane) || !std::isfinite(farPlane))
        throw ArgumentOutOfRangeException("nearPlane", "Clip planes must satisfy 0 < near < far.");
    _near = nearPlane;
    _far = farPlane;
}

void Camera::SetAspect(float widthOverHeight) {
    if (!(widthOverHeight > 0.0f) || !std::isfinite(widthOverHeight))
        throw ArgumentOutOfRangeException("widthOverHeight", "Aspect must be positive.");
    _aspect = widthOverHeight;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation alone: the object's scale is left out, so it can not
    // stretch the view.
    return glm::inverse(glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()));
}

glm::mat4 Camera::projectionMatrix() const {
    // Left-handed, so the camera looks along +Z, in line with the view matrix, which flips no
    // axis. Depth runs from -1 at the near plane to 1 at the far plane, and the field of view is
    // the vertical one.
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), _aspect, _near, _far);
}

void Camera::OnEnable() { AddOnce(Engine::Current().GetModule<MediaModule>()._cameras, *this); }

void Camera::OnDisable() {
    if (MediaModule* media = FindMedia()) RemoveAndPrune(media->_cameras, *this);
}

// ---- AudioSource --------------------------------------------------------------------------

void AudioSource::SetClip(std::string clip) {
    // Compared before the move below empties the argument. Setting the same clip again lets it
    // play on.
    if (clip != _clip) Stop();
    _clip = std::move(clip);
}

void AudioSource::SetClipLength(float seconds) {
    if (!(seconds >= 0.0f) || !std::isfinite(seconds))
        throw ArgumentOutOfRangeException("seconds", "Clip length must be zero or positive.");
    // Zero means no known end: AdvancePlayhead then lets the source play until it is stopped.
    _clipLength = seconds;
}

void AudioSource::SetVolume(float value) noexcept {
    // NaN and infinities become silence, as this setter does not throw.
    _volume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    // Calling this while playing or paused starts over from zero and counts as another play.
    _playing = true;
    _paused = false;
    _time = 0.0f;
    ++_playCount;
    // A source stopped or restarted within the frame can still be listed; a second entry would
    // advance its playhead twice per frame.
    AddOnce(Engine::Current().GetModule<MediaModule>()._sources, *this);
}

// Changes state and leaves the module's list alone; OnEndOfFrame removes the entry. That lets
// Advance call this while the list is being walked.
void AudioSource::Stop() noexcept {
    _playing = false;
    _paused = false;
    _time = 0.0f;
}

void AudioSource::Pause() noexcept {
    // Pausing takes effect only while playing, so the playing and paused flags are not both set.
    // The playhead keeps its place for UnPause.
    if (!_playing) return;
    _playing = false;
    _paused = true;
}

void AudioSource::UnPause() noexcept {
    if (!_paused) return;
    _paused = false;
    _playing = true;
}

void AudioSource::Advance(float dt) noexcept {
    if (_playing && !AdvancePlayhead(_time, dt, _clipLength, _loop)) Stop();
}

// This clears a pause as well, so UnPause does nothing after the source is enabled again.
void AudioSource::OnDisable() { Stop(); }

// ---- ParticleSystem -----------------------------------------------------------------------

void ParticleSystem::SetDuration(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        throw ArgumentOutOfRangeException("seconds", "Duration must be positive.");
    _duration = seconds;
}

void ParticleSystem::Play() {
    // Unlike an audio source, a playing effect is not restarted, and the ignored call is neither
    // counted nor logged.
    if (_playing || !isActiveAndEnabled()) return;
    _playing = true;
    _time = 0.0f;
    ++_playCount;
    AddOnce(Engine::Current().GetModule<MediaModule>()._effects, *this);
}

void ParticleSystem::Stop() noexcept {
    _playing = false;
    _time = 0.0f;
}

void ParticleSystem::Advance(float dt) noexcept {
    if (_playing && !AdvancePlayhead(_time, dt, _duration, _loop)) Stop();
}

void ParticleSystem::OnDisable() { Stop(); }

} // namespace engine
