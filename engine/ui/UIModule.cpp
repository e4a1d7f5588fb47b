#include "engine/ui/UIModule.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

EventSystem* UIModule::currentEventSystem() const {
    for (const auto& ref : _eventSystems)
        if (EventSystem* es = ref.Get(); es && es->isActiveAndEnabled()) return es;
    return nullptr;
}

std::vector<Canvas*> UIModule::canvases() const {
    std::vector<Canvas*> out;
    for (const auto& ref : _canvases)
        if (Canvas* c = ref.Get()) out.push_back(c);
    return out;
}

// An event system or canvas enabled again goes to the end of its list.
void UIModule::Add(EventSystem& system) {
    RemoveAndPrune(_eventSystems, system);
    _eventSystems.emplace_back(system);
}

void UIModule::Remove(EventSystem& system) { RemoveAndPrune(_eventSystems, system); }

void UIModule::Add(Canvas& canvas) {
    RemoveAndPrune(_canvases, canvas);
    _canvases.emplace_back(canvas);
}

void UIModule::Remove(Canvas& canvas) { RemoveAndPrune(_canvases, canvas); }

void UIModule::OnUIEvents() {
    // Root canvases follow the screen even when something moved their parents. The canvases
    // enabled when the stage begins, into a list kept from frame to frame.
    _layingOut.assign(_canvases.begin(), _canvases.end());
    for (const auto& ref : _layingOut)
        if (Canvas* canvas = ref.Get(); canvas && canvas->isActiveAndEnabled()) World::Guard([&] { canvas->LayOut(); });
    _layingOut.clear();
    if (EventSystem* system = currentEventSystem()) system->Process();
}

} // namespace engine
