#pragma once
// A fixture for the square's popups: a root canvas with an event system fed by scripted
// touches, templates instantiated under the canvas, and taps on an element's centre.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/tools/InternalTools.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace squaretest {

class SquareUITest : public testsupport::EngineTest {
protected:
    SquareUITest() {
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(input);
        canvas = &engine::CreateUIObject(world(), "Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        world().CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
    }

    // A copy of the template built by `builder`, under the canvas.
    template <class T>
    T& Instantiate(const engine::PrefabBuilder& builder) {
        engine::GameObject& root = engine::Prefab("test", builder).Instantiate(world(), &canvas->transform());
        T* component = root.GetComponent<T>();
        if (component == nullptr) throw engine::MissingReferenceException("the template has no such component");
        return *component;
    }

    static glm::vec2 Centre(engine::GameObject& element) {
        return engine::RectTransform::Of(element).screenRect().center();
    }

    // A finger down and up at `point` (the click lands in the second frame), then `after`
    // idle frames.
    void TapAt(glm::vec2 point, int after = 1) {
        input->Tap(point);
        RunFrames(2 + after);
    }

    // Whether a touch at `point` would land on the UI (the joystick ignores those).
    bool OverUI(glm::vec2 point) {
        input->AddTouches({engine::Touch{0, point, engine::TouchPhase::Began}});
        RunFrames(1);
        const bool over = Tools::InternalTools::IsPointerOverUIObject();
        input->AddTouches({engine::Touch{0, point, engine::TouchPhase::Ended}});
        RunFrames(1);
        return over;
    }

    std::shared_ptr<engine::ScriptedInputSource> input;
    engine::GameObject* canvas = nullptr;
};

} // namespace squaretest
