#pragma once
// IEntryApp: what the services ask of the entry component (MainApp, core/app), which sits
// above them: the canvas the UI manager builds its pages and popups under, the directional
// light a level switch turns, and the folding screen of a switch.
//
// Current() is the live entry component or nullptr, exactly as MainApp::Instance(): the
// entry component's class tells it, once, how to find its live instance.

#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace General {

class IEntryApp {
public:
    virtual engine::Ref<engine::GameObject> Canvas() const = 0;
    virtual engine::Ref<engine::Transform> DirectionalLight() const = 0;
    virtual engine::tween::Sequence ActionsFoldingScreen(bool isAction, bool isFast, float addedTime) = 0;

    static IEntryApp* Current() noexcept { return _current != nullptr ? _current() : nullptr; }

protected:
    ~IEntryApp() = default;
    using Finder = IEntryApp* (*)() noexcept;
    static void SetCurrent(Finder current) noexcept { _current = current; }

private:
    static inline Finder _current = nullptr;
};

} // namespace General
