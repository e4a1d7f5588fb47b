#pragma once
// NPCInteractiveObject: a rack of the square, named after the workbench whose goods it
// sells: a product storage customers take from, a coin table (a Coin storage) where they
// leave their money, and the customers' standing places. Hidden until its workbench is
// bought.
//
// - FreePlaceCount: it has at least one place group and its object is active.
// - Init(): Init() of each place group, then Init(0) of the rack storage, then of the table.
// - ThereAreGoods(): the rack storage has stock above 0 and stored objects.
// - GetProduct(): one out of the rack's stock, then its object (a product, else an
//   InvalidCastException; nullptr when the pool had none).
// - GetPlaceForMoney(): the table's next slot (advances its cursor).
// - TakeCoin(coin): one into the table's stock, then the coin is stored, even when the stock
//   step refused ("Little storage space").
// - CoinsOwed(): the price of the products handed out less the coins taken since: what
//   customers still pay while their coins come one by one. A save counts it on the table.
// - SetActive(isActive, isAnimation): shows or hides the rack; the animation shakes its
//   scale (0.3 s, strength 0.5, 10 vibrations, randomness 90, fading out, eased out-back).

#include <memory>
#include <vector>

#include "common/Enumerators.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "square/spots/PointsInterest.h"
#include "square/storage/ReceptacleObject.h"
#include "square/storage/StorekeeperView.h"

namespace General {

class NPCInteractiveObject : public engine::Component {
public:
    struct Fields {
        Enumerators::InteractiveObjectName interactiveName = Enumerators::InteractiveObjectName::Unknown;
        Enumerators::PlaceInterestType placeType = Enumerators::PlaceInterestType::RackPosPlace;
        engine::Ref<StorekeeperView> storekeeperRack;
        engine::Ref<StorekeeperView> storekeeperTable;
        std::vector<std::shared_ptr<PointsInterest>> pointsInterest;
    };

    NPCInteractiveObject() = default;
    explicit NPCInteractiveObject(Fields fields);

    Enumerators::InteractiveObjectName InteractiveName() const noexcept { return _interactiveName; }
    Enumerators::PlaceInterestType PlaceType() const noexcept { return _placeType; }
    bool FreePlaceCount() const;

    void Init();
    Enumerators::StorekeeperType GetTypeRack() const;
    // GetFreePlace() of the first place group; nullptr without groups.
    std::shared_ptr<PointInterest> GetFreePlaceOrNull();
    bool ThereAreGoods() const;
    std::shared_ptr<ProductReceptacleObject> GetProduct();
    engine::Transform* GetPlaceForMoney();
    StorekeeperView* GetTable() const noexcept { return _storekeeperTable.Get(); }
    StorekeeperView* GetRack() const noexcept { return _storekeeperRack.Get(); }
    void TakeCoin(std::shared_ptr<ReceptacleObject> coin);
    int CoinsOwed() const noexcept { return _coinsOwed; }
    void SetActive(bool isActive, bool isAnimation);

    const std::vector<std::shared_ptr<PointsInterest>>& PointsInterestGroups() const noexcept {
        return _pointsInterest;
    }

private:
    Enumerators::InteractiveObjectName _interactiveName = Enumerators::InteractiveObjectName::Unknown;
    Enumerators::PlaceInterestType _placeType = Enumerators::PlaceInterestType::RackPosPlace;
    engine::Ref<StorekeeperView> _storekeeperRack;
    engine::Ref<StorekeeperView> _storekeeperTable;
    std::vector<std::shared_ptr<PointsInterest>> _pointsInterest;
    engine::tween::Tween _shake;
    int _coinsOwed = 0;
};

} // namespace General
