/*
 * Runs a workbench as a repeating cycle. While the player interacts, the update step flies a
 * material to the bench; its landing starts the work animation and the timer, and the timer's end
 * turns the material into a product that flies to the output storage and is then offered to the
 * player. Taps in the mini game shorten the timer. Init must come first, since it finds the
 * controllers and sets up both storages.
 */
#include "square/production/Bench.h"

#include <utility>
#include <vector>

#include "core/app/MainApp.h"
#include "core/pools/PoolController.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/services/IUIManager.h"
#include "core/tools/InternalTools.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "square/level/LevelController.h"
#include "square/player/PlayerController.h"
#include "square/production/InteractiveMiniGamePopup.h"

namespace General {

using Enumerators::ParticleType;
using Enumerators::ReceptacleObjectType;
using UIElements::Popup::InteractiveMiniGamePopup;

namespace {

// Turns a missing dependency into an exception that names it, where the bench cannot go on without
// it.
template <class T>
T& Required(T* value, const char* what) {
    if (value == nullptr) throw engine::NullReferenceException(std::string("[Bench] ") + what);
    return *value;
}

} // namespace

Bench::Bench(InteractiveObject::Fields spot, Fields fields)
    : InteractiveObject(std::move(spot)), _fields(std::move(fields)) {}

// There is work only when a material is waiting and the output has room. It gates the zone image,
// the start of an interaction and each new material.
bool Bench::CheckTool() const {
    const StorekeeperView* material = _fields.storekeeperMaterial.Get();
    const StorekeeperView* product = _fields.storekeeperProduct.Get();
    return material != nullptr && product != nullptr && material->GetAvailableNumberObjects() > 0.0f &&
           product->GetAvailableReceptacleSpace() > 0.0f;
}

void Bench::ShowZoneWhenThereIsWork() {
    if (engine::Image* zone = ZoneImage()) zone->gameObject().SetActive(CheckTool());
}

void Bench::Init() {
    _uIManager = &Managers::GameClient::Get<Managers::Interfaces::IUIManager>();
    auto& gameplay = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    _levelController = gameplay.GetController<Managers::Controller::LevelController>();
    _poolController = gameplay.GetController<Managers::Controller::PoolController>();
    _playerController = gameplay.GetController<Managers::Controller::PlayerController>();
    _productData = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                       .GetDataScriptable<Data::ProductCharacteristicsData>();

    Managers::Controller::LevelController& level = Required(_levelController, "There is no LevelController");
    _fields.storekeeperMaterial->Init(level.BenchReceptacleVolumeForMaterials(InteractiveName()));
    _fields.storekeeperProduct->Init(level.BenchReceptacleVolumeForProducts(InteractiveName()));

    // The product's argument list is made here, once: each product made refills its row.
    if (_productArgs.size() != 1 || _productArgs.front().type() != typeid(Data::ProductCharacteristics))
        _productArgs = {Data::ProductCharacteristics{}};

    _rightAmountMaterial = 1;
    _timeZoneActivation = level.BenchTimeZoneActivation(InteractiveName());
    _fields.timer->ResetTimer();
    ShowZoneWhenThereIsWork();
}

void Bench::Interaction() {
    // A second start would add a second tap handler, and every later tap would count twice.
    if (_isInteraction || !CheckTool()) return;
    _isInteraction = true;
    _fields.timer->SetActive(true);
    InteractiveMiniGamePopup& popup = Required(MiniGame(), "There is no mini game popup");
    popup.Show();
    // The matching removals are in EndInteraction and OnDestroy; the event refers to this bench by
    // plain pointer.
    popup.ClickEvent.Add(this, &Bench::Tap);
}

void Bench::UpdateCustom() {
    // This step only switches the zone on. Switching it off when the work has run out is left to
    // ShowZoneWhenThereIsWork.
    if (engine::Image* zone = ZoneImage(); zone != nullptr && !zone->gameObject().activeSelf() && CheckTool())
        zone->gameObject().SetActive(true);
    // A finished but undelivered product comes first and holds back the next material. It does not
    // depend on _isInteraction, so it is completed even after the player has left.
    if (_productPending) {
        // Retried once the pool's own top-up has brought products back.
        if (_poolController != nullptr && _poolController->FreeCount(Enumerators::ToPrefabKey(_fields.productType)) > 0)
            EndProduction();
        return;
    }
    // Checked on each step, so the next cycle starts by itself once the bench is free, for as long
    // as materials and room last.
    if (_isInteraction && CheckTool() && !IsMaterialOnBench()) PutMaterialOnBench();
}

// Starts two tweens of equal length, a turn and an arc, and returns the arc for the caller's
// landing callback. From height 0 to height 2 the middle point lies at 1 + ArcHeight.
engine::tween::Tween Bench::Fly(ReceptacleObject& goods, const engine::Transform& place) {
    engine::Transform& moving = goods.transform();
    const float duration = _fields.productionTimeItem * FlightShare;
    const glm::vec3 start = moving.position();
    const glm::vec3 end = place.position();
    const glm::vec3 middle = (start + end) * 0.5f + glm::vec3(0.0f, ArcHeight, 0.0f);
    engine::tween::Rotate(moving, place.eulerAngles(), duration);
    engine::tween::Tween flight = engine::tween::MovePath(moving, {middle, end}, duration, PathResolution);
    flight.SetEase(engine::tween::Ease::Linear);
    return flight;
}

void Bench::PutMaterialOnBench() {
    StorekeeperView& input = *_fields.storekeeperMaterial;
    std::shared_ptr<ReceptacleObject> material =
        input.GetReceptacle().GetReceptacleObject(ReceptacleObjectType::Material);
    // An empty material pool: the next late frame step tries again.
    if (!material) return;
    _materialOnBench = material;
    // The stock falls only after an object was really obtained, so a failed attempt above changes
    // nothing and can be repeated.
    input.GiveReceptacleObject(_rightAmountMaterial);

    // The flight and the timer both end later, when the bench may be gone, so their callbacks hold
    // a handle and test it.
    engine::Ref<Bench> self(this);
    Fly(*material, *_fields.workbenchCenter).OnComplete([self] {
        Bench* bench = self.Get();
        if (bench == nullptr) return;
        if (BenchAnimatorCustom* animator = bench->_fields.benchAnimator.Get()) animator->StartWork();
        // Started on landing, so the material's flight time comes on top of the timer's.
        bench->_fields.timer->StartTimer(
            [self] {
                if (Bench* owner = self.Get()) owner->EndProduction();
            },
            0.0f, false);
    });
}

// Can be run again: until the pool delivers a product, the only thing it changes is
// _productPending, and the material stays on the bench.
void Bench::EndProduction() {
    Managers::Controller::PoolController& pool = Required(_poolController, "There is no PoolController");
    std::shared_ptr<ProductReceptacleObject> product =
        pool.GetPoolObj<ProductReceptacleObject>(Enumerators::ToPrefabKey(_fields.productType));
    // The pool tops itself up; the product is made once it has one.
    _productPending = !product;
    if (!product) return;

    Managers::Controller::PlayerController& player = Required(_playerController, "There is no PlayerController");
    // The characteristics follow the player's fame level at the moment the work ends, not when the
    // material was laid down.
    Data::ProductCharacteristics row = Required(_productData.get(), "There is no product catalogue")
                                           .GetProductByLevel(player.FameLevel(), _fields.productType);
    if (_productArgs.size() == 1 && _productArgs.front().type() == typeid(Data::ProductCharacteristics))
        std::any_cast<Data::ProductCharacteristics&>(_productArgs.front()) = std::move(row);
    else
        _productArgs = {std::move(row)};
    product->Activation(_productArgs);
    StorekeeperView& output = *_fields.storekeeperProduct;
    engine::Transform* holder = output.GetReceptacle().receptacle();
    product->transform().SetParent(holder != nullptr ? holder : &output.transform());
    // Hidden while it is moved to the bench and booked, so it is not seen at its old place; it is
    // shown again just before its flight.
    product->gameObject().SetActive(false);
    product->transform().SetPosition(_fields.workbenchCenter->position());
    _productOnBench = product;

    // Count and object are entered together before the flight, so the output already holds the
    // product while it is in the air.
    output.TakeReceptacleObject(1);
    output.GetReceptacle().SetReceptacleObject(product);

    if (_materialOnBench) _materialOnBench->ReturnToPool();
    _materialOnBench.reset();

    product->gameObject().SetActive(true);
    engine::Transform* slot = output.GetReceptacle().GetWarehousePlace();
    const engine::Transform& place = slot != nullptr ? *slot : output.transform();
    if (BenchAnimatorCustom* animator = _fields.benchAnimator.Get()) animator->EndWork();
    // The same product Fly uses for its duration, so the first callback below falls at the planned
    // landing.
    const float flight = _fields.productionTimeItem * FlightShare;
    (void)Fly(*product, place);

    // Landing and offer run on a clock of their own: a product the player takes while it is
    // still flying loses its flight tweens, yet it is still offered at the planned time.
    engine::Ref<Bench> self(this);
    // Weak, so that this clock does not keep the product alive.
    std::weak_ptr<ProductReceptacleObject> flying = product;
    engine::tween::Sequence landing = engine::tween::NewSequence();
    landing.InsertCallback(flight, [self, flying] {
        // Clears the bench only if it still holds this product; a newer one must stay.
        Bench* bench = self.Get();
        if (bench != nullptr && bench->_productOnBench == flying.lock()) bench->_productOnBench.reset();
    });
    landing.InsertCallback(flight + OfferDelay, [self] {
        Bench* bench = self.Get();
        if (bench == nullptr) return;
        Managers::Controller::PlayerController& owner =
            Required(bench->_playerController, "There is no PlayerController");
        // The fame level is read again here, so the offered row can differ from the one the
        // product was made with.
        owner.CheckAmmunition(bench->_fields.productType,
                              bench->_productData->GetProductByLevel(owner.FameLevel(), bench->_fields.productType));
    });
}

void Bench::Tap() {
    Managers::Controller::PlayerController& player = Required(_playerController, "There is no PlayerController");
    // Done before the particle lookup, so a tap still speeds up the work when no particle can be
    // shown.
    _fields.timer->TakeTime(player.AccelerationsProductionAClick());
    MainApp* main = MainApp::Instance();
    PoolParticle* particles = main != nullptr ? main->PoolParticle.Get() : nullptr;
    if (particles == nullptr) return;
    engine::Ref<ParticleItem> particle = particles->GetPoolObj(ParticleType::Yellow);
    if (!particle) return;
    particle->transform().SetPosition(_fields.workbenchCenter->position());
    particle->Play();
    (void)Tools::InternalTools::ActionDelayed(
        [particle] {
            if (ParticleItem* item = particle.Get()) item->ReturnToPool();
        },
        ParticleTime);
}

// Stops new materials from being laid down, but leaves _materialOnBench and _productPending as
// they are, so a pending product is still finished by UpdateCustom.
void Bench::EndInteraction() {
    InteractiveObject::EndInteraction();
    _isInteraction = false;
    _fields.timer->SetActive(false);
    ShowZoneWhenThereIsWork();
    if (InteractiveMiniGamePopup* popup = MiniGame()) {
        popup->Hide();
        popup->ClickEvent.Remove(this, &Bench::Tap);
    }
}

void Bench::SetActive(bool isActive, bool isAnimation) {
    InteractiveObject::SetActive(isActive, isAnimation);
    if (!isAnimation) return;
    engine::Transform& body = transform();
    // A shake still running would make the new one end on its passing scale.
    if (_shake.IsActive()) {
        _shake.Kill();
        body.SetLocalScale(_shakeRest);
    }
    // Read after the restore above. If the body rests at 1 and a shake is cut off at 1.2, the
    // scale goes back to 1 first, and 1 is what gets remembered; otherwise repeated calls would
    // let the size drift.
    _shakeRest = body.localScale();
    _shake = engine::tween::ShakeScale(body, 0.3f, 0.5f, 10, 90.0f, true);
    _shake.SetEase(engine::tween::Ease::OutBack);
}

void Bench::OnDestroy() {
    // Covers a bench destroyed in the middle of an interaction; otherwise the popup's event would
    // call a destroyed object on the next tap.
    if (InteractiveMiniGamePopup* popup = MiniGame()) popup->ClickEvent.Remove(this, &Bench::Tap);
}

// Gives nullptr before Init as well, which lets the clean-up calls run on a bench that was not set
// up.
InteractiveMiniGamePopup* Bench::MiniGame() const {
    return _uIManager != nullptr ? _uIManager->GetPopup<InteractiveMiniGamePopup>() : nullptr;
}

} // namespace General
