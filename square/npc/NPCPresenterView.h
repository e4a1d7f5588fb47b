#pragma once
// NPCPresenterView: a customer on the square, the view of NPCPresenter (resource
// "PassantGladiator"). It carries the customer's modules (navigation, animator, sound) on its
// own object, its body renderer, the bag where bought goods and paid coins start and end,
// and its emotion icons.
//
// Init (inside the presenter's construction) takes the pool and NPC controllers and gives the
// body a tunic material drawn at random from the ColorNPC asset.
//
// Buy(rack, callback) is one purchase: the rack's last product shrinks to nothing while it
// flies into the bag (ProductFlySpeed seconds), goes back to its pool, and then one coin per
// unit of its price leaves the bag for the rack's coin table, one every
// PauseBetweenEjectionCoin seconds starting at once; each coin is counted on the table as it
// leaves and flies there on an arc 1.5 m high in 0.5 x CoinFlySpeed seconds. The callback
// runs when the last coin has left (it may still be flying). A product priced 0 or less pays
// no coin and the callback runs as soon as the product is in the bag; a rack whose pool had
// no object to hand out pays nothing either.
//
// The purchase keeps its state in the view (one purchase at a time per customer), so that its
// tweens capture nothing but the view and no purchase allocates.

#include <functional>
#include <memory>

#include "core/presenters/PrefabInfo.h"
#include "core/presenters/PresenterView.h"
#include "engine/base/Ref.h"
#include "engine/media/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace Managers::Controller {
class NPCController;
class PoolController;
} // namespace Managers::Controller

namespace General {

class Emotions;
class NPCInteractiveObject;
class NPCPresenter;
class ProductReceptacleObject;

class NPCPresenterView final : public SimplePresenterView<NPCPresenter, NPCPresenterView> {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::PassantGladiator};

    // Height of a paid coin's arc above the midpoint of its flight (metres).
    static constexpr float CoinArcHeight = 1.5f;

    NPCPresenterView() = default;
    NPCPresenterView(engine::Ref<engine::Renderer> mesh, engine::Ref<engine::Transform> bag,
                     engine::Ref<Emotions> emotions);
    ~NPCPresenterView() override;

    void Init() override;

    // One purchase at `rack` (see above).
    void Buy(NPCInteractiveObject& rack, std::function<void()> callback);
    // Whether a purchase has started and its callback has not run yet.
    bool IsBuying() const noexcept { return _buying; }
    void ActivationEmotions(Enumerators::EmotionsType type);

    engine::Renderer* Mesh() const noexcept { return _mesh.Get(); }
    engine::Transform* Bag() const noexcept { return _bag.Get(); }
    General::Emotions* GetEmotions() const noexcept { return _emotions.Get(); }

protected:
    void OnDestroy() override;

private:
    void ProductInBag();
    void PayCoin();
    void FinishPurchase();

    engine::Ref<engine::Renderer> _mesh;
    engine::Ref<engine::Transform> _bag;
    engine::Ref<Emotions> _emotions;
    Managers::Controller::PoolController* _poolController = nullptr;
    Managers::Controller::NPCController* _npcController = nullptr;

    // The purchase under way.
    engine::Ref<NPCInteractiveObject> _purchaseRack;
    std::shared_ptr<ProductReceptacleObject> _purchaseProduct;
    int _purchaseCost = 0;
    std::function<void()> _purchaseCallback;
    bool _buying = false;
    engine::tween::Tween _productFlight;
    engine::tween::Sequence _coinSequence;
};

} // namespace General
