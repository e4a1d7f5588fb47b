#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIModule.h"

namespace engine {

namespace {

// The first object from `from` upward with an active and enabled handler of type H.
template <class H>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return &t->gameObject();
    return nullptr;
}

// Calls f on every active and enabled handler of type H on the object, logging errors.
template <class H, class F>
void Execute(GameObject& object, F&& f) {
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object.components())
        if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        H* handler = dynamic_cast<H*>(c);
        World::Guard([&] { f(*handler); });
    }
}

} // namespace

std::vector<RaycastResult> RaycastUI(const World& world, glm::vec2 screenPoint) {
    std::vector<RaycastResult> hits;
    const auto visible = CollectVisibleGraphics(world);
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget() || !it->blocksRaycasts) continue;
        const auto* rt = g->gameObject().GetComponent<RectTransform>();
        if (rt == nullptr || !rt->ContainsScreenPoint(screenPoint)) continue;
        hits.push_back(RaycastResult{Ref<GameObject>(g->gameObject()), Ref<Graphic>(g), it->depth, screenPoint});
    }
    return hits;
}

EventSystem* EventSystem::current() {
    UIModule* ui = Engine::FindCurrentModule<UIModule>();
    return ui ? ui->currentEventSystem() : nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results = RaycastUI(gameObject().world(), eventData.position);
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) const {
    return RaycastUI(gameObject().world(), screenPoint);
}

void EventSystem::OnEnable() { Engine::Current().GetModule<UIModule>().Add(*this); }

void EventSystem::OnDisable() {
    _presses.clear();
    if (UIModule* ui = Engine::FindCurrentModule<UIModule>()) ui->Remove(*this);
}

void EventSystem::Process() {
    const InputModule& input = Engine::Current().GetModule<InputModule>();
    const std::vector<Touch> touches = input.touches();
    Ref<EventSystem> self(this);
    auto running = [&] { return self && isActiveAndEnabled(); };
    for (const Touch& touch : touches) {
        if (!running()) return;
        switch (touch.phase) {
        case TouchPhase::Began:
            Pressed(touch.fingerId, touch.position);
            break;
        case TouchPhase::Ended:
            Released(touch.fingerId, touch.position, true);
            break;
        case TouchPhase::Cancelled:
            Released(touch.fingerId, touch.position, false);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (auto it = _presses.find(touch.fingerId); it != _presses.end())
                it->second.data.position = touch.position;
            break;
        }
    }
    if (!touches.empty() || !running()) return;
    constexpr int kPointerId = -1;
    if (input.pointerPressedThisFrame())
        Pressed(kPointerId, input.pointer());
    else if (input.pointerReleasedThisFrame())
        Released(kPointerId, input.pointer(), true);
}

void EventSystem::Pressed(int pointerId, glm::vec2 position) {
    Ref<EventSystem> self(this);
    // A new press of a pointer still held ends the old one without a click.
    if (_presses.count(pointerId)) Released(pointerId, position, false);
    if (!self || !isActiveAndEnabled()) return;

    Press press{PointerEventData(this), {}, {}};
    PointerEventData& data = press.data;
    data.pointerId = pointerId;
    data.position = position;
    data.pressPosition = position;
    data.eligibleForClick = true;
    const auto hits = RaycastAll(position);
    if (hits.empty()) return;
    data.pointerCurrentRaycast = hits.front();
    data.pointerPressRaycast = hits.front();
    GameObject* hit = hits.front().gameObject.Get();
    data.rawPointerPress = hit;

    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    press.upTarget = FindHandler<IPointerUpHandler>(hit);
    press.clickTarget = FindHandler<IPointerClickHandler>(hit);
    data.pointerPress = down ? Ref<GameObject>(down) : press.clickTarget;
    if (down) Execute<IPointerDownHandler>(*down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // A handler may have switched the event system off; it then keeps no press.
    if (self && isActiveAndEnabled()) _presses.insert_or_assign(pointerId, std::move(press));
}

void EventSystem::Released(int pointerId, glm::vec2 position, bool allowClick) {
    auto it = _presses.find(pointerId);
    if (it == _presses.end()) return;
    Press press = std::move(it->second);
    _presses.erase(it);
    Ref<EventSystem> self(this);

    PointerEventData& data = press.data;
    data.position = position;
    const auto hits = RaycastAll(position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* releasedOn = data.pointerCurrentRaycast.gameObject.Get();

    if (GameObject* up = press.upTarget.Get())
        Execute<IPointerUpHandler>(*up, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!allowClick || !self || !isActiveAndEnabled()) return;
    GameObject* clickTarget = press.clickTarget.Get();
    if (clickTarget == nullptr || !data.eligibleForClick) return;
    if (FindHandler<IPointerClickHandler>(releasedOn) != clickTarget) return;
    Execute<IPointerClickHandler>(*clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

} // namespace engine
