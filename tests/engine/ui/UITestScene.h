#pragma once
// Helpers shared by the UI tests: a canvas with an event system fed by a scripted input
// source, and elements placed by their rectangle on the screen.

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "support/EngineFixture.h"

namespace uitest {

// Records the pointer events it receives as "name:down", "name:up", "name:click".
class PointerLog : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
public:
    PointerLog(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void OnPointerDown(engine::PointerEventData& e) override {
        _log.push_back(_name + ":down");
        lastPointerId = e.pointerId;
        lastPressPosition = e.pressPosition;
    }
    void OnPointerUp(engine::PointerEventData&) override { _log.push_back(_name + ":up"); }
    void OnPointerClick(engine::PointerEventData&) override { _log.push_back(_name + ":click"); }
    int lastPointerId = -100;
    glm::vec2 lastPressPosition{0.0f};

private:
    std::vector<std::string>& _log;
    std::string _name;
};

class UITest : public testsupport::EngineTest {
protected:
    UITest() {
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(input);
        canvas = &engine::CreateUIObject(world(), "Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        eventSystemObject = &world().CreateGameObject("EventSystem");
        eventSystem = &eventSystemObject->AddComponent<engine::EventSystem>();
    }

    // An image covering the screen rectangle `r`, a child of `parent` (default: the
    // canvas); the parent must be unrotated and unscaled.
    engine::Image& AddImage(const std::string& name, engine::Rect r, engine::GameObject* parent = nullptr) {
        if (parent == nullptr) parent = canvas;
        engine::GameObject& go = engine::CreateUIObject(world(), name, &parent->transform());
        auto& rt = *go.GetComponent<engine::RectTransform>();
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(r.size());
        rt.SetAnchoredPosition(r.min() - parent->GetComponent<engine::RectTransform>()->screenRect().min());
        return go.AddComponent<engine::Image>();
    }

    std::vector<std::string> HitNames(glm::vec2 point) const {
        std::vector<std::string> names;
        for (const auto& hit : eventSystem->RaycastAll(point)) names.push_back(hit.gameObject->name());
        return names;
    }

    std::shared_ptr<engine::ScriptedInputSource> input;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* eventSystemObject = nullptr;
    engine::EventSystem* eventSystem = nullptr;
};

} // namespace uitest
