#include "core/appearance/AvatarSelection.h"

#include <functional>
#include <utility>

#include <glm/glm.hpp>

#include "engine/base/Errors.h"
#include "engine/media/Material.h"
#include "engine/tween/Tween.h"

namespace General {

namespace {

constexpr engine::Color BlinkColor{1.0f, 0.0f, 0.0f, 1.0f};

glm::vec4 ToVec(const engine::Color& color) { return {color.r, color.g, color.b, color.a}; }

// A tween of the material's colour from where it stands to `end`.
engine::tween::Tween FadeColor(engine::Material& material, const engine::Color& end, float time) {
    engine::Ref<engine::Material> target(material);
    return engine::tween::To<glm::vec4>(
        &material, [target] { return ToVec(target->color()); },
        [target](const glm::vec4& value) { target->SetColor(engine::Color(value.r, value.g, value.b, value.a)); },
        ToVec(end), time);
}

} // namespace

// ---- Avatar -------------------------------------------------------------------------------

AvatarSelection::Avatar::Avatar(int id, engine::Ref<engine::GameObject> avatar, engine::Ref<engine::Renderer> mesh,
                                const engine::Color& mainColor, engine::Ref<ModelSelection> swordModel,
                                engine::Ref<ModelSelection> shieldModel, engine::Ref<ModelSelection> helmetModel,
                                engine::Ref<engine::Transform> transformParticleStun)
    : _id(id), _avatar(std::move(avatar)), _mesh(std::move(mesh)), _mainColor(mainColor),
      _swordModel(std::move(swordModel)), _shieldModel(std::move(shieldModel)), _helmetModel(std::move(helmetModel)),
      _transformParticleStun(std::move(transformParticleStun)) {}

void AvatarSelection::Avatar::SetColor(const engine::Color& newColor) {
    _mainColor = newColor;
    _mesh->material().SetColor(newColor);
}

void AvatarSelection::Avatar::BlinkMesh(float time) {
    engine::Material& material = _mesh->material();
    engine::tween::Kill(material);
    // The way back is made when the way to red completes, from the colour the body has then.
    // Both tweens belong to the material, so the next blink (or the owner going) stops them.
    const Avatar* self = this;
    FadeColor(material, BlinkColor, time).OnComplete([self, time, target = engine::Ref<engine::Material>(material)] {
        if (engine::Material* m = target.Get()) FadeColor(*m, self->_mainColor, time);
    });
}

void AvatarSelection::Avatar::SetActive(bool isActive) const { _avatar->SetActive(isActive); }

void AvatarSelection::Avatar::OwnMaterial() const {
    // The renderer copies its shared material the first time it is asked for its own.
    if (engine::Renderer* renderer = _mesh.Get()) renderer->material();
}

void AvatarSelection::Avatar::StopBlink() const noexcept {
    if (engine::Renderer* renderer = _mesh.Get())
        if (renderer->hasOwnMaterial()) engine::tween::Kill(renderer->material());
}

// ---- AvatarSelection ----------------------------------------------------------------------

AvatarSelection::~AvatarSelection() {
    // A blink's way back reads the body's colour; it must not outlive the body.
    for (const Avatar& avatar : _avatars) avatar.StopBlink();
}

void AvatarSelection::Awake() {
    _timeBlink = BlinkTime;
    for (const Avatar& avatar : _avatars) avatar.OwnMaterial();
}

AvatarSelection::Avatar& AvatarSelection::RequireCurrent() {
    if (!_current) throw engine::NullReferenceException();
    return _avatars[*_current];
}

void AvatarSelection::SetCurrentAvatar(int id) {
    const std::size_t chosen = SelectById(_avatars, id);
    if (_current) _avatars[*_current].SetActive(false);
    _current = chosen;
    _avatars[chosen].SetActive(true);
}

void AvatarSelection::SetColor(const engine::Color& newColor) { RequireCurrent().SetColor(newColor); }

void AvatarSelection::BlinkMesh() { RequireCurrent().BlinkMesh(_timeBlink); }

void AvatarSelection::SetSwordModel(int id) {
    if (_current) _avatars[*_current].SetSwordModel(id);
}

void AvatarSelection::SetShieldModel(int id) {
    if (_current) _avatars[*_current].SetShieldModel(id);
}

void AvatarSelection::SetHelmetModel(int id) {
    if (_current) _avatars[*_current].SetHelmetModel(id);
}

engine::Transform* AvatarSelection::TransformParticleStun() const noexcept {
    return _current ? _avatars[*_current].TransformParticleStun() : nullptr;
}

} // namespace General
