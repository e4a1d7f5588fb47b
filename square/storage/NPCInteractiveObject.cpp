/*
 * Runs the trade at one rack: goods leave the rack storage through GetProduct, coins enter the
 * table storage through TakeCoin, and _coinsOwed links the two as the unpaid rest. Init has to
 * come first, because it is where missing storage points are caught; the goods and coin methods
 * use them unchecked.
 */
#include "square/storage/NPCInteractiveObject.h"

#include <algorithm>

#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"

namespace General {

NPCInteractiveObject::NPCInteractiveObject(Fields fields)
    : _interactiveName(fields.interactiveName), _placeType(fields.placeType),
      _storekeeperRack(std::move(fields.storekeeperRack)), _storekeeperTable(std::move(fields.storekeeperTable)),
      _pointsInterest(std::move(fields.pointsInterest)) {}

// Looks only at the groups and the active flag, not at single places; whether one is free is
// answered by GetFreePlaceOrNull.
bool NPCInteractiveObject::FreePlaceCount() const { return !_pointsInterest.empty() && gameObject().activeSelf(); }

void NPCInteractiveObject::Init() {
    for (const auto& group : _pointsInterest)
        if (group) group->Init();
    if (!_storekeeperRack || !_storekeeperTable)
        throw engine::NullReferenceException("The rack lacks its storage points");
    // A size of 0 keeps the capacity each storage was configured with.
    _storekeeperRack->Init(0);
    _storekeeperTable->Init(0);
}

Enumerators::StorekeeperType NPCInteractiveObject::GetTypeRack() const { return _storekeeperRack->StorekeeperType(); }

std::shared_ptr<PointInterest> NPCInteractiveObject::GetFreePlaceOrNull() {
    if (_pointsInterest.empty() || !_pointsInterest.front()) return nullptr;
    return _pointsInterest.front()->GetFreePlace();
}

bool NPCInteractiveObject::ThereAreGoods() const {
    // Stock and stored objects change in separate steps, so both are tested. With stock but an
    // empty list, GetProduct would receive a fresh pooled object that was activated without a
    // characteristics row.
    return _storekeeperRack->GetAvailableNumberObjects() > 0.0f && _storekeeperRack->ThereAreObjects();
}

std::shared_ptr<ProductReceptacleObject> NPCInteractiveObject::GetProduct() {
    ReceptacleUnidirectional& receptacle = _storekeeperRack->GetReceptacle();
    receptacle.ToGiveReceptacleObject(1);
    std::shared_ptr<ReceptacleObject> item = receptacle.GetReceptacleObject(receptacle.ReceptacleObjectType);
    if (!item) return nullptr;
    auto product = std::dynamic_pointer_cast<ProductReceptacleObject>(item);
    if (!product) throw engine::InvalidCastException("The rack holds goods that are not a product");
    // A product priced 3 raises the debt from 0 to 3, and three TakeCoin calls bring it back to 0.
    // The lower bound keeps a negative price from reducing what is still owed for other products.
    _coinsOwed += std::max(product->Cost(), 0);
    return product;
}

engine::Transform* NPCInteractiveObject::GetPlaceForMoney() {
    return _storekeeperTable->GetReceptacle().GetWarehousePlace();
}

void NPCInteractiveObject::TakeCoin(std::shared_ptr<ReceptacleObject> coin) {
    ReceptacleUnidirectional& table = _storekeeperTable->GetReceptacle();
    table.ToTakeReceptacleObject(1);
    table.SetReceptacleObject(std::move(coin));
    // Stops at 0, so a surplus coin is stored without making the debt negative.
    if (_coinsOwed > 0) --_coinsOwed;
}

void NPCInteractiveObject::SetActive(bool isActive, bool isAnimation) {
    gameObject().SetActive(isActive);
    if (!isAnimation) return;
    // Ends a shake still running from an earlier call, so two of them do not work on the same
    // scale.
    _shake.Kill();
    _shake = engine::tween::ShakeScale(transform(), 0.3f, 0.5f, 10, 90.0f, true);
    _shake.SetEase(engine::tween::Ease::OutBack);
}

} // namespace General
