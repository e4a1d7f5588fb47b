#pragma once
// Button: raises onClick when a press on it (or on a child of it) is released over it,
// while it is interactable: its flag is set, it is active and enabled, and no enclosing
// CanvasGroup turns interaction off. The touch is caught by a graphic on its object or
// below it. A non-interactable button still takes the click, so the click does not reach
// click handlers above it; presses and releases pass through to the handlers above.

#include <cstddef>
#include <utility>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// The click listeners of a button.
class ButtonClickedEvent {
public:
    void AddListener(const Delegate<>& listener) { _event.Add(listener); }
    // A listener made for the call is moved in: a callable it holds is not copied.
    void AddListener(Delegate<>&& listener) { _event.Add(std::move(listener)); }
    void RemoveAllListeners() { _event.Clear(); }
    // Calls the listeners present when it starts, in order; an exception ends the call.
    void Invoke() const { _event.Invoke(); }
    std::size_t listenerCount() const noexcept { return _event.Count(); }

private:
    Event<> _event;
};

class Button final : public Component, public IPointerClickHandler {
public:
    ButtonClickedEvent onClick;

    bool interactable() const noexcept { return _interactable; }
    void SetInteractable(bool value) noexcept { _interactable = value; }
    bool IsInteractable() const;

    void OnPointerClick(PointerEventData& eventData) override;

private:
    bool _interactable = true;
};

} // namespace engine
