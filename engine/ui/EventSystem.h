#pragma once
// EventSystem: turns the frame's touches (or, in a frame without touches, the pointer
// button) into pointer events, once per frame at the UI stage, before Update.
//
// - The current event system is the first enabled one (in order of enabling); there is
//   none while its object is inactive, and then nothing is dispatched.
// - A press (touch began, pointer button down) goes to the top-most graphic that catches
//   touches under it. From that object upward, the first object with an active and enabled
//   IPointerDownHandler receives OnPointerDown (every such handler on that object, in
//   component order); the release goes the same way to the first IPointerUpHandler above
//   the pressed object, wherever the finger is then; a click goes to the first
//   IPointerClickHandler above the pressed object when the release (touch ended, not
//   cancelled) is over an object whose first click handler is that same object.
// - Moved and stationary touches send nothing. An exception thrown by a handler is logged
//   and the dispatch goes on. Disabling the event system forgets the presses in progress:
//   their releases send nothing.
// - Pointer events allocate nothing: the event system is made with room for a full UI
//   (kGraphicRoom graphics under kCanvasRoom root canvases, kHitRoom hits, kPressRoom touches),
//   and the presses in progress live in the engine's slabs, where a new press takes the slot
//   of one that ended.

#include <cstddef>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/SlabStorage.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Every graphic under the screen point that catches touches, top-most first.
std::vector<RaycastResult> RaycastUI(const World& world, glm::vec2 screenPoint);
// The same into `hits` (cleared first), collecting with the caller's kept lists. A list with
// room for fewer than kHitRoom hits is given that room first, so that a caller's kept list
// makes its room once rather than growing hit by hit as deeper stacks of UI appear.
inline constexpr std::size_t kHitRoom = 32;
void RaycastUI(const World& world, glm::vec2 screenPoint, std::vector<RaycastResult>& hits, GraphicLists& lists);

class EventSystem final : public Component {
public:
    // A UI of a mobile game shows a few hundred graphics at most under some tens of canvases,
    // and is touched by a few fingers at once.
    static constexpr std::size_t kGraphicRoom = 512;
    static constexpr std::size_t kCanvasRoom = 64;
    static constexpr std::size_t kPressRoom = 8;

    EventSystem();

    // The current event system, or nullptr.
    static EventSystem* current();

    // Every UI element under eventData.position that catches touches, top-most first;
    // `results` is cleared first. Uses the kept lists below: no allocation once `results`
    // and the lists have grown.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const;

    // Runs this frame's pointer events; the UI stage calls it on the current event system.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Press {
        PointerEventData data;
        Ref<GameObject> upTarget;
        Ref<GameObject> clickTarget;
    };
    void Pressed(int pointerId, glm::vec2 position);
    void Released(int pointerId, glm::vec2 position, bool allowClick);
    // The first graphic under the point that catches touches, or an empty result; uses the
    // kept lists below.
    RaycastResult TopHit(glm::vec2 position);

    std::map<int, Press, std::less<int>, slab::Allocator<std::pair<const int, Press>>> _presses;
    // Kept from press to press, with room made up front: the frame's touches and the
    // raycast's lists.
    std::vector<Touch> _touches;
    std::vector<RaycastResult> _hits;
    mutable GraphicLists _graphics; // a cache: raycasts through a const event system use it too
};

} // namespace engine
