#pragma once
// Bench: a workbench that turns material into swords or shields while the player works at it.
//
// It has a material input (the player gives material there), a product output (the player
// takes the goods there), a production countdown and an optional animator. While the player
// works it cycles, one late frame step at a time:
//   empty -> material in flight to the centre -> countdown -> product in flight to the output
// and the next material may already fly while the last product does. Each flight lasts a
// quarter of `productionTimeItem` along an arc raised 1.5 m over its midpoint. A product is a
// pooled object of the bench's goods type carrying the product row of the player's fame
// level; 0.2 s after its planned landing it is offered to the player's equipment with the
// row of the fame level at that moment (also when the player took it while it was still
// flying). While working, the mini game popup is shown and each accepted tap takes the
// player's seconds per tap off the countdown and plays a Yellow particle at the centre for
// 0.5 s (no particle when none is free; the time still counts).
//
// Access needs material in the input and room in the output (checked before each material
// is taken, so every product fits). Leaving pauses the countdown with its time left; coming
// back resumes it when access holds again. Work is finished when material or room has run
// out and no material is on the bench, at once when the product just made fills the output.
// A material taken from the input is no longer in the input's stock, and its product is not
// yet in the output's: a quit in between (a paused countdown included) loses that material.

#include <memory>

#include <glm/glm.hpp>

#include "common/Enumerators.h"
#include "core/tools/ObjectArgs.h"
#include "core/ui/Timer.h"
#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"
#include "square/production/BenchAnimatorCustom.h"
#include "square/spots/InteractiveObject.h"
#include "square/storage/ReceptacleObject.h"
#include "square/storage/StorekeeperView.h"

namespace Data {
class ProductCharacteristicsData;
}

namespace Managers::Interfaces {
class IUIManager;
}

namespace UIElements::Popup {
class InteractiveMiniGamePopup;
}

namespace Managers::Controller {
class LevelController;
class PlayerController;
class PoolController;
} // namespace Managers::Controller

namespace General {

class Bench final : public InteractiveObject {
public:
    static constexpr float FlightShare = 0.25f; // of productionTimeItem, per flight
    static constexpr float ArcHeight = 1.5f;    // the flights' midpoint raise
    static constexpr int PathResolution = 10;
    static constexpr float OfferDelay = 0.2f;   // after landing
    static constexpr float ParticleTime = 0.5f; // a tap's particle is away this long

    // The editor fields after the spot's own.
    struct Fields {
        Enumerators::ReceptacleObjectType productType = Enumerators::ReceptacleObjectType::Sword; // also the pool key
        engine::Ref<engine::Transform> workbenchCenter;   // where material and product rest while worked
        engine::Ref<Timer> timer;                         // its editor length is the production time
        engine::Ref<StorekeeperView> storekeeperMaterial; // the material input
        engine::Ref<StorekeeperView> storekeeperProduct;  // the product output
        engine::Ref<BenchAnimatorCustom> benchAnimator;   // may be empty
        float productionTimeItem = 2.0f;                  // seconds; each flight takes a quarter
    };

    Bench() = default;
    Bench(InteractiveObject::Fields spot, Fields fields);

    bool FinishedWorking() const override { return !CheckTool() && !IsMaterialOnBench(); }
    bool AllowAccess() const override { return CheckTool(); }
    // Services, controllers and the product catalogue; the two storage points with the
    // capacities of the bench row; the zone time; the countdown reset; the zone shown
    // exactly when there is work.
    void Init() override;
    // With access: working, the countdown shown (and resumed), the mini game shown with the
    // tap handler. Nothing while already working or without access.
    void Interaction() override;
    void UpdateCustom() override;
    // The spot's own, then a scale shake when `isAnimation`.
    void SetActive(bool isActive, bool isAnimation) override;
    void EndInteraction() override;

    bool IsInteraction() const noexcept { return _isInteraction; }
    bool IsMaterialOnBench() const noexcept { return static_cast<bool>(_materialOnBench); }
    ReceptacleObject* MaterialOnBench() const noexcept { return _materialOnBench.get(); }
    ProductReceptacleObject* ProductOnBench() const noexcept { return _productOnBench.get(); }
    Enumerators::ReceptacleObjectType ProductType() const noexcept { return _fields.productType; }
    Timer* GetTimer() const noexcept { return _fields.timer.Get(); }
    float ProductionTimeItem() const noexcept { return _fields.productionTimeItem; }
    BenchAnimatorCustom* BenchAnimator() const noexcept { return _fields.benchAnimator.Get(); }
    engine::Transform* WorkbenchCenter() const noexcept { return _fields.workbenchCenter.Get(); }
    StorekeeperView* MaterialStorage() const noexcept { return _fields.storekeeperMaterial.Get(); }
    StorekeeperView* ProductStorage() const noexcept { return _fields.storekeeperProduct.Get(); }

protected:
    void OnDestroy() override;

private:
    bool CheckTool() const;
    void ShowZoneWhenThereIsWork();
    void PutMaterialOnBench();
    void EndProduction();
    // The flight of goods to `place` (rotation and arc), a quarter of productionTimeItem.
    engine::tween::Tween Fly(ReceptacleObject& goods, const engine::Transform& place);
    void Tap();
    UIElements::Popup::InteractiveMiniGamePopup* MiniGame() const;

    Fields _fields;
    Managers::Controller::PoolController* _poolController = nullptr;
    Managers::Controller::LevelController* _levelController = nullptr;
    Managers::Controller::PlayerController* _playerController = nullptr;
    std::shared_ptr<Data::ProductCharacteristicsData> _productData;
    Managers::Interfaces::IUIManager* _uIManager = nullptr;
    std::shared_ptr<ReceptacleObject> _materialOnBench;
    std::shared_ptr<ProductReceptacleObject> _productOnBench;
    // The product's activation arguments (its catalogue row), made by Init so that each
    // product made refills them instead of building a new list.
    Tools::ObjectArgs _productArgs;
    int _rightAmountMaterial = 1;
    bool _isInteraction = false;
    // The countdown ended while the product pool had nothing free: the product is made at
    // a later late frame step.
    bool _productPending = false;
    engine::tween::Tween _shake;
    glm::vec3 _shakeRest{1.0f};
};

} // namespace General
