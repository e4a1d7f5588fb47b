/*
 * Plays a purchase as a chain of tweens: Buy starts the product's flight, the end of the flight
 * calls ProductInBag, and that starts the coin sequence. The paths that complete meet in
 * FinishPurchase, which hands control back through the caller's callback. The steps pass rack,
 * product, price and callback to one another through the purchase members, and Init must have
 * fetched the controllers first because they supply the timings and the coins.
 */
#include "square/npc/NPCPresenterView.h"

#include <utility>

#include "core/pools/PoolController.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "data/assets/ColorNPC.h"
#include "engine/media/Material.h"
#include "engine/scene/GameObject.h"
#include "square/npc/Emotions.h"
#include "square/npc/NPCController.h"
#include "square/npc/NPCPresenter.h"
#include "square/storage/NPCInteractiveObject.h"
#include "square/storage/ReceptacleObject.h"

namespace General {

namespace {

template <class T>
T* FindController() {
    return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>().GetController<T>();
}

} // namespace

NPCPresenterView::NPCPresenterView(engine::Ref<engine::Renderer> mesh, engine::Ref<engine::Transform> bag,
                                   engine::Ref<Emotions> emotions)
    : _mesh(std::move(mesh)), _bag(std::move(bag)), _emotions(std::move(emotions)) {}

NPCPresenterView::~NPCPresenterView() = default;

void NPCPresenterView::Init() {
    _poolController = FindController<Managers::Controller::PoolController>();
    _npcController = FindController<Managers::Controller::NPCController>();
    auto colors =
        Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>().GetDataScriptable<Data::ColorNPC>();
    if (!colors) throw engine::NullReferenceException("The ColorNPC asset is missing");
    const Data::Material material = colors->GetRandomMaterialPresenter();
    _mesh->SetSharedMaterial(std::make_shared<engine::Material>(material.name, material.color));
}

void NPCPresenterView::ActivationEmotions(Enumerators::EmotionsType type) { _emotions->ActivationEmotions(type); }

void NPCPresenterView::Buy(NPCInteractiveObject& rack, std::function<void()> callback) {
    if (_npcController == nullptr) throw engine::NullReferenceException("There is no NPC controller");
    _buying = true;
    _purchaseRack = &rack;
    _purchaseCallback = std::move(callback);
    _purchaseProduct = rack.GetProduct();
    if (!_purchaseProduct) {
        // The rack's pool had no object to hand out: nothing to fly, nothing to pay.
        FinishPurchase();
        return;
    }
    // Copied now because the product goes back to its pool before the coins are counted out.
    _purchaseCost = _purchaseProduct->Cost();
    engine::Transform& product = _purchaseProduct->transform();
    const float flight = _npcController->ProductFlySpeed();
    engine::tween::Scale(product, glm::vec3(0.0f), flight);
    // The bag's position is read once, so the product flies to where the bag was at the start.
    // Only the move is stored: its end drives the purchase on, and OnDestroy stops it.
    _productFlight = engine::tween::Move(product, _bag->position(), flight);
    _productFlight.OnComplete([this] { ProductInBag(); });
}

void NPCPresenterView::ProductInBag() {
    const int cost = _purchaseCost;
    // The shrink ends with the move; whatever still runs on the product stops here, so the
    // pool gets it back at its template's scale.
    engine::tween::Kill(_purchaseProduct->transform());
    _purchaseProduct->ReturnToPool();
    _purchaseProduct.reset();
    // Without a positive price there is no loop count to give the coin sequence, so the purchase
    // ends here.
    if (cost <= 0) {
        FinishPurchase();
        return;
    }
    // Each loop pays first and pauses after. A price of 3 with a pause of 0.2 s sends coins at 0,
    // 0.2 and 0.4 s, and the sequence completes at 0.6 s, one pause after the last coin.
    _coinSequence = engine::tween::NewSequence();
    _coinSequence.AppendCallback([this] { PayCoin(); })
        .AppendInterval(_npcController->PauseBetweenEjectionCoin())
        .SetLoops(cost)
        .OnComplete([this] { FinishPurchase(); });
}

void NPCPresenterView::PayCoin() {
    NPCInteractiveObject* rack = _purchaseRack.Get();
    // Skips this coin only; the sequence goes on counting, so the purchase still reaches its
    // callback when the rack has disappeared.
    if (rack == nullptr || _poolController == nullptr) return;
    auto coin = _poolController->GetPoolObj<ReceptacleObject>(Enumerators::NamePrefabAddressable::Coin);
    if (!coin) return; // the pool logged its shortage
    engine::Transform* place = rack->GetPlaceForMoney();
    if (place == nullptr) throw engine::NullReferenceException("The rack's coin table has no place");
    coin->Activation({});
    engine::Transform& coinTransform = coin->transform();
    coinTransform.SetParent(place);
    const glm::vec3 start = _bag->position();
    // The world pose is set after the parent, so the coin starts at the bag wherever the coin
    // table stands.
    coinTransform.SetPositionAndRotation(start, _bag->rotation());
    rack->TakeCoin(coin);
    const glm::vec3 end = place->position();
    // With bag and table both at height 1, the midpoint is raised to 2.5, and the path runs from
    // the bag through it down to the table.
    const glm::vec3 mid = (start + end) * 0.5f + glm::vec3(0.0f, CoinArcHeight, 0.0f);
    engine::tween::MovePath(coinTransform, {mid, end}, 0.5f * _npcController->CoinFlySpeed(), 10);
}

void NPCPresenterView::FinishPurchase() {
    _buying = false;
    _purchaseRack.Reset();
    // Moved out, and the member cleared, before the call: the callback may lead straight into
    // another Buy, which fills the same members, and clearing them afterwards would wipe the new
    // purchase.
    std::function<void()> callback = std::move(_purchaseCallback);
    _purchaseCallback = nullptr;
    if (callback) callback();
}

void NPCPresenterView::OnDestroy() {
    // A purchase under way stops with its customer.
    _productFlight.Kill();
    // The tweens' callbacks capture this view, so they are stopped before the base class tears it
    // down.
    _coinSequence.Kill();
    SimplePresenterView::OnDestroy();
}

} // namespace General
