/*
 * Turns the presenter's requests into what is seen: name, health bar, body models, scale and
 * particle effects. Init borrows the stun effect from the pool, SetCurrentAvatar hangs it on the
 * chosen body, and SetStateParticleStun then plays or stops it, so the calls are meant to come in
 * that order. Hit effects are borrowed per hit and given back by a delayed call. With no pool or
 * no free item, the effect is skipped and the rest goes on.
 */
#include "arena/fighters/NPCFighterPresenterView.h"

#include <string>
#include <utility>

#include "arena/fighters/NPCFighterPresenter.h"
#include "core/anim/AnimatorCustom.h"
#include "core/app/MainApp.h"
#include "core/tools/InternalTools.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace General {

namespace {

// Null while there is no MainApp, so callers test the result before asking for an effect.
PoolParticle* ScenePool() {
    MainApp* main = MainApp::Instance();
    return main == nullptr ? nullptr : main->PoolParticle.Get();
}

void LogOnce(bool& logged, const std::string& message) {
    if (logged) return;
    logged = true;
    engine::Debug::LogWarning(message);
}

} // namespace

NPCFighterPresenterView::NPCFighterPresenterView(Fields fields)
    : _name(std::move(fields.name)), _HPBar(std::move(fields.hpBar)), _posMasssge(std::move(fields.posMessage)),
      _posDamag(std::move(fields.posDamage)), _avatarSelection(std::move(fields.avatarSelection)),
      _imageAlpha(std::move(fields.imageAlpha)) {}

NPCFighterPresenterView::~NPCFighterPresenterView() = default;

void NPCFighterPresenterView::Init() {
    SetHP(1.0f);
    if (PoolParticle* pool = ScenePool()) _particleStun = pool->GetPoolObj(Enumerators::ParticleType::Stars);
    if (!_particleStun) LogOnce(_missingLogged.stun, "NPCFighter: no free Stars effect, the stun shows none");
    SetStateParticleStun(false);
    _imageAlpha->Hide(true);
}

void NPCFighterPresenterView::SetCurrentAvatar(int id) {
    AvatarSelection& avatars = *_avatarSelection;
    avatars.SetCurrentAvatar(id);
    if (auto* animators = gameObject().GetComponent<FighterAnimatorModule>()) animators->SetAnimator(id);
    ParticleItem* stun = _particleStun.Get();
    // Read after the avatar change above, so that it is the new body's anchor and not the previous
    // one's.
    engine::Transform* anchor = avatars.TransformParticleStun();
    if (stun == nullptr) return;
    if (anchor == nullptr) {
        // The effect would hang wherever the last body left it: it stays off instead.
        LogOnce(_missingLogged.anchor, "NPCFighter: the body has no stun anchor, its stun shows no effect");
        stun->Stop();
        _stunAnchored = false;
        return;
    }
    _stunAnchored = true;
    stun->transform().SetPositionAndRotation(anchor->position(), anchor->rotation());
    stun->transform().SetParent(anchor);
}

void NPCFighterPresenterView::SetColor(const engine::Color& color) { _avatarSelection->SetColor(color); }

void NPCFighterPresenterView::SetSize(float size) { transform().SetLocalScale(glm::vec3(size)); }

void NPCFighterPresenterView::SetStateParticleStun(bool isActive) {
    ParticleItem* stun = _particleStun.Get();
    if (stun == nullptr) return;
    // A request to play without an anchor ends in Stop, so the effect cannot show at the place of
    // an earlier body.
    if (isActive && _stunAnchored)
        stun->Play();
    else
        stun->Stop();
}

void NPCFighterPresenterView::PlayEffect(Enumerators::ParticleType type) {
    PoolParticle* pool = ScenePool();
    if (pool == nullptr) return;
    engine::Ref<ParticleItem> effect = pool->GetPoolObj(type);
    if (!effect) {
        LogOnce(type == Enumerators::ParticleType::Red ? _missingLogged.red : _missingLogged.blue,
                "NPCFighter: no free " + std::string(Enumerators::NameOf(type)) + " effect, the hit shows none");
        return;
    }
    // Placed before it plays, and not parented: the effect stays where the hit landed even if the
    // body moves on.
    effect->transform().SetPosition(_posDamag->position());
    effect->Play();
    // The lambda holds the reference and asks it again after EffectTime, so an item destroyed
    // meanwhile is skipped. It does not capture the view, which may be gone by then.
    Tools::InternalTools::ActionDelayed(
        [effect] {
            if (ParticleItem* item = effect.Get()) item->ReturnToPool();
        },
        EffectTime);
}

void NPCFighterPresenterView::DamageEffect() {
    BlinkMesh();
    PlayEffect(Enumerators::ParticleType::Red);
}

void NPCFighterPresenterView::BlockEffect() { PlayEffect(Enumerators::ParticleType::Blue); }

void NPCFighterPresenterView::SetName(const std::string& name) { _name->SetText(name); }
void NPCFighterPresenterView::SetSwordModel(int id) { _avatarSelection->SetSwordModel(id); }
void NPCFighterPresenterView::SetShieldModel(int id) { _avatarSelection->SetShieldModel(id); }
void NPCFighterPresenterView::SetHelmetModel(int id) { _avatarSelection->SetHelmetModel(id); }
void NPCFighterPresenterView::SetHP(float fill) { _HPBar->SetFillAmount(fill); }
void NPCFighterPresenterView::BlinkMesh() { _avatarSelection->BlinkMesh(); }

} // namespace General
