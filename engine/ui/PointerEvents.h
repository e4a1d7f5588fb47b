#pragma once
// Pointer events of the UI: what a raycast finds, the data passed to handlers, and the
// handler interfaces that components implement to receive presses, releases and clicks.

#include <glm/glm.hpp>

#include "engine/base/Ref.h"

namespace engine {

class GameObject;
class Graphic;
class EventSystem;

struct RaycastResult {
    Ref<GameObject> gameObject; // the object of the graphic hit
    Ref<Graphic> graphic;
    int depth = 0; // drawing order; higher is on top
    glm::vec2 screenPosition{0.0f};
};

class PointerEventData {
public:
    explicit PointerEventData(EventSystem* eventSystem = nullptr) : _eventSystem(eventSystem) {}

    EventSystem* eventSystem() const noexcept { return _eventSystem; }

    int pointerId = 0;             // the touch's finger id; -1 for the pointer button
    glm::vec2 position{0.0f};      // current position, pixels
    glm::vec2 pressPosition{0.0f}; // where the press began
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;    // the object that handled the press
    Ref<GameObject> rawPointerPress; // the object hit by the press
    bool eligibleForClick = false;

private:
    EventSystem* _eventSystem;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

} // namespace engine
