/*
 * Registers canvases and event systems in the order they were added and drives them at the UI
 * stage. Canvases are laid out first, so the event system then processes input against up-to-date
 * rectangles.
 */
#include "engine/ui/UIModule.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// The earliest registered system that is alive and active wins; null when there is none.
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

void UIModule::Add(EventSystem& system) {
    // Dropping the system's own entry prevents duplicates and moves a repeated registration to the
    // end; dead references go in the same pass.
    std::erase_if(_eventSystems, [&](const Ref<EventSystem>& r) { return !r || r.Get() == &system; });
    _eventSystems.emplace_back(system);
}

void UIModule::Remove(EventSystem& system) {
    std::erase_if(_eventSystems, [&](const Ref<EventSystem>& r) { return !r || r.Get() == &system; });
}

void UIModule::Add(Canvas& canvas) {
    std::erase_if(_canvases, [&](const Ref<Canvas>& r) { return !r || r.Get() == &canvas; });
    _canvases.emplace_back(canvas);
}

void UIModule::Remove(Canvas& canvas) {
    std::erase_if(_canvases, [&](const Ref<Canvas>& r) { return !r || r.Get() == &canvas; });
}

void UIModule::OnUIEvents() {
    // Root canvases follow the screen even when something moved their parents.
    _canvasesStep.assign(_canvases.begin(), _canvases.end());
    // Walks the copy, so a layout that adds or removes canvases cannot invalidate this loop.
    for (const Ref<Canvas>& alive : _canvasesStep)
        if (Canvas* canvas = alive.Get(); canvas != nullptr && canvas->isActiveAndEnabled())
            World::Guard([&] { canvas->LayOut(); });
    _canvasesStep.clear();
    if (EventSystem* system = currentEventSystem()) system->Process();
}

} // namespace engine
