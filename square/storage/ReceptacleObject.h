#pragma once
// The pooled goods of the square: material, coins, swords and shields.
//
// ReceptacleObject: one piece of goods; its type is its pool key read as a
// ReceptacleObjectType (Material -1, Coin -2, Sword -4, Shield -5). GetCurrentIdMod() is the
// model id that storage saves for it: 0 for plain goods.
//
// ProductReceptacleObject: a sword or shield. Its ModelSelection (on its object or a child,
// possibly none) is found at construction, together with the object's local scale, which is
// the template's. Activation(args): the pooled activation; then, with a model set, the first
// argument (a Data::ProductCharacteristics) becomes its characteristics and the model set
// shows that row's idMod; without arguments it logs "an object that tries to create without
// data about the model -name " + the model set's object name and keeps its current model
// (Cost is then 0). Returning it to the pool gives it the template's scale back, so a
// product shrunk or grown while out comes back as it was made.

#include <optional>

#include "core/pools/PoolItem.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "engine/base/Ref.h"
#include "glm/glm.hpp"

namespace General {

class ModelSelection;

class ReceptacleObject : public PoolItem {
public:
    ReceptacleObject(Enumerators::NamePrefabAddressable name, engine::GameObject& object);

    Enumerators::ReceptacleObjectType ReceptacleObjectType() const noexcept {
        return static_cast<Enumerators::ReceptacleObjectType>(static_cast<int>(NamePrefab()));
    }
    virtual int GetCurrentIdMod() const { return 0; }
};

class ProductReceptacleObject : public ReceptacleObject {
public:
    ProductReceptacleObject(Enumerators::NamePrefabAddressable name, engine::GameObject& object);

    void Activation(const Tools::ObjectArgs& args) override;
    void ReturnToPool() override;
    // The id of the model shown now; 0 without a model set.
    int GetCurrentIdMod() const override;

    // The price of its characteristics row (0 before it has one).
    int Cost() const noexcept { return _productCharacteristics ? _productCharacteristics->price : 0; }
    const std::optional<Data::ProductCharacteristics>& Characteristics() const noexcept {
        return _productCharacteristics;
    }
    ModelSelection* Model() const noexcept;
    // The local scale the object had when it was made from its template.
    const glm::vec3& TemplateScale() const noexcept { return _templateScale; }

private:
    engine::Ref<ModelSelection> _receptacleModel;
    std::optional<Data::ProductCharacteristics> _productCharacteristics;
    glm::vec3 _templateScale{1.0f};
};

} // namespace General
