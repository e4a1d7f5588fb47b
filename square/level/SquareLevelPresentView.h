#pragma once
// The town square level ("SquareLevel"): its presenter and view.
//
// SquareLevelPresentView.Init (run while the level controller instantiates the square), in
// this order: fetches the level controller, resets the anchor and spawn indices to 0, Init()
// of the ambient sound view; Init() of every point group; Init(0) of every standalone
// storage point; Init() of every interactive spot in array order (workbenches register their
// storage points there); Init() of every rack in list order; for each purchase: shown =
// the workbench's bench row is bought, its rack (when there is one) and workbench get
// SetActive(shown, false), the purchase spot the opposite; last it subscribes UpdateCustom
// to the late-frame event for the whole run (every spot's UpdateCustom, in array order,
// whether the square is shown or not). The presenter then hides the square.
//
// Camera anchor and player spawn: the first request after Init gets entry 0, every later one
// entry 1.
//
// Barriers (LockLocation): All switches both at once, without animation; Forge or Gym: a lock
// shows the barrier at once, an unlock shrinks it to scale 0 over 0.5 s, then hides it and
// gives it back its scale. Any call on a barrier that is still shrinking first ends the
// shrink and gives the barrier its scale back. The scene starts with both barriers hidden.
//
// A point look-up for a type the square has no group of logs "[SquareLevelPresent][GetPoint]
// There is no such point type" and is a NullReferenceException.

#include <memory>
#include <vector>

#include "common/Enumerators.h"
#include "core/audio/SimpleSoundView.h"
#include "core/presenters/PrefabInfo.h"
#include "core/presenters/PresenterView.h"
#include "core/roles/LevelRoles.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "square/spots/InteractiveObject.h"
#include "square/spots/PointsInterest.h"
#include "square/spots/WorkbenchPurchaseView.h"
#include "square/storage/NPCInteractiveObject.h"
#include "square/storage/StorekeeperView.h"

namespace Managers::Controller {
class LevelController;
}

namespace General {

class SquareLevelPresentView;

// A workbench that is bought and the spot that sells it. The workbench's name also names
// its rack.
struct Purchase {
    engine::Ref<InteractiveObject> objectPurchase;
    engine::Ref<WorkbenchPurchaseView> workbenchPurchase;
};

class SquareLevelPresent final : public SimplePresenter<SquareLevelPresent, SquareLevelPresentView>,
                                 public Managers::Interfaces::ILevel {
public:
    // Binds the view (which runs its Init), then hides the square.
    explicit SquareLevelPresent(SquareLevelPresentView& view);

    void SetActive(bool active) override { SimplePresenter::SetActive(active); }
    void OnDestroy() override { SimplePresenter::OnDestroy(); }
    engine::Ref<engine::Transform> GetCameraAnchor() override;
    engine::Ref<engine::Transform> GetPosPlayerSpawn() override;

    std::shared_ptr<PointInterest> GetRandomPoint(Enumerators::PlaceInterestType type);
    engine::Ref<engine::Transform> GetPoint(Enumerators::PlaceInterestType type, int number);
    engine::Ref<engine::Transform> GetPointTransform(Enumerators::PlaceInterestType type);
    bool FreeSpaceRack(engine::Ref<NPCInteractiveObject>& rack);
    void LockLocation(Enumerators::LockLocation lockType, bool isLock);
    void ActivationPurchase(Enumerators::InteractiveObjectName purchaseName, bool isActive);
    WorkbenchPurchaseView& GetPurchase(Enumerators::InteractiveObjectName purchaseName);
    // The first rack of that name, nullptr when there is none.
    NPCInteractiveObject* GetRack(Enumerators::InteractiveObjectName type);
    // Shows the workbench sold by the spot and its rack (animated), hides the spot; returns
    // the workbench's name.
    Enumerators::InteractiveObjectName ActivationPurchase(WorkbenchPurchaseView& purchaseView);

    SquareLevelPresentView& GetView() const { return View(); }

private:
    PointsInterest& Group(Enumerators::PlaceInterestType type);
};

class SquareLevelPresentView final : public SimplePresenterView<SquareLevelPresent, SquareLevelPresentView> {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::SquareLevel};
    static constexpr float UnlockTime = 0.5f;

    // The editor fields.
    struct Fields {
        engine::Ref<engine::GameObject> lockForge;
        engine::Ref<engine::GameObject> lockGym;
        engine::Ref<SimpleSoundView> sound;
        std::vector<engine::Ref<engine::Transform>> cameraPos;              // two entries used
        std::vector<engine::Ref<engine::Transform>> posPlayerSpawn;         // two entries used
        std::vector<engine::Ref<StorekeeperView>> noInteractive;            // storage points of no workbench or rack
        std::vector<engine::Ref<InteractiveObject>> interactiveObjects;     // workbenches, purchase spots, apparatus
        std::vector<engine::Ref<NPCInteractiveObject>> npcInteractiveObect; // the racks
        std::vector<Purchase> purchases;
        std::vector<std::shared_ptr<PointsInterest>> pointsInterest;
    };

    SquareLevelPresentView() = default;
    explicit SquareLevelPresentView(Fields fields);

    void Init() override;
    void SetActive(bool active) override;

    // The first group of that type, nullptr when there is none.
    PointsInterest* GetPointsInterest(Enumerators::PlaceInterestType type) const;
    NPCInteractiveObject* GetFreeSpaceRack() const;
    NPCInteractiveObject* GetRack(Enumerators::InteractiveObjectName type) const;
    // The first purchase of that workbench name / of that spot; an InvalidOperationException
    // when there is none.
    const Purchase& GetPurchase(Enumerators::InteractiveObjectName purchaseName) const;
    const Purchase& GetPurchase(const WorkbenchPurchaseView& purchaseView) const;
    void ActivationPurchase(Enumerators::InteractiveObjectName purchaseName, bool isActive);
    void ActivationRack(Enumerators::InteractiveObjectName interactiveName, bool isAnimation);
    engine::Ref<engine::Transform> GetCameraAnchor();
    engine::Ref<engine::Transform> GetPosPlayerSpawn();
    void LockLocation(Enumerators::LockLocation lockType, bool isLock);
    void UpdateCustom();

    // Read-outs (content checks, tests, the tutorial).
    const Fields& Content() const noexcept { return _fields; }
    Managers::Controller::LevelController* Controller() const noexcept { return _levelController; }
    int NumberPosCum() const noexcept { return _numberPosCum; }
    int NumberPosPlayer() const noexcept { return _numberPosPlayer; }

protected:
    void OnDestroy() override;

private:
    struct Barrier {
        engine::tween::Tween shrink;
        glm::vec3 scale{1.0f};
    };
    void SetBarrier(Barrier& state, engine::GameObject* barrier, bool isLock, bool animated);
    engine::Delegate<> UpdateDelegate();

    Managers::Controller::LevelController* _levelController = nullptr;
    Fields _fields;
    int _numberPosCum = 0;
    int _numberPosPlayer = 0;
    bool _subscribed = false;
    Barrier _forge;
    Barrier _gym;
};

} // namespace General
