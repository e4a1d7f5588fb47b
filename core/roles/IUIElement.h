#pragma once
// The two kinds of UI element the UI manager keeps: pages (full-screen displays, one current
// at a time) and popups (panels shown over them). Hide must accept being called while the
// element is already hidden.

#include <functional>

namespace Managers::Interfaces {

class IUIElement {
public:
    virtual ~IUIElement() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Reset() = 0;
};

class IUIPopup {
public:
    virtual ~IUIPopup() = default;
    virtual bool IsActive() const = 0;
    virtual void Show() = 0;
    // Only the popups that say so run the callback; the others ignore it.
    virtual void Show(std::function<void()> callback) = 0;
    virtual void Hide() = 0;
    virtual void Reset() = 0;
};

} // namespace Managers::Interfaces
