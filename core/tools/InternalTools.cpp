#include "core/tools/InternalTools.h"

#include <vector>

#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Tools {

namespace {

// Room for the UI elements under one pointer: a button on a popup over a page stacks a few
// (the first game reaches four). The engine's raycast gives a kept list less room than its
// own hit room first, so the list starts with that room.
constexpr std::size_t PointerHitsRoom = engine::kHitRoom;

std::vector<engine::RaycastResult> MakePointerHits() {
    std::vector<engine::RaycastResult> hits;
    hits.reserve(PointerHitsRoom);
    return hits;
}

// Kept for its room (the joystick asks every frame a finger is down) and made with the
// program, so that no question allocates; emptied after use, so it holds no handle between
// calls.
std::vector<engine::RaycastResult> pointerHits = MakePointerHits();

} // namespace

engine::tween::Sequence InternalTools::ActionDelayed(engine::tween::Callback callback, float delay) {
    engine::tween::Sequence sequence = engine::tween::NewSequence();
    sequence.InsertCallback(delay, std::move(callback));
    return sequence;
}

bool InternalTools::IsPointerOverUIObject() {
    engine::EventSystem* eventSystem = engine::EventSystem::current();
    if (eventSystem == nullptr) return false;
    engine::PointerEventData eventData(eventSystem);
    const glm::vec3 pointer = engine::Input::pointerPosition();
    eventData.position = glm::vec2(pointer.x, pointer.y);
    eventSystem->RaycastAll(eventData, pointerHits);
    const bool over = !pointerHits.empty();
    pointerHits.clear();
    return over;
}

std::array<bool, 100> InternalTools::GetProbability(int successRate) {
    // Above 100 there are not enough distinct entries: the draw would never end.
    if (successRate < 0 || successRate > 100) throw engine::ArgumentOutOfRangeException("successRate");
    std::array<bool, 100> table{};
    int picked = 0;
    // Only a newly set entry counts, which makes the total exact. With a rate of 3 and draws 12,
    // 40, 12, 7, the second 12 is skipped and entries 12, 40 and 7 end up true. A rate of 0 draws
    // nothing; near 100 repeats grow common, and the last free entry is hit by one draw in 100 on
    // average.
    while (picked < successRate) {
        const int index = engine::Random::Range(0, 100);
        if (table[static_cast<std::size_t>(index)]) continue;
        table[static_cast<std::size_t>(index)] = true;
        ++picked;
    }
    return table;
}

} // namespace Tools
