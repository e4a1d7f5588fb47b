/*
 * Turns a frame's touch or pointer-button input into handler calls, and finds the graphics under a
 * screen point. Process passes a press to Pressed, which raycasts, picks the down, up and click
 * targets by walking up from the object hit, and keeps them in _presses under the pointer's id.
 * Released takes that record out again to deliver the up and, if the release qualifies, the click.
 * Handlers run in the middle of this and may disable the event system, so its state is tested
 * again after they return.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <array>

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
    // The walk starts at the object itself; a null start, as when a release is over no UI, finds
    // nothing.
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return &t->gameObject();
    return nullptr;
}

// Calls f on every active and enabled handler of type H on the object, logging errors.
template <class H, class F>
void Execute(GameObject& object, F&& f) {
    // The handlers are taken before any runs (a handler may add or remove components): the
    // usual few on the stack, any more in a list.
    constexpr std::size_t kOnStack = 8;
    std::array<Ref<Component>, kOnStack> first;
    std::vector<Ref<Component>> more;
    std::size_t count = 0;
    for (const auto& c : object.components()) {
        // Disabled handlers are taken too. Whether one is enabled is asked at its turn, so a
        // handler switched on by an earlier one still runs, and one switched off is skipped.
        if (!dynamic_cast<H*>(c.get())) continue;
        if (count < kOnStack)
            first[count] = Ref<Component>(c.get());
        else
            more.emplace_back(c.get());
        ++count;
    }
    const auto run = [&f](const Ref<Component>& ref) {
        Component* c = ref.Get();
        if (c == nullptr || !c->isActiveAndEnabled()) return;
        H* handler = dynamic_cast<H*>(c);
        // Each handler has its own guard, so one that throws does not keep the rest from running.
        World::Guard([&] { f(*handler); });
    };
    // count covers both stores, hence the two bounds: with 10 handlers, 8 run from the array and 2
    // from the list.
    for (std::size_t i = 0; i < count && i < kOnStack; ++i) run(first[i]);
    for (const Ref<Component>& ref : more) run(ref);
}

} // namespace

std::vector<RaycastResult> RaycastUI(const World& world, glm::vec2 screenPoint) {
    std::vector<RaycastResult> hits;
    // Lists made here start without a structure, so every call walks the canvases; frequent
    // callers should keep their own and use the overload below.
    GraphicLists lists;
    RaycastUI(world, screenPoint, hits, lists);
    return hits;
}

void RaycastUI(const World& world, glm::vec2 screenPoint, std::vector<RaycastResult>& hits, GraphicLists& lists) {
    hits.clear();
    if (hits.capacity() < kHitRoom) hits.reserve(kHitRoom);
    CollectVisibleGraphics(world, lists);
    const std::vector<VisibleGraphic>& visible = lists.visible;
    // Drawing order backwards puts the top-most hit first: depths 0, 1, 2 are tested as 2, 1, 0.
    // TopHit relies on this when it takes the front.
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        Graphic* g = it->graphic;
        if (it->worldSpace || !g->raycastTarget() || !it->blocksRaycasts) continue;
        const RectTransform* rt = it->rect;
        if (rt == nullptr || !rt->ContainsScreenPoint(screenPoint)) continue;
        hits.push_back(RaycastResult{Ref<GameObject>(g->gameObject()), Ref<Graphic>(g), it->depth, screenPoint});
    }
}

RaycastResult EventSystem::TopHit(glm::vec2 position) {
    RaycastUI(gameObject().world(), position, _hits, _graphics);
    return _hits.empty() ? RaycastResult{} : _hits.front();
}

EventSystem::EventSystem() {
    _graphics.Reserve(kGraphicRoom, kCanvasRoom);
    _hits.reserve(kHitRoom);
    _touches.reserve(kPressRoom);
}

EventSystem* EventSystem::current() {
    UIModule* ui = Engine::FindCurrentModule<UIModule>();
    return ui ? ui->currentEventSystem() : nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    RaycastUI(gameObject().world(), eventData.position, results, _graphics);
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
    // A copy: handlers may change what the input module holds.
    _touches.assign(input.touches().begin(), input.touches().end());
    const std::vector<Touch>& touches = _touches;
    Ref<EventSystem> self(this);
    // self is tested first, so that no member is called through an event system that is gone.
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
            // A touch that began over no UI has no record, and find does not create one.
            if (auto it = _presses.find(touch.fingerId); it != _presses.end())
                it->second.data.position = touch.position;
            break;
        }
    }
    // Any touch in the frame, even a stationary one, shuts out the pointer button.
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
    const RaycastResult top = TopHit(position);
    // With nothing hit no record is kept, so the pointer's later moves and release are ignored.
    if (!top.gameObject) return;
    data.pointerCurrentRaycast = top;
    data.pointerPressRaycast = top;
    GameObject* hit = top.gameObject.Get();
    data.rawPointerPress = hit;

    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    // Up and click targets are fixed before any down handler runs, so changes those handlers make
    // to the hierarchy do not redirect them.
    press.upTarget = FindHandler<IPointerUpHandler>(hit);
    press.clickTarget = FindHandler<IPointerClickHandler>(hit);
    data.pointerPress = down ? Ref<GameObject>(down) : press.clickTarget;
    if (down) Execute<IPointerDownHandler>(*down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // A handler may have switched the event system off; it then keeps no press.
    if (!self || !isActiveAndEnabled()) return;
    // Stored only now, the record carries what the down handlers changed in data: clearing
    // eligibleForClick there suppresses the click.
    _presses.insert_or_assign(pointerId, std::move(press));
}

void EventSystem::Released(int pointerId, glm::vec2 position, bool allowClick) {
    auto it = _presses.find(pointerId);
    if (it == _presses.end()) return;
    // Moved out before handlers run, because one that disables the event system clears _presses
    // while this data is still in use.
    Press press = std::move(it->second);
    _presses.erase(it);
    Ref<EventSystem> self(this);

    PointerEventData& data = press.data;
    data.position = position;
    data.pointerCurrentRaycast = TopHit(position);
    GameObject* releasedOn = data.pointerCurrentRaycast.gameObject.Get();

    if (GameObject* up = press.upTarget.Get())
        Execute<IPointerUpHandler>(*up, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A cancelled press has received its up by this point; only the click is withheld.
    if (!allowClick || !self || !isActiveAndEnabled()) return;
    GameObject* clickTarget = press.clickTarget.Get();
    if (clickTarget == nullptr || !data.eligibleForClick) return;
    // Pressing a button's label and releasing on its icon still clicks, since both walks end at
    // the button; releasing over no UI gives null and no click.
    if (FindHandler<IPointerClickHandler>(releasedOn) != clickTarget) return;
    Execute<IPointerClickHandler>(*clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

} // namespace engine
