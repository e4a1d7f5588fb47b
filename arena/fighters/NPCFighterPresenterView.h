#pragma once
// NPCFighterPresenterView: the arena opponent's body, the view of NPCFighterPresenter
// (resource "FighterGladiator"). It carries the opponent's modules (its fighter animators and
// its sound view) on its own object, the alternative bodies (AvatarSelection), the name plate
// (name label, health bar, fade group), the anchors of floating damage numbers and of hit
// effects, and the stun effect it takes from the scene's particle pool and keeps.
//
// Init (inside the presenter's construction): health bar full, the stun effect taken and
// stopped, the plate hidden at once.

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/appearance/AvatarSelection.h"
#include "core/pools/PoolParticle.h"
#include "core/presenters/PrefabInfo.h"
#include "core/presenters/PresenterView.h"
#include "core/ui/ImageAlpha.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace General {

class NPCFighterPresenter;

class NPCFighterPresenterView final : public SimplePresenterView<NPCFighterPresenter, NPCFighterPresenterView> {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::FighterGladiator};

    // Seconds a hit effect plays before it goes back to the particle pool.
    static constexpr float EffectTime = 1.0f;

    struct Fields {
        engine::Ref<engine::Text> name;
        engine::Ref<engine::Image> hpBar;
        engine::Ref<engine::Transform> posMessage;
        engine::Ref<engine::Transform> posDamage;
        engine::Ref<AvatarSelection> avatarSelection;
        engine::Ref<ImageAlpha> imageAlpha;
    };

    NPCFighterPresenterView() = default;
    explicit NPCFighterPresenterView(Fields fields);
    ~NPCFighterPresenterView() override;

    void Init() override;

    // The body of that id becomes current (the first body when none has it), its fighter
    // animator is chosen and the stun effect moves to the body's stun anchor.
    void SetCurrentAvatar(int id);
    void SetColor(const engine::Color& color);
    // Uniform local scale of the whole opponent.
    void SetSize(float size);
    void SetStateParticleStun(bool isActive);
    // A hit: the body blinks and a red effect plays at the hit anchor.
    void DamageEffect();
    // A blocked hit: a blue effect at the hit anchor.
    void BlockEffect();
    void SetName(const std::string& name);
    void SetSwordModel(int id);
    void SetShieldModel(int id);
    void SetHelmetModel(int id);
    // Fills the plate's health bar.
    void SetHP(float fill);
    void BlinkMesh();

    glm::vec3 PosMessage() const { return _posMasssge->position(); }
    glm::quat RotationMessage() const { return _posMasssge->rotation(); }
    ImageAlpha& imageAlpha() const { return *_imageAlpha; }
    engine::Image* HPBar() const noexcept { return _HPBar.Get(); }
    AvatarSelection* Avatars() const noexcept { return _avatarSelection.Get(); }

private:
    void PlayEffect(Enumerators::ParticleType type);

    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Image> _HPBar;
    engine::Ref<engine::Transform> _posMasssge;
    engine::Ref<engine::Transform> _posDamag;
    engine::Ref<AvatarSelection> _avatarSelection;
    engine::Ref<ImageAlpha> _imageAlpha;
    engine::Ref<ParticleItem> _particleStun;
    // The stun effect sits on the current body's stun anchor (none: it never plays).
    bool _stunAnchored = true;
    // What was found missing and logged already (each is logged once).
    struct {
        bool stun = false;
        bool anchor = false;
        bool red = false;
        bool blue = false;
    } _missingLogged;
};

} // namespace General
