/*
 * Dresses pooled goods for use and resets them on return. The constructor finds the model set and
 * notes the template scale once; then Activation applies a characteristics row and ReturnToPool
 * restores the scale, as often as the object is reused.
 */
#include "square/storage/ReceptacleObject.h"

#include "core/appearance/ModelSelection.h"
#include "core/tools/InternalTools.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace General {

ReceptacleObject::ReceptacleObject(Enumerators::NamePrefabAddressable name, engine::GameObject& object)
    : PoolItem(name, object) {}

ProductReceptacleObject::ProductReceptacleObject(Enumerators::NamePrefabAddressable name, engine::GameObject& object)
    : ReceptacleObject(name, object), _receptacleModel(object.GetComponentInChildren<ModelSelection>(true)),
      _templateScale(object.transform().localScale()) {}

ModelSelection* ProductReceptacleObject::Model() const noexcept { return _receptacleModel.Get(); }

void ProductReceptacleObject::Activation(const Tools::ObjectArgs& args) {
    // Comes before the model check, so an object without a model set still gets its pooled
    // activation.
    PoolItem::Activation(args);
    ModelSelection* model = _receptacleModel.Get();
    if (model == nullptr) return;
    if (args.empty()) {
        engine::Debug::LogError("an object that tries to create without data about the model -name " +
                                model->gameObject().name());
        return;
    }
    // The row is stored first because SetModel reads the id from the stored copy.
    _productCharacteristics = Tools::InternalTools::GetTypeObject<Data::ProductCharacteristics>(args.front());
    model->SetModel(_productCharacteristics->idMod);
}

void ProductReceptacleObject::ReturnToPool() {
    // The scale is restored before the base return; when Exists() is false only this step is
    // skipped.
    if (Exists()) transform().SetLocalScale(_templateScale);
    ReceptacleObject::ReturnToPool();
}

int ProductReceptacleObject::GetCurrentIdMod() const {
    const ModelSelection* model = _receptacleModel.Get();
    // Until a model is current the id is 0, the same as for plain goods.
    if (model == nullptr || model->Current() == nullptr) return 0;
    return model->GetCurrentId();
}

} // namespace General
