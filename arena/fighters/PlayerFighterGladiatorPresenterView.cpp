/*
 * Carries out on the scene what the fighter's presenter decides: bar fill, blink, pooled hit and
 * block effects, sword and shield models, and the shield breaking off. Init comes first, since it
 * prepares the body for blinking and moves the arena's camera anchor onto the fighter. A broken
 * shield leaves two objects in play, the hidden real arm and a flying copy held in _hand, and
 * SetActive brings both back to the unbroken state. Scene parts that are not set are skipped, so a
 * fighter with missing fields still runs.
 */
#include "arena/fighters/PlayerFighterGladiatorPresenterView.h"

#include "arena/fighters/PlayerFighterGladiatorPresenter.h"

#include <string>

#include "arena/level/ArenaColiseumPresenterView.h"
#include "core/app/MainApp.h"
#include "core/pools/PoolParticle.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "core/tools/InternalTools.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "square/level/LevelController.h"

namespace General {

namespace {

// A copy of `source` and of its children under `parent`, with the same local pose, active
// states and drawn shapes: what the shield arm looks like, without its behaviour.
engine::GameObject& CopyShape(const engine::GameObject& source, engine::Transform* parent) {
    // The copy is made under its parent before its own children are visited, so each local pose is
    // applied in the same kind of space it was read from.
    engine::GameObject& copy = source.world().CreateGameObject(source.name(), parent);
    const engine::Transform& from = source.transform();
    copy.transform().SetLocalPosition(from.localPosition());
    copy.transform().SetLocalRotation(from.localRotation());
    copy.transform().SetLocalScale(from.localScale());
    if (const auto* renderer = source.GetComponent<engine::Renderer>()) {
        auto& drawn = copy.AddComponent<engine::Renderer>(renderer->shape(), renderer->sharedMaterial());
        // Only a renderer with a material of its own passes on its colour; the others go on
        // drawing with the shared material unchanged.
        if (renderer->hasOwnMaterial()) drawn.SetColor(renderer->color());
    }
    for (engine::Transform* child : from.children()) CopyShape(child->gameObject(), &copy.transform());
    // Takes the object's own flag, not its state in the hierarchy, so a child hidden by itself
    // stays hidden when the copied root is shown.
    copy.SetActive(source.activeSelf());
    return copy;
}

// Null while no application exists, which PlayEffect handles the same way as a pool with no free
// effect.
PoolParticle* ScenePool() {
    MainApp* main = MainApp::Instance();
    return main == nullptr ? nullptr : main->PoolParticle.Get();
}

} // namespace

PlayerFighterGladiatorPresenterView::~PlayerFighterGladiatorPresenterView() = default;

void PlayerFighterGladiatorPresenterView::Init() {
    SetHP(1.0f);
    if (engine::Renderer* mesh = _fields.mesh.Get()) {
        // The body gets a material of its own, so its blink tints only this fighter.
        _mainColor = mesh->material().color();
        _body = AvatarSelection::Avatar(0, engine::Ref<engine::GameObject>(&mesh->gameObject()), _fields.mesh,
                                        _mainColor, {}, {}, {}, {});
    }
    // The arena's camera anchor rides on the fighter's camera point.
    auto* levels = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>()
                       .GetController<Managers::Controller::LevelController>();
    // The arena level must exist before this runs for the anchor to be attached; without it the
    // fighter keeps its bar and blink, and only the camera step is left out.
    ArenaColiseumPresenter* arena = levels != nullptr ? levels->GetLevel<ArenaColiseumPresenter>() : nullptr;
    engine::Transform* camPos = _fields.camPos.Get();
    if (arena == nullptr || camPos == nullptr) return;
    if (engine::Ref<engine::Transform> anchor = arena->GetCameraAnchor()) {
        // From here on the anchor moves with the fighter; the next line then puts it exactly on
        // the camera point, wherever it stood before.
        anchor->SetParent(camPos, true);
        anchor->SetPositionAndRotation(camPos->position(), camPos->rotation());
    }
}

void PlayerFighterGladiatorPresenterView::SetActive(bool active) {
    SimplePresenterView::SetActive(active);
    // Done for hiding as well as showing: RemoveArmShield switched the arm off, and this is what
    // makes the shield whole for the next duel.
    if (engine::GameObject* arm = _fields.handWithShield.Get()) arm->SetActive(true);
    DropBrokenArm();
}

void PlayerFighterGladiatorPresenterView::DropBrokenArm() {
    // The handle is cleared first, so BrokenArm() reports none from here on. The flight may still
    // be running, so its tween is killed before the transform it moves is destroyed.
    engine::GameObject* hand = _hand.Get();
    _hand = {};
    if (hand == nullptr) return;
    engine::tween::Kill(hand->transform());
    engine::Destroy(hand);
}

void PlayerFighterGladiatorPresenterView::BlinkMesh() {
    // The body has no mesh when Init found none, and then there is nothing to tint. A full blink
    // takes two halves of 0.3 s, 0.6 s in all.
    if (_body.Mesh() != nullptr) _body.BlinkMesh(TimeBlink);
}

void PlayerFighterGladiatorPresenterView::PlayEffect(Enumerators::ParticleType type) {
    PoolParticle* pool = ScenePool();
    engine::Ref<ParticleItem> effect = pool != nullptr ? pool->GetPoolObj(type) : engine::Ref<ParticleItem>();
    if (!effect) {
        // One flag per effect colour, so an empty pool warns once for each in this view's life
        // instead of on every hit.
        bool& logged = type == Enumerators::ParticleType::Red ? _redMissingLogged : _blueMissingLogged;
        if (!logged) {
            logged = true;
            engine::Debug::LogWarning("PlayerFighter: no free " + std::string(Enumerators::NameOf(type)) +
                                      " effect, the hit shows none");
        }
        return;
    }
    // The effect is placed, not parented: it stays where the blow landed even if the fighter
    // moves. Without a damage point it plays where the pool left it.
    if (engine::Transform* point = _fields.posDamag.Get()) effect->transform().SetPosition(point->position());
    effect->Play();
    // The callback holds only a reference to the effect and nothing of this view, so it may fire
    // after the view is gone; an effect destroyed in the meantime is skipped.
    Tools::InternalTools::ActionDelayed(
        [effect] {
            if (ParticleItem* item = effect.Get()) item->ReturnToPool();
        },
        EffectTime);
}

void PlayerFighterGladiatorPresenterView::DamageEffect() {
    BlinkMesh();
    PlayEffect(Enumerators::ParticleType::Red);
}

void PlayerFighterGladiatorPresenterView::BlockEffect() { PlayEffect(Enumerators::ParticleType::Blue); }

void PlayerFighterGladiatorPresenterView::RemoveArmShield() {
    engine::GameObject* arm = _fields.handWithShield.Get();
    if (arm == nullptr) return;
    // _hand tracks a single copy, so an earlier one has to go before it is overwritten, or it
    // would stay in the scene with nothing left to remove it.
    DropBrokenArm();
    engine::Transform* parent = arm->transform().parent();
    engine::GameObject& copy = CopyShape(*arm, parent);
    // The copy inherits the arm's active flag; if the arm is already hidden, the copy would be
    // hidden too without this line.
    copy.SetActive(true);
    _hand = engine::Ref<engine::GameObject>(&copy);
    arm->SetActive(false);
    // The target is in the space of the arm's parent, so the flight follows the fighter's pose.
    // The copy stays at the end point until DropBrokenArm removes it.
    engine::tween::LocalMove(copy.transform(), BrokenArmPosition, BrokenArmTime);
}

void PlayerFighterGladiatorPresenterView::SetSwordModel(int id) {
    if (ModelSelection* models = _fields.swordModel.Get()) models->SetModel(id);
}

void PlayerFighterGladiatorPresenterView::SetShieldModel(int id) {
    if (ModelSelection* models = _fields.shieldModel.Get()) models->SetModel(id);
}

// Expects a fraction, not points: 50 health out of 200 is passed as 0.25.
void PlayerFighterGladiatorPresenterView::SetHP(float fill) {
    if (engine::Image* bar = _fields.hpBar.Get()) bar->SetFillAmount(fill);
}

} // namespace General
