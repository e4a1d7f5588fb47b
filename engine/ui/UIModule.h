#pragma once
// The engine module behind the UI: keeps the enabled event systems and canvases of the
// engine, lays root canvases out over the screen and runs the current event system at the
// UI stage.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/loop/EngineModule.h"

namespace engine {

class Canvas;
class EventSystem;

class UIModule final : public EngineModule {
public:
    static constexpr StageSlot kStages[] = {{FrameStage::Update, 0}};

    explicit UIModule(Engine& engine) : EngineModule(engine) {}

    EventSystem* currentEventSystem() const;
    std::vector<Canvas*> canvases() const;
    // The enabled canvases, in order of enabling (a handle may read empty).
    const std::vector<Ref<Canvas>>& enabledCanvases() const noexcept { return _canvases; }

    void OnUIEvents() override;

private:
    friend class EventSystem;
    friend class Canvas;
    void Add(EventSystem& system);
    void Remove(EventSystem& system);
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

    std::vector<Ref<EventSystem>> _eventSystems;
    std::vector<Ref<Canvas>> _canvases;
    std::vector<Ref<Canvas>> _layingOut;
};

} // namespace engine
