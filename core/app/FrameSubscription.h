#pragma once
// FrameSubscription: one handler kept on or off one of MainApp's frame events
// (UpdateEvent, LateUpdateEvent, FixedUpdateEvent). Subscribing twice or unsubscribing while
// off does nothing; going out of scope unsubscribes (when MainApp is still there).

#include <utility>

#include "core/app/MainApp.h"
#include "engine/base/Errors.h"
#include "engine/base/Event.h"

namespace General {

class FrameSubscription {
public:
    using FrameEvent = engine::Event<> MainApp::*;

    FrameSubscription(FrameEvent event, engine::Delegate<> handler) : _event(event), _handler(std::move(handler)) {}
    ~FrameSubscription() { Set(false); }
    FrameSubscription(const FrameSubscription&) = delete;
    FrameSubscription& operator=(const FrameSubscription&) = delete;

    // Subscribing without a MainApp is a NullReferenceException.
    void Set(bool subscribe) {
        if (subscribe == _subscribed) return;
        MainApp* main = MainApp::Instance();
        if (subscribe) {
            if (main == nullptr) throw engine::NullReferenceException("There is no MainApp");
            (main->*_event).Add(_handler);
        } else if (main != nullptr) {
            (main->*_event).Remove(_handler);
        }
        _subscribed = subscribe;
    }

private:
    FrameEvent _event;
    engine::Delegate<> _handler;
    bool _subscribed = false;
};

} // namespace General
