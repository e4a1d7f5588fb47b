#pragma once
// AvatarSelection: the alternative bodies of the arena opponent. It shows the body with a
// given id, tints it, blinks it red when it is hit, dresses it with sword, shield and helmet
// models through the body's own ModelSelections, and gives the anchor of the stun effect.
//
// When the component is created (Awake) the blink time becomes 0.3 s and each body's renderer
// gets a material of its own, so tints and blinks never reach another object that shared the
// material. Only SetCurrentAvatar changes which body is current; bodies that are not current
// keep the visibility they have.

#include <optional>
#include <utility>
#include <vector>

#include "core/appearance/ModelSelection.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/media/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace General {

class AvatarSelection final : public engine::Component {
public:
    // One body: its id, scene object, the renderer that gets the tint and the blink, its
    // colour, its three model selections and the point where the stun effect sits.
    class Avatar {
    public:
        Avatar() = default;
        Avatar(int id, engine::Ref<engine::GameObject> avatar, engine::Ref<engine::Renderer> mesh,
               const engine::Color& mainColor, engine::Ref<ModelSelection> swordModel,
               engine::Ref<ModelSelection> shieldModel, engine::Ref<ModelSelection> helmetModel,
               engine::Ref<engine::Transform> transformParticleStun);

        int Id() const noexcept { return _id; }
        engine::Renderer* Mesh() const noexcept { return _mesh.Get(); }
        const engine::Color& MainColor() const noexcept { return _mainColor; }
        engine::Transform* TransformParticleStun() const noexcept { return _transformParticleStun.Get(); }
        engine::GameObject* Object() const noexcept { return _avatar.Get(); }

        // Keeps `newColor` as the body's colour and gives it to the renderer's material.
        void SetColor(const engine::Color& newColor);
        // Cuts off a running blink where it stands, turns the material opaque red over `time`
        // seconds, then back to the body's colour as it is at that moment over `time` seconds.
        void BlinkMesh(float time);
        void SetActive(bool isActive) const;
        void SetSwordModel(int id) const { _swordModel->SetModel(id); }
        void SetShieldModel(int id) const { _shieldModel->SetModel(id); }
        void SetHelmetModel(int id) const { _helmetModel->SetModel(id); }

    private:
        friend class AvatarSelection;
        // Gives the renderer a material of its own.
        void OwnMaterial() const;
        // Stops the blink tweens of the renderer's material.
        void StopBlink() const noexcept;

        int _id = 0;
        engine::Ref<engine::GameObject> _avatar;
        engine::Ref<engine::Renderer> _mesh;
        engine::Color _mainColor;
        engine::Ref<ModelSelection> _swordModel;
        engine::Ref<ModelSelection> _shieldModel;
        engine::Ref<ModelSelection> _helmetModel;
        engine::Ref<engine::Transform> _transformParticleStun;
    };

    static constexpr float BlinkTime = 0.3f;

    AvatarSelection() = default;
    explicit AvatarSelection(std::vector<Avatar> avatars, float timeBlink = BlinkTime)
        : _avatars(std::move(avatars)), _timeBlink(timeBlink) {}
    ~AvatarSelection() override;

    // Hides the current body's object (when there is one); the current body becomes the
    // first with that id, or the first of all when none has it; shows its object. An empty
    // list is an ArgumentOutOfRangeException "index" and changes nothing.
    void SetCurrentAvatar(int id);
    // The current body's SetColor and BlinkMesh (a NullReferenceException without a current
    // body).
    void SetColor(const engine::Color& newColor);
    void BlinkMesh();
    // SetModel(id) on the current body's sword, shield or helmet models; nothing without a
    // current body.
    void SetSwordModel(int id);
    void SetShieldModel(int id);
    void SetHelmetModel(int id);
    // The current body's stun anchor, nullptr without a current body.
    engine::Transform* TransformParticleStun() const noexcept;

    const std::vector<Avatar>& Avatars() const noexcept { return _avatars; }
    // The current body, nullptr before the first SetCurrentAvatar.
    const Avatar* Current() const noexcept { return _current ? &_avatars[*_current] : nullptr; }
    float TimeBlink() const noexcept { return _timeBlink; }

protected:
    void Awake() override;

private:
    Avatar& RequireCurrent();

    std::vector<Avatar> _avatars;
    std::optional<std::size_t> _current;
    float _timeBlink = BlinkTime;
};

} // namespace General
